/*
 * Checks the chain that ties a CSarvokLion to its post: how many links a tether gives, where they
 * start, and how springs and the floor hold them. Build lays out links and springs once,
 * KeepFirstLinkAtPost turns the post end, and Step moves the links with the collar and post
 * positions handed in on each call. The later tests move up to the lion, which owns a chain,
 * shares its spring constants with other lions through static values, and keeps its first post
 * when it spawns again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/fighters/special/LionChain.h"
#include "game/fighters/special/SarvokLion.h"
#include "objects/structure/StructureBody.h"
#include "support/PhysicsMeshes.h"
#include "support/FighterTestWorld.h"

namespace {

// The marker at (0, 0, 1) facing +x; the collar 4 m off toward +y.
TTransform Marker() {
  TTransform m = TTransform::Identity();
  m.origin.Set(0, 0, 1);
  return m;
}

TEST(LionChain, LinksFollowTheTetherAndLeaveThePostAlongTheMarker) {
  struct Case {
    float tether;
    int links;
    int straight;  // links placed on the marker's axis
  } cases[] = {{3.0f, 6, 4}, {2.7f, 5, 3}};
  for (const Case& c : cases) {
    CLionChain chain;
    const TVector3 collar(2.0f, 4.0f, 1.0f);
    ASSERT_TRUE(chain.Build(Marker(), collar, {0, 0, 0}, c.tether)) << c.tether;
    ASSERT_EQ(chain.GetLinkCount(), c.links);
    // Six links need seven springs: one from the post, five between neighbours and one to the
    // collar.
    EXPECT_EQ(chain.GetSprings().size(), static_cast<size_t>(c.links + 1));
    for (int i = 0; i < c.straight; ++i) {
      const TVector3 p = chain.GetLink(i).vPosition;
      EXPECT_NEAR(p.x, 0.5f * static_cast<float>(i + 1), 1e-5f) << c.tether << " link " << i;
      EXPECT_NEAR(p.y, 0.0f, 1e-5f);
      EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    }
    // The rest head for the collar, 0.5 apart.
    for (int i = c.straight; i < c.links; ++i) {
      const TVector3 a = chain.GetLink(i - 1).vPosition, b = chain.GetLink(i).vPosition;
      EXPECT_NEAR((b - a).Length(), 0.5f, 1e-4f);
      EXPECT_LT((collar - b).Length(), (collar - a).Length());
    }
    // Spring 0 from the post end 0.15 along the axis; the collar spring
    // from the last link.
    EXPECT_NEAR(chain.GetSprings()[0]->GetWorldAnchorA().x, 0.15f, 1e-5f);
    EXPECT_EQ(chain.GetCollarSpring()->pBodyA, &chain.GetLink(c.links - 1));
    // The collar is not a rigid body, so this spring has no second body; Step is given the
    // collar's position instead.
    EXPECT_EQ(chain.GetCollarSpring()->pBodyB, nullptr);
  }
}

TEST(LionChain, TethersThatGiveNoUsableChainAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The count must lie between 2 and 200: 0.9 gives 1 link and 100.6 gives 201. NaN needs care
  // because both range comparisons with it are false, and converting NaN or infinity to an integer
  // is undefined in C++.
  for (float tether : {-1.0f, 0.0f, 0.9f, 100.6f, 1e9f, nan, std::numeric_limits<float>::infinity()}) {
    CLionChain chain;
    EXPECT_FALSE(chain.Build(Marker(), {0, 3, 1}, {0, 0, 0}, tether)) << tether;
    EXPECT_FALSE(chain.IsBuilt());
    chain.Step(1.0f / 30.0f, {0, 3, 1}, {0, 0, 1});  // harmless without links
  }
  EXPECT_EQ(CLionChain::LinkCountForTether(1.0f), 2);
  EXPECT_EQ(CLionChain::LinkCountForTether(100.0f), 200);
}

TEST(LionChain, PostEndTurnsTowardTheSecondLinkUnlessItIsOverhead) {
  CLionChain chain;
  ASSERT_TRUE(chain.Build(Marker(), {0, 3, 1}, {0, 0, 0}, 3.0f));
  // Link 1 sits at (1, 0, 1): the post end lies 0.15 toward it.
  chain.KeepFirstLinkAtPost({0, 0, 1});
  EXPECT_NEAR(chain.GetSprings()[0]->vAnchorA.x, 0.15f, 1e-5f);
  // Link 1 directly above the post end: the post end stays.
  CLionChain overhead;
  TTransform up = Marker();
  up.rot.Set(0, 0, 1, 0, 1, 0, -1, 0, 0);  // axis straight up
  // Here link 1 sits at (0, 0, 2), straight above the marker, so there is no sideways direction
  // for the post end to turn to.
  ASSERT_TRUE(overhead.Build(up, {0, 0, 5}, {0, 0, 0}, 3.0f));
  // A copy, not a reference, so the comparison below sees a change made by the call.
  const TVector3 fixedEnd = overhead.GetSprings()[0]->vAnchorA;
  overhead.KeepFirstLinkAtPost({0, 0, 1});
  EXPECT_EQ(overhead.GetSprings()[0]->vAnchorA.x, fixedEnd.x);
  EXPECT_EQ(overhead.GetSprings()[0]->vAnchorA.y, fixedEnd.y);
  EXPECT_EQ(overhead.GetSprings()[0]->vAnchorA.z, fixedEnd.z);
}

TEST(LionChain, FloorPushesASunkenLinkBackUp) {
  MassProperties props;
  const PointMassSphere point{{0, 0, 0}, CLionChain::kLinkSize, CLionChain::kLinkMass};
  TVector3 centre;
  // One sphere with the chain's own size and mass makes this body weigh as much as a real link.
  props.FromPointMasses(centre, 1, &point);
  CRigidBody body;
  TTransform at = TTransform::Identity();
  at.origin.Set(0, 0, 0.1f);
  ASSERT_TRUE(body.Init(at, {0, 0, -1.0f}, {0, 0, 0}, props, SurfaceMaterial{}, false));
  CPlanarPenaltyForce floor(&body, {0, 0, 0.3f}, {0, 0, 1});
  body.ClearAccumulators();
  floor.Apply();
  // Depth 0.2: 10 x 0.2 plus the sinking speed 1.0, times the mass.
  EXPECT_NEAR(body.vForce.z, body.fMass * 3.0f, 1e-3f);
  // Apply adds to the accumulated force, so it is cleared before the second reading. Above the
  // plane the floor must give nothing; otherwise it would pull links down.
  body.ClearAccumulators();
  body.vPosition.z = 0.5f;
  floor.Apply();
  EXPECT_EQ(body.vForce.z, 0.0f);
}

TEST(LionChain, SettlesUnderGravityAboveTheFloor) {
  CLionChain chain;
  ASSERT_TRUE(chain.Build(Marker(), {0, 3, 1}, {0, 0, 0}, 3.0f));
  // 300 steps of 1/30 s are ten seconds, time enough for an unstable chain to blow up.
  for (int i = 0; i < 300; ++i) chain.Step(1.0f / 30.0f, {0, 3, 1}, {0, 0, 1});
  for (int i = 0; i < chain.GetLinkCount(); ++i) {
    const TVector3 p = chain.GetLink(i).vPosition;
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The floor balances gravity at a depth of 9.8 / 10 below its plane
    // (0.3 above the post's origin): a link never sinks further.
    EXPECT_GT(p.z, 0.3f - 0.98f - 0.02f) << i;
    EXPECT_LT(p.z, 1.2f) << i;
  }
}

TEST(LionChain, DebugKeysScaleEveryChainAndTheRunningConstants) {
  // The constants are static, so they are reset before the chain takes them and again at the end,
  // or later tests would start from scaled values.
  CSarvokLion::ResetChainConstants();
  CSarvokLion lion;
  lion.fTetherDistance = 3.0f;
  ASSERT_TRUE(lion.chain.Build(Marker(), {0, 3, 1}, {0, 0, 0}, 3.0f));
  CSarvokLion::ScaleChainConstants(1.1f, 1.0f);
  CSarvokLion::ScaleChainConstants(1.1f, 1.0f);
  // Two steps of 1.1 multiply: 5000 x 1.21 = 6050. A damping factor of 1.0 leaves 1500 alone.
  // Springs already built must follow, although this lion was never put into the world.
  EXPECT_NEAR(CSarvokLion::fChainStiffness, 6050.0f, 1e-2f);
  EXPECT_EQ(CSarvokLion::fChainDamping, 1500.0f);
  for (const CSpringForce* s : lion.chain.GetSprings()) EXPECT_NEAR(s->fStiffness, 6050.0f, 1e-2f);
  CSarvokLion::ResetChainConstants();
}

class LionWorldTest : public FighterWorldTest {};

TEST_F(LionWorldTest, FirstSpawnPlacesOnePostAndChainLaterSpawnsMoveTheLionOnly) {
  auto postMesh = phystest::Build(phystest::BoxBody(0.3f, 0.1f, 10.0f));
  auto* lion = new CSarvokLion;
  FighterRecord r = fightertest::Record(10, false);
  lion->ApplyFighterRecord(&r, false);
  lion->fTetherDistance = 3.0f;
  TTransform start = TTransform::Identity();
  start.origin.Set(2, 2, 0);
  lion->SpawnLion(fighterMesh.get(), postMesh.get(), start);
  world->CreateObjectLocal(lion, -1);
  ASSERT_NE(lion->pChainPost, nullptr);
  CStructureBody* post = lion->pChainPost;
  EXPECT_TRUE(post->uObjectFlags & ObjectFlags::RigidDynamic);
  EXPECT_FALSE(lion->bDrawInventory);
  // The lion stands 3.0 along the spot's y axis, the post on the spot.
  EXPECT_NEAR(lion->transform.origin.x, 2.0f, 0.05f);
  EXPECT_NEAR(lion->transform.origin.y, 5.0f, 0.05f);
  EXPECT_EQ(lion->chain.GetLinkCount(), 6);

  TTransform again = start;
  again.origin.Set(-3, 0, 0);
  lion->SpawnLion(fighterMesh.get(), postMesh.get(), again);
  // The second spawn moves the lion to (-3, 3) but leaves the post at (2, 2), about 5.1 away and
  // beyond the tether of 3.0. The steps at the end check that the stretched chain still gives
  // finite positions.
  EXPECT_EQ(lion->pChainPost, post);
  EXPECT_EQ(lion->chain.GetLinkCount(), 6);
  EXPECT_NEAR(lion->transform.origin.y, 3.0f, 0.05f);
  // The world box spans the lion and the post.
  lion->UpdateWorldBounds(world->GetOctree());
  // The lion now stands at y = 3, so a box reaching down to 2 must take in the post.
  EXPECT_LE(lion->box.min.y, 2.0f + 1e-3f);
  Step(lion, 10);
  EXPECT_TRUE(std::isfinite(lion->chain.GetLink(5).vPosition.z));
}

}  // namespace
