#pragma once
// The container of a screen's elements: owns them, draws them in the order
// added (later ones on top), forwards mouse, keys and time, and answers
// which element is in a state. A manager is an element itself, so button
// groups and context menus nest inside a screen's manager.
#include <memory>
#include <vector>

#include "ui/toolkit/element/UIElement.h"

class CUIManager : public CUIElement {
public:
  // Also builds the image library's blend tables that text and sprite
  // drawing read.
  CUIManager();
  ~CUIManager() override;

  // Round-robin: the id of the next child (from where the last search
  // stopped) in the state, or for state 5 also in state 6; -1 for none.
  virtual int FindIdInState(int32_t state);
  int GetIdInState(int32_t state) override { return FindIdInState(state); }
  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  int SetStateById(int id, int32_t state) override;
  void HandleMouse(int x, int y, bool down) override;
  void HandleKey(int virtualKey, int character) override;
  void Update(float elapsedMs) override;
  // Forwarded to every child; the manager's own flag stays.
  void SetEnabled(bool enabled) override;
  void FocusNext() override;
  // Every child that is neither hidden nor disabled goes off.
  virtual void ResetStates();
  virtual void SetInputBlocked(bool blocked) { bForwarding = blocked ? 0 : 1; }

  // Takes ownership and links the focus ring.
  void AddElement(CUIElement* element);
  int GetCount() const { return static_cast<int>(vChildren.size()); }
  CUIElement* GetChild(int index) const { return vChildren[static_cast<size_t>(index)]; }
  CUIElement* FindById(int id) const;
  void RemoveById(int id);
  void Clear();
  void DeleteAll();
  // Swaps the child with the last one, so that it is drawn last.
  void BringToFront(int id);
  int GetActivatedId() { return FindIdInState(UIElementState::On); }
  int GetHoveredId() const;
  // The child with the id on, every other one off; -1: all off.
  void SelectOnly(int id);
  int GetSearchIndex() const { return iSearchIndex; }

protected:
  void RelinkRing();

  std::vector<CUIElement*> vChildren;
  int32_t iSearchIndex = 1;
  uint8_t bForwarding = 1;
};
