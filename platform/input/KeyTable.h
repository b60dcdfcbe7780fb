#pragma once
// The one translation from the backend's physical key numbers (scancodes)
// to virtual-key codes. Both Shift keys give Shift and both Ctrl keys give
// Control, as the stored bindings know only one of each.
namespace plat {

// 0 for a key without a virtual-key code.
int VirtualKeyFromScancode(int scancode);

}  // namespace plat
