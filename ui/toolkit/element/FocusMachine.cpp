/*
 * Computes the next focus state from its arguments alone; the caller stores the result.
 */
#include "ui/toolkit/element/FocusMachine.h"

#include "ui/toolkit/element/UIElementState.h"

int32_t NextFocusState(int32_t state, bool inside, bool down) {
  using namespace UIElementState;
  switch (state) {
    case Hidden: return Hidden;
    case Off: return inside ? (down ? OffPressed : OffHovered) : Off;
    // A hovered field focuses on the press itself, while one entered with the button held waits
    // for the release.
    case OffHovered: return !inside ? Off : down ? On : OffHovered;
    case OffPressed: return !inside ? Off : !down ? On : OffPressed;
    case On: return !inside && down ? Off : On;
    default: return down ? Off : state;
  }
}
