/*
 * Shows the saved games in four slots, two by two, and lets the player write, load or delete them.
 * Build scans the files into Entries, newest first; TopIndex is the first entry on show and
 * Selected the chosen slot, or -1, so the chosen entry is TopIndex + Selected. RefreshSlots
 * redraws the slots and drops the selection, and has to follow every change to Entries or
 * TopIndex. The buttons act in state 2 only, and Finish hands the parent a result code and sets
 * state 99 to end the screen.
 */
#include "frontend/SaveLoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "frontend/FrontParts.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/SLGMode.h"
#include "strategy/SaveGame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDialogX = 53, kDialogY = 150;
constexpr int kSaveSlots = 4;
constexpr const char* kQuestionPicture = "Dlg_ConfirmYN.jpg";

// Whole seconds since 1970. A time that cannot be read counts as 0, which puts the file at the end
// of the newest-first list.
int64_t FileSeconds(const fs::path& path) {
  std::error_code ec;
  auto ft = fs::last_write_time(path, ec);
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(ft);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

std::string DateText(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return SavedAtText(local);
}

// The loop runs one step past the end so that the last field is stored too; the size test comes
// first and keeps s[i] in range. Empty fields are kept: "a,,b" gives three fields and an empty
// string gives one.
std::vector<std::string> SplitCommas(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ',') {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// The thumbnail beside a saved game; empty when it is missing or damaged.
TABitmap LoadThumbnail(const std::string& savePath) {
  TABitmap pic;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(ThumbnailPath(savePath), bytes, kThumbnailMaxBytes) && DecodeJpeg(bytes.data(), bytes.size(), pic)) pic.Force32();
  return pic;
}

}  // namespace

// Returns the games in order of their number. Numbers without a file are passed over, and a file
// whose header cannot be read is logged and left out, so it takes no slot.
std::vector<TSaveEntry> ScanSaveFiles() {
  std::vector<TSaveEntry> list;
  std::error_code ec;
  // the files are looked for and read in one folder, the one saves are written to
  for (int n = 0; n < kSaveNumbers; ++n) {
    const std::string path = SaveFilePath(n);
    if (!fs::is_regular_file(path, ec)) continue;
    SaveHeader h{};
    if (!ReadSaveHeader(path, h)) {
      DebugLog("Err:No saved-game header in " + path);
      continue;
    }
    TSaveEntry e;
    // The slots later split this at its commas. With a summary of three fields, the saving time
    // becomes the fourth, which is drawn at the bottom of the slot.
    e.Title = h.Summary.Str() + "," + h.SavedAt.Str();
    e.FileName = path;
    e.Date = FileSeconds(path);
    e.DateText = DateText(e.Date);
    list.push_back(std::move(e));
  }
  return list;
}

// Exchange sort: dates 5, 9, 7 become 9, 5, 7 in the first round and 9, 7, 5 in the second. Games
// with equal dates may change places.
void SortNewestFirst(std::vector<TSaveEntry>& e) {
  if (e.size() < 2) return;
  for (std::size_t i = 0; i + 1 < e.size(); ++i)
    for (std::size_t j = i; j < e.size(); ++j)
      if (e[i].Date < e[j].Date) std::swap(e[i], e[j]);
}

TSaveLoadMode::TSaveLoadMode(TMode* AOwner) : TFrontScreen(AOwner) {
  // State 1 makes the first frame call Build. SaveMode is read there, so it has to be set before
  // that frame.
  State = 1;
  Name = "SaveLoadMode";
  Selected = -1;
}

TSaveLoadMode::~TSaveLoadMode() {
  Entries.clear();
  if (Screen) Screen->Dirty = 1;
}

void TSaveLoadMode::Build() {
  Selected = -1;
  BuildScreen();
}

void TSaveLoadMode::ScanSaveFiles() {
  // The :: picks the free function; without it the name would mean this method itself.
  Entries = ::ScanSaveFiles();
  SortNewestFirst(Entries);
}

