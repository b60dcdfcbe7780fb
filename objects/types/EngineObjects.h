#pragma once
// The engine's own world object types 4 and 6 of the object factory. They
// carry no behaviour yet beyond being networked world objects (type 5, the
// creature, lives in objects/creature).
#include "world/GameObject.h"

class CVehicle : public CGameObject {
public:
  static constexpr int kObjectType = 4;
  CVehicle();
  const char* GetName() const override;
};

class CPickupItem : public CGameObject {
public:
  static constexpr int kObjectType = 6;
  CPickupItem();
  const char* GetName() const override;
};

