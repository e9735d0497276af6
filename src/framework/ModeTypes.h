#pragma once
// Event signatures shared by modes, sprites and the form.
#include <cstdint>
#include <functional>

#include "platform/Input.h"
#include "platform/Object.h"

class TMode;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// A result handed to a mode: the sender, the target (may be none) and a value.
struct TModeMsg {
  TMode* Sender = nullptr;
  TMode* Target = nullptr;
  int32_t Value = 0;
};
using TModeMessageEvent = std::function<void(TMode* Mode, const TModeMsg& Msg)>;
using TModeNotifyEvent = std::function<void(TMode* Mode)>;
