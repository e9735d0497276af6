// Whole games in auto play on the sample scenario: every major camp is a
// computer camp, and the game runs from its first turn to its end (or 200
// turns) with no input but the phase key and Caps Lock held on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/tables/Tables.h"
#include "strategy/CombatDlg.h"

namespace {
constexpr int kTurnCap = 200;

struct TWholeGame {
  int turns = 0;        // turns finished
  int32_t endCode = 0;  // GameVars[1005] at the end
  bool stalled = false;
  int ownerChanges = 0, battleTurns = 0;
  int seaBattles = 0;  // battles in a sea zone with ships on both sides
  struct Capital {
    std::string name;  // as the tables hold it
    int area = -1, owner = -1, fellAt = 0;
  };
  std::vector<Capital> capitals;  // of the major camps, the turn each first changed hands
  std::vector<std::string> faults;  // broken invariants, first few
  std::vector<uint8_t> digest;      // the records after every turn, one after the other
  int areas[kCampCapacity] = {};    // at the end
  // Germany's pact bits at the ends of turns 43 and 44: the main script breaks
  // the pact with the Soviet Union as turn 44 starts
  int32_t germanPacts43 = -1, germanPacts44 = -1;

  void Fault(const std::string& what) {
    if (faults.size() < 8) faults.push_back("turn " + std::to_string(turns + 1) + ": " + what);
  }
};

void CheckFunds(const TSLGMode* s, TWholeGame& r, const char* when) {
  for (int c = 0; c < CampCount; ++c) {
    const CampRow& row = CampData[c];
    if (row.Money < 0 || row.Indus < 0 || row.Devel < 0)
      r.Fault(std::string(when) + ": camp " + std::to_string(c) + " funds " + std::to_string(row.Money) + "/" +
              std::to_string(row.Indus) + "/" + std::to_string(row.Devel));
  }
  (void)s;
}

void CheckTurnEnd(const TSLGMode* s, TWholeGame& r) {
  int32_t owned = 0;
  for (int c = 0; c < CampCount; ++c) owned += GameVars[500 + c];
  if (owned != AreaCount - 1) r.Fault("owned areas add up to " + std::to_string(owned));
  for (const TButai* b : s->ButaiList)
    if (b->Rec.Strength < 0 || b->Rec.Strength > b->Rec.MaxStrength)
      r.Fault("troop " + std::to_string(b->Rec.Serial) + " strength " + std::to_string(b->Rec.Strength) + "/" +
              std::to_string(b->Rec.MaxStrength));
  for (const TInst* inst : s->InstList)
    if (inst->Info.HP < 0 || inst->Info.HP > inst->Info.MaxHP)
      r.Fault("installation hit points " + std::to_string(inst->Info.HP) + "/" + std::to_string(inst->Info.MaxHP));
  CheckFunds(s, r, "turn end");
}

void AppendDigest(const TSLGMode* s, std::vector<uint8_t>& out) {
  GameVars[1010] = 0;  // the frame's fresh number for the scripts is no game state
  const auto* vars = reinterpret_cast<const uint8_t*>(GameVars);
  out.insert(out.end(), vars, vars + sizeof(GameVars));
  const auto* camps = reinterpret_cast<const uint8_t*>(CampData);
  out.insert(out.end(), camps, camps + sizeof(CampRow) * static_cast<std::size_t>(CampCount));
  for (const TButai* b : s->ButaiList) {
    const auto* rec = reinterpret_cast<const uint8_t*>(&b->Rec);
    out.insert(out.end(), rec, rec + sizeof(b->Rec));
  }
}

void NoteCapitals(const TSLGMode* s, TWholeGame& r) {
  for (int c = kFirstMajorCamp; c < CampCount; ++c) {
    const TArea* a = s->AreaByName(CampData[c].Capital.View());
    if (a && a->Owner && a->Owner->Index == c)
      r.capitals.push_back({std::string(a->Name()), a->Index, c, 0});
  }
}

bool HoldsShip(TButai* const (&slots)[6]) {
  for (const TButai* b : slots)
    if (b && b->Arms && b->Domain() == kDomainSea && b->Rec.Strength > 0) return true;
  return false;
}

TWholeGame PlayWholeGame(uint32_t seed, int turnCap = kTurnCap) {
  TWholeGame r;
  SampleGame g({"-auto"});
  EXPECT_TRUE(g.StartAutoGame(seed));
  NoteCapitals(g.Slg(), r);
  int lastPhase = 0;
  const TMode* lastMode = nullptr;
  std::vector<int32_t> strength, owners(GameVars, GameVars + AreaCount);
  while (r.turns < turnCap && !r.endCode) {
    const int turn = GameVars[1001];
    bool ended = false;
    bool reached = g.RunUntil(
        [&] {
          TSLGMode* s = g.Slg();
          if (!s) return ended = true;
          if (g.Current() != lastMode) {
            lastMode = g.Current();
            auto* battle = dynamic_cast<const TCombatDlgMode*>(lastMode);
            const TCombatInfo* e = battle ? battle->Combat : nullptr;
            if (e && e->DefInst && e->DefInst->Area && e->DefInst->Area->IsSea() && HoldsShip(e->AttackSlots) &&
                HoldsShip(e->DefendSlots))
              ++r.seaBattles;
          }
          if (s->PhaseState != lastPhase) {
            lastPhase = s->PhaseState;
            if (lastPhase == 5) {  // the faction phase begins
              strength.clear();
              for (const TButai* b : s->ButaiList) strength.push_back(b->Rec.Strength);
            } else if (lastPhase == 7) {  // its engagements are over
              if (!s->CombatList.empty()) r.Fault("engagements left after the faction phase");
              bool fought = s->ButaiList.Count() != static_cast<int>(strength.size());
              for (int i = 0; i < s->ButaiList.Count() && !fought; ++i)
                fought = s->ButaiList[i]->Rec.Strength < strength[static_cast<std::size_t>(i)];
              r.battleTurns += fought;
            } else if (lastPhase == 9) {  // after the end check
              CheckTurnEnd(s, r);
              for (int i = 0; i < AreaCount; ++i) r.ownerChanges += GameVars[i] != owners[static_cast<std::size_t>(i)];
              for (TWholeGame::Capital& c : r.capitals)
                if (!c.fellAt && GameVars[c.area] != c.owner) c.fellAt = turn;
              owners.assign(GameVars, GameVars + AreaCount);
              AppendDigest(s, r.digest);
              if (turn == 43) r.germanPacts43 = CampData[3].Fusen;
              if (turn == 44) r.germanPacts44 = CampData[3].Fusen;
              r.endCode = GameVars[1005];
              if (r.endCode) return ended = true;
            } else {
              CheckFunds(s, r, "phase change");
            }
          }
          return GameVars[1001] != turn;
        },
        nullptr, 6000);
    if (!reached) {
      r.stalled = true;
      break;
    }
    ++r.turns;
    if (ended) break;
  }
  for (int c = 0; c < CampCount && c < kCampCapacity; ++c) r.areas[c] = GameVars[500 + c];
  return r;
}

std::string Summary(uint32_t seed, const TWholeGame& r) {
  std::string s = "seed " + std::to_string(seed) + ": " + std::to_string(r.turns) + " turns, end code " +
                  std::to_string(r.endCode) + ", " + std::to_string(r.battleTurns) + " turns with battles, " +
                  std::to_string(r.ownerChanges) + " areas changed hands; areas by camp:";
  for (int c = 0; c < CampCount; ++c) s += " " + std::to_string(r.areas[c]);
  s += "; capitals:";
  for (const TWholeGame::Capital& c : r.capitals)
    if (c.fellAt) s += " " + SjisToUtf8(c.name) + "@" + std::to_string(c.fellAt);
  return s + "; sea battles: " + std::to_string(r.seaBattles);
}
}  // namespace

