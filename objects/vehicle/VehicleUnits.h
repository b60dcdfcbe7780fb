#pragma once
// The portals' unit maker for vehicles: a vehicle of a model resource at a
// point, owned by the portal's owner, ready for a behaviour script.
#include "objects/portal/PortalUnits.h"

class CVehicleUnitMaker : public CPortalUnitMaker {
public:
  PortalUnit MakeUnit(int resourceIndex, const TVector3& position, int32_t ownerId) override;
};
