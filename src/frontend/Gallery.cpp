/*
 * Runs the gallery as a state machine stepped by DoTimer: 1 builds the sprites, 2 waits for
 * clicks, 4 shows the CG viewer, 5 starts an event replay, -1 waits for that replay's result and
 * 99 frees the mode. Tab and Page[Tab] decide which entries the six thumbnail slots stand for, so
 * a change to either has to be followed by DrawPageInfo and FillThumbnails. Click handlers only
 * act in the state they belong to and mostly just change State. The slow or destructive steps,
 * starting the replay and freeing the mode, are left to DoTimer.
 */
#include "frontend/Gallery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "adventure/AdvMode.h"
#include "adventure/AdvSceneParts.h"
#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/CGList.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "frontend/FrontParts.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

namespace {

constexpr const char* kGround = "GrlyNull.jpg";
constexpr int kThumbX = 86, kThumbY = 96, kThumbStepX = 214, kThumbStepY = 242;
// where a thumbnail's picture goes on its grey ground
constexpr int kPicX = 6, kPicY = 6, kPicW = 194, kPicH = 144;
constexpr int kCaptionX = 8, kCaptionY = 166;
// Sprite tags share one number range: 1 and 2 are the tabs, 4 and 5 the page buttons, 6 to 11 the
// thumbnails. The click handlers tell their senders apart by these alone.
constexpr int kTagPrev = 4, kTagNext = 5, kTagThumb = 6;

// Clamping to the table size keeps every row index made from this count inside CgList and
// CgSeenFlags, whatever count was loaded.
int32_t CgRows() { return std::clamp(CgCount, 0, kCgRows); }
int32_t EventRows() { return std::clamp(EventCount, 0, kEventRows); }

// The screenshot file, when the name is a plain one and the file is there.
std::optional<std::filesystem::path> ExistingScreenshot(const std::string& Name) {
  auto path = ScreenshotFile(Name);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  return path;
}

// False for a file that cannot be read, exceeds the size limit, is no JPEG or has no pixels; the
// caller must then not use Out.
bool DecodeScreenshot(const std::filesystem::path& Path, TABitmap& Out) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(Path, bytes, kScreenshotMaxBytes) || !DecodeJpeg(bytes.data(), bytes.size(), Out)) return false;
  Out.Force32();
  return HasPixels(Out);
}

// A picture that fails to load leaves the thumbnail's ground untouched, so the slot still shows
// its frame and caption.
void DrawPicture(TABitmap& Thumb, const std::string& Name) {
  TStgBitmap pic;
  pic.LoadFromStg(Name);
  if (HasPixels(pic)) DrawAlpha(pic, kPicX, kPicY, pic.Width(), pic.Height(), 0, 0, Thumb);
}

}  // namespace

// For example 0 and 5 entries give one page, 6 and 11 give two. The result is at least 1, so it
// can serve as a divisor.
int32_t GalleryPageCount(int32_t Entries) { return std::max(0, Entries) / TGalleryMode::kThumbs + 1; }

std::string CompletionText(int32_t Seen, int32_t Total) {
  // nothing to count is nothing seen, not a division by zero
  if (Total <= 0) return "0.00%";
  // Equal counts divide to exactly 1.0, so the comparison is exact. 1 of 3 gives "33.33%".
  const double ratio = static_cast<double>(Seen) / Total;
  if (ratio == 1.0) return "100%";
  return Format("%2.2f", {ratio * 100}) + "%";
}

int32_t SeenCgPictures() {
  int32_t seen = 0;
  for (int r = 0; r < CgRows(); ++r)
    for (int c = 0; c < kCgPictures; ++c)
      if (CgSeenFlags[r][c] != 0) ++seen;
  return seen;
}

int32_t SeenEvents() {
  int32_t seen = 0;
  for (int r = 0; r < EventRows(); ++r)
    if (EventSeenFlags[r] != 0) ++seen;
  return seen;
}

TGalleryMode::TGalleryMode(TMode* AOwner) : TMode(AOwner) {
  State = 1;
  Name = "gALLERYMode";
  PageCount = {GalleryPageCount(CgRows()), GalleryPageCount(EventRows())};
  // The setting has to be read before it is zeroed below. The member serves the destructor;
  // HeldSkipSeenScenes holds the same value until the destructor resets it.
  SavedSkipSeenScenes = ConfigData.SkipSeenScenes;
  HeldSkipSeenScenes = SavedSkipSeenScenes;
  ConfigData.SkipSeenScenes = 0;
  EventViewerBitmap = std::make_unique<TABitmap>();
}

