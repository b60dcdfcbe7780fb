#pragma once
// The engine's world object type 6 of the object factory. It carries no
// behaviour yet beyond being a networked world object (type 4, the
// vehicle, lives in objects/vehicle; type 5, the creature, in
// objects/creature).
#include "world/GameObject.h"

class CPickupItem : public CGameObject {
public:
  static constexpr int kObjectType = 6;
  CPickupItem();
  const char* GetName() const override;
};

