#include <gtest/gtest.h>

#include "game/match/camera/MatchFarClip.h"
#include "scene/render/Fog.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

// The match camera's reach: the level's extent from where the camera is,
// or the fog's own distance when the level lies clear of the fog.
TEST(MatchFarClip, TheLevelsExtentOrTheFogsDistance) {
  struct Case {
    const char* what;
    bool fogOn;
    float fogDistance;
    TVector3 camera;
    float far;
  };
  // The level box is 100 x 40 x 20: (100 + (40 + 20) / 4) * 1.2 = 138.
  const Case cases[] = {
      {"no fog, camera inside", false, 0.0f, {50, 20, 10}, 138.0f},
      {"camera above the box grows it", false, 0.0f, {50, 20, 60}, (100.0f + (60.0f + 40.0f) * 0.25f) * 1.2f},
      {"fog clear of the level", true, 75.0f, {50, 20, 10}, 75.0f},
      // A fog without a distance of its own would clip the scene away.
      {"fog without a distance", true, 0.0f, {50, 20, 10}, 138.0f},
  };
  for (const Case& c : cases) {
    CGameWorld world(nullptr, nullptr);
    world.GetOctree()->CreateRoot(TAabb{{0, 0, 0}, {100, 40, 20}});
    FogSettings fog;
    fog.fZeroVisibilityDistance = c.fogDistance;
    world.GetFog()->SetSettings(fog);
    world.GetFog()->bEnabled = c.fogOn;
    EXPECT_NEAR(ComputeMatchFarClip(world, c.camera), c.far, 1e-3f) << c.what;
  }
}
