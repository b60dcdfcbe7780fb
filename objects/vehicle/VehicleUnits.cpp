/*
 * Builds a vehicle for a portal, unrotated at the given point, and gives it an owner, or returns
 * an empty unit when its setup fails.
 */
#include "objects/vehicle/VehicleUnits.h"

#include "objects/vehicle/Vehicle.h"

PortalUnit CVehicleUnitMaker::MakeUnit(int resourceIndex, const TVector3& position, int32_t ownerId) {
  auto* vehicle = new CVehicle;
  TTransform at = TTransform::Identity();
  at.origin = position;
  if (!vehicle->SetupFromType(at, resourceIndex, false)) {
    delete vehicle;
    return {};
  }
  vehicle->SetOwnerId(ownerId);
  // All three pointers lead to the same object, so it must be deleted just once.
  PortalUnit unit;
  unit.pObject = vehicle;
  unit.pBounded = vehicle;
  unit.pControl = vehicle;
  return unit;
}
