#pragma once
// Input that goes through the main window: the cursor in client
// coordinates, the focus test, and input made up by the program itself
// (headless runs and tests), which takes the same road as the backend's:
// key state first, then the hooks, then the window's event queue.
namespace plat {

// False without a main window (the point is then left as it was).
bool GetCursorClientPos(int& x, int& y);
// Moves the cursor to a client point (no effect without a main window).
void SetCursorClientPos(int x, int y);
// True while the main window has the keyboard focus.
bool IsMainWindowForeground();

// repeat: the key was already down (auto-repeat); ignored on release.
void InjectKey(int virtualKey, bool down, bool repeat = false);
// button: 1 left, 2 right, 3 middle.
void InjectMouseButton(int button, bool down, int clientX, int clientY);
void InjectMouseMove(int clientX, int clientY);
// Focus of the null backend's window (the backend's own otherwise).
void SetNullWindowForeground(bool foreground);

// Lets the backend take the input waiting for it so the key state is
// current; runs no hook and queues nothing for the window procedure beyond
// what it would anyway.
void PumpInputBackend();

}  // namespace plat
