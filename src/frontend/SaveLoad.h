#pragma once
// The save and load screen: the saved games listed newest first, two by two
// in four slots with their thumbnails, paged by rows with buttons and a
// slider. The save dialog overwrites the selected game or writes a new one in
// the first free number; the load dialog chooses a game (result 20) or
// deletes one. SaveMode, set by the opener, says which of the two it is.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/FrontParts.h"

class TButtonSprite;
class TModeSprite;
class TSLGMode;

// One listed saved game.
struct TSaveEntry {
  std::string Title;     // Summary + "," + SavedAt (Shift-JIS)
  std::string FileName;  // "Save/Tavrin007.sav"
  int64_t Date = 0;      // modification time, seconds
  std::string DateText;
};

// The headers of "Save/Tavrin000.sav" to "Tavrin999.sav" that exist, in number
// order; a file shorter than its header is left out.
std::vector<TSaveEntry> ScanSaveFiles();
// Newest first by an exchange sort: entries of one date keep the order the sort leaves them in.
void SortNewestFirst(std::vector<TSaveEntry>& Entries);

class TSaveLoadMode : public TFrontScreen {
 public:
  explicit TSaveLoadMode(TMode* AOwner);
  ~TSaveLoadMode() override;
  void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  void ScanSaveFiles();
  void BuildScreen();
  void RefreshSlots();
  void ScrollUp();
  void ScrollDown();
  void SlotClick(TObject* Sender);
  void OkClick();
  void NewSaveClick();
  void DeleteClick();
  void ConfirmClick(TObject* Sender);

  std::vector<TSaveEntry> Entries;
  int32_t TopIndex = 0;
  int32_t Selected = -1;
  TSLGMode* SlgMode = nullptr;  // the game that opened the screen; none from the title
  uint8_t Dragging = 0;
  int32_t DragY = 0;
  int32_t SliderTop = 0, SliderBottom = 0;

  TModeSprite* Dialog = nullptr;
  TButtonSprite* NewSaveButton = nullptr;
  TButtonSprite* DeleteButton = nullptr;
  TButtonSprite* OkButton = nullptr;
  std::array<TButtonSprite*, 4> Slots = {};
  TButtonSprite* UpButton = nullptr;
  TButtonSprite* DownButton = nullptr;
  TButtonSprite* Slider = nullptr;
  TModeSprite* Question = nullptr;
  TButtonSprite* YesButton = nullptr;
  TButtonSprite* NoButton = nullptr;
  int CloseFirst = 0, OkFirst = 0, PanelFirst = 0;
  uint8_t NoticeShown = 0;

 protected:
  void Build() override;

 private:
  void ShowOkPicture(bool ok);
  void PlaceSlider();
  void Finish(int32_t ResultCode);
  // A line in the question box, shown without its yes and no buttons until the next press.
  void ShowNotice(const std::string& Text);
  void DrawQuestion(const std::string& Text);
  void SetControlsReacting(bool On);
  std::array<uint8_t, 9> savedEnabled_ = {};
};
