#pragma once
// Keyboard and mouse hooks of the main thread. The backend runs every hook
// for an input before that input reaches the window procedure, as the
// window's event queue hands it on; key repeats reach the hooks marked as
// such (wasDown) and only the window procedure sees them as new key events.
namespace plat {

// released: the key went up; wasDown: the key was already down before this
// notification (a repeat when not released).
using KeyboardHookProc = void (*)(void* user, int virtualKey, bool released, bool wasDown);
// button: 1 left, 2 right, 3 middle; the point is in client coordinates.
using MouseHookProc = void (*)(void* user, int button, bool released, int clientX, int clientY);

// Handles are never 0; 0 means the hook could not be installed.
int InstallKeyboardHook(KeyboardHookProc proc, void* user);
int InstallMouseHook(MouseHookProc proc, void* user);
void RemoveInputHook(int handle);

// For the backend: runs every installed hook, in installation order.
void RunKeyboardHooks(int virtualKey, bool released, bool wasDown);
void RunMouseHooks(int button, bool released, int clientX, int clientY);

}  // namespace plat
