/*
 * Lets one fast colliding particle fall onto a floor structure and checks that the two splash
 * particles it spawns join that structure's tag list, are stamped when the structure is drawn and
 * leave the list when their system goes. The collision finds the floor through the octree in the
 * frame context, while the world hooks map the structure to its list. The particle system lives in
 * an inner scope so that the list can be read once more after it has ended.
 */
#include <gtest/gtest.h>

#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/WorldParticleHooks.h"
#include "objects/structure/StructureBody.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "tests/effects/particles/ParticleTestUtil.h"

namespace {
// A structure that is a floor at z = 0 over the test area.
class CFloorStructure : public CStructureBody {
public:
  CFloorStructure() {
    box = TAabb{{-100, -100, -1}, {300, 300, 0}};
    uObjectFlags = ObjectFlags::StaticTerrain | ObjectFlags::ColliderObject;
  }
  bool Intersect(GenericIntersection* q) override {
    // One triangle is enough: its long edge runs along x + y = 200, so the origin, where the drop
    // lands, lies inside.
    const TVector3 a(-100, -100, 0), b(300, -100, 0), c(-100, 300, 0), n(0, 0, 1);
    return q->IntersectPolygon2Sided(a, b, c, n, false, &box);
  }
};

// Returns the list's length; stamped is reset first, so one variable can serve several calls.
int CountTags(const ParticleTagList& list, int32_t stamp, int& stamped) {
  int n = 0;
  stamped = 0;
  for (const ParticleTag* t = list.pHead; t; t = t->pNext, ++n) stamped += t->iStamp == stamp;
  return n;
}
}  // namespace

TEST(WorldParticleHooks, SplashesOnAStructureLinkIntoItsTagList) {
  CParticleTestContext context;
  CParticleScene scene;
  CWorldParticleHooks hooks;
  GetParticleManager().SetWorldHooks(&hooks);
  context.resources.AddPsys("splash.psys", "Name = Splash\nTagRender\nMaxParticlesLowDetail = 8\nDefaultLifespan = 100\n"
                                           "StandardRenderer = {}");
  CFloorStructure structure;
  COctree octree;
  octree.CreateRoot(TAabb{{-512, -512, -512}, {512, 512, 512}});
  octree.Insert(&structure);
  GetParticleManager().SetFrameContext(&scene.rm, &scene.rm.GetCamera(), 0.033f, &octree);

  EXPECT_EQ(hooks.GetTagList(&structure), &structure.tagList);
  {
    CCompiledPsys rain(
        "MaxParticlesLowDetail = 8\nDefaultLifespan = 100\nDefaultParticleSize = 0.5\n"
        "ParticleCollision = { CollideWithAllTerrain CollisionRadiusOverSize = 0.1 SpawnCount = 2 "
        "SpawnSystemName = splash.psys }");
    CParticleSystemInstance drop;
    drop.Build(rain.pDef, nullptr, At(0, 0, 0), 1.0f);
    int k = MakeParticle(drop, {0, 0, 1});
    // At 20 units a second the 0.1 s step covers 2 units, so a start at z = 1 is sure to cross the
    // floor.
    drop.Ref(k).SetVelocity({0, 0, -20});
    drop.Update(0.1f);

    int stamped = 0;
    EXPECT_EQ(CountTags(structure.tagList, scene.Stamp(), stamped), 2) << "both splash particles are the structure's";
    EXPECT_EQ(stamped, 0);
    structure.Render(&scene.rm);
    CountTags(structure.tagList, scene.Stamp(), stamped);
    EXPECT_EQ(stamped, 2) << "drawing the structure stamps its particles";
  }
  EXPECT_EQ(structure.tagList.pHead, nullptr) << "the splash system unlinks its tags when it goes";
  octree.Remove(&structure);
}
