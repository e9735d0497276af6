/*
 * Turns script lines into calls on the strategy rules. A handler reads its arguments from the
 * line's tokens, token 0 being the command word, and works on the TSLGState that WithStrategy
 * fetches from the link. Queries write into GameVars, either at the fixed answer index or at the
 * variable a #n argument names. Changes that show on the map or the status bar are followed by a
 * redraw request, made after the rules have changed. The table at the end pairs the handlers with
 * their script names.
 */
#include "adventure/StrategyCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "adventure/AdvMode.h"
#include "adventure/StrategyLink.h"
#include "adventure/Ycript.h"
#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/tables/DataRanges.h"

namespace {

constexpr int kAnswer = 998;  // where the queries leave their answer

std::string_view Arg(const TYcriptLine& l, int i) { return l.Token(i); }
// A missing or malformed number counts as 0 here, without a log line.
int32_t Number(const TYcriptLine& l, int i) { return StrToIntDef(l.Token(i), 0); }

// The variable a #n argument names; none, logged, for anything else.
int32_t* Target(const TYcriptLine& l, int i) {
  // Text before the "#" is ignored, so "#12" gives 12. Both "12", which has no "#", and "#x"
  // become -1, so the one range test below refuses them along with numbers past the end.
  std::string_view token = l.Token(i);
  const std::size_t at = SjisFind(token, "#");
  const int32_t n = at == std::string_view::npos ? -1 : StrToIntDef(token.substr(at + 1), -1);
  if (n < 0 || n >= kGameVarCount) {
    DebugLog("Err:No variable \"" + std::string(token) + "\" @ " + std::string(l.Token(0)));
    return nullptr;
  }
  return &GameVars[n];
}

void Answer(bool yes) { GameVars[kAnswer] = yes ? 1 : 0; }

// The map and the status bar show what a command changed, once the map screen is built.
void RedrawMap(TSLGState& s) { s.ShowMapChange(); }
void RedrawStatusBar(TSLGState& s) { s.ShowStatusChange(); }

// Commands that call one strategy operation with their tokens.

void SetAlliance(TSLGState& s, const TYcriptLine& l) {
  s.SetAlliance(Arg(l, 1), Number(l, 2));
  RedrawMap(s);
}

void SetUnion(TSLGState& s, const TYcriptLine& l) {
  s.SetUnion(Arg(l, 1), Number(l, 2));
  RedrawMap(s);
}

void SetAntiWar(TSLGState& s, const TYcriptLine& l) {
  s.SetAntiWar(Arg(l, 1), Number(l, 2));
  RedrawMap(s);
}

void CreateButai(TSLGState& s, const TYcriptLine& l) { s.CreateButai(Arg(l, 1), Arg(l, 2), Arg(l, 3)); }
void CreateButaiCat(TSLGState& s, const TYcriptLine& l) { s.CreateButaiCat(Arg(l, 1), Arg(l, 2), Arg(l, 3)); }

void ChangeArea(TSLGState& s, const TYcriptLine& l) {
  s.ChangeArea(Arg(l, 1), Arg(l, 2));
  RedrawMap(s);
}

void SetInstHP(TSLGState& s, const TYcriptLine& l) { s.SetInstHP(Arg(l, 1), Number(l, 2), Number(l, 3)); }
void ResetCapital(TSLGState& s, const TYcriptLine& l) { s.ResetCapital(Arg(l, 1), Arg(l, 2)); }
void ResetCapitalSuite(TSLGState& s, const TYcriptLine& l) { s.ResetCapitalSuite(Arg(l, 1), Arg(l, 2)); }

void BuildInst(TSLGState& s, const TYcriptLine& l) {
  s.BuildInst(Arg(l, 1), Arg(l, 2));
  RedrawStatusBar(s);  // the owner paid
}

void AddProduct(TSLGState& s, const TYcriptLine& l) { s.AddProduct(Arg(l, 1), Arg(l, 2)); }
void DelProduct(TSLGState& s, const TYcriptLine& l) { s.DelProduct(Arg(l, 1), Arg(l, 2)); }

void CheckInstIsExists(TSLGState& s, const TYcriptLine& l) {
  Answer(s.CheckInstIsExists(Arg(l, 1), Arg(l, 2)));
}

void CheckAreaIsAllied(TSLGState& s, const TYcriptLine& l) {
  const std::array<std::string_view, 6> areas = {Arg(l, 2), Arg(l, 3), Arg(l, 4), Arg(l, 5), Arg(l, 6), Arg(l, 7)};
  // All six places are passed on, the ones the line leaves out as empty names.
  Answer(s.CheckAreaIsAllied(s.CampIndexByName(Arg(l, 1)), areas));
}

void CheckInvaded(TSLGState& s, const TYcriptLine& l) {
  Answer(s.CheckInvaded(Arg(l, 1), Arg(l, 2)));
}

void GetPower(TSLGState& s, const TYcriptLine& l) {
  const TArea* area = s.AreaByName(Arg(l, 1));
  // An unknown area answers 0, so that the result of an earlier query cannot be taken for this
  // one.
  GameVars[kAnswer] = area ? area->GetPower(s.CampIndexByName(Arg(l, 2))) : 0;
}

void CommandButai(TSLGState& s, const TYcriptLine& l) {
  s.CommandButai(Arg(l, 1), Arg(l, 2), Arg(l, 3), Number(l, 4), Arg(l, 5));
}

// Commands that work on the strategy objects themselves.

void CountButai(TSLGState& s, const TYcriptLine& l) {
  int32_t* n = Target(l, 1);
  if (!n) return;
  // Units standing in this area are left out of the count. If the lookup finds no such area,
  // nothing is left out and the camp's whole list counts.
  const TArea* america = s.AreaByName(kAmericaName());
  int32_t count = 0;
  for (const TButai* b : s.ButaiList)
    if (b->Rec.CampName == Arg(l, 2) && !(america && b->Area == america)) ++count;
  *n = count;
}

void CountArea(TSLGState& s, const TYcriptLine& l) {
  int32_t* n = Target(l, 1);
  if (!n) return;
  int32_t count = 0;
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* a = s.AreaAt(i);
    // An area without an owner is passed over before its owner's name is read.
    if (a && a->Owner && a->Owner->Name() == Arg(l, 2) && a->Name() != kAmericaName()) ++count;
  }
  *n = count;
}

