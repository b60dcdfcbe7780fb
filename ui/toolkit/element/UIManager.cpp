/*
 * Forwards drawing, input and time to the children in list order and answers queries by scanning
 * their states. The vector owns the elements, while pPrev and pNext form a separate ring through
 * them for moving the focus. The forwarding loops walk the vector directly, so a child must not
 * add or remove elements of its manager from inside such a call.
 */
#include "ui/toolkit/element/UIManager.h"

#include <utility>

#include "image/BlendTables.h"

using namespace UIElementState;

CUIManager::CUIManager() { BuildBlendTables(); }

CUIManager::~CUIManager() { DeleteAll(); }

int CUIManager::FindIdInState(int32_t state) {
  const int32_t alt = state == On ? OnHovered : state;
  const int n = GetCount();
  // A match on the last child leaves the index at the count, and removals can leave it beyond.
  if (iSearchIndex >= n) iSearchIndex = 0;
  for (int k = 0; k < n; ++k) {
    // With three children and a search index of 1 the order is 1, 2, 0.
    int i = (iSearchIndex + k) % n;
    CUIElement* c = vChildren[static_cast<size_t>(i)];
    int a = c->GetIdInState(state);
    int b = c->GetIdInState(alt);
    if (a != -1 || b != -1) {
      // The next search starts behind this child, so two activated elements take turns instead of
      // the first hiding the second.
      iSearchIndex = i + 1;
      return a != -1 ? a : b;
    }
  }
  iSearchIndex = 0;
  return -1;
}

void CUIManager::Draw(const Draw2DTarget& target, int dx, int dy) {
  for (CUIElement* c : vChildren) c->Draw(target, dx, dy);
}

int CUIManager::SetStateById(int id, int32_t state) {
  // The return value is the manager's own id and does not tell whether a child matched.
  if (bEnabled)
    for (CUIElement* c : vChildren) c->SetStateById(id, state);
  return iId;
}

void CUIManager::HandleMouse(int x, int y, bool down) {
  CUIElement::HandleMouse(x, y, down);
  if (!bForwarding) return;
  for (CUIElement* c : vChildren) c->HandleMouse(x, y, down);
}

void CUIManager::HandleKey(int virtualKey, int character) {
  if (!bEnabled || !bForwarding) return;
  for (CUIElement* c : vChildren) c->HandleKey(virtualKey, character);
}

void CUIManager::Update(float elapsedMs) {
  for (CUIElement* c : vChildren) c->Update(elapsedMs);
}

void CUIManager::SetEnabled(bool enabled) {
  for (CUIElement* c : vChildren) c->SetEnabled(enabled);
}

void CUIManager::FocusNext() {
  for (CUIElement* c : vChildren)
    if (c->iState == On || c->iState == OnHovered) {
      c->iState = Off;
      if (c->pNext) c->pNext->iState = On;
      // Going on would reach the child just switched on and pass the focus further along.
      return;
    }
}

void CUIManager::ResetStates() {
  for (CUIElement* c : vChildren)
    if (c->iState != Hidden && c->iState != Disabled) c->iState = Off;
}

void CUIManager::RelinkRing() {
  const size_t n = vChildren.size();
  for (size_t i = 0; i < n; ++i) {
    // Adding n keeps the unsigned index from wrapping at i = 0: of three children, the first gets
    // the third as its predecessor. A single child links to itself.
    vChildren[i]->pPrev = vChildren[(i + n - 1) % n];
    vChildren[i]->pNext = vChildren[(i + 1) % n];
  }
}

void CUIManager::AddElement(CUIElement* element) {
  if (!element) return;
  vChildren.push_back(element);
  RelinkRing();
}

CUIElement* CUIManager::FindById(int id) const {
  for (CUIElement* c : vChildren)
    if (c->iId == id) return c;
  return nullptr;
}

void CUIManager::RemoveById(int id) {
  for (size_t i = 0; i < vChildren.size(); ++i)
    if (vChildren[i]->iId == id) {
      delete vChildren[i];
      vChildren.erase(vChildren.begin() + static_cast<std::ptrdiff_t>(i));
      // The ring must not keep the deleted element.
      RelinkRing();
      break;
    }
  iSearchIndex = 1;
}

void CUIManager::Clear() {
  DeleteAll();
  iSearchIndex = 1;
}

void CUIManager::DeleteAll() {
  std::vector<CUIElement*> gone;
  // Emptied before the deletes, so that a destructor reaching back here finds no half-deleted
  // children.
  gone.swap(vChildren);
  for (CUIElement* c : gone) delete c;
}

// The swapped order does enter the focus ring at the next AddElement or RemoveById, since both
// relink from the vector.
void CUIManager::BringToFront(int id) {
  if (vChildren.empty()) return;
  for (size_t i = 0; i < vChildren.size(); ++i)
    if (vChildren[i]->iId == id) {
      // Only the drawing order changes; the focus ring stays as built.
      std::swap(vChildren[i], vChildren.back());
      return;
    }
}

int CUIManager::GetHoveredId() const {
  for (CUIElement* c : vChildren)
    if (c->iState == OffHovered) return c->iId;
  // A hovered child that is off takes precedence over one that is on.
  for (CUIElement* c : vChildren)
    if (c->iState == OnHovered) return c->iId;
  return -1;
}

// Overwrites each state whatever it was, so hidden and disabled children also become on or off.
void CUIManager::SelectOnly(int id) {
  for (CUIElement* c : vChildren) c->iState = (id != -1 && c->iId == id) ? On : Off;
}
