#pragma once
// User input for whole-program tests. On a real window the events are SDL
// events pushed into SDL's own queue, so they take the road a user's do
// (event watch, input hooks, window procedure); on the null window they
// go through the input hooks and the window's own event records as the
// window would send them. Mouse points are window pixels; the ...At and
// ...To forms take a point of the picture and put the pointer where the
// window shows it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// A user acts on a window that has been mapped, sized and given the focus.
// A busy X server tells a new or resized window's size and focus late, and
// the program reads no input in a window without the focus: the server's
// events are taken into SDL's queue until it has it. The private display
// has no window manager to hand a new window the focus, nor a user to
// click it, so after a moment the focus is asked for, as either would.
// False when the window still has no focus after three seconds.
inline bool AwaitFocus() {
  SDL_Window* w = SDL_GetWindowFromID(WindowId());
  auto focused = [w] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0; };
  for (int i = 0; w && i < 3000 && !focused(); ++i) {
    if (i % 200 == 100) SDL_SetWindowInputFocus(w);
    SDL_PumpEvents();
    SDL_Delay(1);
  }
  return w && focused();
}

// Input sent to a window without the focus may go unread by the program.
// A busy server may yet hand the focus over late and the input still
// arrive, so this is no failure of its own: the line says why the checks
// after it fail, if they do.
inline void AwaitFocusOrTell(const char* wantedFor) {
  if (!AwaitFocus())
    std::fprintf(stderr, "synthetic input: the window has no input focus yet, wanted for %s\n", wantedFor);
}

// Where a user finds a point of the picture on the window: the window shows
// the back buffer scaled as large as fits, centred between bars. Worked out
// here from the two sizes alone, so a test that clicks through it checks
// the program's own reading of the cursor rather than repeating it.
inline void OnScreen(int& x, int& y) {
  if (RealWindow()) AwaitFocusOrTell("placing a picture point on it");
  int pw = 0, ph = 0, ww = 0, wh = 0;
  if (!plat::GetWindowPicture(pw, ph)) return;
  plat::GetWindowPixelSize(ww, wh);
  if (ww <= 0 || wh <= 0) return;
  const double scale = std::min(double(ww) / pw, double(wh) / ph);
  const double ox = std::floor((ww - std::floor(pw * scale + 1e-9)) / 2);
  const double oy = std::floor((wh - std::floor(ph * scale + 1e-9)) / 2);
  x = int(ox + std::floor((x + 0.5) * scale));
  y = int(oy + std::floor((y + 0.5) * scale));
}

// The pointer put on a window pixel, and the server's own motion event for
// it taken into SDL's queue before the caller pushes what follows: a busy
// X server may deliver it late, after a later click, and pull the pointer
// back to where an earlier click left it. False when the pointer is not
// there after half a second.
inline bool WarpPointer(int x, int y) {
  SDL_Window* w = SDL_GetWindowFromID(WindowId());
  if (!w) return false;
  SDL_WarpMouseInWindow(w, x, y);
  for (int i = 0; i < 500; ++i) {
    SDL_PumpEvents();
    int cx = 0, cy = 0;
    SDL_GetMouseState(&cx, &cy);
    if (cx == x && cy == y) return true;
    SDL_Delay(1);
  }
  return false;
}

// The pointer on a window pixel, or a line that it has not got there yet
// (a late motion from the server may still bring it, or move it elsewhere;
// the motion event pushed after it places the program's cursor anyway).
inline void WarpPointerOrTell(int x, int y) {
  if (!WarpPointer(x, y))
    std::fprintf(stderr, "synthetic input: the pointer has not reached window pixel %d, %d yet\n", x, y);
}

// A button (1 left, 2 right, 3 middle) at a window pixel.
inline void MouseButton(int x, int y, bool down, int button = 1) {
  if (RealWindow()) {
    AwaitFocusOrTell(down ? "a button press" : "a button release");
    // The pointer itself moves, as a user's would: the input manager polls
    // its position every step.
    WarpPointerOrTell(x, y);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = WindowId();
    m.motion.x = x;
    m.motion.y = y;
    SDL_PushEvent(&m);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = button == 2 ? SDL_BUTTON_RIGHT : button == 3 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    return;
  }
  // The null window's own road: the pointer, the key state, the hooks,
  // then the record.
  plat::InjectMouseMove(x, y);
  plat::InjectMouseButton(button, down, x, y);
}

// The pointer moves (window pixels) with the buttons as they are (a drag
// between a press and a release).
inline void MouseMove(int x, int y) {
  if (RealWindow()) {
    AwaitFocusOrTell("a pointer move");
    WarpPointerOrTell(x, y);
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

// The same at the on-screen place of a picture point.
inline void MouseButtonAt(int x, int y, bool down, int button = 1) {
  OnScreen(x, y);
  MouseButton(x, y, down, button);
}
inline void MouseMoveTo(int x, int y) {
  OnScreen(x, y);
  MouseMove(x, y);
}

// A key press and release (SDL scancode on a real window).
inline void Key(SDL_Scancode scancode, int virtualKey) {
  if (RealWindow()) {
    AwaitFocusOrTell("a key");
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

// A key typed with Shift as a quick typist or xdotool types it: Shift
// down, the key down and up, Shift up, all four queued before the program
// takes any of them. SDL gives key events the modifiers held at each.
inline void ShiftedKey(SDL_Scancode scancode, int virtualKey) {
  if (RealWindow()) {
    AwaitFocusOrTell("a shifted key");
    const struct {
      SDL_Scancode sc;
      bool down;
    } burst[] = {{SDL_SCANCODE_LSHIFT, true}, {scancode, true}, {scancode, false}, {SDL_SCANCODE_LSHIFT, false}};
    for (const auto& k : burst) {
      SDL_Event e{};
      e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = WindowId();
      e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = k.sc;
      e.key.keysym.sym = SDL_GetKeyFromScancode(k.sc);
      e.key.keysym.mod = static_cast<Uint16>(k.sc == SDL_SCANCODE_LSHIFT && !k.down ? KMOD_NONE : KMOD_LSHIFT);
      SDL_PushEvent(&e);
    }
    return;
  }
  for (int vk : {plat::VKey::Shift, virtualKey}) plat::InjectKey(vk, true, false);
  for (int vk : {virtualKey, plat::VKey::Shift}) plat::InjectKey(vk, false, false);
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
