/*
 * Draws the debug window with ImGui in a platform window of its own, beside the game's. The view
 * keeps only display state, such as converted texts and the memo's copy of the log; the numbers
 * being edited live in TDebugWin, and buttons call its methods. Open must succeed before Draw is
 * called, and it also hooks the game window so that events reach this one. Draw then rebuilds the
 * whole window each frame, so a value changed by a command shows without any notification.
 */
#include "frontend/debugview/DebugView.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "platform/Font.h"
#include "platform/Sjis.h"
#include "platform/Window.h"
#include "platform/imgui/ImGuiWindow.h"

namespace {

constexpr float kFontPixels = 12.0f;
// Counted in calls of Get, so a name ages only while its tab is being drawn.
constexpr int kNameRefreshFrames = 30;

// A Shift-JIS text shown as UTF-8, converted again only when its key changes
// or now and then (the names behind a number can change while it stays).
struct TShownName {
  int32_t key = -1;
  int age = 0;
  std::string text;
  // The pointer returned is good until the next conversion. A changed number converts at once; an
  // unchanged one converts on the 30th call after the last conversion. As key starts at -1, a
  // number that is -1 from the start shows an empty text until that 30th call.
  const char* Get(int32_t k, std::string (TDebugWin::*name)() const, const TDebugWin& w) {
    if (k != key || ++age >= kNameRefreshFrames) {
      key = k;
      age = 0;
      text = SjisToUtf8((w.*name)());
    }
    return text.c_str();
  }
};

// Writes the new number into v before returning true, so a caller can hand the same field straight
// to its setter. Callers that ignore the result leave the number waiting for a button.
bool Spin(const char* id, int32_t& v, float width = 80) {
  ImGui::SetNextItemWidth(width);
  int x = v;
  bool changed = ImGui::InputInt(id, &x);
  if (changed) v = x;
  return changed;
}

class TDebugWinImGuiView : public TDebugWinView {
 public:
  // Only a reference is kept: the TDebugWin has to outlive the view, whose destructor still reads
  // Owner through it.
  explicit TDebugWinImGuiView(TDebugWin& w) : w_(w) {}
  ~TDebugWinImGuiView() override {
    // The hook set in Open captures this view, so it must go before the view does; otherwise the
    // next event would call into a destroyed object.
    if (TPlatformWindow* game = GameWindow()) game->ForeignEvents = nullptr;
  }

  bool Open() {
    TFont f;
    f.Name = u8"ＭＳ ゴシック"_sj;
    // On failure nothing has been hooked or filled yet, and MakeDebugWinView drops the view.
    if (!window_.Open("Debug", w_.Left, w_.Top, TDebugWin::kWidth, TDebugWin::kHeight, FontFileFor(f), kFontPixels))
      return false;
    if (TPlatformWindow* game = GameWindow())
      game->ForeignEvents = [this](const void* e) { return window_.HandleEvent(e); };
    w_.FormShow();
    w_.FillFlagGrid(0);
    return true;
  }

  void Draw() override {
    window_.NewFrame();
    // Position and size apply to the next Begin, so they come first; together they make the one
    // ImGui window cover the platform window, also after a change of size.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("Debug", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    DrawTop();
    if (ImGui::BeginTabBar("PageControl1")) {
      DrawSpriteTab();
      DrawFlagTab();
      DrawEtcTab();
      DrawCommTab();
      ImGui::EndTabBar();
    }
    // Cleared after the tabs are drawn, so DrawCommTab asks to be selected in the first frame only
    // and the user's choice of tab holds from then on.
    first_ = false;
    // a click on the window itself, off every control, docks it beside the game
    if (ImGui::IsMouseClicked(0) && ImGui::IsWindowHovered() && !ImGui::IsAnyItemHovered()) Dock();
    ImGui::End();
    window_.Render();
  }

  TImGuiWindow& Window() { return window_; }

 private:
  TPlatformWindow* GameWindow() const { return w_.Owner ? w_.Owner->Window : nullptr; }

  void Dock() {
    // Without a game window the position is 0, 0 and the span is unlimited. The span is set again
    // when DisplaySpan fails, in case it wrote one of the two.
    int x = 0, y = 0, left = INT32_MIN, right = INT32_MAX;
    if (TPlatformWindow* game = GameWindow()) {
      game->Position(x, y);
      if (!game->DisplaySpan(left, right)) left = INT32_MIN, right = INT32_MAX;
    }
    w_.FormClick(x, y, left, right);
    // FormClick gets the game's position and the display's span; the window then goes to wherever
    // Left and Top stand.
    window_.SetPosition(w_.Left, w_.Top);
  }