TGalleryMode::~TGalleryMode() {
  ConfigData.SkipSeenScenes = SavedSkipSeenScenes;
  HeldSkipSeenScenes.reset();
  if (Screen) Screen->Dirty = 1;
}

int32_t TGalleryMode::EntryCount(int Which) const { return Which == 0 ? CgRows() : EventRows(); }

// Needs to run once, before any other method touches the sprites. The viewer is made last, hidden,
// at depth 10, above the page buttons at 2 and the tabs at 1, so it covers them when shown.
void TGalleryMode::BuildScreen() {
  Background = AddOwnPicture(*this, "Glry.jpg", 0, 0, 0, false);
  // a click beside every sprite goes to the viewer
  Background->HitTest = 0;
  const char* tabSheets[2] = {"Glry_Tag01.jpg", "Glry_Tag02.jpg"};
  const int tabX[2] = {330, 550};
  for (int k = 0; k < 2; ++k) {
    TabFirst[k] = LoadImage(tabSheets[k], 4, 1);
    TButtonSprite* b = AddCellButton(*this, TabFirst[k], tabX[k], 9, 1, false, false);
    b->Tag = k + 1;
    b->OnClick = [this](TObject* s) { TabClick(s); };
    Tabs[static_cast<std::size_t>(k)] = b;
  }
  PrevButton = AddSheetButton(*this, "ScBtn_Lf.png", 586, 558, 2, true, true);
  PrevButton->Tag = kTagPrev;
  NextButton = AddSheetButton(*this, "ScBtn_Rt.png", 694, 558, 2, true, true);
  NextButton->Tag = kTagNext;
  for (TButtonSprite* b : {PrevButton, NextButton}) b->OnClick = [this](TObject* s) { PageClick(s); };
  // Slots fill row by row, three across: slot 4 is column 1, row 1, at x = 86 + 214 = 300 and y =
  // 96 + 242 = 338. Images takes ownership of each bitmap, so the raw pointer is taken before the
  // move.
  for (int j = 0; j < kThumbs; ++j) {
    auto bmp = std::make_unique<TStgBitmap>();
    bmp->LoadFromStg(kGround);
    TStgBitmap* own = bmp.get();
    Images.Append(std::move(bmp));
    TModeSprite* s =
        NewSprite(own, kThumbX + kThumbStepX * (j % 3), kThumbY + kThumbStepY * (j / 3), 1, 255, true, false);
    s->Tag = j + kTagThumb;
    s->OnClick = [this](TObject* sender) { ThumbnailClick(sender); };
    Thumbs[static_cast<std::size_t>(j)] = s;
    ThumbBitmaps[static_cast<std::size_t>(j)] = own;
  }
  Viewer = AddOwnPicture(*this, "pic00000.jpg", 0, 0, 10, false);
  // Kept apart because Viewer->Image is switched to EventViewerBitmap when an event's screenshot
  // is shown. The cast relies on AddOwnPicture having made a TStgBitmap.
  ViewerPicture = static_cast<TStgBitmap*>(Viewer->Image);
  Viewer->SetVisible(false);
  Viewer->OnClick = [this](TObject*) { ViewerClick(); };
}

void TGalleryMode::ShowTab(int Which) {
  // the current tab keeps its pressed picture, also when the mouse leaves it
  for (int k = 0; k < 2; ++k) {
    TButtonSprite* b = Tabs[static_cast<std::size_t>(k)];
    if (!b) continue;
    // Cell +2 is the pressed picture. Putting it in NormalImage, not just showing it, is what
    // makes it survive a return to the normal look.
    b->NormalImage = Images.GetImage(TabFirst[k] + (k == Which ? 2 : 0));
    b->SetImage(b->NormalImage);
  }
}

void TGalleryMode::DrawPageInfo() {
  if (!Background) return;
  // The text is drawn straight into the background's bitmap, so the picture is loaded afresh
  // first; otherwise the new figures would land on top of the old ones.
  ReloadSprite(Background, "GLRY.jpg", -1, -1, -1, 255, false, true);
  ShowTab(Tab);
  TFont font;
  font.Name = u8"ＭＳ ゴシック"_sj;
  font.Height = 16;
  font.Color = clWhite;
  const auto t = static_cast<std::size_t>(Tab);
  DrawTextAA(*Background->Image, 636, 561, font, std::to_string(Page[t] + 1) + "/" + std::to_string(PageCount[t]));
  // The CG figure counts single pictures, variants included, while the event figure counts whole
  // entries.
  const std::string done =
      Tab == 0 ? CompletionText(SeenCgPictures(), CgPictureTotal) : CompletionText(SeenEvents(), EventRows());
  DrawTextAA(*Background->Image, 392, 561, font, done);
  if (Screen) Screen->Dirty = 1;
}

