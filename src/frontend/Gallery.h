#pragma once
// The gallery: a tab of the CG pictures the player has unlocked, with a
// full-screen viewer that steps through each entry's variants, and a tab of
// events replayed through an adventure mode of their own. Scene skipping is
// off for the whole visit, so a replay shows every scene in full.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Mode.h"

class TModeSprite;
class TButtonSprite;
class TStgBitmap;

// Six thumbnails a page; a count that is a multiple of six ends in an empty page.
int32_t GalleryPageCount(int32_t Entries);
// The completion figure: "%2.2f" of the ratio in percent and "%", "100%" when
// everything is seen, "0.00%" when there is nothing to count.
std::string CompletionText(int32_t Seen, int32_t Total);
// Seen pictures over all ten cells of each entry, and seen events.
int32_t SeenCgPictures();
int32_t SeenEvents();

class TGalleryMode : public TMode {
 public:
  static constexpr int kThumbs = 6;

  explicit TGalleryMode(TMode* AOwner);
  ~TGalleryMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;
  void SpriteClick(TModeSprite* Sprite) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  void TabClick(TObject* Sender);
  void PageClick(TObject* Sender);
  void ThumbnailClick(TObject* Sender);
  void ViewerClick();
  void ShowCgVariant(int Variant);
  void FillThumbnails();
  void DrawPageInfo();

  int32_t EntryCount(int Tab) const;

  int32_t Tab = 0;  // 0 CG, 1 events
  std::array<int32_t, 2> PageCount = {1, 1};
  std::array<int32_t, 2> Page = {0, 0};
  int32_t Selected = 0;
  int32_t Variant = 0;
  int32_t SavedSkipSeenScenes = 0;

  TModeSprite* Background = nullptr;
  std::array<TButtonSprite*, 2> Tabs = {};
  TButtonSprite* PrevButton = nullptr;
  TButtonSprite* NextButton = nullptr;
  std::array<TModeSprite*, kThumbs> Thumbs = {};
  std::array<TStgBitmap*, kThumbs> ThumbBitmaps = {};
  std::array<uint8_t, kThumbs> FromScreenshot = {};
  TModeSprite* Viewer = nullptr;
  TStgBitmap* ViewerPicture = nullptr;
  std::unique_ptr<TABitmap> EventViewerBitmap;

 private:
  void BuildScreen();
  void ShowTab(int Which);
  void FillCgThumbnail(TABitmap& Thumb, int Entry);
  void FillEventThumbnail(TABitmap& Thumb, int Slot, int Entry);
  void HideViewer();
  void StartReplay();
  void Close();
  int TabFirst[2] = {0, 0};
};
