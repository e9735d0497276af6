#pragma once
// Input in the shape the game's handlers take it: buttons, shift state and
// Windows virtual-key numbers.
#include <cstdint>

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Shift state bits.
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

struct TPoint {
  int32_t X = 0, Y = 0;
};

// The virtual-key numbers the game uses.
namespace vk {
constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
                   Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
                   Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
}  // namespace vk

struct TInputEvent {
  enum Kind : uint8_t { MouseMove, MouseDown, MouseUp, WheelUp, WheelDown, KeyDown, KeyUp, Expose, Activate, Deactivate, Quit };
  Kind kind = MouseMove;
  TMouseButton button = mbLeft;
  TShiftState shift = 0;
  int32_t x = 0, y = 0;
  uint16_t key = 0;
  uint32_t window = 0;  // the window it happened in (TPlatformWindow::Id); 0: the application's
};
