/*
 * Each helper builds one event by value, setting the type and then the union member that belongs
 * to it, with the window ID that ties it to a window. Nothing is queued here; the caller pushes
 * the result.
 */
#pragma once
// SDL events as SDL makes them for a window, for tests that push them.
#include <SDL.h>

#include <cstdint>

inline SDL_Event SdlMotion(uint32_t window, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event SdlButton(uint32_t window, uint8_t button, bool down, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event SdlLeftButton(uint32_t window, bool down, int x = 0, int y = 0) {
  return SdlButton(window, SDL_BUTTON_LEFT, down, x, y);
}

// dir is the vertical scroll amount, positive away from the user; x and y are the pointer
// position, hence mouseX and mouseY.
inline SDL_Event SdlWheel(uint32_t window, int dir, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window;
  e.wheel.y = dir;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

inline SDL_Event SdlKeyDown(uint32_t window, SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.keysym.sym = key;
  return e;
}

// Closes one window by its ID, unlike SDL_QUIT, which names no window.
inline SDL_Event SdlClose(uint32_t window) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}