// What every game played up to `turnCap` turns shows.
void ExpectAWarKeepingTheBooks(uint32_t seed, const TWholeGame& r, int turnCap) {
  std::printf("%s\n", Summary(seed, r).c_str());
  EXPECT_FALSE(r.stalled);
  EXPECT_TRUE(r.turns == turnCap || r.endCode != 0);
  // Berlin is not bombed into rubble while Germany still wages its first campaigns
  for (const TWholeGame::Capital& c : r.capitals)
    if (SjisToUtf8(c.name) == "ベルリン") EXPECT_TRUE(c.fellAt == 0 || c.fellAt > 48) << "Berlin fell at " << c.fellAt;
  for (const std::string& f : r.faults) ADD_FAILURE() << f;
  // a war: battles in most turns, areas changing hands
  EXPECT_GT(r.battleTurns, r.turns / 2);
  EXPECT_GT(r.ownerChanges, 10);
  if (r.turns >= 44) {
    EXPECT_EQ(r.germanPacts43 & 4, 4);
    EXPECT_EQ(r.germanPacts44 & 4, 0) << "the script's strategy scene of turn 44 acted";
  }
}

// One test per seed, so that the three games run side by side.
class AutoGame : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AutoGame, RunsToItsEndKeepingTheBooks) {
#if defined(__SANITIZE_ADDRESS__)
  // every hook plays the main script, frame by frame: far too slow under the sanitizers
  GTEST_SKIP() << "whole games run in the optimised build (scripts/test)";
#endif
  CapsLockOn caps;
  const uint32_t seed = GetParam();
  TWholeGame r = PlayWholeGame(seed);
  ExpectAWarKeepingTheBooks(seed, r, kTurnCap);
  // a war won or lost well before the turn limit, fought at sea too
  EXPECT_TRUE(r.endCode == 1 || r.endCode == 3) << "end code " << r.endCode;
  EXPECT_LT(r.turns, kTurnCap);
  EXPECT_GT(r.seaBattles, 0) << "fleets meet at sea";
  if (seed == 1u) {
    EXPECT_EQ(r.digest, PlayWholeGame(seed).digest) << "the same seed plays the same game";
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeSeeds, AutoGame, ::testing::Values(1u, 2u, 3u));

// The sanitizers' share of the automatic games: 60 turns of one seed, the
// pact's break in turn 44 among them.
TEST(AutoGameUnderSanitizers, SixtyTurnsKeepTheBooks) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the whole games cover these turns in this build";
#endif
  CapsLockOn caps;
  constexpr int kTurns = 60;
  TWholeGame r = PlayWholeGame(1u, kTurns);
  ExpectAWarKeepingTheBooks(1u, r, kTurns);
}
