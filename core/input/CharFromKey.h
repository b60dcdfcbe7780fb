#pragma once
// The character a key press types, US layout: letters (upper case with
// Shift held or Caps Lock switched on), digits and their shifted symbols,
// space and F1..F12 as their own codes; 0 for every other key.
#include <cstdint>

uint8_t CharFromKey(int virtualKey);
// The same with the modifier state given (the rule itself).
uint8_t CharFromKey(int virtualKey, bool shiftHeld, bool capsLockOn);