void TGalleryMode::FillCgThumbnail(TABitmap& Thumb, int Entry) {
  DrawPicture(Thumb, "Thm" + CgList[Entry].Pictures[0] + ".jpg");
}

// Looks for a picture in three places: the archive thumbnail, the screenshot named with a trailing
// "s", then the screenshot with the plain name. If none can be used, the slot keeps its bare
// ground.
void TGalleryMode::FillEventThumbnail(TABitmap& Thumb, int Slot, int Entry) {
  const std::string& name = EventList[Entry].Name;
  const std::string thumb = "Thm" + name + ".jpg";
  // only the archive is asked: a loose file of that name does not count
  if (GraphStorage && GraphStorage->EntryExists(thumb)) {
    DrawPicture(Thumb, thumb);
    return;
  }
  auto shot = ExistingScreenshot(name + "s");
  if (!shot) shot = ExistingScreenshot(name);
  TABitmap pic;
  if (!shot || !DecodeScreenshot(*shot, pic)) return;
  StretchCopy(pic, kPicX, kPicY, kPicW, kPicH, Thumb);
  // Set only after a successful decode; ThumbnailClick uses it to decide whether to put the
  // screenshot on screen before the replay.
  FromScreenshot[static_cast<std::size_t>(Slot)] = 1;
}

void TGalleryMode::FillThumbnails() {
  const int32_t count = EntryCount(Tab);
  TFont caption;  // the bitmap's own font, unsmoothed
  for (int j = 0; j < kThumbs; ++j) {
    const auto js = static_cast<std::size_t>(j);
    TModeSprite* s = Thumbs[js];
    TStgBitmap* bmp = ThumbBitmaps[js];
    if (!s || !bmp) continue;
    FromScreenshot[js] = 0;
    // Slot 2 on page 1 is entry 1 * 6 + 2 = 8. Slots past the last entry are hidden and take no
    // clicks.
    const int32_t e = Page[static_cast<std::size_t>(Tab)] * kThumbs + j;
    if (e >= count) {
      s->SetVisible(false);
      s->HitTest = 0;
      continue;
    }
    // Reloading the ground wipes the picture and caption of the entry shown here before.
    bmp->LoadFromStg(kGround);
    // A CG entry opens with its first picture alone; the other variants' flags do not matter here.
    // A locked entry still shows its caption but ignores clicks.
    const bool unlocked = Tab == 0 ? CgSeenFlags[e][0] != 0 : EventSeenFlags[e] != 0;
    if (unlocked) {
      if (Tab == 0)
        FillCgThumbnail(*bmp, e);
      else
        FillEventThumbnail(*bmp, j, e);
    }
    DrawTextSolid(*bmp, kCaptionX, kCaptionY, caption, Tab == 0 ? CgList[e].Title : EventList[e].Caption);
    s->SetImage(bmp);
    s->HitTest = unlocked ? 1 : 0;
    s->SetVisible(true);
  }
  if (Screen) Screen->Dirty = 1;
}

// Page is kept per tab, so coming back to a tab shows the page it was left on.
void TGalleryMode::TabClick(TObject* Sender) {
  if (State != 2) return;
  FrontPlaySE(102);
  Tab = static_cast<TModeSprite*>(Sender)->Tag == 2 ? 1 : 0;
  ShowTab(Tab);
  PrevButton->SetVisible(true);
  NextButton->SetVisible(true);
  FrontPlayBGM(0);
  DrawPageInfo();
  FillThumbnails();
}

void TGalleryMode::PageClick(TObject* Sender) {
  if (State != 2) return;
  FrontPlaySE(107);
  const auto t = static_cast<std::size_t>(Tab);
  const int32_t pages = std::max(1, PageCount[t]);
  const int step = static_cast<TModeSprite*>(Sender)->Tag == kTagPrev ? -1 : 1;
  // Adding pages before the remainder avoids a negative value and makes the pages wrap: with 3
  // pages, back from page 0 gives (0 - 1 + 3) % 3 = 2.
  Page[t] = (Page[t] + step + pages) % pages;
  DrawPageInfo();
  FillThumbnails();
}

