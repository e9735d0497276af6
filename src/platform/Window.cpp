/*
 * Connects the game to SDL in both directions through one window. Frames are copied into a picture
 * kept in memory, its rows go to a streaming texture, and the texture is drawn to the window; two
 * flags record whether texture and window hold a complete picture, which decides how much must be
 * sent again. Events are polled from SDL, offered to the foreign hook, then translated and queued
 * until the main loop takes them. Open comes first, but the picture and both queues work without a
 * window.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Audio.h"
#include "platform/Log.h"

namespace {

TShiftState ShiftFrom(uint16_t mod, uint32_t buttons) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_ALT) s |= ssAlt;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (buttons & SDL_BUTTON_LMASK) s |= ssLeft;
  if (buttons & SDL_BUTTON_RMASK) s |= ssRight;
  if (buttons & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

// SDL key -> Windows virtual-key number; 0 for keys the game never sees.
uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(vk::F1 + (k - SDLK_F1));
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 needs its own case below; keypad 3
  // gives 97 + 2 = 99.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>(97 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_KP_ENTER:
    case SDLK_RETURN: return vk::Return;
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

// Whatever is neither right nor middle counts as left, so the caller must sort out side buttons
// first, as Translate does.
TMouseButton ButtonFrom(uint8_t b) {
  return b == SDL_BUTTON_RIGHT ? mbRight : (b == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft);
}

}  // namespace

// The picture gets its size here and not in Open, so Present and Shown work before a window
// exists. The row copies below rely on it staying 800 by 600 with four bytes a pixel.
TPlatformWindow::TPlatformWindow() {
  shown_.SetPixelFormat(TPixelFormat::pf32bit);
  shown_.Resize(kWidth, kHeight);
}

// The texture belongs to the renderer and the renderer to the window, hence the order. The video
// subsystem is given back only if a window was made, because Open gives it back itself when it
// fails.
TPlatformWindow::~TPlatformWindow() {
  if (cursor_) SDL_FreeCursor(cursor_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// True means that a window exists, not that it can draw: without a renderer or texture the failure
// is logged and ShowRows does nothing.
bool TPlatformWindow::Open(const std::string& utf8Title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  // headless runs draw in software: the GL path of the offscreen driver leaks inside mesa
  const char* driver = SDL_GetCurrentVideoDriver();
  bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                             SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (!headless) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    // From here on SDL scales and centres the drawing to fit the window and reports motion and
    // button events in 800 by 600 coordinates.
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    // our pixels are ARGB8888 in memory; a window surface without alpha takes
    // the same bytes as RGB888, which the software renderer copies instead of
    // converting each pixel
    if (SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!texture_)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    // Our fourth byte is 0 for an opaque pixel, which SDL reads as alpha 0. Blended, an ARGB
    // picture would come out invisible.
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  if (!texture_) PlatformLog(std::string("Err:No renderer: ") + SDL_GetError());
  textureWhole_ = windowWhole_ = false;
  SDL_RendererInfo info{};
  softwareRenderer_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  closing_ = false;
  return true;
}

void TPlatformWindow::Close() { closing_ = true; }

void TPlatformWindow::Show() {
  if (window_) SDL_ShowWindow(window_);
}

uint32_t TPlatformWindow::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// In a 1600 by 1200 window (400, 300) becomes (200, 150). A point on the bars beside the picture
// falls outside the 800 by 600 area, and without a renderer the point passes unchanged.
void TPlatformWindow::ToGame(int wx, int wy, int32_t& x, int32_t& y) const {
  x = wx;
  y = wy;
  if (!renderer_) return;
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
  x = static_cast<int32_t>(lx);
  y = static_cast<int32_t>(ly);
}

void TPlatformWindow::Present(const TBitmap& buffer, int offX, int offY) {
  // the window keeps its own picture, so a shifted copy leaves the uncovered strip as it was
  int w = buffer.Width(), h = buffer.Height();
  // x0 and y0 are the first source column and row, x1 and y1 one past the last. For an 800 wide
  // buffer, offX = -10 puts columns 10 to 799 on 0 to 789; offX = 20 makes x1 780, so columns 0 to
  // 779 land on 20 to 799.
  int x0 = offX < 0 ? -offX : 0, y0 = offY < 0 ? -offY : 0;
  int x1 = w, y1 = h;
  if (offX + x1 > kWidth) x1 = kWidth - offX;
  if (offY + y1 > kHeight) y1 = kHeight - offY;
  // The width test matters: a negative width would turn into a huge byte count in memcpy. Rows
  // need no such test, as the loop then runs zero times.
  if (buffer.BytesPerPixel() == 4 && x0 < x1) {
    for (int y = y0; y < y1; ++y)
      std::memcpy(shown_.ScanLine(y + offY) + 4 * (x0 + offX), buffer.ScanLine(y) + 4 * x0,
                  static_cast<std::size_t>(x1 - x0) * 4);
  }
  ShowRows(0, kHeight);
}

// The result tells whether the picture differed, not whether drawing worked. A buffer of another
// size or depth cannot be compared row by row, so it goes to Present and counts as changed.
bool TPlatformWindow::PresentChanges(const TBitmap& buffer) {
  if (buffer.Width() != kWidth || buffer.Height() != kHeight || buffer.BytesPerPixel() != 4) {
    Present(buffer, 0, 0);
    return true;
  }
  // one pass compares and copies, so an unchanged frame costs a compare alone
  const std::size_t row = 4u * kWidth;
  // The range starts reversed, so last stays -1 when no row differs. Changes in rows 120 and 130
  // hand on 11 rows, the unchanged ones between included.
  int first = kHeight, last = -1;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* to = shown_.ScanLine(y);
    const uint8_t* from = buffer.ScanLine(y);
    if (std::memcmp(to, from, row) == 0) continue;
    std::memcpy(to, from, row);
    if (first > y) first = y;
    last = y;
  }
  if (last < 0) return false;
  if (!textureWhole_) first = 0, last = kHeight - 1;
  ShowRows(first, last - first + 1);
  return true;
}

void TPlatformWindow::ShowRows(int firstRow, int rows) {
  if (!texture_) return;
  const SDL_Rect changed{0, firstRow, kWidth, rows};
  // a failed upload or copy leaves texture and window unknown: the next present hands on all
  const uint8_t* from = std::as_const(shown_).ScanLine(firstRow);
  const bool uploaded = SDL_UpdateTexture(texture_, &changed, from, kWidth * 4) == 0;
  // Only a full upload can set the flag; a partial one keeps it as it was, and a failure clears
  // it.
  textureWhole_ = uploaded && (textureWhole_ || (firstRow == 0 && rows == kHeight));
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  // the software renderer draws into the window's own surface, which keeps
  // its pixels: unscaled, only the changed rows need drawing again
  const bool keeps = softwareRenderer_ && w == kWidth && h == kHeight;
  const bool part = keeps && windowWhole_ && rows < kHeight;
  int copied = 0;
  if (part) {
    copied = SDL_RenderCopy(renderer_, texture_, &changed, &changed);
  } else {
    // the picture covers a 4:3 window whole; any other shape has bars to clear
    if (w * kHeight != h * kWidth || w == 0) SDL_RenderClear(renderer_);
    // The texture fills the 800 by 600 logical area. At 1024 by 768 both products above are 614400
    // and no clear is needed; at 1920 by 1080 they are 1152000 and 864000, so the bars are cleared
    // first.
    copied = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  // Scaling, a failed copy or an incomplete texture clears the flag, so the next present draws the
  // whole picture.
  windowWhole_ = keeps && textureWhole_ && copied == 0;
  SDL_RenderPresent(renderer_);
}

bool TPlatformWindow::ReadBack(TBitmap& out) const {
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.SetPixelFormat(TPixelFormat::pf32bit);
  out.Resize(w, h);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, out.Bits(), w * 4) == 0;
}

void TPlatformWindow::PresentAndPump(const TBitmap& buffer, int offX, int offY) {
  Present(buffer, offX, offY);
  PumpSystemEvents();
}

void TPlatformWindow::PostMessage(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  posted_.push_back({msg, wparam, lparam});
}

bool TPlatformWindow::TakePostedMessage(TPostedMessage& out) {
  if (posted_.empty()) return false;
  out = posted_.front();
  posted_.pop_front();
  return true;
}

void TPlatformWindow::DropPostedMessages(const std::function<bool(const TPostedMessage&)>& drop) {
  std::erase_if(posted_, drop);
}

bool TPlatformWindow::TakeInput(TInputEvent& out) {
  if (input_.empty()) return false;
  out = input_.front();
  input_.pop_front();
  return true;
}

// Polling empties SDL's queue for the whole program, so events of other windows come through here
// too. What the hook declines still reaches Translate; focus changes of the debug window take that
// path.
void TPlatformWindow::PumpSystemEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!ForeignEvents || !ForeignEvents(&e)) Translate(&e);
}

void TPlatformWindow::Position(int& x, int& y) const {
  x = y = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, &y);
}

bool TPlatformWindow::DisplaySpan(int& left, int& right) const {
  SDL_Rect r{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0) return false;
  left = r.x;
  right = r.x + r.w;
  return true;
}

// A case that breaks queues its event; one that returns drops it.
void TPlatformWindow::Translate(const void* p) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(p);
  TInputEvent t;
  uint16_t mod = SDL_GetModState();
  switch (e.type) {
    case SDL_QUIT:
      t.kind = TInputEvent::Quit;
      break;
    case SDL_MOUSEMOTION:
      t.kind = TInputEvent::MouseMove;
      t.window = e.motion.windowID;
      t.x = e.motion.x;
      t.y = e.motion.y;
      t.shift = ShiftFrom(mod, e.motion.state);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // the side buttons are no buttons of the game's: they must not click
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
          e.button.button != SDL_BUTTON_MIDDLE)
        return;
      t.kind = e.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
      t.button = ButtonFrom(e.button.button);
      t.window = e.button.windowID;
      t.x = e.button.x;
      t.y = e.button.y;
      // A button event carries no mask of held buttons, unlike motion, so SDL's present state is
      // used; it may already be ahead of this event when several were waiting.
      t.shift = ShiftFrom(mod, SDL_GetMouseState(nullptr, nullptr));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) return;
      t.kind = e.wheel.y > 0 ? TInputEvent::WheelUp : TInputEvent::WheelDown;
      t.window = e.wheel.windowID;
      // the wheel's position comes in window pixels, unlike motion and buttons
      ToGame(e.wheel.mouseX, e.wheel.mouseY, t.x, t.y);
      t.shift = ShiftFrom(mod, SDL_GetMouseState(nullptr, nullptr));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      t.kind = e.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
      t.key = VirtualKey(e.key.keysym.sym);
      t.window = e.key.windowID;
      t.shift = ShiftFrom(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
      if (t.key == 0) return;
      break;
    case SDL_WINDOWEVENT:
      t.window = e.window.windowID;
      // focus is the application's: moving to another of its windows keeps it active
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: t.kind = TInputEvent::Expose; break;
        // Going from one window of the program to another brings a loss, then a gain: both are
        // queued, and active_ ends up true.
        case SDL_WINDOWEVENT_FOCUS_GAINED: t.kind = TInputEvent::Activate; active_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: t.kind = TInputEvent::Deactivate; active_ = false; break;
        // A close event that gets this far asks the game to quit, whichever window it came from,
        // so a hook must take those of its own windows.
        case SDL_WINDOWEVENT_CLOSE: t.kind = TInputEvent::Quit; break;
        case SDL_WINDOWEVENT_ENTER:
          // another window of ours may have shown the standard arrow
          if (cursor_ && e.window.windowID == Id()) SDL_SetCursor(cursor_);
          return;
        default: return;
      }
      break;
    default:
      return;
  }
  input_.push_back(t);
}

bool TPlatformWindow::SetFullScreen(bool on) {
  if (!window_) return false;
  if (!on) return SDL_SetWindowFullscreen(window_, 0) == 0;
  SDL_DisplayMode want{}, got{};
  want.w = kWidth;
  want.h = kHeight;
  int display = SDL_GetWindowDisplayIndex(window_);
  // SDL may offer a larger mode as the closest, say 1024 by 768, hence the check for the exact
  // size. The mode is set before the switch because SDL_WINDOW_FULLSCREEN uses it.
  if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got) && got.w == kWidth && got.h == kHeight) {
    SDL_SetWindowDisplayMode(window_, &got);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) return true;
  }
  // no 800 by 600 mode: full screen on the desktop's mode, scaled
  return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

int TPlatformWindow::CaptionHeight() const {
  int top = 0;
  if (window_ && SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0) return top;
  return 0;
}

void TPlatformWindow::SetCursorPicture(const TBitmap& pic, int hotX, int hotY) {
  if (!window_ || pic.Empty() || pic.BytesPerPixel() != 4) return;
  // our transparency byte is inverted alpha
  std::vector<uint8_t> px(static_cast<std::size_t>(pic.Width()) * pic.Height() * 4);
  for (int y = 0; y < pic.Height(); ++y) {
    const uint8_t* s = pic.ScanLine(y);
    uint8_t* d = &px[static_cast<std::size_t>(y) * pic.Width() * 4];
    for (int x = 0; x < pic.Width(); ++x) {
      d[4 * x] = s[4 * x];
      d[4 * x + 1] = s[4 * x + 1];
      d[4 * x + 2] = s[4 * x + 2];
      d[4 * x + 3] = static_cast<uint8_t>(255 - s[4 * x + 3]);
    }
  }
  // The surface borrows px and copies nothing, so px has to outlive it. The cursor made from it
  // keeps its own pixels, which allows the surface to be freed right after.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), pic.Width(), pic.Height(), 32, pic.Width() * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!surf) return;
  SDL_Cursor* c = SDL_CreateColorCursor(surf, hotX, hotY);
  SDL_FreeSurface(surf);
  if (!c) return;
  // Freeing the cursor in use makes SDL fall back to its default one, so the new cursor is set
  // before the old is freed. On the failures above the old one stays.
  SDL_SetCursor(c);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = c;
}

void TPlatformWindow::WarpMouse(int x, int y) {
  if (window_) SDL_WarpMouseInWindow(window_, x, y);
}

// With a left border of 4 and a top border of 30, frame point (104, 130) becomes client point
// (100, 100).
void TPlatformWindow::WarpMouseFromFrame(int x, int y) {
  int top = 0, left = 0;
  // no frame (full screen, or a driver that draws none): the client is the frame
  if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  WarpMouse(x - left, y - top);
}

bool TPlatformWindow::CapsLockOn() const { return (SDL_GetModState() & KMOD_CAPS) != 0; }

void ShowMessageBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

bool ProbeWaveOutDevice() {
  // opened paused and closed at once: the renderer is never called
  TAudioDevice device;
  return device.Open(nullptr);
}

// SDL_Quit ends the subsystems whatever their counts, so a window destroyed after it would hand
// SDL handles that are no longer valid.
void PlatformShutdown() { SDL_Quit(); }
