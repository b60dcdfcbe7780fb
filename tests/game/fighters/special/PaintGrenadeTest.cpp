/*
 * Checks the paint grenade from throw to end: the blast radius formula, the network record, the
 * item that throws it and its life in the world. Setup or a replicated message gives it place,
 * velocity and throw parameters. Update then moves it until it lands, and from there
 * fExplosionTime drives the radius, the particles and the splats until it is dead. The world tests
 * call Update on the grenade themselves, so time passes only as they step it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ByteStream.h"
#include "game/fighters/special/PaintGrenade.h"
#include "game/fighters/special/Flag.h"
#include "game/fighters/special/PaintGrenadeItem.h"
#include "objects/types/ItemTypeRegistry.h"
#include "support/SpecialWorld.h"

namespace {

TEST(PaintBlast, GrowsThenShrinksOverItsLifetime) {
  const PaintThrowParams p;
  struct Case {
    float t, radius;
  } cases[] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.5f}, {1.4f, 1.0f}, {1.8f, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(PaintBlastRadius(c.t, p), c.radius, 1e-5f) << c.t;
}

TEST(PaintBlast, NoShrinkingPhaseDividesByNothing) {
  PaintThrowParams p;
  p.f[0] = p.f[1] = 1.0f;  // lifetime equals growth time
  for (float t : {0.0f, 0.5f, 1.0f, 1.5f}) EXPECT_TRUE(std::isfinite(PaintBlastRadius(t, p))) << t;
  // With no time to shrink in, the end of the life wins over the end of the growth: the radius is
  // 0.5, not the peak of 1.5. The case with both times 0 would otherwise divide 0 by 0.
  EXPECT_EQ(PaintBlastRadius(1.0f, p), 0.5f);
  p.f[0] = p.f[1] = 0.0f;
  EXPECT_EQ(PaintBlastRadius(0.0f, p), 0.5f);
}

TEST(PaintGrenadeMessage, RoundTripsAndRefusesShortOrWildRecords) {
  PaintGrenadeState s;
  s.iObjectId = 77;
  s.uKind = 2;
  s.uWord = 9;
  s.iOwnerId = 300;
  s.vPosition.Set(1, 2, 3);
  s.vVelocity.Set(-4, 5, 6);
  s.params.f[2] = 2.5f;
  uint8_t bytes[PaintGrenadeState::kSize];
  s.Write(bytes);
  // Byte 0 carries the record's own length, 68, which is why 67 bytes are refused below.
  EXPECT_EQ(bytes[0], 68);
  EXPECT_EQ(bytes[11], 53);
  PaintGrenadeState r;
  ASSERT_TRUE(r.Read(bytes, sizeof bytes));
  EXPECT_EQ(r.iObjectId, 77);
  EXPECT_EQ(r.iOwnerId, 300);
  EXPECT_EQ(r.vVelocity.x, -4.0f);
  EXPECT_EQ(r.params.f[2], 2.5f);

  EXPECT_FALSE(r.Read(bytes, 67));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Bad {
    int field;  // byte offset of a float
    float value;
  } bad[] = {{16, nan}, {28, std::numeric_limits<float>::infinity()}, {40, -1.0f}, {48, 1e30f}, {56, 0.0f}};
  for (const Bad& b : bad) {
    PaintGrenadeState w = s;
    uint8_t copy[PaintGrenadeState::kSize];
    w.Write(copy);
    WriteF32(copy + b.field, b.value);
    PaintGrenadeState out;
    // A marker value: a refused Read must leave the target as it was, not half filled.
    out.iObjectId = -5;
    EXPECT_FALSE(out.Read(copy, sizeof copy)) << b.field;
    EXPECT_EQ(out.iObjectId, -5);
  }
}

TEST(PaintGrenadeItem, ThrowsAtTwelveWithTwoUpAndTheThrowersVelocity) {
  CPaintGrenadeItem item;
  EXPECT_STREQ(item.GetSingularName(), "paint grenade");
  char text[64];
  // The text has 31 characters, and the result of 32 counts the terminating zero as well.
  EXPECT_EQ(item.FormatPickupMessage(3, text, sizeof text), 32);
  EXPECT_STREQ(text, "You have found paint grenades!\n");

  TTransform mount = TTransform::Identity();
  mount.origin.Set(0, 0, 1);
  // The aim from (0, 0, 1) to (5, 0, 1) is +x, so the velocity is 12 along x plus 2 up.
  CPaintGrenade* g = item.MakeGrenade(nullptr, nullptr, &mount, {5, 0, 1});
  EXPECT_NEAR(g->vVelocity.x, 12.0f, 1e-5f);
  EXPECT_NEAR(g->vVelocity.y, 0.0f, 1e-5f);
  EXPECT_NEAR(g->vVelocity.z, 2.0f, 1e-5f);
  EXPECT_EQ(g->transform.origin.z, 1.0f);
  // Before the explosion the radius is 0, although the formula gives 0.5 at time 0.
  EXPECT_EQ(g->GetBlastRadius(), 0.0f);
  EXPECT_FALSE(g->HasExploded());
  delete g;

  CSphereCollisionObject running;
  running.vVelocity.Set(1, 1, 0);
  // The target is now 1 away instead of 5, yet the throw is as fast: distance sets the direction
  // alone. The thrower's (1, 1, 0) is added on top, giving 13 and 1.
  g = item.MakeGrenade(nullptr, &running, &mount, {1, 0, 1});
  EXPECT_NEAR(g->vVelocity.x, 13.0f, 1e-5f);
  EXPECT_NEAR(g->vVelocity.y, 1.0f, 1e-5f);
  delete g;
}

class PaintWorldTest : public SpecialWorldTest {
public:
  CPaintGrenade* Thrown(CSarvokAvatar* thrower, const TVector3& at, const TVector3& velocity) {
    auto* g = new CPaintGrenade;
    g->Setup(thrower ? thrower->GetObjectId() : -1, at, velocity, PaintThrowParams{}, true);
    world->CreateObjectLocal(g, -1);
    return g;
  }
  void Run(CPaintGrenade* g, float seconds) {
    // The small margin keeps rounding in the summed time from adding one update too many.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) g->Update(kDt);
  }
};

TEST_F(PaintWorldTest, LandingAtOnceExplodesAndSplatsInThatFrame) {
  CSarvokAvatar* thrower = Fighter(2, {-5, -5, 0});
  CPaintGrenade* g = Thrown(thrower, {0, 0, 0.06f}, {0, 0, -3.0f});
  // The full team ID of the thrower, not a byte of it.
  EXPECT_EQ(g->paintHit.iTeamId, teams[2]->GetObjectId());
  EXPECT_EQ(g->paintHit.iAttackerId, thrower->GetObjectId());
  // At a speed of 3 the 0.06 to the floor takes 0.02 s, so the first update already lands it.
  g->Update(kDt);
  ASSERT_TRUE(g->HasExploded());
  EXPECT_EQ(g->iSplatRays, 1);
  EXPECT_NEAR(g->vImpactNormal.z, 1.0f, 1e-3f);
  // No jet may point into the surface that was hit.
  for (const PaintJet& jet : g->jets) EXPECT_GE(jet.vDirection.Dot(g->vImpactNormal), 0.0f);
}

TEST_F(PaintWorldTest, BlastRadiusFollowsTheExplosionTimeAndTheGrenadeGoesAt18) {
  CPaintGrenade* g = Thrown(nullptr, {0, 0, 0.06f}, {0, 0, -3.0f});
  g->Update(kDt);
  ASSERT_TRUE(g->HasExploded());
  EXPECT_NEAR(g->GetBlastRadius(), 0.5f, 1e-5f);
  Run(g, 0.5f);
  EXPECT_NEAR(g->fExplosionTime, 0.5f, 1e-3f);
  EXPECT_NEAR(g->GetBlastRadius(), 1.0f, 1e-3f);
  // 0.5 + 0.9 = 1.4 s after the explosion: the radius is 1.0 again, this time on the way down.
  Run(g, 0.9f);
  EXPECT_NEAR(g->GetBlastRadius(), 1.0f, 2e-3f);
  EXPECT_FALSE(g->IsDead());
  // Particles never outlive the rim (tested before the blast shrinks in
  // the same frame, so by at most one frame's shrinking).
  EXPECT_GT(g->vParticles.size(), 0u);
  for (const PaintParticle& p : g->vParticles)
    if (p.bActive) {
      // The blast shrinks by 1.0 in 0.8 s, or 1.25 a second, so 0.05 covers a frame of up to 0.04
      // s.
      EXPECT_LE((p.vPosition - g->transform.origin).Length(), g->GetBlastRadius() + 0.05f);
    }
  Run(g, 0.4f + kDt);
  EXPECT_TRUE(g->IsDead());
  // Splats at 0, 0.4, 0.8, 1.2 and 1.6 s.
  EXPECT_EQ(g->iSplatRays, 5);
}

TEST_F(PaintWorldTest, SprayColourFollowsTheThrowersTeam) {
  CSarvokAvatar* blue = Fighter(1, {-5, -5, 0});
  CSarvokAvatar* red = Fighter(2, {5, 5, 0});
  CPaintGrenade* b = Thrown(blue, {0, 0, 3}, {0, 0, 0});
  CPaintGrenade* r = Thrown(red, {1, 0, 3}, {0, 0, 0});
  EXPECT_FALSE(b->SpraysRed());
  EXPECT_TRUE(r->SpraysRed());
}

TEST_F(PaintWorldTest, LeavingTheOctreeDeletesIt) {
  // Fast enough to leave the world in one update. Leaving ends the grenade without an explosion,
  // so no paint is sprayed out there.
  CPaintGrenade* g = Thrown(nullptr, {0, 0, 99.0f}, {0, 0, 200.0f});
  g->Update(kDt);
  EXPECT_TRUE(g->IsDead());
  EXPECT_FALSE(g->HasExploded());
}

TEST_F(PaintWorldTest, ReplicatedGrenadeIsSetUpOnceFromItsMessage) {
  CPaintGrenade* source = Thrown(nullptr, {2, 2, 3}, {1, 0, 0});
  GameMessage* m = source->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  CPaintGrenade copy;
  EXPECT_TRUE(copy.HandleMessage(0, m));
  // The copy was never set up by hand, so having collision spheres shows that the message did it.
  EXPECT_TRUE(copy.HasCollisionSpheres());
  EXPECT_EQ(copy.transform.origin.x, 2.0f);
  EXPECT_EQ(copy.vVelocity.x, 1.0f);
  // A short message is answered but changes nothing.
  uint8_t shortBytes[20] = {20, 0, 0, 0, 0, 0, 3};
  CPaintGrenade other;
  // The result says that the message was handled, not that it was accepted; the missing spheres
  // show that it was refused.
  EXPECT_TRUE(other.HandleMessageBytes(0, shortBytes, sizeof shortBytes));
  EXPECT_FALSE(other.HasCollisionSpheres());
}

}  // namespace

namespace {

TEST(SpecialItemTypes, FlagsAndTheGrenadeTakeTheirSlots) {
  RegisterSpecialItemTypes(-1);
  for (int type : {2, 3, 4}) {
    ASSERT_NE(dynamic_cast<CInventoryFlag*>(GetItemType(type)), nullptr) << type;
    EXPECT_EQ(GetItemType(type)->iTypeNumber, type);
  }
  EXPECT_NE(dynamic_cast<CPaintGrenadeItem*>(GetItemType(5)), nullptr);
  EXPECT_EQ(GetItemType(0), nullptr);
  EXPECT_EQ(GetItemType(1), nullptr);
  // The registry is global, so the types would otherwise still be there for the next test.
  ClearItemTypeRegistry();
}

}  // namespace
