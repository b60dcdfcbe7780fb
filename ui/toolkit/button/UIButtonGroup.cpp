/*
 * Lets each child follow its own button rules first and then corrects the states so that the
 * group's selection rules hold. The mouse and key passes both end by recomputing iSelectedIndex,
 * which the next key pass reads as the selection before the key. Update remembers the last
 * selected id and brings it back when nothing is on.
 */
#include "ui/toolkit/button/UIButtonGroup.h"

using namespace UIElementState;

CUIButtonGroup* CUIButtonGroup::CUIButtonGroupWithId(int id) {
  auto* g = new CUIButtonGroup();
  g->iId = id;
  return g;
}

int CUIButtonGroup::FirstSelectedIndex() const {
  for (size_t i = 0; i < vChildren.size(); ++i)
    if (vChildren[i]->iState == On || vChildren[i]->iState == OnHovered) return static_cast<int>(i);
  return -1;
}

int CUIButtonGroup::GetSelectedId() const {
  // The index dates from the last mouse or key pass, and children may have been removed since.
  if (iSelectedIndex < 0 || iSelectedIndex >= GetCount()) return -1;
  return vChildren[static_cast<size_t>(iSelectedIndex)]->iId;
}

void CUIButtonGroup::Draw(const Draw2DTarget& target, int dx, int dy) {
  if (bFrozen) return;
  if (bOffsetOn) {
    dx += iDx;
    dy += iDy;
  }
  CUIManager::Draw(target, dx, dy);
}

int CUIButtonGroup::SetStateById(int id, int32_t state) {
  CUIElement* c = FindById(id);
  if (!c) return -1;
  return c->SetStateById(id, state == On ? OffPressed : state);
}

void CUIButtonGroup::HandleMouse(int x, int y, bool down) {
  if (bFrozen) return;
  // Calls the element's version because the manager's would also forward the unshifted position to
  // the children.
  CUIElement::HandleMouse(x, y, down);
  // Undoes the offset added in Draw: with iDx 100, a mouse x of 120 reaches the children as 20.
  if (bOffsetOn) {
    x -= iDx;
    y -= iDy;
  }
  for (CUIElement* c : vChildren) c->HandleMouse(x, y, down);
  // Puts a pressed member back to on before its release can switch it off.
  if (bKeepOneSelected)
    for (CUIElement* c : vChildren)
      if (c->iState == OnPressed) c->iState = On;
  // The others go off on the press already. If that press is then dragged away, nothing is on, and
  // Update restores the remembered member.
  if (bExclusive) {
    CUIElement* pressed = nullptr;
    for (CUIElement* c : vChildren)
      if (c->iState == OffPressed) {
        pressed = c;
        break;
      }
    if (pressed)
      for (CUIElement* c : vChildren)
        if (c != pressed && (c->iState == On || c->iState == OffPressed)) c->iState = Off;
  }
  iSelectedIndex = FirstSelectedIndex();
}

void CUIButtonGroup::HandleKey(int virtualKey, int character) {
  if (bFrozen) return;
  for (CUIElement* c : vChildren) c->HandleKey(virtualKey, character);
  const int n = GetCount();
  // The selected member's own hot key has just switched it off; this undoes that.
  if (bKeepOneSelected && iSelectedIndex >= 0 && iSelectedIndex < n &&
      vChildren[static_cast<size_t>(iSelectedIndex)]->iState == Off)
    vChildren[static_cast<size_t>(iSelectedIndex)]->iState = On;
  if (bExclusive) {
    CUIElement* switchedOn = nullptr;
    for (int i = 0; i < n; ++i)
      if (i != iSelectedIndex && vChildren[static_cast<size_t>(i)]->iState == On) {
        switchedOn = vChildren[static_cast<size_t>(i)];
        break;
      }
    if (switchedOn)
      for (CUIElement* c : vChildren)
        if (c != switchedOn && (c->iState == OffPressed || c->iState == On || c->iState == OnHovered)) c->iState = Off;
  }
  iSelectedIndex = FirstSelectedIndex();
}

void CUIButtonGroup::Update(float elapsedMs) {
  if (bFrozen) return;
  CUIManager::Update(elapsedMs);
  if (bKeepOneSelected && GetSelectedId() == -1) {
    bool allOff = true;
    for (CUIElement* c : vChildren)
      if (c->iState != Off) allOff = false;
    // With nothing remembered yet the id is -1, and all members stay off.
    if (allOff) SelectOnly(iRememberedId);
  }
  int sel = GetSelectedId();
  if (sel != -1 && sel != iRememberedId) iRememberedId = sel;
}
