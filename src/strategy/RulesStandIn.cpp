// Stand-ins for the turn rules until they land: the info phase only opens the
// turn report, and the end check never ends the game.
#include "strategy/SLGState.h"

void TSLGState::InfoPhase() {
  MessageList.Clear();
  TurnMessages.Clear();
  ShowInfoReport();
}

void TSLGState::CheckGameEnd() {}
