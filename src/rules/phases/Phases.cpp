#include "rules/phases/Phases.h"

int32_t NextPhaseState(int32_t state) {
  switch (state) {
    case phase::kPrepareEntry: return phase::kPrepare;
    case phase::kCommandEntry: return phase::kCommand;
    case phase::kFactionEntry: return phase::kFaction;
    case phase::kTurnStart: return phase::kInfo;
    case phase::kPrepare: return phase::kComProduction;
    case phase::kCommand: return phase::kComThink;
    case phase::kFaction: return phase::kAfterFaction;
    case phase::kInfo: return phase::kPrepareEntry;
    case phase::kComProduction: return phase::kCommandEntry;
    case phase::kComThink: return phase::kFactionEntry;
    default: return state;
  }
}

TTurnDate TurnDate(int32_t turn) {
  // turn 0 would be the second half of August 1939; 24 turns a year.
  // Floor division keeps a negative turn (a script's) on the calendar.
  // In 64 bits: a script may set any turn.
  const int64_t t = int64_t{turn} + 15;
  const int64_t year = t >= 0 ? t / 24 : -((-t + 23) / 24);
  const auto inYear = static_cast<int32_t>(t - year * 24);
  return {static_cast<int32_t>(year + 1939), inYear / 2 + 1, inYear % 2 == 0};
}
