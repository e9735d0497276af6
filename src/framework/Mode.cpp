/*
 * Keeps the chain of modes and the sprites each one shows. A new child takes the form over from
 * its parent in Attach; Suspend gives it back and Resume takes it again, while Free ends the mode
 * through Detach and leaves the deletion to the form's queue when there is a form. The owner list
 * decides who deletes whom, the parent link who is current next. Drawing walks the sprite list by
 * index, lowest Z first, and RedrawSprite remembers its last result to leave out redraws that
 * would change nothing.
 */
#include "framework/Mode.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "framework/Compositor.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/PendingClear.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"

namespace {
uint64_t NextPictureId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

TMode::TMode(TMode* AOwner) : PictureId(NextPictureId()), owner_(AOwner) {
  if (AOwner) {
    AOwner->owned_.push_back(this);
    Attach(AOwner);
  } else {
    Root = this;
  }
  State = 65535;
}

// The parent's state number is set aside before -1 replaces it: a parent in state 3 ends with
// SavedState 3 and State -1, and the child holds 3 in ParentStateAtCreate.
void TMode::Attach(TMode* parent) {
  Root = parent->Root;
  ParentMode = parent;
  Form = Root->Form;
  parent->SavedState = parent->State;
  ParentStateAtCreate = parent->State;
  parent->State = -1;
  parent->Result = -1;
  if (Form) {
    Screen = &Form->Screen;
    Screen->Mode = this;
    Form->SetCurrent(this);
  }
}

// Detach comes first, while the links to the parent and the form still hold. Each owned mode takes
// itself out of owned_ at the end of its own destructor, which is what brings the loop below to
// its end.
TMode::~TMode() {
  Detach();
  // deleted directly after Free(): the queue must not delete it again
  if (Form) Form->ForgetFreed(this);
  for (TModeSprite* s : Sprites) delete s;
  Sprites.clear();
  Images.Clear();
  // owned modes are already detached; deleting them touches only themselves
  while (!owned_.empty()) delete owned_.back();
  if (owner_) std::erase(owner_->owned_, this);
}

void TMode::Detach() {
  if (detached_) return;
  // Set before the children go: with A over B over C and B freed, C's walk upwards passes the
  // flagged B and lands on A.
  detached_ = true;
  // the modes this one created go with it; doing them first means the form
  // never ends up on a mode that is being freed
  for (TMode* m : std::vector<TMode*>(owned_)) m->Detach();
  if (!Form || this == Root) return;
  TMode* live = ParentMode;
  while (live && live->detached_) live = live->ParentMode;
  if (!Form->Current || Form->Current == this || Form->Current->detached_) Form->SetCurrent(live);
  if (Form->Screen.Mode == this || (Form->Screen.Mode && Form->Screen.Mode->detached_)) Form->Screen.Mode = live;
  Form->Hover = nullptr;
}

// Without a form the object is gone on return, so the caller must not touch it afterwards. Owned
// modes are detached here but not queued; the destructor deletes them.
void TMode::Free() {
  if (detached_) return;
  Detach();
  if (Form) Form->DeferDelete(this);
  else delete this;
}

void TMode::DoTimer(TObject*, int) {}

void TMode::ModeMessage(const TModeMsg& Msg) {
  if (Msg.Target) Msg.Target->Result = Msg.Value;
  if (OnMessage) OnMessage(this, Msg);
}

// This and the handlers below only pass the event to its hook, if one is set; an override that
// still wants the hook must call the base.
void TMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
}
void TMode::MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}
void TMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}
void TMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (OnMouseWheelUp) OnMouseWheelUp(Sender, Shift, MousePos, Handled);
}
void TMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (OnMouseWheelDown) OnMouseWheelDown(Sender, Shift, MousePos, Handled);
}
void TMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(Sender, Key, Shift);
}
void TMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(Sender, Key, Shift);
}
// The hook is given the mode, not the sprite that was clicked.
void TMode::SpriteClick(TModeSprite*) {
  if (OnSpriteClick) OnSpriteClick(this);
}
void TMode::SpriteRightClick(TModeSprite*) {
  if (OnSpriteRightClick) OnSpriteRightClick(this);
}
void TMode::SpriteMiddleClick(TModeSprite*) {
  if (OnSpriteMiddleClick) OnSpriteMiddleClick(this);
}

// A freed mode only waits for its deletion: it hands nothing over any more.
void TMode::Suspend() {
  if (!Form || detached_) return;
  if (this != Root) Form->Screen.Mode = ParentMode;
  Form->SetCurrent(ParentMode);
}

