/*
 * Writes a car mesh and a crate mesh to a temporary directory, loads both through one create hook
 * and checks that they come back under different resource types. The cache indices then go to the
 * portal unit maker, which builds a vehicle from the first and nothing from the second. The
 * working directory and the table of resource types belong to the whole process, so the test puts
 * the one back and empties the other at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "objects/vehicle/Vehicle.h"
#include "objects/vehicle/VehicleUnits.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/vehicle/WheeledVehicleModel.h"
#include "scene/mesh/MeshResource.h"
#include "support/TempDir.h"
#include "support/VehicleMeshes.h"
#include "support/WorldTestObjects.h"

// A vehicle mesh on disk loads as its model (type 5) through the resource
// hooks, and the portals' maker builds a vehicle of it.
TEST(VehicleUnits, AVehicleMeshLoadsAsItsModelAndThePortalMakerBuildsOne) {
  CTempDir dir;
  std::filesystem::create_directories(dir.File("data/meshes"));
  ASSERT_TRUE(WriteMesh(vehtest::Car(), dir.File("data/meshes/car.mesh")));
  ASSERT_TRUE(WriteMesh(phystest::BoxBody(0.5f, 0.1f, 5.0f), dir.File("data/meshes/crate.mesh")));
  const std::string old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  RegisterResourceType(kResourceTypeMesh, CreateMeshOrVehicleResource, FreeMeshResource);
  RegisterResourceType(kResourceTypeRigidBody, CreateMeshOrVehicleResource, FreeRigidResource);
  RegisterResourceType(kResourceTypeVehicle, CreateMeshOrVehicleResource, FreeVehicleModelResource);
  {
    // The block ends the cache's life before the resource types are cleared, so the free hooks are
    // still registered when it is destroyed.
    CResourceCache cache;
    const int car = cache.GetIndex("data\\meshes\\car.mesh");
    const int crate = cache.GetIndex("data/meshes/crate.mesh");
    ASSERT_GE(car, 0);
    ASSERT_NE(cache.GetResource(car), nullptr);
    EXPECT_EQ(cache.GetResourceType(car), kResourceTypeVehicle);
    ASSERT_NE(cache.GetResource(crate), nullptr);
    EXPECT_EQ(cache.GetResourceType(crate), kResourceTypeRigidBody);
    EXPECT_EQ(static_cast<CWheeledVehicleModel*>(cache.GetResource(car))->GetWheelCount(), 4u);

    CWorldLog log;
    CProbeWorld world(log);
    world.SetResourceCache(&cache);
    CVehicleUnitMaker maker;
    PortalUnit unit = maker.MakeUnit(car, {1, 2, 3}, 42);
    ASSERT_NE(unit.pObject, nullptr);
    EXPECT_EQ(unit.pControl, static_cast<CAIControlInterface*>(static_cast<CVehicle*>(unit.pObject)));
    EXPECT_EQ(unit.pObject->GetOwnerId(), 42);
    EXPECT_EQ(static_cast<CVehicle*>(unit.pObject)->vWheels.size(), 4u);
    // The test owns the object. pControl is the same vehicle seen through another type, so it gets
    // no delete of its own.
    delete unit.pObject;
    // A plain rigid body is no vehicle.
    EXPECT_EQ(maker.MakeUnit(crate, {0, 0, 0}, 1).pObject, nullptr);
    world.SetResourceCache(nullptr);
  }
  ClearResourceTypes();
  std::filesystem::current_path(old);
}
