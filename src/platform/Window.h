#pragma once
// The one game window over SDL: an 800 by 600 client area that shows the
// compositor's back buffer, translated input, and the posted-message queue.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

struct TPostedMessage {
  uint32_t msg = 0;
  intptr_t wparam = 0, lparam = 0;
};

class TPlatformWindow {
 public:
  static constexpr int kWidth = 800, kHeight = 600;

  TPlatformWindow();
  ~TPlatformWindow();
  TPlatformWindow(const TPlatformWindow&) = delete;
  TPlatformWindow& operator=(const TPlatformWindow&) = delete;

  // Opens the window hidden: start-up shows it once it has succeeded, so a
  // program that ends during start-up never shows a window.
  bool Open(const std::string& utf8Title);
  void Show();
  // The window's number in the events it receives; 0 while it is not open.
  uint32_t Id() const;
  void Close();  // the window is gone; the main loop ends
  bool IsOpen() const { return window_ != nullptr && !closing_; }

  // Copies an 800 by 600 32-bit picture into the window's own picture at
  // (offX, offY); what it does not cover keeps what the window showed. Then
  // the window shows it.
  void Present(const TBitmap& buffer, int offX, int offY);
  // The same at (0, 0), but only when the picture differs from the window's:
  // true when it was shown. Only the rows that changed are handed on.
  bool PresentChanges(const TBitmap& buffer);
  // What the window shows now (for screenshots and tests).
  const TBitmap& Shown() const { return shown_; }
  // The window's pixels as its renderer holds them, 32-bit (for tests);
  // false without a renderer.
  bool ReadBack(TBitmap& out) const;

 private:
  void ShowRows(int firstRow, int rows);
  bool textureWhole_ = false;  // the texture has had the whole picture once
  bool windowWhole_ = false;   // the window's surface holds the texture whole, unscaled
  bool softwareRenderer_ = false;

 public:

  // Posted messages: handled one per loop pass, before input, in order.
  void PostMessage(uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
  bool TakePostedMessage(TPostedMessage& out);
  // Drops the waiting messages that `drop` selects.
  void DropPostedMessages(const std::function<bool(const TPostedMessage&)>& drop);
  std::size_t PostedCount() const { return posted_.size(); }

  // Input: SDL's events are translated into this queue; tests inject into it.
  void PumpSystemEvents();
  void InjectInput(const TInputEvent& e) { input_.push_back(e); }
  bool TakeInput(TInputEvent& out);
  // The events of the program's other windows (the debug window's) are offered
  // here first; a hook that returns true takes them.
  std::function<bool(const void* sdlEvent)> ForeignEvents;
  // The window's place on the screen.
  void Position(int& x, int& y) const;
  // The left edge and the right edge (one past) of the usable part of the
  // display the window is on (a display left of the first has negative x); false when unknown.
  bool DisplaySpan(int& left, int& right) const;

  // Full screen at 800 by 600; false when refused (the window is then left as it was).
  bool SetFullScreen(bool on);
  bool IsActive() const { return active_; }
  int CaptionHeight() const;
  void SetCursorPicture(const TBitmap& picture, int hotX, int hotY);
  // Moves the mouse pointer to a client point.
  void WarpMouse(int x, int y);
  // Moves the mouse pointer to a point given from the outer corner of the
  // window's frame (the window's own position): the frame's borders are taken off.
  void WarpMouseFromFrame(int x, int y);
  bool CapsLockOn() const;

  // Presents and takes the window's events into the input queue without
  // dispatching them (long steps that repaint by themselves).
  void PresentAndPump(const TBitmap& buffer, int offX, int offY);

 private:
  void Translate(const void* sdlEvent);
  // Window pixels to game coordinates: the mapping the renderer gives the
  // motion and button events, for the events that SDL leaves unmapped.
  void ToGame(int wx, int wy, int32_t& x, int32_t& y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  TBitmap shown_;
  std::deque<TPostedMessage> posted_;
  std::deque<TInputEvent> input_;
  bool closing_ = false;
  bool active_ = true;
};

// Message box: SDL's simple box and the same text on stderr. Texts are UTF-8.
void ShowMessageBox(const std::string& utf8Title, const std::string& utf8Text);
// Ends the platform layer (after the window is gone).
void PlatformShutdown();
// True when an audio output device can be opened.
bool ProbeWaveOutDevice();
