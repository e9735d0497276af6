#pragma once
// The computer camps on the small data set: arms rows rewritten to order, a
// production list, troops placed by hand and scripted draws.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "platform/NumRules.h"
#include "rules/records/StrategyVars.h"

// Answers Random(n) from a list, then 0; records the n asked.
class QueuedRandom : public TRandomSource {
 public:
  std::deque<int32_t> answers;
  std::vector<int32_t> asked;
  int32_t Below(int32_t n) override {
    asked.push_back(n);
    int32_t v = answers.empty() ? 0 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return v;
  }
  double Real() override { return 0; }
};

class ComTest : public StrategyTest {
 protected:
  QueuedRandom draws;
  void TearDown() override {
    GameRandomSource = nullptr;
    StrategyTest::TearDown();
  }
  void Script(std::initializer_list<int32_t> answers) {
    draws.answers.assign(answers);
    draws.asked.clear();
    GameRandomSource = &draws;
  }
  CampRow& Row(const char* camp) const { return *C(camp)->Row; }

  struct Spec {
    const char* name;
    int32_t domain, cls, money, indus, defence;
    std::vector<int32_t> attacks;  // air, land, installations, ships, submarines
    int32_t prodTurns = 1;
    int32_t devState = kDevDone;
  };
  // Rewrites free arms rows (from 7 up) and makes them the camp's production list.
  std::vector<int> Products(const char* camp, const std::vector<Spec>& specs) {
    std::vector<int> rows;
    CampRow& row = Row(camp);
    for (TName32& p : row.Product) p.Assign("-1");
    for (std::size_t k = 0; k < specs.size(); ++k) {
      const Spec& sp = specs[k];
      const int i = 7 + static_cast<int>(k);
      ArmsRow& a = ArmsData[i];
      a.Name.Assign(Sj(sp.name));
      a.ShortName.Assign(Sj(sp.name).substr(0, 6));
      a.CampName.Assign(row.Name.View());
      a.Domain = sp.domain;
      a.Class = sp.cls;
      a.PriceMoney = sp.money;
      a.PriceIndus = sp.indus;
      a.Defence = sp.defence;
      std::vector<int32_t> at = sp.attacks;
      at.resize(5, 0);
      a.AttackAir = at[0], a.AttackLand = at[1], a.AttackInst = at[2], a.AttackShip = at[3], a.AttackSub = at[4];
      a.ProdTurns = sp.prodTurns;
      a.DevState = sp.devState;
      a.FullStrength = 10;
      row.Product[k].Assign(a.Name.View());
      rows.push_back(i);
    }
    return rows;
  }
  // A troop of the camp in the area's slot, idle and under no script order.
  TButai* Put(int arms, const char* camp, const char* area, int slot = 0) {
    TButai* b = s->NewButai(A(area)->Slots[slot], arms);
    EXPECT_NE(b, nullptr);
    b->SetCamp(C(camp));
    b->Rec.ScriptOrdered = -1;
    return b;
  }
  TButai* Put(const char* arms, const char* camp, const char* area, int slot = 0) {
    return Put(Arms(arms), camp, area, slot);
  }
  void RemoveAllTroops() {
    while (!s->ButaiList.Empty()) s->RemoveButai(s->ButaiList.Last());
  }
  // Camp a's regard (0..100) for camp b, on which the threats are weighted.
  void Regard(const char* a, const char* b, int32_t value) { Row(a).Relation[C(b)->Index] = value; }
  int Logged(const std::string& utf8) const {
    int n = 0;
    for (const std::string& line : DebugLogLines()) n += line.find(Sj(utf8)) != std::string::npos;
    return n;
  }
};