// Repeats the hand-over of Attach with owner_ as the parent, so a mode without an owner cannot
// come back. OnActivate runs last, when the links are in place.
void TMode::Resume() {
  if (!owner_ || detached_) return;
  TMode* parent = owner_;
  ParentMode = parent;
  Root = parent->Root;
  if (Form) Form->SetCurrent(this);
  parent->SavedState = parent->State;
  ParentStateAtCreate = parent->State;
  parent->State = -1;
  parent->Result = -1;
  if (Form) Form->Screen.Mode = this;
  if (OnActivate) OnActivate(this);
}

void TMode::ShowUnder(TMode* Child) {
  for (TModeSprite* s : Sprites)
    if (s->HoverImage && s->Image == s->HoverImage) s->SetImage(s->NormalImage);
  if (Child) Child->ShowParent = 1;
}

int TMode::LoadImage(std::string_view FileName, int Cols, int Rows) {
  if (Cols == 0 || Rows == 0) return Images.AddImage(FileName);
  return Images.AddCells(FileName, Cols, Rows);
}

void TMode::SortSprites() {
  // std::sort is not stable: sprites for which CompareSpriteZ gives 0 can change places.
  std::sort(Sprites.begin(), Sprites.end(),
            [](const TModeSprite* a, const TModeSprite* b) { return CompareSpriteZ(a, b) < 0; });
}

// Takes the sprite over: the destructor deletes it, so it must come from new and be added to one
// mode once.
TModeSprite* TMode::AddSpriteBmp(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha,
                                 bool Transparent, bool Visible) {
  Sprite->SetImage(Bitmap);
  Sprite->NormalImage = Bitmap;
  Sprite->Owner = this;
  Sprite->SetX(X);
  Sprite->SetY(Y);
  Sprite->Z = Z;
  Sprite->HitTest = 1;
  Sprite->Screen = Screen;
  Sprite->Opacity = Alpha;
  if (Screen) Sprite->KeyColour = Screen->KeyColour;
  Sprite->Transparent = Transparent;
  Sprite->Form = Form;
  Sprite->Visible = Visible;
  Sprites.push_back(Sprite);
  SortSprites();
  MarkChanged();
  return Sprite;
}

TModeSprite* TMode::AddSprite(TModeSprite* Sprite, int ImageIndex, int X, int Y, int Z, int Alpha, bool Transparent,
                              bool Visible) {
  AddSpriteBmp(Sprite, Images.GetImage(ImageIndex), X, Y, Z, Alpha, Transparent, Visible);
  Sprite->ImageIndex = ImageIndex;
  return Sprite;
}

TModeSprite* TMode::NewSprite(TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool Transparent, bool Visible) {
  return AddSpriteBmp(new TModeSprite, Bitmap, X, Y, Z, Alpha, Transparent, Visible);
}

// Loads into the picture the sprite already has, so other sprites using that object change too. -1
// keeps X, Y or Z, which means none of them can be set to -1 here; opacity and the two flags are
// always set.
void TMode::ReloadSprite(TModeSprite* Sprite, std::string_view FileName, int X, int Y, int Z, int Alpha,
                         bool Transparent, bool Visible) {
  if (auto* bmp = dynamic_cast<TStgBitmap*>(Sprite->Image)) bmp->LoadFromStg(FileName);
  if (X != -1) Sprite->SetX(X);
  if (Y != -1) Sprite->SetY(Y);
  if (Z != -1) Sprite->SetZ(Z);
  Sprite->Opacity = Alpha;
  Sprite->Transparent = Transparent;
  Sprite->Visible = Visible;
  MarkChanged();
}

void TMode::SetSpriteImage(TModeSprite* Sprite, TABitmap* Bitmap, int X, int Y, int Z, int Alpha, bool Transparent,
                           bool Visible) {
  Sprite->SetImage(Bitmap);
  if (X != -1) Sprite->SetX(X);
  if (Y != -1) Sprite->SetY(Y);
  if (Z != -1) Sprite->Z = Z;
  Sprite->Opacity = Alpha;
  Sprite->Transparent = Transparent;
  Sprite->Visible = Visible;
  SortSprites();
  MarkChanged();
}

void TMode::MarkChanged() {
  if (Screen) Screen->MarkChanged(this);
}

namespace {
// What of a sprite decides the pixels it shows, but the pixels themselves.
std::array<intptr_t, 13> LookOf(const TModeSprite& s) {
  // A sprite field that starts to affect drawing must be added here and to both array sizes, or
  // RedrawSprite would take a changed sprite for an unchanged one.
  return {reinterpret_cast<intptr_t>(s.Image), BitmapHasAlpha(s.Image), s.Visible, s.Opacity, s.Transparent,
          static_cast<intptr_t>(s.KeyColour), s.DrawX, s.DrawY, s.DrawW, s.DrawH, s.SrcX, s.SrcY, s.Z};
}

// Both pictures must have 4 bytes per pixel, which the caller checks; a width of 100 then compares
// 400 bytes a row.
bool SamePicture(const TABitmap& a, const TABitmap& b) {
  if (a.SharesPixels(b)) return true;
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const std::size_t row = 4 * static_cast<std::size_t>(a.Width());
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row32(y), b.Row32(y), row) != 0) return false;
  return true;
}
}  // namespace