void TSaveLoadMode::BuildScreen() {
  // Entries must be filled before RefreshSlots runs at the end of this method.
  ScanSaveFiles();
  const bool save = SaveMode == 1;
  AddOwnPicture(*this, "Pic00000.jpg", 0, 0, 0, false)->Opacity = 128;
  Dialog = AddOwnPicture(*this, save ? "Dlg_Save.jpg" : "Dlg_Load.jpg", kDialogX, kDialogY, 100, true);
  const int dx = Dialog->X, dy = Dialog->Y;
  // The new-save and delete buttons lie on the same spot; the mode decides which one stays
  // visible.
  NewSaveButton = AddSheetButton(*this, "Btn_SVSave.jpg", dx + 23, dy + 271, 101, false, true);
  NewSaveButton->OnClick = [this](TObject*) { NewSaveClick(); };
  DeleteButton = AddSheetButton(*this, "Btn_SVDel.jpg", dx + 23, dy + 271, 101, false, true);
  DeleteButton->OnClick = [this](TObject*) { DeleteClick(); };
  (save ? DeleteButton : NewSaveButton)->SetVisible(false);
  // One button plays two parts: ShowOkPicture switches it between these two sets of four cells.
  CloseFirst = LoadImage("Btn_SVClose.jpg", 4, 1);
  OkFirst = LoadImage("Btn_SVOK.jpg", 4, 1);
  OkButton = AddCellButton(*this, CloseFirst, dx + 484, dy + 271, 101, false, true);
  OkButton->OnClick = [this](TObject*) { OkClick(); };
  // the empty panel, and two pictures of each slot's own to draw into
  PanelFirst = LoadImage("Pnl_SVSlot.jpg", 2, 1);
  for (int i = 0; i < kSaveSlots; ++i) {
    // Each slot draws into its own two copies. The shared panel cells must stay blank, because
    // RefreshSlots copies them back to wipe a slot. Slot 3 sits one column (289) right and one row
    // (107) below slot 0.
    const int first = Images.Count();
    for (int c = 0; c < 2; ++c) {
      auto cell = std::make_unique<TStgBitmap>();
      cell->Assign(*Images.GetImage(PanelFirst + c));
      Images.Append(std::move(cell));
    }
    auto* slot = new TButtonSprite;
    AddSpriteBmp(slot, Images.GetImage(first), dx + 58 + 289 * (i % 2), dy + 38 + 107 * (i / 2), 101, 255, false, true);
    slot->ImageIndex = first;
    slot->NormalImage = Images.GetImage(first);
    slot->PressedImage = Images.GetImage(first + 1);
    slot->Tag = i;
    slot->OnClick = [this](TObject* s) { SlotClick(s); };
    slot->OnMouseLeave = [this](TObject* s) {
      auto* b = static_cast<TButtonSprite*>(s);
      // A slot that was pressed but not chosen goes back to normal when the pointer leaves; the
      // chosen slot stays pressed.
      if (b->Image == b->PressedImage && b->Tag != Selected) {
        b->Down = 0;
        b->SetImage(b->NormalImage);
      }
    };
    Slots[static_cast<std::size_t>(i)] = slot;
  }
  UpButton = AddSheetButton(*this, "ScBtn_UP.png", dx + 650, dy + 36, 106, true, false);
  UpButton->OnClick = [this](TObject*) { ScrollUp(); };
  DownButton = AddSheetButton(*this, "ScBtn_DW.png", dx + 650, dy + 216, 106, true, false);
  DownButton->OnClick = [this](TObject*) { ScrollDown(); };
  for (TButtonSprite* b : {UpButton, DownButton})
    b->OnMouseLeave = [](TObject* s) {
      auto* btn = static_cast<TButtonSprite*>(s);
      if (btn->Enabled) btn->SetImage(btn->NormalImage);
    };
  const int upH = UpButton->Image ? UpButton->Image->Height() : 0;
  Slider = AddSheetButton(*this, "ScBtn_Slider.png", UpButton->X, UpButton->Y + upH, 102, true, true);
  Slider->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int Y) {
    // Only starts the drag. The mode's own MouseMove and MouseUp carry it on, so it does not end
    // when the pointer slips off the slider.
    Dragging = 1;
    DragY = Y;
  };
  AddOwnPicture(*this, "ScBtn_LineDvl.png", UpButton->X + 10, UpButton->Y + upH - 2, 101, true);
  Question = AddOwnPicture(*this, kQuestionPicture, 240, 268, 160, false);
  Question->SetVisible(false);
  DrawQuestion(u8"削除しますか？"_sj);
  YesButton = AddSheetButton(*this, "Btn_Yes.jpg", Question->X + 25, Question->Y + 46, 161, false, true);
  NoButton = AddSheetButton(*this, "Btn_No.jpg", Question->X + 214, Question->Y + 46, 161, false, true);
  YesButton->Tag = 1;
  NoButton->Tag = 2;
  for (TButtonSprite* b : {YesButton, NoButton}) {
    b->SetVisible(false);
    b->OnClick = [this](TObject* s) { ConfirmClick(s); };
  }
  const int sliderH = Slider->Image ? Slider->Image->Height() : 0;
  // The slider's travel, which PlaceSlider and MouseMove use to convert between pixels and rows.
  // At the lower end the slider stops two pixels above the down button.
  SliderTop = UpButton->Y + upH - 2;
  SliderBottom = DownButton->Y - sliderH - 2;
  RefreshSlots();
}

