#pragma once
// The message-text renderer: writes a Shift-JIS message into the message
// frame's picture one character or "&" escape per call and keeps its pen in
// MsgCursor, so that a page can be typed over many frames. Lines wrap near the
// right edge; closing punctuation and small kana never begin a line.
#include <string_view>

#include "framework/ABitmap.h"
#include "platform/Font.h"

// The picture the renderer writes on and the font it writes with (the font
// outlives the picture's reloads). Measuring and drawing are virtual so that
// a test can lay text out with a font of fixed advance.
class TMsgCanvas {
 public:
  virtual ~TMsgCanvas() = default;
  TABitmap* Bitmap = nullptr;
  TFont Font;

  int Width() const { return Bitmap ? Bitmap->Width() : 0; }
  // The advances of Text in Font, unsmoothed.
  virtual int TextWidth(std::string_view Text) const;
  // Unsmoothed text in Font over a black outline in all eight directions.
  virtual void DrawOutlined(int X, int Y, std::string_view Text);
};

// Draws the next character or escape of Text; nothing once MsgCursor.CharIndex
// has reached the end.
void DrawMessageChar(TMsgCanvas& Canvas, std::string_view Text);
// Text at (X, Y) in Height, in the backlog's red while the backlog is shown.
void DrawMessageText(TMsgCanvas& Canvas, int X, int Y, std::string_view Text, int Height);
// The backlog's text: a red light enough to read, with its black edge, on the
// dark message window (a deep red sinks into it).
constexpr TColor kBacklogTextColor = RGB(255, 128, 112);
// The icon escape's hook; icons are not drawn.
void DrawMessageIcon(int Number, int X, int Y);
// True while Text has characters or escapes left to draw.
bool MessageHasMore(std::string_view Text);
