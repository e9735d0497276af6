/*
 * Runs a second window of ImGui widgets beside the game window, with its own renderer and ImGui
 * context. HandleEvent writes the window's events into ImGui's input state, NewFrame and Render
 * enclose the widget calls of a frame, and RenderDrawData turns the resulting draw lists into SDL
 * triangles. ImGui looks at buttons and pointer once a frame, so quick clicks and the moves after
 * them are held back by flags that NewFrame works off. NewFrame and Render need a successful Open
 * before them.
 */
#include "platform/imgui/ImGuiWindow.h"

#include <SDL.h>
#include <imgui.h>

#include <cstring>

#include "platform/Log.h"

namespace {

bool Headless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// KeyMap tells ImGui which slot of KeysDown to read for a key; HandleEvent fills KeysDown by
// scancode, so the values here must be scancodes too. Typed text does not pass through this table
// but comes with SDL_TEXTINPUT.
void MapKeys(ImGuiIO& io) {
  const struct {
    ImGuiKey key;
    SDL_Scancode code;
  } keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},
      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
      {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
      {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},
      {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},
      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},
      {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},
      {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},
      {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  for (const auto& k : keys) io.KeyMap[k.key] = k.code;
}

}  // namespace

TImGuiWindow::TImGuiWindow() = default;

// The renderer goes after its texture and before its window. A window that is set also means that
// the video subsystem started in Open is still to be given back.
TImGuiWindow::~TImGuiWindow() {
  if (context_) {
    ImGui::SetCurrentContext(context_);
    ImGui::DestroyContext(context_);
  }
  if (arrow_) SDL_FreeCursor(arrow_);
  if (fontTexture_) SDL_DestroyTexture(fontTexture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool TImGuiWindow::Open(const std::string& utf8Title, int x, int y, int w, int h, const std::string& fontFile,
                        float fontPixels) {
  // The test for a window comes first, so a second Open is refused without starting the subsystem
  // once more.
  if (window_ || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  window_ = SDL_CreateWindow(utf8Title.c_str(), x, y, w, h, SDL_WINDOW_SHOWN);
  if (!window_) {
    PlatformLog(std::string("Err:No debug window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // headless runs draw in software, as the game window does
  // no vsync here: the game window's presentation paces the loop, and a second wait would halve it
  if (!Headless()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    PlatformLog(std::string("Err:No debug renderer: ") + SDL_GetError());
    return false;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);

  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the window's layout is fixed; nothing to remember
  io.LogFilename = nullptr;
  // Allows ImGui to split a large vertex buffer into commands with a start offset, which
  // RenderDrawData adds. With 16-bit indices a list would otherwise end at 65536 vertices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  MapKeys(io);
  ImGui::StyleColorsClassic();
  ImGui::GetStyle().WindowRounding = 0;
  ImGui::GetStyle().WindowPadding = ImVec2(4, 4);
  ImGui::GetStyle().ItemSpacing = ImVec2(4, 3);
  ImGui::GetStyle().FramePadding = ImVec2(3, 2);

  ImFont* font = nullptr;
  if (!fontFile.empty())
    font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontPixels, nullptr, io.Fonts->GetGlyphRangesJapanese());
  if (!font) io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int tw = 0, th = 0;
  // Builds the font atlas, so fonts must be added before. The pixels still belong to ImGui and are
  // gone after ClearTexData, which is why the upload comes between the two.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
  // RGBA bytes in memory are SDL's ABGR8888 on a little-endian machine
  fontTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (fontTexture_) {
    SDL_UpdateTexture(fontTexture_, nullptr, pixels, tw * 4);
    SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
  }
  // The same value comes back from cmd.GetTexID() when the widgets are drawn.
  io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_));
  io.Fonts->ClearTexData();
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

uint32_t TImGuiWindow::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// False hands the event back to the game window, which then translates it; this window's focus
// changes are declined for that reason.
bool TImGuiWindow::HandleEvent(const void* p) {
  if (!window_ || !context_) return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(p);
  uint32_t id = Id();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != id) return false;
      MoveMouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // the game window shows its own cursor; here the standard arrow
      if (arrow_ && SDL_GetCursor() != arrow_) SDL_SetCursor(arrow_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.windowID != id) return false;
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // The pointer has to move before the press is recorded: once pressedSinceFrame_ is set,
      // MoveMouse would put the position off and the click would land at the old place.
      MoveMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const auto k = static_cast<std::size_t>(b);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        io.MouseDown[b] = true;
        pressedSinceFrame_[k] = true;
        // Drops a release still waiting, or the next frame would let go of a button that is down
        // again.
        releaseLater_[k] = releaseDue_[k] = false;
      } else if (pressedSinceFrame_[k]) {
        // Pressed and released within one frame: MouseDown stays true so that ImGui sees the
        // press, and the release follows a frame later.
        releaseLater_[k] = true;
      } else {
        io.MouseDown[b] = false;
      }
      return true;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.windowID != id) return false;
      io.MouseWheel += static_cast<float>(e.wheel.y);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.windowID != id) return false;
      int code = e.key.keysym.scancode;
      if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[code] = e.type == SDL_KEYDOWN;
      uint16_t mod = e.key.keysym.mod;
      io.KeyShift = (mod & KMOD_SHIFT) != 0;
      io.KeyCtrl = (mod & KMOD_CTRL) != 0;
      io.KeyAlt = (mod & KMOD_ALT) != 0;
      return true;
    }
    case SDL_TEXTINPUT:
      if (e.text.windowID != id) return false;
      io.AddInputCharactersUTF8(e.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != id) return false;
      // ImGui reads this position as no mouse at all, so no widget stays highlighted after the
      // pointer has left.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) MoveMouse(-FLT_MAX, -FLT_MAX);
      // closing the developer window only hides it; the game goes on
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) SDL_HideWindow(window_);
      // focus belongs to the program: the game window keeps track of it across its windows
      return e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