void TSaveLoadMode::DrawQuestion(const std::string& Text) {
  // Loading the picture again removes the previous text. Passing the present visibility lets the
  // text change without the box appearing or vanishing.
  ReloadSprite(Question, kQuestionPicture, -1, -1, -1, 255, false, Question->Visible);
  TFont font;
  font.Name = u8"ＭＳ ゴシック"_sj;
  font.Height = 14;
  font.Color = clBlack;
  if (Question->Image) DrawTextAA(*Question->Image, 6, 12, font, Text);
}

// Replaces all four pictures, then shows the one that fits the button's present state, so a button
// under the pointer keeps its hover look.
void TSaveLoadMode::ShowOkPicture(bool ok) {
  const int first = ok ? OkFirst : CloseFirst;
  OkButton->NormalImage = Images.GetImage(first);
  OkButton->HoverImage = Images.GetImage(first + 1);
  OkButton->PressedImage = Images.GetImage(first + 2);
  OkButton->DisabledImage = Images.GetImage(first + 3);
  OkButton->ImageIndex = first;
  OkButton->SetImage(OkButton->Enabled ? (OkButton->HoverShown ? OkButton->HoverImage : OkButton->NormalImage)
                                       : OkButton->DisabledImage);
  if (Screen) Screen->Dirty = 1;
}

void TSaveLoadMode::PlaceSlider() {
  const int32_t n = static_cast<int32_t>(Entries.size());
  // Four entries or fewer need no scrolling. Leaving here also keeps rows - 2 at 1 or more in the
  // division below.
  if (n <= 4 || !Slider) return;
  const int32_t rows = (n + 1) / 2;
  // With 9 entries there are 5 rows and 3 steps of scrolling: TopIndex 4 puts the slider at 2/3 of
  // its travel, and 6 at the bottom.
  Slider->SetY(SliderTop + static_cast<int32_t>(
                               Trunc(static_cast<double>(TopIndex / 2) * (SliderBottom - SliderTop) / (rows - 2))));
}

void TSaveLoadMode::RefreshSlots() {
  const int32_t n = static_cast<int32_t>(Entries.size());
  // Deleting can empty the last page. With 4 entries left and TopIndex 4, this gives 3 / 2 * 2 =
  // 2, the start of the last row; with none left it gives 0.
  if (TopIndex > 0 && TopIndex >= n) TopIndex = std::max(0, (n - 1) / 2 * 2);
  TFont font;
  font.Name = u8"ＭＳ ゴシック"_sj;
  font.Height = 16;
  font.Color = clBlack;
  for (int k = 0; k < kSaveSlots; ++k) {
    TButtonSprite* slot = Slots[static_cast<std::size_t>(k)];
    for (int c = 0; c < 2; ++c) Images.GetImage(slot->ImageIndex + c)->Assign(*Images.GetImage(PanelFirst + c));
    slot->NormalImage = Images.GetImage(slot->ImageIndex);
    slot->PressedImage = Images.GetImage(slot->ImageIndex + 1);
    slot->Down = 0;
    slot->SetImage(slot->NormalImage);
    // A slot without an entry stays blank and disabled.
    slot->Enabled = 0;
    const int32_t e = TopIndex + k;
    if (e >= n) continue;
    const TSaveEntry& entry = Entries[static_cast<std::size_t>(e)];
    TABitmap thumb = LoadThumbnail(entry.FileName);
    std::vector<std::string> fields = SplitCommas(entry.Title);
    // Makes the four indexes below valid: missing fields become empty, further ones are dropped.
    fields.resize(4);
    // Both pictures get the same content, because a chosen slot shows its pressed one.
    for (TABitmap* pic : {slot->NormalImage, slot->PressedImage}) {
      // a thumbnail of another size stays inside its frame
      if (HasPixels(thumb))
        CopyRect(thumb, 3, 3, std::min(thumb.Width(), kThumbnailWidth), std::min(thumb.Height(), kThumbnailHeight), 0,
                 0, *pic);
      DrawTextAA(*pic, 134, 4, font, fields[0]);
      DrawTextAA(*pic, 134, 24, font, fields[1]);
      DrawTextAA(*pic, 134, 44, font, fields[2] + u8"フェイズ"_sj);
      DrawTextAA(*pic, 134, 84, font, fields[3]);
    }
    slot->SetImage(slot->NormalImage);
    slot->Enabled = 1;
  }
  PlaceSlider();
  // A slot number now stands for another entry, so the old choice must not survive; the button
  // goes back to its close picture.
  Selected = -1;
  ShowOkPicture(false);
  if (Screen) Screen->Dirty = 1;
}

