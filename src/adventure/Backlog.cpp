// The backlog: every finished serif page with the scene it was shown over,
// and the paging back and forth through it in the message window.
#include <algorithm>

#include "adventure/AdvMessage.h"
#include "adventure/AdvMode.h"
#include "framework/ModeSprite.h"
#include "rules/records/ScriptRecords.h"

namespace {
constexpr int kItemsPerEntry = 8;
// Past this many items the oldest entry goes: at most 251 entries.
constexpr int kBacklogLimit = 2000;
}  // namespace

void TAdvMode::EnterBacklog(std::string_view SerifLine) {
  if (BacklogSize > kBacklogLimit && !BacklogLines.Strings.empty()) {
    BacklogItems.erase(BacklogItems.begin(), BacklogItems.begin() + kItemsPerEntry);
    BacklogLines.Delete(0);
    BacklogSize -= kItemsPerEntry;
    BacklogCursor = std::max(0, BacklogCursor - kItemsPerEntry);
  }
  const TAdvScene& s = AdvScene;
  BacklogItems.insert(BacklogItems.end(), {s.Background, s.Standing[0], s.Standing[1], s.StandingX(0), s.StandingY(0),
                                           s.StandingX(1), s.StandingY(1), s.Bgm});
  BacklogLines.Add(std::string(SerifLine));
  BacklogSize += kItemsPerEntry;
}

void TAdvMode::ClearBacklog() {
  BacklogItems.clear();
  BacklogLines.Clear();
  BacklogSize = BacklogCursor = 0;
  BacklogRequest = 0;
  BacklogMode = 0;
}

void TAdvMode::ShowBacklogEntry(TYcriptOperation& Op) {
  const int entry = BacklogCursor / kItemsPerEntry;
  BacklogRequest = 0;
  if (BacklogCursor < 0 || entry >= BacklogLines.Count()) {
    // nothing there to show: back to the present
    BacklogCursor = BacklogSize;
    BacklogMode = 0;
    Op.StepNo = kMsgTurnStep;
    return;
  }
  BacklogMode = 1;
  const TSerifFields f = SplitSerifLine(BacklogLines[entry]);
  ShowMessageWindow(true);
  ReloadFrame(false);
  Op.StepNo = kMsgWaitStep;
  MsgCanvas->Font.Color = clWhite;
  StartMessagePage();
  while (MessageHasMore(f.Text)) DrawMessageChar(*MsgCanvas, f.Text);
  ClickCount = 1;
}

void TAdvMode::PageBacklogForward(TYcriptOperation& Op) {
  BacklogCursor += kItemsPerEntry;
  if (BacklogCursor < BacklogSize) {
    Op.StepNo = kMsgShowBacklogStep;
    return;
  }
  // the present again: the message on screen counts as read
  BacklogCursor = BacklogSize;
  if (MsgCursor.KeepFrame) ReloadFrame(false);
  BacklogMode = 0;
  Op.StepNo = kMsgTurnStep;
}