// A CG entry stays in state 4, where clicks step the viewer. An event goes on to state 5, and the
// next DoTimer call starts its replay.
void TGalleryMode::ThumbnailClick(TObject* Sender) {
  if (State != 2) return;
  const int slot = static_cast<TModeSprite*>(Sender)->Tag - kTagThumb;
  const int32_t e = Page[static_cast<std::size_t>(Tab)] * kThumbs + slot;
  if (slot < 0 || slot >= kThumbs || e >= EntryCount(Tab)) return;
  Selected = e;
  State = 4;
  if (Tab == 0) {
    Variant = 0;
    ShowCgVariant(0);
    return;
  }
  if (FromScreenshot[static_cast<std::size_t>(slot)]) {
    auto shot = ExistingScreenshot(EventList[e].Name);
    // Decoded into a member because the sprite goes on pointing at the bitmap after this method
    // returns. If the file has gone since the thumbnail was drawn, the replay starts without it.
    if (shot && DecodeScreenshot(*shot, *EventViewerBitmap)) {
      Viewer->SetImage(EventViewerBitmap.get());
      Viewer->SetVisible(true);
    }
  }
  State = 5;
}

void TGalleryMode::ShowCgVariant(int V) {
  if (V < 0 || V >= kCgPictures || Selected < 0 || Selected >= CgRows()) return;
  const std::string& field = CgList[Selected].Pictures[V];
  Variant = V;
  // "-1" marks an unused cell: Variant moves there, but the viewer keeps what it had.
  if (field == "-1") return;
  ViewerPicture->LoadFromStg("pic" + field + ".jpg");
  Viewer->SetImage(ViewerPicture);
  Viewer->SetVisible(true);
  if (Screen) Screen->Dirty = 1;
}

// Steps to the next variant, or closes the viewer when the next cell is "-1" or the last cell has
// been shown. An entry with two pictures thus closes on the second click.
void TGalleryMode::ViewerClick() {
  if (State != 4 || Selected < 0 || Selected >= CgRows()) return;
  if (Variant < kCgPictures - 1 && CgList[Selected].Pictures[Variant + 1] != "-1") {
    ShowCgVariant(Variant + 1);
    return;
  }
  HideViewer();
  Selected = 0;
  State = 2;
}

void TGalleryMode::HideViewer() {
  if (Viewer) Viewer->SetVisible(false);
  if (Screen) Screen->Dirty = 1;
}

void TGalleryMode::SpriteClick(TModeSprite* Sprite) {
  TMode::SpriteClick(Sprite);
  // No sprite means the click hit nothing; ViewerClick ignores it outside state 4.
  if (!Sprite) ViewerClick();
}

void TGalleryMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  // The right button leaves one level at a time: first the viewer, then the gallery. It is ignored
  // while a replay runs (-1) or once closing has begun (99).
  if (State == 4) {
    HideViewer();
    State = 2;
  } else if (State != -1 && State != 99) {
    Close();
  }
}

// Only marks the mode as finished. DoTimer frees it later, because the click handler that led here
// is still running in this object.
void TGalleryMode::Close() {
  if (ParentMode) ParentMode->Result = frontres::kClosed;
  FrontPlayBGM(0);
  State = 99;
}

void TGalleryMode::StartReplay() {
  if (Selected < 0 || Selected >= EventRows()) {
    State = 2;
    return;
  }
  const TEventEntry& e = EventList[Selected];
  ScriptFile.Assign(e.ScriptFile);
  SerifFile.Assign(e.SerifFile);
  StartLabel.Assign(e.StartLabel);
  // Clearing Result before the child starts keeps an earlier code from being taken for the
  // replay's end in state -1.
  Result = -1;
  State = -1;
  ShowUnder(new TAdvMode(this));
}

void TGalleryMode::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  switch (State) {
    case 1:
      FrontPlayBGM(0);
      BuildScreen();
      Tab = 0;
      Page = {0, 0};
      DrawPageInfo();
      FillThumbnails();
      State = 2;
      break;
    case 5:
      StartReplay();
      break;
    case -1:
      if (Screen) Screen->Dirty = 1;
      // Only bits 16 to 23 are compared, so the low 16 bits of the child's result may hold
      // anything.
      if ((Result & 0xFF0000) == kAdvBackResult) {
        Result = -1;
        FrontPlayBGM(0);
        HideViewer();
        State = 2;
      }
      break;
    case 99:
      Free();
      break;
    default:
      break;  // 2 idle, 4 the viewer steps on clicks
  }
}
