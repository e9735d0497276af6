#pragma once
// One line of a serif (dialogue) file: id, standing picture, voice, speaker
// and text, separated by TABs. Consecutive lines with the same id are the
// pages of one message.
#include <cstdint>
#include <string_view>

// Steps of the message commands once a page is typed: the backlog entry is
// shown, the player is waited for, the page turns.
constexpr int kMsgShowBacklogStep = 997;
constexpr int kMsgWaitStep = 998;
constexpr int kMsgTurnStep = 999;

struct TSerifFields {
  int32_t Id = 0;
  // "k:n": standing slot k and picture n; both 0 when the field is empty
  int32_t Slot = 0;
  int32_t Picture = 0;
  std::string_view Voice;
  std::string_view Speaker;
  // the rest of the line, TABs included
  std::string_view Text;
  // false when the line has fewer than four TABs (the missing fields are empty)
  bool Complete = false;

  bool ChangesPicture() const { return Slot != 0 || Picture != 0; }
};

// Views into Line; a field that is not a number counts as 0.
TSerifFields SplitSerifLine(std::string_view Line);
