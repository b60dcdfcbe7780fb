#pragma once
// User input for whole-program tests. On a real window the events are SDL
// events pushed into SDL's own queue, so they take the road a user's do
// (event watch, input hooks, window procedure); on the null window they
// go through the input hooks and the window's own event records as the
// window would send them.
#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "platform/input/InputHooks.h"
#include "platform/input/WindowInput.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/PlatformWindow.h"

namespace synth {

inline bool RealWindow() { return plat::GetWindowBackend() == plat::WindowBackend::Sdl; }

inline uint32_t WindowId() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  return w ? SDL_GetWindowID(w) : 1;
}

inline void MouseButton(int x, int y, bool down) {
  if (RealWindow()) {
    // The pointer itself moves, as a user's would: the input manager polls
    // its position every step.
    if (SDL_Window* w = SDL_GetWindowFromID(WindowId())) SDL_WarpMouseInWindow(w, x, y);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = WindowId();
    m.motion.x = x;
    m.motion.y = y;
    SDL_PushEvent(&m);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    return;
  }
  // The window's own share of the road: the pointer, the hooks, then the
  // record.
  plat::InjectMouseMove(x, y);
  plat::RunMouseHooks(1, !down, x, y);
  plat::WindowEvent e;
  e.type = down ? plat::WindowEventType::ButtonDown : plat::WindowEventType::ButtonUp;
  e.iButton = 0;
  e.iX = x;
  e.iY = y;
  plat::PostWindowEvent(e);
}

// The pointer moves with the buttons as they are (a drag between a press
// and a release).
inline void MouseMove(int x, int y) {
  if (RealWindow()) {
    if (SDL_Window* w = SDL_GetWindowFromID(WindowId())) SDL_WarpMouseInWindow(w, x, y);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = WindowId();
    m.motion.x = x;
    m.motion.y = y;
    SDL_PushEvent(&m);
    return;
  }
  plat::InjectMouseMove(x, y);
}

// A key press and release (SDL scancode on a real window).
inline void Key(SDL_Scancode scancode, int virtualKey) {
  if (RealWindow()) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = WindowId();
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = scancode;
      e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
      SDL_PushEvent(&e);
    }
    return;
  }
  plat::RunKeyboardHooks(virtualKey, false, false);
  plat::RunKeyboardHooks(virtualKey, true, true);
  plat::WindowEvent e;
  e.type = plat::WindowEventType::KeyDown;
  e.iKey = virtualKey;
  plat::PostWindowEvent(e);
}

// Typed text of letters and blanks, key by key: the program reads typed
// characters from the keys themselves.
inline void Text(const std::string& text) {
  for (char c : text) {
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'z')
      Key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (l - 'a')), 'A' + (l - 'a'));
    else if (l == ' ')
      Key(SDL_SCANCODE_SPACE, plat::VKey::Space);
  }
}

}  // namespace synth
