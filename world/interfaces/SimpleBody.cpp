#include "world/interfaces/SimpleBody.h"

float CSimpleBody::GetAnimationTime() const {
  // Mesh instances do not play clips yet, so no clip ever plays.
  return 0.0f;
}