  void Label(const char* name) {
    label_ = DebugLabelText(name);
    // A label with no text shows its own name instead.
    ImGui::TextUnformatted(label_.empty() ? name : label_.c_str());
  }

  void DrawTop() {
    Label("Label1");
    ImGui::SameLine(110);
    Label("Label19");
    Label("Label2");
    ImGui::SameLine(110);
    Label("Label9");
    Label("Label17");
    if (ImGui::Button("x")) w_.ToggleMemo();
    ImGui::SameLine();
    // Read once, before the button: StopClick can change Stopped(), and a second reading could
    // then leave the colour push and pop unpaired.
    bool stopped = w_.Stopped();
    if (stopped) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.7f, 0.1f, 0.1f, 1));
    if (ImGui::Button("STOP")) w_.StopClick();
    if (stopped) ImGui::PopStyleColor();
    ImGui::SameLine();
    if (ImGui::Button("log clear")) w_.LogClearClick();
    ImGui::SameLine();
    ImGui::Button("scr save");
    if (w_.MemoVisible) DrawMemo();
  }

  void RefreshMemo() {
    uint64_t v = DebugLogVersion();
    if (v == memoVersion_) return;
    std::size_t count = DebugLogCount();
    uint64_t added = v - memoVersion_;
    // More additions than lines held, or a log shorter than the copy, means the copy no longer
    // lines up, so all of it is read again. A version that went back wraps to a huge difference
    // and ends here too.
    if (added > count || count < memo_.size()) {
      memo_.clear();
      added = count;
    }
    for (std::size_t i = count - static_cast<std::size_t>(added); i < count; ++i)
      memo_.push_back(SjisToUtf8(DebugLogLine(i)));
    if (memo_.size() > count) memo_.erase(memo_.begin(), memo_.begin() + static_cast<long>(memo_.size() - count));
    memoVersion_ = v;
    memoScroll_ = true;
  }

  void DrawMemo() {
    RefreshMemo();
    ImGui::BeginChild("Memo1", ImVec2(0, 150), true, ImGuiWindowFlags_AlwaysVerticalScrollbar);
    // The clipper submits just the lines in view, which keeps a long log cheap to draw.
    ImGuiListClipper clip;
    clip.Begin(static_cast<int>(memo_.size()));
    while (clip.Step())
      for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) ImGui::TextUnformatted(memo_[std::size_t(i)].c_str());
    // After the clipper the cursor stands below the last line, so this scrolls to the end. It
    // happens only when the log has changed, leaving the user free to scroll back in between.
    if (memoScroll_) ImGui::SetScrollHereY(1.0f);
    memoScroll_ = false;
    ImGui::EndChild();
  }

  void DrawSpriteTab() {
    // ImGui wants EndTabItem only after a BeginTabItem that returned true, hence the early return
    // here and in the other tabs.
    if (!ImGui::BeginTabItem("sprite")) return;
    if (Spin("SpinEdit1", w_.SpriteIndex)) w_.PickSprite(w_.SpriteIndex);
    Label("Label5");
    if (Spin("X##SpinEdit13", w_.SpriteX)) w_.SetSpriteX(w_.SpriteX);
    if (Spin("Y##SpinEdit14", w_.SpriteY)) w_.SetSpriteY(w_.SpriteY);
    if (Spin("Z##SpinEdit15", w_.SpriteZ)) w_.SetSpriteZ(w_.SpriteZ);
    bool visible = w_.SpriteVisible;
    // The checkbox works on a copy, and the change goes through SetSpriteVisible rather than
    // straight into the field.
    if (ImGui::Checkbox("CheckBox2", &visible)) w_.SetSpriteVisible(visible);
    if (ImGui::Button("BG")) w_.BgHideClick();
    ImGui::SameLine();
    if (ImGui::Button(" ##BgState")) w_.BgStateClick();
    ImGui::SameLine();
    if (ImGui::Button(" ##SavePicture")) w_.SavePictureClick();
    ImGui::SameLine();
    if (ImGui::Button("200")) w_.Arms200Click();
    ImGui::EndTabItem();
  }

  // Ten columns, each as wide as its widest number, the spare width shared out;
  // wider than the window, the grid scrolls sideways rather than cut a number.
  void DrawFlagGrid() {
    const ImVec2 pad(1, 1);
    float widths[10], total = 0;
    for (int c = 0; c < 10; ++c) {
      widths[c] = 0;
      for (int r = 0; r < 10; ++r) widths[c] = std::max(widths[c], ImGui::CalcTextSize(w_.FlagCell(c, r).c_str()).x);
      total += widths[c] + 2 * pad.x + 1;  // the cell's padding and its border
    }
    float room = ImGui::GetContentRegionAvail().x - 1;
    bool scrolls = total > room;
    // With ten widest numbers of 20 pixels, total is 10 * 23 = 230; in a room of 400 each column
    // gains 17. At 60 pixels total is 630, so nothing is shared out and the grid scrolls.
    float spare = scrolls ? 0 : (room - total) / 10;
    ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit;
    ImVec2 outer(0, 0);
    if (scrolls) {
      flags |= ImGuiTableFlags_ScrollX;
      // A scrolling table given no height would take all that is left of the window, so it gets
      // exactly ten rows plus the scrollbar, keeping the page buttons below in view.
      outer.y = 10 * (ImGui::GetTextLineHeight() + 2 * pad.y + 1) + ImGui::GetStyle().ScrollbarSize + 2;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, pad);
    // apart in ImGui's memory: a table does not change between scrolling and not
    if (ImGui::BeginTable(scrolls ? "StringGrid1Wide" : "StringGrid1", 10, flags, outer)) {
      for (int c = 0; c < 10; ++c)
        ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, std::max(widths[c] + spare, 1.0f));
      for (int r = 0; r < 10; ++r) {
        ImGui::TableNextRow();
        for (int c = 0; c < 10; ++c) {
          ImGui::TableSetColumnIndex(c);
          ImGui::TextUnformatted(w_.FlagCell(c, r).c_str());
          // Asks about the text just drawn, so it must follow it directly. Page 3, row 4, column 7
          // gives flag 347.
          if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Flga[%d]=%s", w_.FlagPage * 100 + r * 10 + c, w_.FlagCell(c, r).c_str());
        }
      }
      ImGui::EndTable();
    }
    ImGui::PopStyleVar();
  }

  void DrawFlagTab() {
    if (!ImGui::BeginTabItem("flag")) return;
    DrawFlagGrid();
    static const char* const kPages[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) {
      // Breaks the ten buttons into two rows of five.
      if (i % 5) ImGui::SameLine();
      if (ImGui::RadioButton(kPages[i], w_.FlagPage == i)) w_.FillFlagGrid(i);
    }
    // Typing here changes only FlagPageEdit; the grid is filled when the button is pressed. A page
    // above 9 matches none of the radio buttons.
    Spin("x100##page", w_.FlagPageEdit, 70);
    ImGui::SameLine();
    if (ImGui::Button("FLG Load")) w_.FillFlagGrid(w_.FlagPageEdit);
    ImGui::TextUnformatted("0から99");
    ImGui::TextUnformatted("Flga[");
    ImGui::SameLine();
    Spin("##flagIndex", w_.FlagIndex, 70);
    ImGui::SameLine();
    ImGui::TextUnformatted("]=");
    Spin("##flagValue", w_.FlagValue, 70);
    ImGui::SameLine();
    if (ImGui::Button("FlagSet")) w_.FlagSetClick();
    ImGui::TextUnformatted("Day");
    ImGui::SameLine();
    Spin("##day", w_.DayValue, 70);
    ImGui::SameLine();
    if (ImGui::Button("Day Set")) w_.DaySetClick();
    ImGui::EndTabItem();
  }

  void DrawEtcTab() {
    if (!ImGui::BeginTabItem("ＥＴＣ")) return;
    bool hide = w_.HideMessages;
    if (ImGui::Checkbox("MSG非表示モード", &hide)) w_.SetHideMessages(hide);
    // Bound directly to the field, unlike the checkbox above, which goes through a setter.
    ImGui::Checkbox("強制GOTO", &w_.ForceGoto);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    ImGui::InputText("##goto", gotoText_, sizeof gotoText_);
    Spin("##surrender", w_.SurrenderArea);
    ImGui::SameLine();
    if (ImGui::Button("サレンダ")) w_.SurrenderClick();
    if (ImGui::Button("S")) w_.SaveClick();
    ImGui::SameLine();
    if (ImGui::Button("L")) w_.LoadClick();
    ImGui::EndTabItem();
  }

  // Each row needs a TShownName of its own: sharing one would convert the name again whenever two
  // rows held different numbers.
  void CommRow(const char* caption, const char* id, int32_t& number, TShownName& shown,
               std::string (TDebugWin::*name)() const) {
    ImGui::TextUnformatted(caption);
    ImGui::SameLine(70);
    Spin(id, number, 70);
    ImGui::SameLine();
    ImGui::TextUnformatted(shown.Get(number, name, w_));
  }

  void DrawCommTab() {
    if (!ImGui::BeginTabItem("Comm", nullptr, first_ ? ImGuiTabItemFlags_SetSelected : 0)) return;
    CommRow("施設番号", "##inst", w_.InstTypeNo, instName_, &TDebugWin::InstTypeName);
    // ImGui tells controls apart by their label, so the part after ## keeps buttons with the same
    // caption, here and in the area row, from being taken for one.
    if (ImGui::Button("破##inst")) w_.InstBreakClick();
    ImGui::SameLine();
    if (ImGui::Button("変更")) w_.InstChangeClick();
    CommRow("エリア番号", "##area", w_.AreaNo, areaName_, &TDebugWin::AreaName);
    if (ImGui::Button("破##area")) w_.AreaBreakClick();
    ImGui::SameLine();
    if (ImGui::Button("変##area")) w_.AreaChangeOwnerClick();
    ImGui::SameLine();
    if (ImGui::Button("滅##area")) w_.AreaWipeClick();
    CommRow("部隊", "##butai", w_.ButaiNo, butaiName_, &TDebugWin::ButaiArmsName);
    if (ImGui::Button("滅##butai")) w_.ButaiDeleteClick();
    ImGui::SameLine();
    if (ImGui::Button("変##butai")) w_.ButaiChangeCampClick();
    CommRow("兵器", "##arms", w_.ArmsNo, armsName_, &TDebugWin::ArmsName);
    if (ImGui::Button("Crt##arms")) w_.ArmsCreateClick();
    ImGui::SameLine();
    if (ImGui::Button("Dvl")) w_.ArmsDevelopClick();
    CommRow("陣営", "##camp", w_.CampNo, campName_, &TDebugWin::CampName);
    if (ImGui::Button("Crt##camp")) w_.CampCreateClick();
    ImGui::Separator();
    if (ImGui::Button("Load fr Obj")) w_.LoadFromObjClick();
    ImGui::SameLine();
    if (ImGui::Button("強攻:現A上C>上A")) w_.AssaultClick();
    if (ImGui::Button("必要兵器は？")) w_.NeedArmsClick();
    ImGui::SameLine();
    if (ImGui::Button("$")) w_.MoneyClick();
    ImGui::SameLine();
    if (ImGui::Button("W")) w_.WipeClick();
    ImGui::SameLine();
    bool wipe = w_.EnemyWipe;
    if (ImGui::Checkbox("##enemyWipe", &wipe)) w_.SetEnemyWipe(wipe);
    Spin("##dist", w_.DistArea, 70);
    ImGui::SameLine();
    if (ImGui::Button("DistCHK")) w_.DistCheckClick();
    ImGui::SameLine();
    if (ImGui::Button("統")) w_.UnifyClick();
    ImGui::SetNextItemWidth(120);
    ImGui::InputText("##test", testText_, sizeof testText_);
    ImGui::SameLine();
    ImGui::Button("Test");
    ImGui::EndTabItem();
  }

  TDebugWin& w_;
  TImGuiWindow window_;
  bool first_ = true;
  std::string label_;
  std::vector<std::string> memo_;
  // Starting from 0 makes the first refresh fetch whatever was logged before the window opened.
  uint64_t memoVersion_ = 0;
  bool memoScroll_ = false;
  TShownName instName_, areaName_, butaiName_, armsName_, campName_;
  char gotoText_[64] = "";
  char testText_[64] = "2 29 -1 0 25 -1";
};

}  // namespace

// Returns null when the window cannot be opened. Handing on the unique_ptr does not move the view
// itself, so the address captured by the event hook stays valid.
std::unique_ptr<TDebugWinView> MakeDebugWinView(TDebugWin& commands) {
  auto view = std::make_unique<TDebugWinImGuiView>(commands);
  if (!view->Open()) return nullptr;
  return view;
}

// False for a view of another class as well as for a failed read.
bool ReadDebugWinPixels(TDebugWinView& view, TBitmap& out) {
  auto* v = dynamic_cast<TDebugWinImGuiView*>(&view);
  return v && v->Window().ReadPixels(out);
}

// 0 stands for a view of another class.
uint32_t DebugWinWindowId(TDebugWinView& view) {
  auto* v = dynamic_cast<TDebugWinImGuiView*>(&view);
  return v ? v->Window().Id() : 0;
}
