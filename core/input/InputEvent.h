#pragma once
// One input event of a world step: the action (negated on release; 0 for a
// typed character), the cursor position and a value (the character code for
// typed characters, the strength for axes). Four 32-bit fields, 16 bytes.
#include <cstdint>

struct InputEvent {
  int32_t iAction = 0;
  float fX = 0.0f;
  float fY = 0.0f;
  float fValue = 0.0f;
};
static_assert(sizeof(InputEvent) == 16);
