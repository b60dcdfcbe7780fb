/*
 * Tests the lookup of named sounds in a raw table, then drops box bodies onto a terrain floor and
 * checks how they rest, take damage, fade and react to pushes. The body tests share a fixture that
 * builds the floor, its polygons and one box description; Drop turns that description into a body
 * in the world. Tests then send collision descriptors or advance time in steps of a thirtieth of a
 * second, and read the trigger channels, damage, opacity and motion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/resource/ResourceCache.h"
#include "objects/body/Body.h"
#include "objects/body/BodySounds.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"
#include "support/TempDir.h"
#include "support/WorldTestObjects.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// An entry has its name at byte 0 and its file name at byte 64, so a name must be shorter than 64
// bytes or the file name overwrites its end. With pad the rest is zero and the terminators are
// copied; without it no NUL is written.
std::vector<uint8_t> SoundEntry(const char* name, const char* file, bool pad = true) {
  std::vector<uint8_t> e(kSoundNameEntrySize, pad ? 0 : 'x');
  std::memcpy(e.data(), name, std::strlen(name) + (pad ? 1 : 0));
  std::memcpy(e.data() + 64, file, std::strlen(file) + (pad ? 1 : 0));
  return e;
}

TEST(BodySounds, NamedSoundsAreFoundWithinTheirFields) {
  CTempDir dir;
  dir.Write("data/sounds/clunk.wav", {0});
  std::vector<uint8_t> data = SoundEntry("smash", "none.wav");
  std::vector<uint8_t> clunk = SoundEntry("clunk", "clunk.wav");
  data.insert(data.end(), clunk.begin(), clunk.end());
  std::vector<uint8_t> full(64, 'n');  // a name that fills its field, no NUL
  // The filler after the name has no NUL either, so a search that ignored the field width would
  // read on past the entry.
  full.resize(kSoundNameEntrySize, 'f');
  data.insert(data.end(), full.begin(), full.end());
  // One byte is less than an entry, so the search for "c" below must not match it or read beyond
  // the data.
  data.push_back('c');  // a partial entry
  CResourceCache cache;
  std::string old = std::filesystem::current_path();
  // The sound files are found relative to the working directory, so the test moves into the
  // temporary one and returns at the end for the tests that follow.
  std::filesystem::current_path(dir.Path());
  EXPECT_GE(FindNamedSound(data.data(), data.size(), "clunk", &cache), 0);
  EXPECT_EQ(FindNamedSound(data.data(), data.size(), "smash", &cache), -1);  // no such file
  EXPECT_EQ(FindNamedSound(data.data(), data.size(), "Clunk", &cache), -1);
  EXPECT_EQ(FindNamedSound(data.data(), data.size(), std::string(64, 'n').c_str(), &cache), -1);
  EXPECT_EQ(FindNamedSound(data.data(), data.size(), "c", &cache), -1);
  EXPECT_EQ(FindNamedSound(nullptr, 0, "clunk", &cache), -1);
  std::filesystem::current_path(old);
}

// A world with a floor of terrain polygons and the box body's model.
class BodyWorld : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMeshInstanceCollisionHooks();
    world.GetOctree()->CreateRoot(TAabb{{-20, -20, -20}, {20, 20, 20}});
    world.fStep = kDt;
    // Kept as the reciprocal of fStep; a change to one needs a change to the other.
    world.fInverseStep = 1.0f / kDt;
    floor.InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    BuildTerrainPolygons(world.GetOctree(), &floor, floorSet, 7, nullptr, false, false);
    ASSERT_TRUE(boxMesh && desc.BuildFromMesh(boxMesh.get()));
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so the floor, the meshes and the box description
    // would go before the world. The world is emptied here while they still exist, and before the
    // terrain blocks are freed.
    world.EnvironmentNuke();
    floorSet.vBlocks.clear();
  }
  // The body is set up from the fixture's shared description before it enters the world. AddObject
  // answers 0 on failure, which is reported while the pointer is still returned.
  CBody* Drop(const TVector3& at, float damage = 0.0f) {
    auto* b = new CBody;
    TTransform t = TTransform::Identity();
    t.origin = at;
    EXPECT_TRUE(b->SetupFromType(-1, t, {0, 0, 0}, {0, 0, 0}, damage, &desc));
    EXPECT_NE(world.AddObject(b, -1), 0);
    return b;
  }
  CWorldLog log;
  CProbeWorld world{log};
  std::unique_ptr<ShadedMesh> floorMesh = phystest::Build(phystest::Floor(8, 2.0f));
  CMeshInstance floor;
  CTerrainPolygonSet floorSet;
  std::unique_ptr<ShadedMesh> boxMesh = phystest::Build(phystest::BoxBody(0.5f, 0.1f, 8.0f));
  CRigidObjectDesc desc;
};

TEST_F(BodyWorld, ADroppedBodyComesToRestAndFadesIn) {
  CBody* b = Drop({0.3f, 0.2f, 2.0f});
  ASSERT_NE(b->pMeshInstance, nullptr);
  EXPECT_EQ(b->pMeshInstance->GetOpacity(), 0.0f);
  EXPECT_EQ(b->GetTriggerValue(31), 1.0f);
  // 150 steps are 5 s, enough for the fall, the settling and the whole fade-in.
  for (int i = 0; i < 150; ++i) b->Update(kDt);
  EXPECT_NEAR(b->body.vPosition.z, 0.5f, 0.06f);
  EXPECT_TRUE(b->IsAtRest());
  EXPECT_EQ(b->GetTriggerValue(30), 1.0f);
  EXPECT_EQ(b->GetTriggerValue(32), 1.0f);
  EXPECT_FLOAT_EQ(b->pMeshInstance->GetOpacity(), 1.0f);
  EXPECT_TRUE(b->IsAlive());
  EXPECT_STREQ(b->GetName(), "<Body>");
}

TEST_F(BodyWorld, InitialDamageAndHitsDriveTheChannels) {
  CBody* b = Drop({0, 0, 2.0f}, 0.5f);
  const struct {
    int channel;
    float value;
  } half[] = {{0, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 1}, {8, 1}, {9, 0}, {14, 0}};
  for (const auto& c : half) EXPECT_EQ(b->GetTriggerValue(c.channel), c.value) << c.channel;
  world.dGameTime = 5.0;
  ImpactCollisionInfo impact;
  impact.iKind = 6;
  impact.fStrength = 256.0f;
  IntersectionHit hit;
  b->OnCollision(&impact, hit);
  // Fifty is half of the maximum of 100, which follows from the 20-point hit below reading back as
  // 0.2.
  EXPECT_FLOAT_EQ(b->fDamage, 50.0f);
  DamageCollisionInfo damage;
  damage.iKind = 5;
  damage.fAmount = 20.0f;
  b->OnCollision(&damage, hit);
  EXPECT_FLOAT_EQ(b->fDamage, 70.0f);
  EXPECT_EQ(b->GetTriggerValue(9), 1.0f);
  EXPECT_EQ(b->GetTriggerValue(11), 1.0f);  // 0.2 of the maximum
  EXPECT_EQ(b->GetTriggerValue(10), 0.0f);
  // Channel 9 is a short pulse tied to game time: on at the moment of the hit, off again 0.2 s
  // later.
  world.dGameTime = 5.2;
  EXPECT_EQ(b->GetTriggerValue(9), 0.0f);
  // Bodies act on every descriptor they meet, repeats included.
  b->OnCollision(&damage, hit);
  b->OnCollision(&damage, hit);
  // Two more hits of 20 take 70 to 110. That passes the maximum of 100, so the body is destroyed
  // and its fade timer starts at 2 s.
  EXPECT_FLOAT_EQ(b->fDamage, 110.0f);
  EXPECT_FLOAT_EQ(b->fFadeTimer, 2.0f);
  EXPECT_EQ(b->GetTriggerValue(5), 1.0f);
  b->OnCollision(&damage, hit);  // nothing once destroyed
  EXPECT_FLOAT_EQ(b->fDamage, 110.0f);
  // Destroyed: fades out over 2 s, then is marked for deletion.
  for (int i = 0; i < 59; ++i) b->Update(kDt);
  EXPECT_FALSE(b->IsDead());
  EXPECT_NEAR(b->pMeshInstance->GetOpacity(), kDt * 0.5f, 1e-3f);
  b->Update(kDt);
  b->Update(kDt);
  EXPECT_TRUE(b->IsDead());
}

TEST_F(BodyWorld, ABodyBelowTheWorldIsDestroyedOnce) {
  // The new root ends at z = 0, so a body dropped at z = -5 starts below the world and the first
  // update destroys it.
  world.GetOctree()->CreateRoot(TAabb{{-20, -20, 0}, {20, 20, 20}});
  floorSet.vBlocks.clear();
  CBody* b = Drop({0, 0, -5.0f});
  b->Update(kDt);
  EXPECT_FALSE(b->IsAlive());
  EXPECT_NEAR(b->fFadeTimer, 2.0f - kDt, 1e-5f);
  b->Update(kDt);
  // A second destruction would start the timer at 2 s again; two steps having gone from it shows
  // that this happened once.
  EXPECT_NEAR(b->fFadeTimer, 2.0f - 2 * kDt, 1e-5f);
}

TEST_F(BodyWorld, PushesAndAreaPushesMoveTheBody) {
  CBody* b = Drop({0, 0, 5.0f});
  PushCollisionInfo push;
  push.iKind = 7;
  push.vForce = {800, 0, 0};
  IntersectionHit hit;
  b->OnCollision(&push, hit);
  // The area descriptor holds a pointer to this centre, so the variable has to live until
  // OnCollision returns.
  TVector3 centre{0, 0, 5};
  AreaCollisionInfo area;
  area.iKind = 10;
  area.pCentre = &centre;
  area.fAmount = 400.0f;
  area.fRadius = 2.0f;
  // The hit lies 1 from the centre, inside the radius of 2, on the +y side. The push goes
  // outwards, which gives the positive y velocity checked below.
  hit.point = {0, 1, 5};
  hit.normal = {0, -1, 0};
  b->OnCollision(&area, hit);
  // Gravity acts along z and the floor is far below, so the x and y velocities after this step
  // come from the two pushes.
  b->StepPhysics(kDt);
  EXPECT_GT(b->body.vVelocity.x, 0.0f);
  EXPECT_GT(b->body.vVelocity.y, 0.0f);
}

}  // namespace