void EnforcedButai(TSLGState& s, const TYcriptLine& l) {
  const TArea* area = s.AreaByName(Arg(l, 1));
  const TCamp* camp = s.CampByName(Arg(l, 2));
  // Only units in the area's first slot are reached. Those of the named camp get the area's own
  // index as their ordered area; units of other camps in the slot keep theirs.
  if (!area || !camp || !area->Slots[0]) return;
  for (TButai* b : area->Slots[0]->Butai)
    if (b->Camp == camp) b->Rec.OrderedArea = area->Index;
}

void CheckIff(TSLGState& s, const TYcriptLine& l) {
  int32_t* n = Target(l, 1);
  // Token 3 names a variable that holds a camp index, while token 2 is a camp name. With #6
  // holding 2, "CHECKIFF #5 name #6" stores in #5 the relation between the named camp and
  // Camps[2]. The index is read before the answer is written, so both arguments may name the same
  // variable.
  const int32_t* m = Target(l, 3);
  if (!n || !m) return;
  const TCamp* a = s.CampByName(Arg(l, 2));
  const TCamp* b = *m >= 0 && *m < CampCount ? s.Camps[static_cast<std::size_t>(*m)].get() : nullptr;
  if (!a || !b) {
    DebugLog("Err:Not Match Camp @ CHECKIFF");
    return;
  }
  *n = s.GetRelation(a, b);
}

void GetCampPara(TSLGState& s, const TYcriptLine& l) {
  int32_t* n = Target(l, 1);
  const TCamp* camp = s.CampByName(Arg(l, 2));
  if (!n || !camp) return;
  // The three tests below are not exclusive: a key that fits more than one leaves the last result.
  // A key that fits none leaves the variable as it was.
  const std::string key = SjisUpper(Arg(l, 3));
  if (key == "MONEY") *n = camp->Row->Money;
  if (s.InstTypeIndexByName(key) >= 0) *n = s.CountCampInsts(camp->Name(), key);
  if (s.CampIndexByName(key) >= 0) *n = s.CountBorders(camp->Name(), key);
}

// The field after "+", "-", "*", "/", "&" or "^" with the rest of the value;
// the value without one. A division by zero leaves the field alone.
int64_t Combine(int32_t field, std::string_view value) {
  // A leading sign is an operator and not part of the number. With the field at 100, "30" sets 30,
  // "-30" gives 70 and "/0" keeps 100. The rest may itself be a sum: "-#3+2" with #3 at 10
  // subtracts 12.
  if (value.empty() || std::string_view("+-*/&^").find(value.front()) == std::string_view::npos)
    return TYcript::GetValue(value);
  const char op = value.front();
  // Both sides are widened to 64 bits, so that no sum, product or quotient of two 32-bit values
  // overflows. The caller decides how to bring the result back to 32 bits.
  const int64_t x = field;
  const int64_t y = TYcript::GetValue(value.substr(1));
  switch (op) {
    case '+':
      return x + y;
    case '-':
      return x - y;
    case '*':
      return x * y;
    case '/':
      return y == 0 ? x : x / y;
    case '&':
      return x & y;
    default:
      return x ^ y;
  }
}