void TSaveLoadMode::ScrollUp() {
  if (TopIndex == 0) return;
  FrontPlaySE(114);
  // Two entries make one row. TopIndex is changed in even steps throughout, so it reaches 0
  // exactly.
  TopIndex -= 2;
  RefreshSlots();
}

void TSaveLoadMode::ScrollDown() {
  // Scrolls while an entry lies beyond the four on show: 5 entries allow a step from 0 to 2, 4
  // entries allow none.
  if (static_cast<int32_t>(Entries.size()) - 1 < TopIndex + 4) return;
  FrontPlaySE(114);
  TopIndex += 2;
  RefreshSlots();
}

void TSaveLoadMode::MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Any left press ends a notice and restores the delete question. This is done before the press
  // is passed on, so a notice raised by that press is not removed at once.
  if (NoticeShown && Button == mbLeft) {
    NoticeShown = 0;
    Question->SetVisible(false);
    DrawQuestion(u8"削除しますか？"_sj);
  }
  TMode::MouseDown(Sender, Button, Shift, X, Y);
}

void TSaveLoadMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  const int32_t n = static_cast<int32_t>(Entries.size());
  // The last test guards the division below and the clamp, which needs its lower bound not above
  // its upper one.
  if (Dragging && n > 4 && Slider && SliderBottom > SliderTop) {
    const int32_t y = std::clamp(Slider->Y + Y - DragY, SliderTop, SliderBottom);
    DragY = Y;
    Slider->SetY(y);
    const int32_t rows = (n + 1) / 2;
    // Rounds down to whole rows: with 5 rows, a slider at half its travel gives 3 * 0.5 = 1.5, so
    // row 1 and TopIndex 2. The slots are redrawn on release, since RefreshSlots reads thumbnail
    // files.
    TopIndex =
        2 * static_cast<int32_t>(Trunc(static_cast<double>(rows - 2) * (y - SliderTop) / (SliderBottom - SliderTop)));
    if (Screen) Screen->Dirty = 1;
  }
  TMode::MouseMove(Sender, Shift, X, Y);
}

void TSaveLoadMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Dragging) {
    Dragging = 0;
    if (Entries.size() > 4) {
      PlaceSlider();
      RefreshSlots();
    }
  }
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TSaveLoadMode::SlotClick(TObject* Sender) {
  auto* clicked = static_cast<TButtonSprite*>(Sender);
  FrontPlaySE(904);
  // Read before the slots are reset: a second click on the chosen slot clears the choice.
  const bool wasSelected = clicked->Tag == Selected;
  for (TButtonSprite* s : Slots) s->SetDown(false);
  if (!wasSelected) {
    clicked->SetDown(true);
    Selected = clicked->Tag;
    ShowOkPicture(true);
  } else {
    Selected = -1;
    ShowOkPicture(false);
  }
}

void TSaveLoadMode::Finish(int32_t ResultCode) {
  if (ParentMode) ParentMode->Result = ResultCode;
  State = 99;
}

// Borrows the question's box without its Yes and No buttons. State stays 2, so the other controls
// go on working.
void TSaveLoadMode::ShowNotice(const std::string& Text) {
  DrawQuestion(Text);
  Question->SetVisible(true);
  NoticeShown = 1;
}