void TMode::RedrawSprite(TModeSprite& Sprite, TRedrawMemo& Memo, const std::array<int64_t, 4>& Inputs,
                         const std::function<void()>& Redraw, std::string_view PictureFile) {
  const auto look = LookOf(Sprite);
  TResourceStamp picture, mask;
  const auto* file = dynamic_cast<const TStgBitmap*>(Sprite.Image);
  if (file && !PictureFile.empty()) file->StampFor(PictureFile, picture, mask);
  const bool sameFile = PictureFile.empty() || (picture.Trusted() && picture == Memo.Picture && mask == Memo.Mask);
  if (Memo.Valid && sameFile && Memo.Inputs == Inputs && Memo.Look == look && Sprite.Image &&
      Sprite.Image->SharesPixels(Memo.Drawn))
    return;
  // If the count is 7, Redraw raises it to 9 and the pixels come out the same, it goes back to 7.
  // The look is compared before the pixels: an equal look means the same picture pointer, which
  // `had` has shown is not null.
  const uint32_t changes = PictureChanges;
  const bool had = Sprite.Image && Sprite.Image->BytesPerPixel() == 4;
  if (had) Memo.Before.Assign(*Sprite.Image);
  Redraw();
  // the changes counted since are all this redraw's
  if (had && LookOf(Sprite) == look && Sprite.Image->BytesPerPixel() == 4 && SamePicture(Memo.Before, *Sprite.Image))
    PictureChanges = changes;
  Memo.Valid = Sprite.Image != nullptr;
  if (!Memo.Valid) return;
  Memo.Drawn.Assign(*Sprite.Image);
  Memo.Inputs = Inputs;
  // Taken again, since Redraw may have moved the sprite or given it another picture.
  Memo.Look = LookOf(Sprite);
  Memo.Picture = picture;
  Memo.Mask = mask;
}

void TMode::DrawSpriteList(TABitmap& Dest, TPendingClear* Clear) {
  // an update may re-sort the list (a move's end handler can change Z), so walk by index
  for (std::size_t i = 0; i < Sprites.size(); ++i) {
    TModeSprite* s = Sprites[i];
    s->Update();
    if (!s->Draws()) continue;
    if (Clear && Clear->Before(*s)) continue;
    const TABitmap& img = *s->Image;
    // A picture's own alpha goes before the Transparent flag. Without alpha, opacity 128 gives
    // BlendKeyed when Transparent is set and BlendConst when not; 255 gives CopyKeyed or CopyRect
    // in the same way.
    if (BitmapHasAlpha(&img)) {
      DrawAlphaFade(img, s->DrawX, s->DrawY, s->DrawW, s->DrawH, s->SrcX, s->SrcY, Dest,
                    static_cast<uint8_t>(std::clamp(s->Opacity, 0, 255)));
    } else if (s->Opacity != 255) {
      if (s->Transparent)
        BlendKeyed(img, s->DrawX, s->DrawY, s->DrawW, s->DrawH, s->SrcX, s->SrcY, Dest, s->KeyColour,
                   static_cast<uint8_t>(std::clamp(s->Opacity, 0, 255)));
      else
        BlendConst(img, s->DrawX, s->DrawY, s->DrawW, s->DrawH, s->SrcX, s->SrcY, Dest, s->Opacity);
    } else if (s->Transparent) {
      CopyKeyed(img, s->DrawX, s->DrawY, s->DrawW, s->DrawH, s->SrcX, s->SrcY, Dest, s->KeyColour);
    } else {
      CopyRect(img, s->DrawX, s->DrawY, s->DrawW, s->DrawH, s->SrcX, s->SrcY, Dest);
    }
  }
}

const TMode* TMode::DrawnAbove() const { return Name != "Root" && Root && Root != this ? Root : nullptr; }

// The root's sprites come second and so lie on top. DrawnAbove is null for the root itself, whose
// list would otherwise be updated and drawn twice.
void TMode::DrawSprites(TABitmap& Dest, TPendingClear* Clear) {
  DrawSpriteList(Dest, Clear);
  if (DrawnAbove()) Root->DrawSpriteList(Dest, Clear);
}

// The index is a place in the Z order, so a sort can put another sprite there.
TModeSprite* TMode::GetSprite(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(Sprites.size())) return nullptr;
  return Sprites[static_cast<std::size_t>(Index)];
}
