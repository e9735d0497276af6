#pragma once
// A screen or dialog. Modes are chained: the current mode creates a child,
// which becomes current until it frees itself or is suspended.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ABitmap.h"
#include "framework/ImageList.h"
#include "framework/ModeTypes.h"
#include "framework/StgLoaders.h"

class TModeForm;
class TModeSprite;
class TABmpSprite;
class TPendingClear;

class TMode : public TObject {
 public:
  // AOwner: the mode creating this one (it becomes the parent), or none for the root.
  explicit TMode(TMode* AOwner);
  ~TMode() override;
  TMode(const TMode&) = delete;
  TMode& operator=(const TMode&) = delete;

  TMode* Root = nullptr;
  TModeForm* Form = nullptr;
  TMode* ParentMode = nullptr;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TModeNotifyEvent OnSpriteClick, OnSpriteRightClick, OnSpriteMiddleClick;
  TModeNotifyEvent OnActivate;
  TMouseWheelUpDownEvent OnMouseWheelUp, OnMouseWheelDown;
  TKeyEvent OnKeyUp, OnKeyDown;
  TModeMessageEvent OnMessage;
  int32_t SavedState = 0;
  TABmpSprite* Screen = nullptr;
  std::vector<TModeSprite*> Sprites;  // owned, ascending Z
  TSprImageList Images;
  int32_t State = 65535;
  int32_t Result = -1;
  int32_t ParentStateAtCreate = 0;
  std::string Name;
  uint8_t ShowParent = 0;
  // Told apart from every other mode, even one made at the same address;
  // counts the changes to its picture.
  const uint64_t PictureId;
  uint32_t PictureChanges = 0;

  virtual void DoTimer(TObject* Sender, int LagCount);
  virtual void ModeMessage(const TModeMsg& Msg);
  virtual void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  virtual void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void SpriteClick(TModeSprite* Sprite);
  virtual void SpriteRightClick(TModeSprite* Sprite);
  virtual void SpriteMiddleClick(TModeSprite* Sprite);

  void Suspend();
  void Resume();
  void ShowUnder(TMode* Child);

  int LoadImage(std::string_view Name, int Cols, int Rows);
  TModeSprite* AddSprite(TModeSprite* Sprite, int ImageIndex, int X, int Y, int Z, int Alpha, bool Transparent,
                         bool Visible);
  TModeSprite* NewSprite(TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool Transparent, bool Visible);
  TModeSprite* AddSpriteBmp(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool Transparent,
                            bool Visible);
  void ReloadSprite(TModeSprite* Sprite, std::string_view FileName, int X, int Y, int Z, int Alpha, bool Transparent,
                    bool Visible);
  void SetSpriteImage(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool Transparent,
                      bool Visible);
  void DrawSprites(TABitmap& Dest, TPendingClear* Clear = nullptr);
  // The mode whose sprites are drawn over this one's (the root's hint box).
  const TMode* DrawnAbove() const;
  // Marks the screen dirty while this mode is shown.
  void MarkChanged();
  // Redraw draws Sprite's picture anew in place from Inputs; when the sprite
  // then shows exactly what it showed before, the picture counts as
  // unchanged. The same inputs over the very picture their last redraw left
  // (nothing written into it since, the sprite placed and shown alike) are
  // not drawn again. A Redraw that reloads the picture from the file
  // PictureFile is left out only while that file is an archive's entry
  // stamped alike: loose files are read anew each time.
  struct TRedrawMemo {
    TABitmap Before;  // a spare for the comparison
    TABitmap Drawn;   // shares the pixels the last redraw left
    std::array<int64_t, 4> Inputs{};
    std::array<intptr_t, 13> Look{};
    TResourceStamp Picture, Mask;
    bool Valid = false;
  };
  void RedrawSprite(TModeSprite& Sprite, TRedrawMemo& Memo, const std::array<int64_t, 4>& Inputs,
                    const std::function<void()>& Redraw, std::string_view PictureFile = {});
  TModeSprite* GetSprite(int Index) const;
  void SortSprites();

  // Ends the mode: the parent is current at once; the object itself is
  // deleted when the outermost frame step or handler has returned. Deleting
  // a mode (or its owner) directly stays safe before or after this.
  void Free();
  bool Freed() const { return detached_; }
  const std::vector<TMode*>& OwnedModes() const { return owned_; }

 private:
  void Attach(TMode* parent);
  void Detach();
  void DrawSpriteList(TABitmap& Dest, TPendingClear* Clear);

  TMode* owner_ = nullptr;
  std::vector<TMode*> owned_;
  bool detached_ = false;
};
