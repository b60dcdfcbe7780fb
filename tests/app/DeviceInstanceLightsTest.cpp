// What start-up ties to mesh instances, and the instance lights the device
// binding collects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/Composition.h"
#include "device/mesh/MeshInstanceDraw.h"
#include "device/d3d/D3DRasterizer.h"
#include "effects/particles/ParticleManager.h"
#include "objects/items/ItemMeshes.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"

namespace {
// Supplies the scratch vector that CollectInstanceLights also fills, since the test looks only at
// the device lights.
bool CollectDeviceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out) {
  std::vector<CLight*> collected;
  return CollectInstanceLights(instance, out, collected);
}
}  // namespace

TEST(DeviceInstanceLights, AnInstancesOwnLightsBecomeDeviceLights) {
  CMeshInstance instance;
  std::vector<DeviceLightSource> out;
  EXPECT_FALSE(CollectDeviceLights(&instance, out)) << "no list of its own";
  EXPECT_FALSE(CollectDeviceLights(nullptr, out));
  EXPECT_TRUE(out.empty());

  TTransform down = TTransform::Identity();
  // Row 0 is the direction expected from the sun below. Row 2 changes with it so that the three
  // rows stay perpendicular and form a proper rotation.
  down.rot.rows[0].Set(0, 0, -1);
  down.rot.rows[2].Set(1, 0, 0);
  CDirectionalLight sun({1.0f, 0.5f, 0.25f}, down, lightflag::kOn, 0, 0, 0, 0);
  CPointLight lamp({0.5f, 0.5f, 0.5f}, {1, 2, 3}, lightflag::kOn | lightflag::kExplicitRanges, 20.0f, 5.0f, 3);
  TTransform aim = TTransform::Identity();
  aim.origin.Set(0, 0, 9);
  CSpotLight spot({1, 1, 1}, aim, 30.0f, 10.0f, 60.0f, 30.0f, 2, lightflag::kOn | lightflag::kExplicitRanges);
  lamp.fWeight = 0.5f;
  // The casts give the braced list a single element type, without which the loop could not deduce
  // it.
  for (CLight* l : {static_cast<CLight*>(&sun), static_cast<CLight*>(&lamp), static_cast<CLight*>(&spot)}) {
    LightEntry e;
    e.pLight = l;
    instance.vAttachedLights.push_back(e);
  }
  ASSERT_TRUE(CollectDeviceLights(&instance, out));
  ASSERT_EQ(out.size(), 3u);
  // The output follows the order of attachment, with types 2, 3 and 4 for directional, point and
  // spot.
  EXPECT_EQ(out[0].iType, 2);
  EXPECT_EQ(out[0].vDirection, TVector3(0, 0, -1));
  EXPECT_FLOAT_EQ(out[0].fColor[1], 0.5f);
  // The sun has no kExplicitRanges flag, and 8000 is not among its arguments.
  EXPECT_FLOAT_EQ(out[0].fRange, 8000.0f);
  EXPECT_EQ(out[1].iType, 3);
  EXPECT_EQ(out[1].vPosition, TVector3(1, 2, 3));
  EXPECT_FLOAT_EQ(out[1].fPointRange, 20.0f);
  EXPECT_EQ(out[1].iAttenuationMode, 3);
  // The weight set after construction arrives as the intensity.
  EXPECT_FLOAT_EQ(out[1].fIntensity, 0.5f);
  EXPECT_EQ(out[2].iType, 4);
  // The cone angles go in as degrees and come out as radians: 60 becomes about 1.0472.
  EXPECT_NEAR(out[2].fPhi, 60.0f * 3.14159265f / 180.0f, 1e-5f);
  EXPECT_NEAR(out[2].fTheta, 30.0f * 3.14159265f / 180.0f, 1e-5f);
  EXPECT_EQ(out[2].vPosition, TVector3(0, 0, 9));
  // The lights are locals declared after the instance, so they are destroyed first; clearing the
  // list keeps the instance from holding dangling pointers when its own destructor runs.
  instance.vAttachedLights.clear();
}

// Start-up fills process-wide registries that the other tests of this
// program expect empty, so it runs in a child process.
TEST(Composition, MeshInstanceServicesAreRegistered) {
  // The child's verdict travels back as its exit code, 0 only when every service is present. _Exit
  // ends the child without running static destructors or exit handlers.
  EXPECT_EXIT(
      {
        InstallServices();
        const DeviceInstanceServices& device = GetDeviceInstanceServices();
        bool ok = GetParticleManager().GetMeshSource() && GetParticleManager().GetWorldHooks() &&
                  dynamic_cast<CMeshInstanceItemMeshes*>(&GetItemMeshes()) && device.pfnGetWorldTransform &&
                  device.pfnCollectLights;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
