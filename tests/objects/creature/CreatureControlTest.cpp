/*
 * Checks that a paused input manager zeroes the look and move inputs of the creature that the
 * session names as the local avatar, even while an action is held at full strength.
 */
#include <gtest/gtest.h>

#include "core/input/ControlInterface.h"
#include "support/ItemTestWorld.h"
#include "CreatureTestWorld.h"

namespace {

// Holds one action at full strength and may report itself paused.
class CHeldInput : public CControlInterface {
public:
  void Poll() override {}
  void GetEvents(std::vector<InputEvent>&) override {}
  void EndFrame() override {}
  float GetActionValue(int action) override { return action == iHeld ? 1.0f : 0.0f; }
  bool IsPaused() const override { return bPaused; }
  int iHeld = 30;
  bool bPaused = false;
};

class CreatureControlTest : public CreatureWorldTest {
public:
  void SetUp() override {
    // Registered before the base SetUp, so that a session manager created there is a
    // CAvatarSession; TearDown puts the stub back, because the registration outlives the fixture.
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CAvatarSession; });
    CreatureWorldTest::SetUp();
    world->SetInputManager(&input);
  }
  void TearDown() override {
    CAvatarSession::pAvatar = nullptr;
    CreatureWorldTest::TearDown();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
  CHeldInput input;
};

TEST_F(CreatureControlTest, APausedInputManagerHoldsTheLocalAvatarsLookAndMoveInputs) {
  CCreature* c = Standing({0, 0, 1});
  CAvatarSession::pAvatar = c;
  // The unpaused update comes first to show that the held action turns the avatar; otherwise the
  // zeros below would prove nothing.
  c->UpdateControls(kDt);
  EXPECT_GT(c->fTurnRate, 0.0f);
  input.bPaused = true;
  c->fForwardInput = 1.0f;
  c->fSideInput = 0.5f;
  c->UpdateControls(kDt);
  EXPECT_EQ(c->fTurnRate, 0.0f);
  EXPECT_EQ(c->fPitchRate, 0.0f);
  EXPECT_EQ(c->fForwardInput, 0.0f);
  EXPECT_EQ(c->fSideInput, 0.0f);
}

}  // namespace