void TImGuiWindow::NewFrame() {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  // ImGui needs a positive time step; if the counter has not moved, a sixtieth of a second stands
  // in.
  io.DeltaTime = dt > 0 ? static_cast<float>(dt) : 1.0f / 60.0f;
  lastCounter_ = now;
  // where the pointer went while a click waited: this frame, once no release is due in it
  if (moveLater_ && !Holding()) io.MousePos = ImVec2(laterX_, laterY_), moveLater_ = false;
  // Runs after the pointer check above because a due release still counts as holding. Press,
  // release and move before frame 1 thus give: frame 1 button down at the old place, frame 2
  // button up at the same place, frame 3 pointer at the new one.
  for (std::size_t k = 0; k < 3; ++k)
    if (releaseDue_[k]) io.MouseDown[k] = false, releaseDue_[k] = false;
  ImGui::NewFrame();
  // this frame sees the presses; their held-back releases come at the next
  for (std::size_t k = 0; k < 3; ++k) {
    releaseDue_[k] = releaseLater_[k];
    releaseLater_[k] = pressedSinceFrame_[k] = false;
  }
}

bool TImGuiWindow::Holding() const {
  for (std::size_t k = 0; k < 3; ++k)
    if (pressedSinceFrame_[k] || releaseDue_[k]) return true;
  return false;
}

void TImGuiWindow::MoveMouse(float x, float y) {
  if (Holding()) {
    laterX_ = x, laterY_ = y, moveLater_ = true;
    return;
  }
  ImGui::GetIO().MousePos = ImVec2(x, y);
  // A direct move is newer than a waiting one, which must not overwrite it in NewFrame.
  moveLater_ = false;
}

void TImGuiWindow::Render() {
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  SDL_SetRenderDrawColor(renderer_, 212, 208, 200, 255);
  SDL_RenderClear(renderer_);
  RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(renderer_);
  // the wheel is a step, not a state
  ImGui::GetIO().MouseWheel = 0;
}

void TImGuiWindow::RenderDrawData(const ImDrawData* data) {
  if (!data) return;
  ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value and no function, so it must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ImGui gives the clip as two corners, SDL wants corner and size: with the origin at 0, (10,
      // 20, 110, 70) becomes x 10, y 20, width 100, height 50.
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x), static_cast<int>(cmd.ClipRect.y - origin.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                    static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      // Indices count from VtxOffset, so only the vertices from there on remain: 70000 in the list
      // and an offset of 65000 leave 5000.
      int count = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
      // ImGui's packed colour is R, G, B, A in memory, as SDL_Color
      SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                            sizeof(ImDrawVert), count, idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                            sizeof(ImDrawIdx));
    }
  }
  // The clip is renderer state that outlasts this call; without the reset the last command's
  // rectangle would limit later drawing.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TImGuiWindow::SetPosition(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

void TImGuiWindow::GetPosition(int& x, int& y) const {
  x = y = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, &y);
}

bool TImGuiWindow::ReadPixels(TBitmap& out) const {
  if (!renderer_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.SetPixelFormat(TPixelFormat::pf32bit);
  out.Resize(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.ScanLine(0),
                           static_cast<int>(out.Stride())) != 0)
    return false;
  // opaque in our transparency byte
  for (int y = 0; y < h; ++y) {
    // SDL has written alpha into the fourth byte, and its 255 for opaque would mean fully
    // transparent in our bitmaps.
    uint8_t* row = out.ScanLine(y);
    for (int x = 0; x < w; ++x) row[4 * x + 3] = 0;
  }
  return true;
}
