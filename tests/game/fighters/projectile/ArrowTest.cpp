/*
 * Shots are fired in a combat world between a shooter at the origin and a target 8 units along +x,
 * then stepped until they stick, vanish or lose their target. The mesh fixture builds on the same
 * world, adding a real mesh file, a resource cache and a global hook that leads to that cache.
 * Each shot is launched before it joins the world, and tests that outlive a shot track it by id.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "game/fighters/projectile/Arrow.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/MeshWriter.h"
#include "support/CombatTestWorld.h"
#include "support/TempDir.h"

namespace {

using combattest::CombatWorldTest;

class ArrowInWorld : public CombatWorldTest {
public:
  CArrow* Shoot(bool landed, int type) {
    PendingHit hit;
    hit.iAttackerId = shooter->GetObjectId();
    hit.iTargetId = target->GetObjectId();
    hit.bLanded = landed;
    hit.bRanged = true;
    hit.fDamage = 7.0f;
    hit.iProjectileType = type;
    auto* arrow = new CArrow();
    // Launch comes before the world gets the arrow, so its hit and flight are set when it joins. A
    // shot flagged as missed drops the target id given above: it reads back as -1.
    arrow->Launch(hit);
    world->CreateObjectLocal(arrow, -1);
    return arrow;
  }
  // Looks up by id because a pointer to a removed projectile may no longer be read.
  bool Exists(int32_t id) { return world->FindObject(id) != nullptr; }
  void SetUp() override {
    CombatWorldTest::SetUp();
    shooter = AddFighter(2, {0, 0, 0}, 0.0f, false);
    target = AddFighter(1, {8, 0, 0}, 0.0f, false);
  }
  CSarvokAvatar* shooter = nullptr;
  CSarvokAvatar* target = nullptr;
};

TEST_F(ArrowInWorld, MissedArrowSticksAndStaysAStoneGoes) {
  CArrow* arrow = Shoot(false, 1);
  EXPECT_FALSE(arrow->GetHit()->bLanded);
  EXPECT_EQ(arrow->GetHit()->iTargetId, -1);
  for (int i = 0; i < 90 && !arrow->GetFlight().IsStopped(); ++i) Step(1);
  ASSERT_TRUE(arrow->GetFlight().IsStopped());
  EXPECT_NEAR(arrow->GetFlight().transform.origin.z, 0.0f, 0.05f);
  int32_t id = arrow->GetObjectId();
  Step(30);
  EXPECT_TRUE(Exists(id));  // it stays where it stuck
  EXPECT_FLOAT_EQ(target->fDamage, 0.0f);

  int32_t stone = Shoot(false, 0)->GetObjectId();
  ASSERT_TRUE(Exists(stone));
  for (int i = 0; i < 90 && Exists(stone); ++i) Step(1);
  EXPECT_FALSE(Exists(stone));
}

TEST_F(ArrowInWorld, ShotAtAVanishedTargetFalls) {
  CArrow* arrow = Shoot(true, 1);
  ASSERT_TRUE(arrow->GetFlight().IsHoming());
  // The hit was launched as landed and homing; one step after its target is gone it must have
  // turned into a miss.
  world->DestroyObject(target->GetObjectId());
  Step(1);
  EXPECT_FALSE(arrow->GetHit()->bLanded);
  EXPECT_FALSE(arrow->GetFlight().IsHoming());
}

TEST_F(ArrowInWorld, WithoutAShooterItIsRemovedAtOnce) {
  auto* arrow = new CArrow();
  PendingHit hit;
  hit.iAttackerId = 999;
  arrow->Launch(hit);
  EXPECT_TRUE(arrow->IsDead());
  // This arrow was never handed to the world, so the test frees it itself.
  delete arrow;
  EXPECT_STREQ(CArrow::GetMeshName(2), "data/items/Arrow/stone2.MESH");
  EXPECT_STREQ(CArrow::GetMeshName(1), "data/items/Arrow/Arrow.mesh");
  EXPECT_STREQ(CArrow::GetMeshName(7), "data/items/Arrow/Arrow.mesh");
}

// An arrow mesh 0.8 long along its flight axis and thin across it, in a
// scratch game folder that the resource cache reads.
class ArrowWithMesh : public ArrowInWorld {
public:
  // The hook below is a lambda without captures, so it can't reach the fixture; this static slot
  // hands it the current cache.
  static CResourceCache*& Cache() {
    static CResourceCache* cache = nullptr;
    return cache;
  }
  void SetUp() override {
    ArrowInWorld::SetUp();
    previous = std::filesystem::current_path();
    MeshDescription d;
    d.sName = "arrow";
    d.AddVertex(-0.4f, -0.02f, 0.0f);
    d.AddVertex(0.4f, 0.0f, 0.0f);
    d.AddVertex(-0.4f, 0.02f, 0.03f);
    const uint32_t u = d.AddUv(0, 0);
    d.AddFace(0, 1, 2, -1, u, u, u);
    std::filesystem::create_directories(dir.File("data/items/Arrow"));
    ASSERT_TRUE(WriteMesh(d, dir.File("data/items/Arrow/Arrow.mesh")));
    // Mesh names are relative paths such as data/items/Arrow/Arrow.mesh, so the scratch folder
    // must be the working directory before a shot asks for its mesh.
    std::filesystem::current_path(dir.Path());
    RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
    cache = std::make_unique<CResourceCache>();
    Cache() = cache.get();
    savedHooks = GetMeshInstanceHooks();
    MeshInstanceHooks h = savedHooks;
    h.pfnGetResourceCache = [] { return Cache(); };
    SetMeshInstanceHooks(h);
  }
  void TearDown() override {
    SetMeshInstanceHooks(savedHooks);
    Cache() = nullptr;
    std::filesystem::current_path(previous);
    ArrowInWorld::TearDown();
    // The cache goes last, after the base teardown, so it is still there while the world is taken
    // down.
    cache.reset();
  }
  CTempDir dir;
  std::filesystem::path previous;
  std::unique_ptr<CResourceCache> cache;
  MeshInstanceHooks savedHooks;
};

TEST_F(ArrowWithMesh, ItsBoxIsTheMeshsBoundsAndFollowsItsFlight) {
  CArrow* arrow = Shoot(true, 1);
  ASSERT_NE(arrow->pMeshInstance, nullptr);
  auto check = [&](const char* when) {
    const TAabb& box = arrow->box;
    const TVector3& at = arrow->GetFlight().transform.origin;
    // Along the flight (+x towards the target) the mesh is 0.8 long, across it thin.
    EXPECT_NEAR(box.max.x - box.min.x, 0.8f, 0.05f) << when;
    EXPECT_LT(box.max.y - box.min.y, 0.1f) << when;
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, at.x, 0.05f) << when;
    EXPECT_LE(box.min.z, at.z + 0.001f) << when;
    EXPECT_GE(box.max.z, at.z - 0.001f) << when;
  };
  check("at launch");
  // Five steps must leave the arrow flying but past x = 1, so the second check sees a box that has
  // moved.
  Step(5);
  ASSERT_FALSE(arrow->GetFlight().IsStopped());
  EXPECT_GT(arrow->GetFlight().transform.origin.x, 1.0f);
  check("in flight");
}

}  // namespace
