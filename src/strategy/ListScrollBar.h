#pragma once
// The scroll bar of the dialogs' lists: an up and a down button, a knob
// dragged between them on a track, and the first row shown. The dialog calls
// MouseMove and MouseUp from its own mouse handlers.
#include <functional>
#include <string_view>

class TMode;
class TModeSprite;
class TButtonSprite;

class TListScrollBar {
 public:
  // The controls on Owner at Z: the up button at (UpX, UpY), the down button
  // at (DownX, DownY), the track picture below the up button and the knob
  // directly under the up button.
  void Create(TMode& Owner, int UpX, int UpY, int DownX, int DownY, std::string_view TrackName, int Z);

  int Count = 0;    // entries of the list
  int Visible = 0;  // rows shown
  int First = 0;    // the first row shown
  // Draws the rows again from First.
  std::function<void()> OnRowsChanged;

  TButtonSprite* UpButton = nullptr;
  TButtonSprite* DownButton = nullptr;
  TButtonSprite* Knob = nullptr;
  TModeSprite* Track = nullptr;

  // The knob's highest and lowest y.
  int Top() const;
  int Bottom() const;
  bool Dragging() const { return dragging_; }

  void UpClick();
  void DownClick();
  // From the dialog's mouse move: the knob follows while it is dragged.
  void MouseMove(int Y);
  // From the dialog's mouse up, wherever the button was released: ends a drag.
  void MouseUp();

 private:
  void PlaceKnob();
  bool dragging_ = false;
  int lastY_ = 0;
};
