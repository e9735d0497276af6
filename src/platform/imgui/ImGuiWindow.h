#pragma once
// A second SDL window that shows Dear ImGui widgets, drawn by our own small
// renderer over SDL_Renderer. It takes only its own window's events; the game
// window hands them over through its foreign-event hook.
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct ImGuiContext;
struct ImDrawData;

class TImGuiWindow {
 public:
  TImGuiWindow();
  ~TImGuiWindow();
  TImGuiWindow(const TImGuiWindow&) = delete;
  TImGuiWindow& operator=(const TImGuiWindow&) = delete;

  // Opens a visible window at (x, y) whose widgets use the font file at that
  // pixel size (ImGui's own font when the file is empty); false when SDL refuses.
  bool Open(const std::string& utf8Title, int x, int y, int w, int h, const std::string& fontFile, float fontPixels);
  bool IsOpen() const { return window_ != nullptr; }
  uint32_t Id() const;

  // Feeds an SDL event of this window to ImGui; false for other windows' events.
  bool HandleEvent(const void* sdlEvent);
  // Starts a frame (makes this window's ImGui context current).
  void NewFrame();
  // Ends the frame, draws it and shows it.
  void Render();

  void SetPosition(int x, int y);
  void GetPosition(int& x, int& y) const;
  // What the window shows now, 32-bit blue, green, red.
  bool ReadPixels(TBitmap& out) const;

 private:
  void RenderDrawData(const ImDrawData* data);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* fontTexture_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  ImGuiContext* context_ = nullptr;
  uint64_t lastCounter_ = 0;
  // A press and its release between two frames: ImGui reads only the button's
  // state at a frame, so the release waits for the next one and the click counts.
  bool pressedSinceFrame_[3] = {false, false, false};
  bool releaseLater_[3] = {false, false, false};
  bool releaseDue_[3] = {false, false, false};
  // While a press or a held-back release waits for its frame, the pointer stays
  // where it was pressed; where it went since is taken after that.
  bool Holding() const;
  void MoveMouse(float x, float y);
  float laterX_ = 0, laterY_ = 0;
  bool moveLater_ = false;
};
