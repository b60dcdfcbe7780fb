#pragma once
// Input that goes through the main window: the cursor in client
// coordinates, the focus test, and input made up by the program itself
// (headless runs and tests), which takes the same road as the backend's:
// key state first, then the hooks, then the window's event queue. Client
// coordinates are the pixels of the picture the window shows (see
// SetWindowPicture); a cursor over its bars or outside the window reads as
// the picture's nearest edge.
namespace plat {

// False without a main window (the point is then left as it was).
bool GetCursorClientPos(int& x, int& y);
// Moves the cursor to a client point (no effect without a main window).
void SetCursorClientPos(int x, int y);
// True while the main window has the keyboard focus.
bool IsMainWindowForeground();

// repeat: the key was already down (auto-repeat); ignored on release.
void InjectKey(int virtualKey, bool down, bool repeat = false);
// button: 1 left, 2 right, 3 middle. The point is where the pointer is on
// the window, in window pixels, as the backend reports it; the program
// gets it as a client point like any other.
void InjectMouseButton(int button, bool down, int windowX, int windowY);
void InjectMouseMove(int windowX, int windowY);
// Focus of the null backend's window (the backend's own otherwise).
void SetNullWindowForeground(bool foreground);

// Lets the backend take the input waiting for it so the key state is
// current; runs no hook and queues nothing for the window procedure beyond
// what it would anyway.
void PumpInputBackend();

}  // namespace plat
