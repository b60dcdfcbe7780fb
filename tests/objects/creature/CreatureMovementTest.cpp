#include <gtest/gtest.h>

#include <cmath>

#include "CreatureTestWorld.h"

namespace {
constexpr float kTwoPi = 6.2831853f;

TEST(CreatureSpeeds, InputsAreNormalisedAndScaledByTheMode) {
  struct Case {
    int mode;
    float forward, side;
    float wantForward, wantSide;
  } cases[] = {
      {0, 1.0f, 1.0f, 5.6568542f, -4.9497476f},  // the pair is normalised first
      {0, -1.0f, 0.0f, -6.0f, 0.0f},             // backward speed
      {1, 1.0f, 0.0f, 13.0f, 0.0f},
      {2, 0.5f, -0.5f, 2.0f, 1.5f},
      {3, -1.0f, 0.0f, 0.0f, 0.0f},  // crouching: no walking back
      {3, 0.0f, 1.0f, 0.0f, -6.0f},  // crouching: the side speed rolls
  };
  for (const Case& c : cases) {
    CCreature creature;
    creature.SetMovementMode(c.mode);
    creature.fForwardInput = c.forward;
    creature.fSideInput = c.side;
    creature.UpdateSpeeds();
    EXPECT_NEAR(creature.fDesiredForward, c.wantForward, 1e-4f) << c.mode << " " << c.forward << " " << c.side;
    EXPECT_NEAR(creature.fDesiredSide, c.wantSide, 1e-4f) << c.mode << " " << c.forward << " " << c.side;
  }
}

TEST_F(CreatureWorldTest, HeadingWrapsIntoOneTurn) {
  CCreature* c = AddCreature({0, 0, 2});
  c->fHeading = 0.0f;
  c->fTurnRate = 0.1f / (4.5f * 0.5f);
  c->UpdateControls(0.5f);
  EXPECT_NEAR(c->fHeading, kTwoPi - 0.1f, 1e-4f);
  c->fTurnRate = 0.0f;
  c->fPitchRate = 10.0f;
  c->UpdateControls(1.0f);
  EXPECT_FLOAT_EQ(c->fPitch, 1.0f);
}

TEST_F(CreatureWorldTest, WalksAndRunsAtTheModesSpeedsOnTheFloor) {
  struct Case {
    int mode;
    float forward, side;
    float speed;
  } cases[] = {{0, 1, 0, 8.0f}, {0, -1, 0, 6.0f}, {1, 1, 0, 13.0f}, {2, 0, 1, 3.0f}, {0, 0, -1, 7.0f}};
  float lane = -35.0f;
  for (const Case& k : cases) {
    // Each in its own lane, clear of the others.
    CCreature* c = Standing({-20, lane, 0.6f}, 0.7f);
    lane += 15.0f;
    c->SetMovementMode(k.mode);
    c->fForwardInput = k.forward;
    c->fSideInput = k.side;
    Step(c, 30);
    EXPECT_NEAR(Planar(c->vVelocity), k.speed, 0.1f) << k.mode;
    EXPECT_TRUE(c->IsGrounded()) << k.mode;
    EXPECT_FALSE(c->bSliding);
    // It walks on the floor, not into it or above it.
    EXPECT_NEAR(c->transform.origin.z, kRadius, 0.05f) << k.mode;
    // In the direction the heading and the inputs give.
    const TVector3 forward(std::cos(0.7f), std::sin(0.7f), 0.0f), left(-std::sin(0.7f), std::cos(0.7f), 0.0f);
    const TVector3 want = forward * (k.forward > 0 ? 1.0f : k.forward < 0 ? -1.0f : 0.0f) +
                          left * (k.side > 0 ? -1.0f : k.side < 0 ? 1.0f : 0.0f);
    EXPECT_GT(Dot(c->vVelocity, want), 0.99f * Planar(c->vVelocity)) << k.mode;
  }
}

TEST_F(CreatureWorldTest, JumpAddsUpToTheJumpSpeed) {
  // The 3.5 rule: rising faster than the jump speed adds nothing, falling
  // at 3.0 still gives a jump of 3.5.
  struct Case {
    float vz, want;
  } cases[] = {{8.0f, 8.0f}, {-3.0f, 3.5f}, {0.0f, 6.5f}, {4.0f, 6.5f}};
  float lane = -30.0f;
  for (const Case& k : cases) {
    CCreature* c = Standing({0, lane, 0.6f});
    lane += 10.0f;
    world->dGameTime += 1.0;
    c->vVelocity.Set(0, 0, k.vz);
    c->bJumpRequested = true;
    c->SteerVelocity(0.0f);
    EXPECT_FALSE(c->bJumpRequested);
    EXPECT_NEAR(c->vVelocity.z, k.want, 1e-5f) << k.vz;
    EXPECT_FLOAT_EQ(c->fJumpTime, static_cast<float>(world->dGameTime));
  }
}

TEST_F(CreatureWorldTest, AJumpLeavesTheFloorAndLandsAgain) {
  CCreature* c = Standing({0, 0, 0.6f});
  c->HandleInput(InputEvent{31, 0, 0, 1.0f});
  Step(c, 1);
  EXPECT_GT(c->vVelocity.z, 5.0f);
  Step(c, 9);
  EXPECT_GT(c->transform.origin.z, 1.0f);
  EXPECT_FALSE(c->IsGrounded());
  // 6.5 up against gravity of 20 lasts 0.65 s and lifts about 1.06.
  Step(c, 40);
  EXPECT_TRUE(c->IsGrounded());
  EXPECT_NEAR(c->transform.origin.z, kRadius, 0.05f);
}

TEST_F(CreatureWorldTest, AJumpRequestedInTheAirWaitsForTheFloorUnlessStuck) {
  CCreature* c = AddCreature({0, 0, 3.0f});
  Step(c, 3);
  ASSERT_FALSE(c->IsGrounded());
  c->bJumpRequested = true;
  c->SteerVelocity(kDt);
  EXPECT_TRUE(c->bJumpRequested);
  Step(c, 40);  // lands; the request is taken on the floor
  EXPECT_FALSE(c->bJumpRequested);
  EXPECT_GE(c->fJumpTime, 0.0f);

  CCreature* stuck = AddCreature({10, 10, 3.0f});
  Step(stuck, 3);
  stuck->fStuckTime = 0.31f;
  stuck->bJumpRequested = true;
  stuck->SteerVelocity(0.0f);
  EXPECT_FALSE(stuck->bJumpRequested);
}

TEST_F(CreatureWorldTest, SlidesOffSteepGroundUntilStuck) {
  // Ground whose normal has z = 0.5 (a rise of tan 60° per unit).
  MakeWorld(std::sqrt(3.0f));
  CCreature* c = AddCreature({10, 0, 10 * std::sqrt(3.0f) + 1.2f});
  Step(c, 20);
  EXPECT_TRUE(c->bSliding);
  const float z = c->transform.origin.z;
  Step(c, 10);
  EXPECT_LT(c->transform.origin.z, z - 0.2f);  // and it moves down the slope
  EXPECT_TRUE(c->bSliding);
  // A creature stuck on such ground for 0.3 s no longer counts as sliding.
  c->vLastPosition = c->transform.origin;
  c->fStuckTime = 0.31f;
  c->vVelocity.Set(0, 0, 0);
  c->UpdateMotion(1e-4f);
  EXPECT_FALSE(c->bSliding);

  // A walkable floor never slides.
  MakeWorld(0.0f);
  CCreature* flat = Standing({0, 0, 0.6f});
  flat->fForwardInput = 1.0f;
  Step(flat, 10);
  EXPECT_FALSE(flat->bSliding);
}

TEST_F(CreatureWorldTest, JumpAndLandingChannels) {
  CCreature* c = Standing({0, 0, 0.6f});
  EXPECT_FLOAT_EQ(c->GetTriggerValue(0), 1.0f);
  EXPECT_FLOAT_EQ(c->GetTriggerValue(80), 0.0f);  // standing still is not walking
  c->fForwardInput = 1.0f;
  Step(c, 5);
  EXPECT_FLOAT_EQ(c->GetTriggerValue(80), 1.0f);  // walking mode, on the move
  EXPECT_FLOAT_EQ(c->GetTriggerValue(81), 0.0f);
  c->fForwardInput = 0.0f;
  world->dGameTime += 1.0;
  c->bJumpRequested = true;
  c->SteerVelocity(0.0f);
  const double jumped = world->dGameTime;
  world->dGameTime = jumped + 0.15;
  EXPECT_FLOAT_EQ(c->GetTriggerValue(83), 1.0f);
  world->dGameTime = jumped + 0.25;
  EXPECT_FLOAT_EQ(c->GetTriggerValue(83), 0.0f);
  // A fall of more than 0.35 after 0.4 s in the air is a hard landing.
  CCreature* falling = AddCreature({20, 20, 4.0f});
  Step(falling, 40);
  ASSERT_TRUE(falling->IsGrounded());
  EXPECT_GT(falling->fLandingTime, 0.0f);
}

TEST_F(CreatureWorldTest, TheDestructionRunsOnce) {
  struct CCountingCreature : CCreature {
    void OnDestroyed() override {
      ++iDestroyed;
      CCreature::OnDestroyed();
    }
    int iDestroyed = 0;
  };
  auto* c = new CCountingCreature;
  c->SpawnWithMesh(-1, nullptr, TTransform::Identity());
  world->AddObject(c, -1);
  world->dGameTime = 3.0;
  c->ApplyDamage(60.0f);
  EXPECT_EQ(c->iDestroyed, 0);
  EXPECT_TRUE(c->IsAlive());
  c->ApplyDamage(120.0f);
  world->dGameTime = 4.0;
  c->ApplyDamage(150.0f);
  c->ApplyDamage(90.0f);  // a lower value does not bring it back
  EXPECT_FALSE(c->IsAlive());
  c->ApplyDamage(200.0f);
  EXPECT_EQ(c->iDestroyed, 1);
  EXPECT_FLOAT_EQ(c->fDeathTime, 3.0f);
  // Dead: no jump, no script, no look control; the physical step goes on.
  c->bJumpRequested = true;
  c->fTurnRate = 1.0f;
  const float heading = c->fHeading;
  c->Update(kDt);
  EXPECT_TRUE(c->bJumpRequested);
  EXPECT_FLOAT_EQ(c->fHeading, heading);
}

TEST_F(CreatureWorldTest, AICommandsSteerInTheCreaturesFrame) {
  CCreature* c = Standing({0, 0, 0.6f}, 1.5707964f);  // facing +y
  c->MoveToward(TVector3(0, 10, 0.5f), kDt, 1.0f, 0.1f);
  EXPECT_NEAR(c->fForwardInput, 1.0f, 1e-4f);
  EXPECT_NEAR(c->fSideInput, 0.0f, 1e-4f);
  c->MoveToward(TVector3(-4, 0, 0.5f), kDt, 1.0f, 0.1f);  // on its left
  EXPECT_NEAR(c->fSideInput, -1.0f, 1e-4f);
  c->TurnToward(TVector3(-4, 0, 0.5f), kDt);
  EXPECT_NEAR(c->fTurnRate, -0.5f, 1e-4f);
  c->MoveToward(c->transform.origin, kDt, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(c->fForwardInput, 0.0f);
  c->Stop();
  EXPECT_FLOAT_EQ(c->fTurnRate, 0.0f);
}

TEST_F(CreatureWorldTest, InputActionsPressAndRelease) {
  CCreature* c = AddCreature({0, 0, 2});
  c->HandleInput(InputEvent{19, 0, 0, 0.75f});
  EXPECT_FLOAT_EQ(c->fForwardInput, 0.75f);
  c->HandleInput(InputEvent{-20, 0, 0, 0});  // releasing back leaves forward
  EXPECT_FLOAT_EQ(c->fForwardInput, 0.75f);
  c->HandleInput(InputEvent{-19, 0, 0, 0});
  EXPECT_FLOAT_EQ(c->fForwardInput, 0.0f);
  c->HandleInput(InputEvent{21, 0, 0, 1.0f});
  EXPECT_FLOAT_EQ(c->fSideInput, -1.0f);
  c->HandleInput(InputEvent{39, 0, 0, 1.0f});
  EXPECT_EQ(c->iMovementMode, 1);
  c->HandleInput(InputEvent{-37, 0, 0, 0});  // not crouching: stays running
  EXPECT_EQ(c->iMovementMode, 1);
  c->HandleInput(InputEvent{-39, 0, 0, 0});
  EXPECT_EQ(c->iMovementMode, 0);
  c->bCanJump = false;
  c->HandleInput(InputEvent{31, 0, 0, 1.0f});
  EXPECT_FALSE(c->bJumpRequested);
}

}  // namespace
