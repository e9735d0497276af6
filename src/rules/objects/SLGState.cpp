/*
 * Defines the camp pointers and message list shared across the rules, and turns area and camp
 * names into objects the state owns, giving null when a name is not found.
 */
#include "rules/objects/SLGState.h"

TCamp* PlayerCamp = nullptr;
TCamp* IndependentCamp = nullptr;
TCamp* UnaffiliatedCamp = nullptr;
TStringList MessageList;

TSLGState::TSLGState() = default;

TSLGState::~TSLGState() { FreeObjects(); }

TArea* TSLGState::AreaByName(std::string_view name) const { return AreaAt(AreaIndexByName(name)); }

TArea* TSLGState::PlayerCapital() const {
  if (!PlayerCamp || PlayerCamp->Row->Capital == kNoneName) return nullptr;
  return AreaByName(PlayerCamp->Row->Capital.View());
}

TCamp* TSLGState::CampByName(std::string_view name) const {
  int i = CampIndexByName(name);
  return i >= 0 ? Camps[static_cast<std::size_t>(i)].get() : nullptr;
}

// The detail panel's pointers and the engagements do not own troops, so each must drop this one
// before it is freed.
void TSLGState::ForgetButai(TButai* butai) {
  if (DetailObject == butai) DetailObject = nullptr;
  if (SelButai == butai) SelButai = nullptr;
  for (auto& combat : CombatList) combat->Forget(butai);
}