void SetCampPara(TSLGState& s, const TYcriptLine& l) {
  TCamp* camp = s.CampByName(Arg(l, 1));
  if (!camp) return;
  CampRow& row = *camp->Row;
  const std::string key = SjisUpper(Arg(l, 2));
  int32_t* field = key == "MONEY"    ? &row.Money
                   : key == "INDUS"  ? &row.Indus
                   : key == "DEVEL"  ? &row.Devel
                   : key == "DOUMEI" ? &row.Doumei
                   : key == "FUSEN"  ? &row.Fusen
                   : key == "COLOR"  ? &row.Color
                                     : nullptr;
  // An unknown key changes nothing and asks for no redraw.
  if (!field) return;
  const int64_t v = Combine(*field, Arg(l, 3));
  const bool stock = field == &row.Money || field == &row.Indus || field == &row.Devel;
  // the stocks saturate at their ceiling and as far below zero; the masks and
  // the colour keep their low 32 bits
  *field = stock ? AddWithin(0, v, kStockInPlay)
                 : static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  RedrawStatusBar(s);
  // A changed stock needs only the status bar; the masks and the colour also alter what the map
  // shows.
  if (!stock) RedrawMap(s);
}

void GetAreaPara(TSLGState& s, const TYcriptLine& l) {
  int32_t* n = Target(l, 1);
  const TArea* area = s.AreaByName(Arg(l, 2));
  // CAMP is the only key answered. Target has run by now, so a bad variable is logged even when
  // the area or the key is wrong too.
  if (!n || !area || SjisUpper(Arg(l, 3)) != "CAMP") return;
  *n = s.CampIndexByName(area->Row->OwnerName.View());
}

void SetAreaPara(TSLGState& s, const TYcriptLine& l) {
  TArea* area = s.AreaByName(Arg(l, 1));
  if (!area || SjisUpper(Arg(l, 2)) != "DEF") return;
  // so that the area's sum cannot overflow
  area->Row->DefenceBonus = std::clamp(Number(l, 3), kDefenceBonus.Lo, kDefenceBonus.Hi);
  // Comes after the new bonus is in the row, so that the summary is worked out with it.
  area->UpdateSummary();
}

// Takes the link itself instead of going through WithStrategy, because it needs the end of the
// game and the scene besides the rules. It therefore makes its own null test.
void Ending(TStrategyLink* s, const TYcriptLine&) {
  if (!s) return;
  s->Rules().PlayBGM(0);
  s->EndGame();
  if (TAdvMode* scene = s->Scene()) scene->State = 99;  // the adventure mode leaves
}

// Every command does nothing in a gallery replay, which has no strategy mode.
template <void (*Command)(TSLGState&, const TYcriptLine&)>
void WithStrategy(TStrategyLink* s, const TYcriptLine& l) {
  // The handler is a template argument, so each instance is a plain function that fits
  // TStrategyCommand::Run without a closure or stored state.
  if (s) Command(s->Rules(), l);
}

// Names are in capitals because the script engine upper-cases the command word of a line. A new
// handler that takes TSLGState must be wrapped in WithStrategy to fit the table.
constexpr TStrategyCommand kCommands[] = {
    {"CREATEBUTAI", WithStrategy<CreateButai>},
    {"CHANGEAREA", WithStrategy<ChangeArea>},
    {"SETALLIANCE", WithStrategy<SetAlliance>},
    {"SETANTIWAR", WithStrategy<SetAntiWar>},
    {"SETINSTHP", WithStrategy<SetInstHP>},
    {"RESETCAPITAL", WithStrategy<ResetCapital>},
    {"BUILDINST", WithStrategy<BuildInst>},
    {"ADDPRODUCT", WithStrategy<AddProduct>},
    {"DELPRODUCT", WithStrategy<DelProduct>},
    {"CHECKINSTISEXISTS", WithStrategy<CheckInstIsExists>},
    {"CHECKAREAISALLIED", WithStrategy<CheckAreaIsAllied>},
    {"ENFORCEDBUTAI", WithStrategy<EnforcedButai>},
    {"CHECKIFF", WithStrategy<CheckIff>},
    {"GETPOWER", WithStrategy<GetPower>},
    {"COMMANDBUTAI", WithStrategy<CommandButai>},
    {"COUNTBUTAI", WithStrategy<CountButai>},
    {"COUNTAREA", WithStrategy<CountArea>},
    {"CREATEBUTAICAT", WithStrategy<CreateButaiCat>},
    {"CHECKINVADED", WithStrategy<CheckInvaded>},
    {"RESETCAPITALSUITE", WithStrategy<ResetCapitalSuite>},
    {"SETUNION", WithStrategy<SetUnion>},
    {"GETCAMPPARA", WithStrategy<GetCampPara>},
    {"SETCAMPPARA", WithStrategy<SetCampPara>},
    {"GETAREAPARA", WithStrategy<GetAreaPara>},
    {"SETAREAPARA", WithStrategy<SetAreaPara>},
    {"ENDING", Ending},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const TStrategyCommand> StrategyCommands() { return kCommands; }
