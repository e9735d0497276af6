#pragma once
// The developer window's widgets: Dear ImGui over the commands of TDebugWin,
// in a second window of the program.
#include <cstdint>
#include <memory>

#include "frontend/DebugWin.h"

class TBitmap;

// Opens the window at the commands' place; none when no window can be opened.
std::unique_ptr<TDebugWinView> MakeDebugWinView(TDebugWin& commands);
// What the view's window shows now (screenshots).
bool ReadDebugWinPixels(TDebugWinView& view, TBitmap& out);
// The number of the view's window in SDL's events (injected input).
uint32_t DebugWinWindowId(TDebugWinView& view);
