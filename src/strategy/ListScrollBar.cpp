/*
 * Ties the first visible row of a list to a knob on a track. The buttons move First by one row and
 * place the knob to match; dragging works the other way and derives First from the knob's
 * position. Create has to run first, and the owner must set Count and Visible for the knob to
 * move.
 */
#include "strategy/ListScrollBar.h"

#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/MainFormBase.h"
#include "framework/Mode.h"
#include "platform/NumRules.h"
#include "strategy/MsgDlg.h"

namespace {

int HeightOf(const TModeSprite* s) { return s && s->Image ? s->Image->Height() : 0; }

void PlayScrollSE() {
  if (MainForm) MainForm->PlaySE(102);
}

}  // namespace

void TListScrollBar::Create(TMode& Owner, int UpX, int UpY, int DownX, int DownY, std::string_view TrackName, int Z) {
  UpButton = AddFourCellButton(Owner, "ScBtn_UP.png", UpX, UpY, Z, true);
  DownButton = AddFourCellButton(Owner, "ScBtn_DW.png", DownX, DownY, Z, true);
  int upH = HeightOf(UpButton);
  Track = Owner.AddSprite(new TModeSprite, Owner.Images.AddImage(TrackName), UpX + 10, UpY + upH, Z, 255, true, true);
  // above the track, so the knob is what the mouse finds
  Knob = AddFourCellButton(Owner, "ScBtn_Slider.png", UpX, UpY + upH, Z + 1, true);
  UpButton->OnClick = [this](TObject*) { UpClick(); };
  DownButton->OnClick = [this](TObject*) { DownClick(); };
  // a button's release fires its press event again: the drag is set up anew
  // just before the dialog's mouse-up ends it
  Knob->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int Y) {
    lastY_ = Y;
    dragging_ = true;
  };
  First = 0;
}

int TListScrollBar::Top() const { return UpButton ? UpButton->Y + HeightOf(UpButton) : 0; }

// Knob positions are top edges, so the knob's own height is taken off to keep it above the down
// button.
int TListScrollBar::Bottom() const { return DownButton ? DownButton->Y - HeightOf(Knob) : 0; }

// With Top 100, Bottom 300, 30 entries, 10 visible and First 5, the knob goes to 100 + 200 * 5 /
// 20 = 150. A list that fits leaves it where it is.
void TListScrollBar::PlaceKnob() {
  int range = Count - Visible;
  if (!Knob || range <= 0) return;
  // the product in integers, the division in floating point
  Knob->SetY(Top() + static_cast<int>(Round(static_cast<double>((Bottom() - Top()) * First) / range)));
}

void TListScrollBar::UpClick() {
  PlayScrollSE();
  if (First <= 0) return;
  --First;
  PlaceKnob();
  if (OnRowsChanged) OnRowsChanged();
}

void TListScrollBar::DownClick() {
  PlayScrollSE();
  if (Count - Visible <= First) return;
  ++First;
  PlaceKnob();
  if (OnRowsChanged) OnRowsChanged();
}

void TListScrollBar::MouseMove(int Y) {
  if (!dragging_ || Count <= Visible || !Knob) return;
  int y = Knob->Y + (Y - lastY_);
  // Updated even when the knob is stopped at an end, so it moves as soon as the mouse turns back.
  lastY_ = Y;
  if (y < Top()) y = Top();
  if (y > Bottom()) y = Bottom();
  Knob->SetY(y);
  int span = Bottom() - Top();
  // The reverse of PlaceKnob: 50 of 200 pixels with 20 hidden rows gives row 5. The rows are not
  // redrawn until release.
  First = span > 0 ? static_cast<int>(Round(static_cast<double>(y - Top()) / span * (Count - Visible))) : 0;
  if (Knob->Screen) Knob->Screen->Dirty = 1;
}

void TListScrollBar::MouseUp() {
  bool wasDragging = dragging_;
  // Snaps the knob to the exact place of the rounded row.
  if (dragging_ && Count > Visible) PlaceKnob();
  if (wasDragging && OnRowsChanged) OnRowsChanged();
  dragging_ = false;
}