void TSaveLoadMode::OkClick() {
  if (State != 2) return;
  FrontPlaySE(102);
  const int32_t e = Selected < 0 ? -1 : TopIndex + Selected;
  // With no slot chosen the button shows its close picture, and it closes the screen here.
  if (e < 0 || e >= static_cast<int32_t>(Entries.size())) {
    FrontPlaySE(110);
    Finish(frontres::kClosed);
    return;
  }
  const std::string& file = Entries[static_cast<std::size_t>(e)].FileName;
  if (SaveMode == 1) {
    // Saving writes over the chosen game directly. On failure the screen stays open, so another
    // slot can be tried.
    if (!WriteSaveFile(file, SlgMode)) {
      ShowNotice(u8"保存できませんでした。"_sj);
      return;
    }
    Finish(frontres::kClosed);
    return;
  }
  // the game is checked here, so that a damaged file is refused on this screen
  std::string why;
  // Reading and fitting are separate checks, and either can refuse the file. LoadFileName is set
  // only after both pass, so a refusal leaves it unchanged.
  auto game = ReadSavedGame(file, SlgMode ? SlgMode->InstList.Count() : -1, why);
  if (!game || !SavedGameFits(*game, SlgMode, why)) {
    DebugLog("Err:Saved game refused: " + file + ": " + why);
    FrontPlaySE(110);
    ShowNotice(u8"このデータは読み込めません。"_sj);
    return;
  }
  // never 0 for a real slot
  LoadedFromSave = Selected + 1;
  LoadFileName = file;
  Finish(frontres::kLoadChosen);
}

void TSaveLoadMode::NewSaveClick() {
  if (State != 2) return;
  FrontPlaySE(102);
  Selected = -1;
  const int n = FirstFreeSaveNumber();
  if (n < 0) {
    ShowNotice(u8"空いている番号がありません。"_sj);
    return;
  }
  if (!WriteSaveFile(SaveFilePath(n), SlgMode)) {
    ShowNotice(u8"保存できませんでした。"_sj);
    return;
  }
  Finish(frontres::kClosed);
}

// Calls have to come in pairs: off stores each Enabled value and on puts it back. Two calls with
// false in a row would store the zeros set by the first.
void TSaveLoadMode::SetControlsReacting(bool On) {
  TButtonSprite* controls[9] = {NewSaveButton, DeleteButton, UpButton, DownButton, OkButton,
                                Slots[0],      Slots[1],     Slots[2], Slots[3]};
  for (std::size_t i = 0; i < 9; ++i) {
    TButtonSprite* b = controls[i];
    if (!On) {
      savedEnabled_[i] = b->Enabled;
      b->HitTest = 0;
      // Only buttons with a disabled picture change their look. The slots have none, so the chosen
      // game stays visibly pressed behind the question.
      if (b->DisabledImage) b->SetEnabled(false);
      b->Enabled = 0;
    } else {
      b->HitTest = 1;
      b->Enabled = savedEnabled_[i];
      if (b->Enabled) b->SetImage(b->Down && b->PressedImage ? b->PressedImage : b->NormalImage);
    }
  }
  if (Screen) Screen->Dirty = 1;
}

void TSaveLoadMode::DeleteClick() {
  if (State != 2) return;
  if (Selected < 0) {
    FrontPlaySE(110);
    return;
  }
  FrontPlaySE(102);
  SetControlsReacting(false);
  // Otherwise MouseDown would take the press on Yes or No for the end of a notice and hide the
  // question.
  NoticeShown = 0;
  DrawQuestion(u8"削除しますか？"_sj);
  Question->SetVisible(true);
  YesButton->SetVisible(true);
  NoButton->SetVisible(true);
}

void TSaveLoadMode::ConfirmClick(TObject* Sender) {
  const int tag = static_cast<TModeSprite*>(Sender)->Tag;
  Question->SetVisible(false);
  YesButton->SetVisible(false);
  NoButton->SetVisible(false);
  FrontPlaySE(102);
  // Must come before RefreshSlots, which sets Enabled anew; restoring afterwards could enable a
  // slot that the deletion has emptied.
  SetControlsReacting(true);
  if (tag != 1) return;
  const int32_t e = TopIndex + Selected;
  if (Selected < 0 || e >= static_cast<int32_t>(Entries.size())) return;
  // A copy, since the entry is erased below. The error code makes both removals quiet, so a game
  // without a thumbnail raises no exception.
  const std::string file = Entries[static_cast<std::size_t>(e)].FileName;
  std::error_code ec;
  fs::remove(file, ec);
  fs::remove(ThumbnailPath(file), ec);
  Entries.erase(Entries.begin() + e);
  RefreshSlots();
}

void TSaveLoadMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  if (State == 2) Finish(frontres::kClosed);
}
