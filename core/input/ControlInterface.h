#pragma once
// What the world step needs of the input manager: a poll, the step's events,
// the end of the step, and how strongly an action is held now.
#include <cstddef>
#include <vector>

#include "core/input/InputEvent.h"

class CControlInterface {
public:
  virtual ~CControlInterface() = default;
  virtual void Poll() = 0;
  // Appends the step's events to out, in arrival order (the caller empties
  // and reuses it).
  virtual void GetEvents(std::vector<InputEvent>& out) = 0;
  // The modifier keys (plat::KeyModifier bits) held with the input that
  // made event index of the step's events, -1 when not known.
  virtual int GetEventModifiers(size_t index) const {
    (void)index;
    return -1;
  }
  virtual void EndFrame() = 0;
  virtual float GetActionValue(int action) {
    (void)action;
    return 0.0f;
  }
  // While paused, the avatar's look input is not read.
  virtual bool IsPaused() const { return false; }
  // The cursor in client coordinates; false when the device has none.
  virtual bool GetMousePosition(int& x, int& y) {
    (void)x;
    (void)y;
    return false;
  }
};
