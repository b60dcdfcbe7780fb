#include "ui/toolkit/element/UIElement.h"

#include "ui/shared/UIShared.h"

int CUIElement::GetIdInState(int32_t state) { return iState == state ? iId : -1; }

bool CUIElement::IsActive() { return iState == UIElementState::On || iState == UIElementState::OnHovered; }

int CUIElement::SetStateById(int id, int32_t state) {
  if (id == iId) iState = state;
  return iId;
}

void CUIElement::HandleMouse(int, int, bool) {
  using namespace UIElementState;
  if (iState != OffHovered && iState != OnHovered && iState != DisabledHovered) {
    iHoverCount = 0;
    return;
  }
  ++iHoverCount;
  // Shown after about a third of a second, for about six seconds; the world
  // empties the text every step.
  if (iHoverCount > 10 && iHoverCount < 200 && !sText.empty()) SharedTooltipText = sText;
}

void CUIElement::SetEnabled(bool enabled) { bEnabled = enabled ? 1 : 0; }

void CUIElement::FocusNext() {
  iState = UIElementState::Off;
  if (pNext) pNext->iState = UIElementState::On;
}
