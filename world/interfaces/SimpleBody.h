#pragma once
// A sphere-collision body that is also a world object and an effect
// carrier: the base of the creature and the fighter body. It adds nothing
// of its own beyond the clip time of its visual mesh.
#include "spatial/collision/SphereCollisionObject.h"
#include "world/GameObject.h"
#include "world/interfaces/AttachObjectCarrier.h"

class CSimpleBody : public CSphereCollisionObject, public CGameObject, public CAttachObjectCarrier {
public:
  CSimpleBody() : CGameObject(0, 0) {}
  ~CSimpleBody() override = default;

  // The clip time of the topmost playing clip of the mesh instance; 0.0
  // while no clip plays.
  float GetAnimationTime() const;
};
