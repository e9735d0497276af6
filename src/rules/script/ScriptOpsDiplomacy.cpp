// Blocs and neutrality pacts as the scenario scripts change them. A bloc or a
// pact is one bit of a camp's alliance or pact mask; the bits 1, 2 and 4 each
// have a name and a leading camp, the same for both masks.
#include <cstdlib>

#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

namespace {

struct TBloc {
  int32_t Bit;
  const std::string& Name;
  int32_t Leader;  // camp index
};

// The bloc of a value or of its negative; none for any other value.
const TBloc* BlocOf(int32_t value) {
  static const TBloc kBlocs[] = {
      {1, u8"ドイツ"_sj, 3},
      {2, u8"イギリス"_sj, 4},
      {4, u8"ソ連"_sj, 5},
  };
  const int64_t bit = std::llabs(int64_t{value});
  for (const TBloc& b : kBlocs)
    if (b.Bit == bit) return &b;
  return nullptr;
}

// Each major camp's relation with the bloc's leader, for the debug log.
void LogLeaderRelations(const TSLGState& s, const TBloc& bloc) {
  if (bloc.Leader >= CampCount) return;
  const TCamp* leader = s.Camps[static_cast<std::size_t>(bloc.Leader)].get();
  for (int k = kFirstMajorCamp; k < CampCount; ++k) {
    const TCamp* camp = s.Camps[static_cast<std::size_t>(k)].get();
    DebugLog(std::string(camp->Name()) + "-" + std::string(leader->Name()) + ":" +
             IntToStr(s.GetRelation(camp, leader)));
  }
}

// A troop of a pact partner stands in one of the camp's own land areas.
bool PartnerTroopsInside(const TSLGState& s, const TCamp* camp) {
  for (int i = kSeaZoneCount; i < AreaCount; ++i) {
    const TArea* a = s.AreaAt(i);
    if (a && a->Owner == camp && a->IsPactProtected(camp)) return true;
  }
  return false;
}

enum class TMask { Alliance, Pact };

void ChangeMask(TSLGState& s, std::string_view campName, int32_t value, TMask which) {
  TCamp* camp = s.CampByName(campName);
  if (!camp) return;
  const TBloc* bloc = BlocOf(value);
  if (!bloc || value == 0) {
    DebugLog("Err:No bloc " + IntToStr(value) + (which == TMask::Pact ? " @ SetAntiWar" : " @ SetAlliance"));
    return;
  }
  int32_t& mask = which == TMask::Pact ? camp->Row->Fusen : camp->Row->Doumei;
  std::string text = std::string(camp->Name()) + u8"は"_sj + bloc->Name;
  if (value < 0) {
    if ((mask & bloc->Bit) != bloc->Bit) return;
    mask &= ~bloc->Bit;
    text += which == TMask::Pact ? u8"と中立条約を破棄しました。"_sj : u8"と同盟破棄しました。"_sj;
  } else {
    if (PartnerTroopsInside(s, camp)) return;
    if (mask & bloc->Bit) return;
    mask |= bloc->Bit;
    text += which == TMask::Pact ? u8"と中立条約を締結しました。"_sj : u8"と同盟しました。"_sj;
  }
  // a pact is news for the player; a bloc change only for the log
  if (which == TMask::Pact)
    MessageList.Add(text);
  else
    DebugLog(text);
  LogLeaderRelations(s, *bloc);
}

}  // namespace

void TSLGState::SetAlliance(std::string_view campName, int32_t value) {
  ChangeMask(*this, campName, value, TMask::Alliance);
}

void TSLGState::SetUnion(std::string_view campName, int32_t value) {
  const TBloc* bloc = BlocOf(value);
  if (!bloc) return;
  const int leader = CampIndexByName(bloc->Name);
  if (leader < 0 || CampIndexByName(campName) == leader) return;
  SetAlliance(campName, value);
}

void TSLGState::SetAntiWar(std::string_view campName, int32_t value) {
  ChangeMask(*this, campName, value, TMask::Pact);
}
