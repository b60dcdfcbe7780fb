#pragma once
// The nine states every element is in. Buttons follow the mouse machine,
// text fields and list boxes the focus machine; clicked, selected and
// focused are all state 5.
#include <cstdint>

namespace UIElementState {
constexpr int32_t Hidden = 0;
constexpr int32_t Off = 1;
constexpr int32_t OffHovered = 2;
constexpr int32_t OffPressed = 3;
constexpr int32_t OnPressed = 4;
constexpr int32_t On = 5;
constexpr int32_t OnHovered = 6;
constexpr int32_t Disabled = 7;
constexpr int32_t DisabledHovered = 8;
}  // namespace UIElementState
