#pragma once
// The engine's own world object types 4 to 6 of the object factory. They
// carry no behaviour yet beyond being networked world objects.
#include "world/GameObject.h"

class CVehicle : public CGameObject {
public:
  static constexpr int kObjectType = 4;
  CVehicle();
  const char* GetName() const override;
};

class CCreature : public CGameObject {
public:
  static constexpr int kObjectType = 5;
  CCreature();
  const char* GetName() const override;
};

class CPickupItem : public CGameObject {
public:
  static constexpr int kObjectType = 6;
  CPickupItem();
  const char* GetName() const override;
};

