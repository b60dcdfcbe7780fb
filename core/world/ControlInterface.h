#pragma once
// What the world step needs of the input manager: a poll, the step's events
// and the end of the step.
#include <vector>

#include "core/object/InputEvent.h"

class CControlInterface {
public:
  virtual ~CControlInterface() = default;
  virtual void Poll() = 0;
  // Appends the step's events to out (the caller empties and reuses it).
  virtual void GetEvents(std::vector<InputEvent>& out) = 0;
  virtual void EndFrame() = 0;
};
