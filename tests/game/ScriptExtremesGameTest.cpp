// Every registered script command, with numbers at the ends of the integer,
// in the opening scene of an automatic game on the sample scenario, and the
// turns after it: a sanitizer build reports any overflow they reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "adventure/AdvMode.h"
#include "framework/DebugLog.h"
#include "platform/Sjis.h"
#include "rules/tables/DataRanges.h"

namespace fs = std::filesystem;

namespace {
// the highest last, so that the turns after the scene compute with it
const char* const kValues[] = {"-2147483647", "-2147483648", "2147483647"};

// The commands that end the scene or the frames: RETURN2TITLE closes every
// run of the script, EXITADV comes at the next hook; ENDING and STOP, which
// take no arguments, would end the test itself.
bool EndsTheScene(std::string_view name) {
  return name == "RETURN2TITLE" || name == "EXITADV" || name == "ENDING" || name == "STOP";
}

// Lines that reach past the name lookups of the strategy commands and the
// variable forms of the others; "@" stands for the value.
const char* const kNamed[] = {
    "CREATEBUTAI ベルリン 歩兵師団 ドイツ @",
    "CREATEBUTAICAT ベルリン @ ドイツ",
    "SETALLIANCE ドイツ @",
    "SETANTIWAR ドイツ @",
    "SETUNION イギリス @",
    "SETINSTHP ベルリン @ @",
    "SETINSTHP ベルリン 0 @",
    "BUILDINST ベルリン @",
    "CHECKINSTISEXISTS ベルリン @",
    "GETPOWER ベルリン @",
    "COMMANDBUTAI ベルリン ドイツ 陸 @ ロンドン",
    "COUNTBUTAI #@ ドイツ",
    "COUNTAREA #@ ドイツ",
    "SET #11 = @",
    "CHECKIFF #10 ドイツ #11",
    "CHECKIFF #@ ドイツ #@",
    "GETCAMPPARA #@ ドイツ MONEY",
    "GETCAMPPARA #10 ドイツ MONEY",
    "SETCAMPPARA ドイツ MONEY @",
    "SETCAMPPARA ドイツ MONEY +@",
    "SETCAMPPARA ドイツ INDUS *@",
    "SETCAMPPARA ドイツ DEVEL -@",
    "SETCAMPPARA ドイツ DOUMEI /@",
    "SETCAMPPARA ドイツ FUSEN ^@",
    "SETCAMPPARA ドイツ COLOR &@",
    "SETCAMPPARA ドイツ MONEY #11",
    "GETAREAPARA #@ ベルリン CAMP",
    "SETAREAPARA ベルリン DEF @",
    "GETSYSFLAG #@ @",
    "GETSYSFLAG #10 0",
    "SETSYSFLAG 0 @",
    "DRAWFADESTD 1 1 @ @ @ @",
    "FADE 1 @ @ 2 @ @",
    "PLAYSE @ TRUE",
    "PLAYBGM @ false",
    "SCREENFLASH @ 10",
};

std::string Replaced(std::string line, const std::string& value) {
  for (std::size_t p = line.find('@'); p != std::string::npos; p = line.find('@', p + value.size()))
    line.replace(p, 1, value);
  return line;
}

std::string SweepScript() {
  std::string s = "SWITCH #1002\nCASE -1\nGOTO SWEEP\nENDCASE\nCASE 0\nGOTO LEAVE\nENDCASE\nENDSWITCH\nRETURN2TITLE\n";
  s += ":SWEEP\n";
  for (const char* v : kValues) {
    for (std::string_view name : TAdvMode::CommandNames()) {
      if (EndsTheScene(name)) continue;
      for (const char* args : {" @ @ @ @ @ @ @", " 1 @ @ @ @ @ @"}) s += Replaced(std::string(name) + args, v) + "\n";
    }
    for (const char* line : kNamed) s += Replaced(line, v) + "\n";
  }
  // the turn at the integer's end goes on counting from there
  s += "SET #1001 = 2147483647\nRETURN2TITLE 2147483647 -2147483648\n";
  s += ":LEAVE\nEXITADV -2147483648 2147483647\n";
  return s;
}
}  // namespace

TEST(ScriptExtremes, EveryCommandTakesTheIntegersEndsAndTheGameGoesOn) {
  CapsLockOn caps;
  SampleGame g({"-auto"});
  fs::create_directories("text");
  std::ofstream(fs::path("text") / "mainscr.txt", std::ios::binary) << Utf8ToSjis(SweepScript());
  ASSERT_TRUE(g.StartAutoGame(1));
  // a timed command may wait for as long as it was told: the clock runs ahead
  // in the scene, so a wait of 2^31 ms is over in 32 passes
  int turnEnds = 0, lastPhase = 0;
  EXPECT_TRUE(g.RunUntil(
      [&] {
        TSLGMode* s = g.Slg();
        if (!s) return true;
        if (s->AdvChild && g.Current() == s->AdvChild) g.h->clock.Advance(1u << 26);
        if (s->PhaseState != lastPhase && (lastPhase = s->PhaseState) == 9) ++turnEnds;
        return turnEnds == 6;
      },
      nullptr, 40000));
  ASSERT_NE(g.Slg(), nullptr);
  EXPECT_EQ(turnEnds, 6);
  EXPECT_EQ(GameVars[1001], 2147483647);
  const TArea* berlin = g.Slg()->AreaByName(Utf8ToSjis("ベルリン"));
  ASSERT_NE(berlin, nullptr);
  EXPECT_EQ(berlin->Row->DefenceBonus, 10000) << "the last SETAREAPARA of the sweep";
}
