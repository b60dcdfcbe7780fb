#pragma once
// What the chase camera asks of a followed object that can lend it its own
// eye: a creature whose mesh carries a camera mount. The creature type
// implements it beside its bounded-object part, so the camera finds it from
// the bounded object it is handed.
#include "core/math/Matrix.h"

class CFirstPersonViewSource {
public:
  virtual ~CFirstPersonViewSource() = default;
  // The first-person eye in world space.
  virtual void GetViewTransform(TTransform& out) = 0;
  virtual bool IsViewOwnerAlive() const = 0;
};
