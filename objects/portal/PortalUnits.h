#pragma once
// What a portal asks of the vehicles it spawns: a new unit of a model
// resource at a point for an owner, not yet in the world. The vehicles'
// module registers its maker at start-up; until then the stand-in
// CNoPortalUnits makes none, so portals spawn nothing.
#include <cstdint>

#include "core/math/Vector.h"

class CAIControlInterface;
class CBoundedObject;
class CGameObject;

struct PortalUnit {
  CGameObject* pObject = nullptr;        // owned by the caller until added
  CBoundedObject* pBounded = nullptr;    // its box decides whether the place is free
  CAIControlInterface* pControl = nullptr;  // where a behaviour script goes; may be null
};

class CPortalUnitMaker {
public:
  virtual ~CPortalUnitMaker() = default;
  // Identity rotation at the position; an empty unit when none can be made.
  virtual PortalUnit MakeUnit(int resourceIndex, const TVector3& position, int32_t ownerId) = 0;
};

class CNoPortalUnits : public CPortalUnitMaker {
public:
  PortalUnit MakeUnit(int, const TVector3&, int32_t) override { return {}; }
};

// Not owned; null restores the stand-in.
void SetPortalUnitMaker(CPortalUnitMaker* maker);
CPortalUnitMaker& GetPortalUnitMaker();
