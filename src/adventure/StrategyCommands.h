#pragma once
// The script commands through which a scenario reads and changes the
// strategy game. Each runs to its end in the step it is called in; with no
// strategy mode (a gallery replay) it does nothing. Query answers go into
// the script variables, the yes-or-no ones into #998.
#include <span>

struct TYcriptLine;
class TStrategyLink;

struct TStrategyCommand {
  const char* Name;
  void (*Run)(TStrategyLink* Slg, const TYcriptLine& Line);
};

// The 26 commands, in the order the adventure mode registers them.
std::span<const TStrategyCommand> StrategyCommands();
