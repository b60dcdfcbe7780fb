/*
 * Tests modules mostly on a single particle with a known start, so that the results can be worked
 * out by hand. COneParticle builds a system from text, Update runs its modules, and the test reads
 * the outcome back from the particle's record. The collision tests add CFloorWorld, which hands
 * the manager an octree holding one floor for the collision module to query. The spawner tests
 * instead count the particles that one system makes in another or in itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/modules/SpawnCollide.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "tests/effects/particles/ParticleTestUtil.h"

namespace {
// A system from text with one particle at a point, moving at a velocity.
struct COneParticle {
  // Declared before the instance, which points into it, so that it is built first and destroyed
  // last.
  CCompiledPsys def;
  CParticleSystemInstance instance;
  int index;
  // The module blocks come from the caller's text alone, so the first one there becomes
  // vModules[0]. The fixed lines matter to the expected values: the lifespan of 100 makes one
  // second cost 0.01 of the life, and the size is 0.5 at the start.
  COneParticle(const std::string& text, const TVector3& at, const TVector3& velocity = {0, 0, 0})
      : def("MaxParticlesLowDetail = 64\nDefaultLifespan = 100\nDefaultParticleSize = 0.5\n" + text) {
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    index = MakeParticle(instance, at);
    // The record size depends on the definition, and a short record has no room for a velocity.
    // The velocity passed in is then dropped without notice, so a test that needs one must have a
    // module that brings the field.
    if (instance.uRecordSize >= ParticleField::kVelocitySize) instance.Ref(index).SetVelocity(velocity);
  }
  ParticleRef P() { return instance.Ref(index); }
};
}  // namespace

TEST(ParticleMotion, PositionUpdater) {
  CParticleTestContext context;
  COneParticle zero("PositionUpdater = { GlobalVelocity = 0, 0, 0 RelativeEmitVelocity }", {1, 2, 3});
  zero.instance.vEmitterVelocity.Set(5, 5, 5);
  zero.instance.Update(0.1f);
  EXPECT_EQ(zero.P().Position(), TVector3(1, 2, 3)) << "a zero global velocity skips the emitter velocity too";
  // The empty InitialVelocity block is there for the velocity field. Wind and own velocity add up:
  // 10 x 0.5 = 5 along x and 1 x 0.5 = 0.5 along z.
  COneParticle wind("PositionUpdater = { GlobalVelocity = 10, 0, 0 }\nInitialVelocity = {}", {0, 0, 0}, {0, 0, 1});
  wind.instance.Update(0.5f);
  EXPECT_EQ(wind.P().Position(), TVector3(5, 0, 0.5f));
}

TEST(ParticleMotion, Accelerations) {
  CParticleTestContext context;
  COneParticle gravity("PlanarAcceleration = { Direction = 0, 0, -9.8 TimingFunction = { 1 } }", {0, 0, 0}, {1, 0, 0});
  gravity.instance.Update(0.033f);
  EXPECT_FLOAT_EQ(gravity.P().Velocity().z, -9.8f * 0.033f);
  EXPECT_EQ(gravity.P().Velocity().x, 1.0f);

  // The distance of 0.4 is less than the particle's size of 0.5, so there is no pull at all.
  COneParticle near("PointAcceleration = { Location = 0.4, 0, 0 TimingFunction = { 5 } }", {0, 0, 0});
  near.instance.Update(0.1f);
  EXPECT_EQ(near.P().Velocity(), TVector3(0, 0, 0)) << "within the particle's size of the point";
  // The pull does not depend on the distance: 5 x 0.1 = 0.5, although the point is 4 units away.
  COneParticle far("PointAcceleration = { Location = 4, 0, 0 TimingFunction = { 5 } }", {0, 0, 0});
  far.instance.Update(0.1f);
  EXPECT_FLOAT_EQ(far.P().Velocity().x, 0.5f);

  // The line runs along x through (0, 3, 0), so the point on it nearest to (7, 0, 0) is (7, 3, 0).
  // The pull is purely along +y, with nothing along the line.
  COneParticle pole("PoleAcceleration = { Location = 0, 3, 0 Direction = 1, 0, 0 TimingFunction = { 1 } }", {7, 0, 0});
  pole.instance.Update(1.0f);
  EXPECT_NEAR(pole.P().Velocity().x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(pole.P().Velocity().y, 1.0f) << "towards the nearest point of the line";

  // No inverse mass in 44-byte records: the force option changes nothing.
  COneParticle light("PlanarAcceleration = { Direction = 0, 0, -1 CalculateAsForce TimingFunction = { 1 } }", {0, 0, 0});
  // Asserted first because the check below says something about a missing inverse mass only if the
  // record really is this short.
  ASSERT_EQ(light.instance.uRecordSize, 44u);
  light.instance.Update(1.0f);
  EXPECT_FLOAT_EQ(light.P().Velocity().z, -1.0f);
}

TEST(ParticleMotion, LinearDrag) {
  CParticleTestContext context;
  // 10 x (1 - 0.033) = 9.67.
  COneParticle slow("LinearDrag = { DragConstant = -1 }", {0, 0, 0}, {10, 0, 0});
  slow.instance.Update(0.033f);
  EXPECT_FLOAT_EQ(slow.P().Velocity().x, 9.67f);
  // The factor would be 1 - 3.3 = -2.3. Drag stops the particle at zero and does not turn it
  // round.
  COneParticle stop("LinearDrag = { DragConstant = -100 }", {0, 0, 0}, {10, 0, 0});
  stop.instance.Update(0.033f);
  EXPECT_EQ(stop.P().Velocity().x, 0.0f);
}

TEST(ParticleAppearance, FunctionsOfTheRemainingLife) {
  CParticleTestContext context;
  COneParticle alpha("AlphaFunction = { 300 }", {0, 0, 0});
  alpha.instance.Update(0.1f);
  EXPECT_EQ(alpha.P().Color() >> 24, 44u) << "the low 8 bits of 300";
  // ParticleSize sets the size outright, so the growth leaves no trace in the result.
  COneParticle size("GrowthRate = { 1 }\nParticleSize = { 2 }", {0, 0, 0});
  size.instance.Update(0.1f);
  EXPECT_EQ(size.P().Size(), 2.0f);
  // Half a second at rate 1 adds 0.25 to the starting size of 0.5, not 0.5.
  COneParticle grow("GrowthRate = { 1 }", {0, 0, 0});
  grow.instance.Update(0.5f);
  EXPECT_FLOAT_EQ(grow.P().Size(), 0.75f);
  COneParticle stretch("StretchAmount = { 3 }", {0, 0, 0});
  stretch.instance.Update(0.1f);
  EXPECT_EQ(stretch.P().Stretch(), 3.0f);
}

TEST(ParticleAppearance, ColourBlend) {
  CParticleTestContext context;
  // LINEAR_FALL over the life: 1 - life, so t = 0.25 at life 0.75.
  COneParticle blend(
      "ColorBlendFunction = { DestColor1 = 0, 0, 0, 0 DestColor2 = 0, 0, 0, 0 BlendOverParticleLife\n"
      "  Timing = { function( type=LINEAR_RISE ) } }",
      {0, 0, 0});
  blend.instance.Update(25.0f);  // life 0.75
  // 0.75 x 255 = 191.25, cut to 191, which is 0xBF in each channel.
  EXPECT_EQ(blend.P().Color(), 0xBFBFBFBFu) << "0 + 0.75 x 255, truncated";
  // The fourth number is the alpha, which ends up in the top byte of the colour.
  COneParticle byAge("ColorBlendFunction = { DestColor1 = 0, 0, 0, 255 DestColor2 = 0, 0, 0, 255 Timing = { 0 } }",
                     {0, 0, 0});
  byAge.instance.Update(0.1f);
  EXPECT_EQ(byAge.P().Color(), 0xFF000000u) << "t = 0 shows the destination";
}

TEST(ParticleAppearance, Rotations) {
  CParticleTestContext context;
  SeedParticleRandom(3);
  // Equal limits fix the speed at 1, so only the sign is left to chance. About 100 of each are
  // expected from 200, which makes 50 a wide margin.
  CCompiledPsys def(
      "MaxParticlesLowDetail = 200\n2DRotation = { MinInitialRotationalVelocity = 1 MaxInitialRotationalVelocity = 1 }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  int plus = 0, minus = 0;
  for (int i = 0; i < 200; ++i) {
    float w = instance.Ref(MakeParticle(instance, {0, 0, 0})).AngularVelocity();
    ASSERT_TRUE(w == 1.0f || w == -1.0f) << w;
    (w > 0 ? plus : minus)++;
  }
  EXPECT_GT(plus, 50);
  EXPECT_GT(minus, 50);

  // Without a spin the orientation must remain the identity exactly, so no tolerance is given.
  COneParticle still("3DRotation = {}", {0, 0, 0});
  still.instance.Update(0.5f);
  TMatrix m = still.P().Orientation();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.rows[r][c], r == c ? 1.0f : 0.0f);
  COneParticle spin("3DRotation = { MinInitialRotationalVelocity = 2 MaxInitialRotationalVelocity = 2 }", {0, 0, 0});
  // 0.99 seconds in small steps, so that errors from repeated turning have a chance to build up.
  for (int i = 0; i < 30; ++i) spin.instance.Update(0.033f);
  TMatrix s = spin.P().Orientation();
  // Re-orthonormalised with the engine's approximate lengths.
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(s.rows[r].Length(), 1.0f, 0.1f);
  EXPECT_NEAR(Dot(s.rows[0], s.rows[1]), 0.0f, 1e-2f);
  EXPECT_FALSE(s.rows[0] == TVector3(1, 0, 0)) << "it turned";
}

TEST(ParticleSpawner, SpawnsAtItsRateUpToItsLimit) {
  CParticleTestContext context;
  // The budget of 100 is well above the 12 expected, so it is the spawner's limit that stops the
  // count. With no lifespan the children do not die, and the count can only grow.
  context.resources.AddPsys("child.psys", "Name = child\nMaxParticlesLowDetail = 100");
  COneParticle parent(
      "ParticleSpawner = { SpawnRate = 2 MaxSpawnCount = 3 NumSpawnedAtOnce = 4 SpawnSystemName = child.psys\n"
      "  SpawnRateModifier = { 1 } }",
      {5, 0, 0});
  // Null if the first module is of another type.
  auto* spawner = dynamic_cast<CParticleSpawner*>(parent.instance.vModules[0]);
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(spawner->target.bOwned);
  // Borrowed from the spawner, which owns the child system, so it is valid only while the parent
  // exists.
  CParticleSystemInstance* child = spawner->target.pTarget;
  int counts[3] = {};
  // A rate of 2 means a spawn every 0.5 seconds, four particles each time. The samples at 0.45,
  // 0.55 and 1.55 seconds keep clear of the spawn moments, where rounding could decide. Three
  // spawns make 12, and the rest of the ten seconds adds none.
  for (int step = 1; step <= 1000; ++step) {
    parent.instance.Update(0.01f);
    if (step == 45) counts[0] = static_cast<int>(child->uLiveCount);
    if (step == 55) counts[1] = static_cast<int>(child->uLiveCount);
    if (step == 155) counts[2] = static_cast<int>(child->uLiveCount);
  }
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 4);
  EXPECT_EQ(counts[2], 12);
  EXPECT_EQ(child->uLiveCount, 12u);
  EXPECT_EQ(child->Ref(child->iLiveHead).Position(), TVector3(5, 0, 0));
}

TEST(ParticleSpawner, SpawningIntoItselfAndInheritedCounters) {
  CParticleTestContext context;
  auto run = [](const char* inherit) {
    // The name matches the system's own, ignoring case, so the spawner targets its own instance
    // instead of loading a file. It must not own that target, because the target is what holds the
    // spawner.
    COneParticle self(std::string("Name = self\nParticleSpawner = { SpawnRate = 1 MaxSpawnCount = 1 NumSpawnedAtOnce = 1\n"
                                  "  SpawnSystemName = SELF SpawnRateModifier = { 1 } ") +
                          inherit + " }",
                      {0, 0, 0});
    auto* spawner = dynamic_cast<CParticleSpawner*>(self.instance.vModules[0]);
    EXPECT_EQ(spawner->target.pTarget, &self.instance);
    EXPECT_FALSE(spawner->target.bOwned);
    // 2.5 seconds. The first particle spawns one at 1 second, making 2. A child with a fresh
    // counter spawns at 2 seconds, making 3, and its own child would be due only at 3 seconds,
    // after the run.
    for (int i = 0; i < 250; ++i) self.instance.Update(0.01f);
    return self.instance.uLiveCount;
  };
  EXPECT_EQ(run("InheritSpawnCounter"), 2u) << "the child has used up its spawn already";
  EXPECT_EQ(run(""), 3u) << "the child spawns once a second later";
}

TEST(ParticleSpawner, SystemsThatNameEachOtherStopBuilding) {
  CParticleTestContext context;
  context.resources.AddPsys("a.psys", "Name = A\nMaxParticlesLowDetail = 4\nParticleSpawner = { SpawnSystemName = b.psys }");
  context.resources.AddPsys("b.psys", "Name = B\nMaxParticlesLowDetail = 4\nParticleSpawner = { SpawnSystemName = a.psys }");
  CParticleSystemInstance instance;
  // Building A asks for B, which asks for A again. That this call returns, and with success, shows
  // that the chain is cut without failing the outer system.
  EXPECT_TRUE(instance.CreateByName("a.psys", nullptr, At(0, 0, 0), 1.0f));
  instance.Update(0.1f);
}

namespace {
// A floor at z = 0 over the test area (one triangle whose long edge runs
// far from the particles).
class CFloor : public CBoundedObject {
public:
  // The box reaches one unit below the surface, so it is not flat. The object carries both flags
  // so that a query for terrain and one for any collider can find it.
  CFloor() {
    box = TAabb{{-100, -100, -1}, {300, 300, 0}};
    uObjectFlags = ObjectFlags::StaticTerrain | ObjectFlags::ColliderObject;
  }
  bool Intersect(GenericIntersection* q) override {
    // The long edge is the line x + y = 200, so points near the origin lie well inside the
    // triangle.
    const TVector3 a(-100, -100, 0), b(300, -100, 0), c(-100, 300, 0), n(0, 0, 1);
    return q->IntersectPolygon2Sided(a, b, c, n, false, &box);
  }
};

struct CFloorWorld {
  COctree octree;
  CFloor floor;
  // The root has to exist before the floor is inserted. The collision module gets the octree from
  // the manager's frame context, so a test must create this before it updates a system, and after
  // the test context.
  CFloorWorld() {
    octree.CreateRoot(TAabb{{-512, -512, -512}, {512, 512, 512}});
    octree.Insert(&floor);
    GetParticleManager().SetFrameContext(nullptr, nullptr, 0.033f, &octree);
  }
  // Runs before the members are destroyed, so both the floor and the octree still exist here.
  ~CFloorWorld() { octree.Remove(&floor); }
};
}  // namespace

TEST(ParticleCollision, BouncesOffWhatItHits) {
  CParticleTestContext context;
  CFloorWorld world;
  struct Case {
    const char* factors;
    float vz;
  } cases[] = {{"BounceFactor = 1 FrictionFactor = 0", 20.0f}, {"BounceFactor = 0 FrictionFactor = 0", 0.0f}};
  for (const Case& c : cases) {
    // The particle starts 1 above the floor and would move 20 x 0.1 = 2 down, so it crosses the
    // surface in this step. The collision radius is 0.1 x 0.5 = 0.05. Without friction the speed
    // of 1 along x is untouched.
    COneParticle p(std::string("ParticleCollision = { CollideWithAllTerrain CollisionRadiusOverSize = 0.1 ") + c.factors +
                       " }",
                   {0, 0, 1}, {1, 0, -20});
    p.instance.Update(0.1f);
    EXPECT_NEAR(p.P().Velocity().z, c.vz, 1e-4f) << c.factors;
    EXPECT_EQ(p.P().Velocity().x, 1.0f);
    EXPECT_EQ(p.P().Position(), TVector3(0, 0, 1)) << "keeps its place in the frame it hits";
  }
  COneParticle miss("ParticleCollision = { CollideWithDynamics CollisionRadiusOverSize = 0.1 }", {0, 0, 1}, {0, 0, -20});
  miss.instance.Update(0.1f);
  EXPECT_NEAR(miss.P().Position().z, -1.0f, 1e-5f) << "the floor is not a dynamic body";
  // The cost of 1 is the whole life. The tiny second update is needed because the ageing pass that
  // removes the particle runs before the collision.
  COneParticle fatal("ParticleCollision = { CollideWithAllTerrain LifeCostPerCollision = 1 }", {0, 0, 1}, {0, 0, -20});
  fatal.instance.Update(0.1f);
  fatal.instance.Update(0.001f);
  EXPECT_EQ(fatal.instance.uLiveCount, 0u);
}

// Each option alone maps to the flag of its kind, and both terrain options share one. Terrain and
// dynamics together give the single ColliderObject flag, not the two flags combined.
TEST(ParticleCollision, QueryMaskFromTheOptions) {
  struct Case {
    uint32_t options, mask;
  } cases[] = {{0, 0},
               {CollisionOption::CollideWithAllTerrain, ObjectFlags::StaticTerrain},
               {CollisionOption::CollideWithMarkedTerrain, ObjectFlags::StaticTerrain},
               {CollisionOption::CollideWithDynamics, ObjectFlags::RigidDynamic},
               {CollisionOption::CollideWithAllTerrain | CollisionOption::CollideWithDynamics,
                ObjectFlags::ColliderObject}};
  for (const Case& c : cases) EXPECT_EQ(CParticleCollision::QueryMask(c.options), c.mask) << c.options;
}

TEST(ParticleCollision, OnlyNearbyVisibleSkipsParticlesBehindTheCamera) {
  CParticleTestContext context;
  CParticleScene scene;
  CFloorWorld world;
  // Replaces the context set by CFloorWorld, which has no camera, so it must come after the world
  // is made.
  GetParticleManager().SetFrameContext(&scene.rm, &scene.rm.GetCamera(), 0.033f, &world.octree);
  const char* text = "ParticleCollision = { CollideWithAllTerrain CollideOnlyNearbyVisible CollisionRadiusOverSize = 0.1 }";
  // The camera looks along +x, which puts x = -50 behind it. The particle falls straight through:
  // 1 - 2 = -1.
  COneParticle behind(text, {-50, 0, 1}, {0, 0, -20});
  behind.instance.Update(0.1f);
  EXPECT_NEAR(behind.P().Position().z, -1.0f, 1e-5f) << "no collision test was made";
  COneParticle ahead(text, {5, 0, 1}, {0, 0, -20});
  ahead.instance.Update(0.1f);
  EXPECT_NEAR(ahead.P().Velocity().z, 0.0f, 1e-4f) << "the default bounce of 0 stops it on the floor";
}
