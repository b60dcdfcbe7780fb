#pragma once
// The focus machine of text fields and list boxes: a click inside focuses
// (state 5), a press outside unfocuses; hidden stays hidden.
#include <cstdint>

int32_t NextFocusState(int32_t state, bool inside, bool down);
