#pragma once
// The base of every 2D widget: an id the screen chooses, a state, a place in
// its manager's focus ring, an enabled flag and a tooltip text shown after
// the cursor has rested on the element for a while.
#include <cstdint>
#include <string>

#include "ui/toolkit/element/UIElementState.h"

struct Draw2DTarget;

class CUIElement {
public:
  CUIElement() = default;
  CUIElement(const CUIElement&) = delete;
  CUIElement& operator=(const CUIElement&) = delete;
  virtual ~CUIElement() = default;

  // The id when the state equals the argument exactly, else -1.
  virtual int GetIdInState(int32_t state);
  // States 5 and 6.
  virtual bool IsActive();
  virtual void Draw(const Draw2DTarget& target, int dx, int dy) = 0;
  // Sets the state when the id is this element's; returns the element's id.
  virtual int SetStateById(int id, int32_t state);
  // The hover counting that shows the tooltip.
  virtual void HandleMouse(int x, int y, bool down);
  virtual void HandleKey(int virtualKey, int character) = 0;
  virtual void Update(float elapsedMs) = 0;
  virtual void SetEnabled(bool enabled);
  // Off itself, on the next element of the ring.
  virtual void FocusNext();

  void SetText(const std::string& text) { sText = text; }
  const std::string& GetText() const { return sText; }
  int GetId() const { return iId; }
  int32_t GetState() const { return iState; }
  void SetState(int32_t state) { iState = state; }
  bool IsEnabled() const { return bEnabled != 0; }

  int32_t iId = -1;
  int32_t iState = UIElementState::Off;
  CUIElement* pPrev = nullptr;
  CUIElement* pNext = nullptr;
  uint8_t bEnabled = 1;
  int32_t iHoverCount = 0;
  std::string sText;
};
