#pragma once
// The program's one main window and its event stream. Backed by SDL2 where a
// display exists; a null backend (no display, or SDL_VIDEODRIVER=dummy)
// keeps the same contract so the whole program runs headless. Events are our
// own records, translated from the backend, for the window procedure.
#include <cstdint>
#include <string_view>

#include "platform/input/VirtualKeys.h"

namespace plat {

enum class WindowEventType : uint8_t {
  None,
  Size,       // iWidth, iHeight: new client size (see GetClientSize)
  Activate,   // bActive, bMinimized
  Paint,
  Close,      // the user asked to close the window
  Destroy,    // the window is gone
  Quit,       // the program is asked to end (the quit message)
  KeyDown,    // iKey: virtual-key code
  Char,       // iChar: typed character
  MouseMove,  // iX, iY
  ButtonDown, // iButton 0 left, 1 right, 2 middle; iX, iY
  ButtonUp,
  Wheel,      // iWheel: positive away from the user
};

struct WindowEvent {
  WindowEventType type = WindowEventType::None;
  int32_t iWidth = 0, iHeight = 0;
  bool bActive = false, bMinimized = false;
  int32_t iKey = 0;
  int32_t iChar = 0;
  int32_t iX = 0, iY = 0;
  int32_t iButton = 0;
  int32_t iWheel = 0;
};


enum class WindowBackend { Sdl, Null };

// Picks the backend: Null when forced, when SDL_VIDEODRIVER is "dummy" or
// when SDL cannot open a display.
bool CreateMainWindow(const char* title, int clientWidth, int clientHeight, bool forceNull = false);
void DestroyMainWindow();
bool HasMainWindow();
WindowBackend GetWindowBackend();
// Opaque handles that the start-up hands to the world, the input, the sound
// and the device: the window's is non-null while the main window exists,
// the instance's names the running program.
void* GetMainWindowHandle();
void* GetInstanceHandle();

// True when an event is waiting (without taking it).
bool PeekWindowEvent();
// Takes the next event; false when none is waiting.
bool PollWindowEvent(WindowEvent& out);
// Sleeps until an event arrives or timeoutMs pass; true when one waits.
bool WaitWindowEvent(uint32_t timeoutMs);
// Queues an event as if the backend had sent it (quit requests, tests).
void PostWindowEvent(const WindowEvent& event);

// SIGINT and SIGTERM ask the program to close: the window gets a Close
// event, and GetCloseSignal answers the first signal's number from then on
// (0 before), for loops that step without the window's events. The main
// window does this when it is made; a tool without one calls it itself.
void CatchCloseSignals();
int GetCloseSignal();

void SetWindowTitle(std::string_view title);
std::string_view GetWindowTitle();
void ShowSystemCursor(bool show);
void RaiseMainWindow();
// Borderless full-screen pop-up, or back to the framed window.
void SetWindowPopup(bool popup);
// The program's client area: the picture's size while the window shows a
// picture, else the window's own. Every cursor position the program reads
// or sets (WindowInput.h, the events, the hooks) is in this area's pixels.
void GetClientSize(int& width, int& height);
// The window's own client area in window pixels, whatever it shows.
void GetWindowPixelSize(int& width, int& height);

// The picture the window shows, scaled to fit and letterboxed: the
// presenting device's back buffer, registered as the device makes it; 0 x 0
// when none is shown (positions are then the window's own pixels). A
// change of the client size it makes is told by a Size event.
void SetWindowPicture(int width, int height);
// False while no picture is shown.
bool GetWindowPicture(int& width, int& height);
// A window pixel to the client (picture) pixel shown there, clamped into
// the picture, and a client pixel to the window pixel that shows it: the
// one mapping every mouse position takes.
void WindowToClient(int& x, int& y);
void ClientToWindow(int& x, int& y);
// True while the key (virtual-key code) is held, as far as the backend
// knows; unlike GetAsyncKeyState it clears no pressed bit.
bool IsKeyHeld(int virtualKey);

}  // namespace plat
