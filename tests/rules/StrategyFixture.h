#pragma once
// A strategy game started on a data set in a temporary folder.
#include <memory>

#include "DataSet.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

class StrategyTest : public DataFolderTest {
 protected:
  TDataSet data = TDataSet::Minimal();
  std::unique_ptr<TSLGState> s;

  // Writes the data set and starts a new game on it.
  void Start() {
    Write(data);
    LoadedFromSave = 0;
    s = MakeState();
    s->ResetGameVars();
    ASSERT_TRUE(s->StartGame()) << SjisToUtf8(s->LoadErrorText);
  }
  // A test may start the game on a state that records the screen hooks.
  virtual std::unique_ptr<TSLGState> MakeState() { return std::make_unique<TSLGState>(); }
  void TearDown() override {
    s.reset();
    GameState.ColdWaveTurns = 0;
    DataFolderTest::TearDown();
  }
  TArea* A(const std::string& utf8) const { return s->AreaByName(Sj(utf8)); }
  TCamp* C(const std::string& utf8) const { return s->CampByName(Sj(utf8)); }
  int Arms(const std::string& utf8) const { return ArmsIndexByName(Sj(utf8)); }
  // The troops of the data file, in list order.
  TButai* B(int i) const { return s->ButaiList[i]; }
};
