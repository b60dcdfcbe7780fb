/*
 * Checks which clip CCreature starts in a given state, with its clip calls overridden by set
 * values and a record. A case fills in the motion, inputs and running clip, calls UpdateSpeeds and
 * then ChooseAnimation, and compares what PlayAction was asked for. A second test covers the
 * locked actions, a few action names and the displacement of an action without a clip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/creature/Creature.h"

namespace {

// The clip side replaced by a record of what is asked: the action playing,
// its clip time and every clip 1.0 long.
class CClipProbe : public CCreature {
public:
  int GetCurrentAction() override { return iAction; }
  float GetCurrentClipTime() override { return fTime; }
  float GetActionClipLength(int) override { return 1.0f; }
  // Nothing is really played: iAction and fTime stay as the case set them, so each choice is
  // judged against a fixed clip.
  void PlayAction(int action, float start) override { played.push_back({action, start}); }
  struct Play {
    int action;
    float start;
  };
  int iAction = 0;
  float fTime = 0.0f;
  std::vector<Play> played;
};

TEST(CreatureAnimation, ChoosesTheClipOfTheMoment) {
  struct Case {
    const char* what;
    bool grounded;
    int mode;
    int current;
    float time;
    TVector3 velocity;
    float forward, side, turn;
    int want;  // -1: nothing is started
    // A gait takes over the running clip's time, as 0.4 in the walk case, while a jump, landing or
    // roll starts at 0. Getting up mirrors the crouch: 0.25 into going down starts the way up at 1
    // − 0.25 = 0.75.
    float wantStart;
  } cases[] = {
      {"jump running", false, 0, 3, 0.3f, {3, 0, 4}, 1, 0, 0, 24, 0},
      {"jump standing", false, 0, 0, 0.3f, {0, 0, 4}, 0, 0, 0, 25, 0},
      {"jump clip still running", false, 0, 24, 0.5f, {3, 0, -1}, 0, 0, 0, -1, 0},
      {"jump done, falling", false, 0, 24, 1.0f, {3, 0, -1}, 0, 0, 0, 26, 0},
      {"falling goes on", false, 0, 27, 3.0f, {0, 0, -5}, 0, 0, 0, -1, 0},
      {"land running", true, 0, 26, 0.2f, {3, 0, 0}, 1, 0, 0, 28, 0},
      {"land standing", true, 0, 27, 0.2f, {0, 0, 0}, 0, 0, 0, 29, 0},
      {"landing plays out", true, 0, 29, 0.5f, {0, 0, 0}, 0, 0, 0, -1, 0},
      {"idle", true, 0, 3, 0.4f, {0, 0, 0}, 0, 0, 0, 0, 0},
      {"idle is not restarted", true, 0, 0, 0.4f, {0, 0, 0}, 0, 0, 0, -1, 0},
      {"walk keeps the gait's phase", true, 0, 0, 0.4f, {0, 0, 0}, 1, 0, 0, 3, 0.4f},
      {"run back", true, 1, 0, 0.2f, {0, 0, 0}, -1, 0, 0, 12, 0.2f},
      {"sneak right", true, 2, 0, 0.2f, {0, 0, 0}, 0, 1, 0, 18, 0.2f},
      {"turn left", true, 0, 0, 0.2f, {0, 0, 0}, 0, 0, 0.8f, 7, 0},
      {"small turn is none", true, 0, 3, 0.2f, {0, 0, 0}, 0, 0, 0.4f, 0, 0},
      {"crouch down", true, 3, 0, 0.2f, {0, 0, 0}, 0, 0, 0, 19, 0},
      {"a getup plays out before crouching", true, 3, 23, 0.25f, {0, 0, 0}, 0, 0, 0, -1, 0},
      {"crouch after a getup", true, 3, 23, 1.0f, {0, 0, 0}, 0, 0, 0, 19, 0.0f},
      {"crouch plays out", true, 3, 19, 0.5f, {0, 0, 0}, 0, 0, 0, -1, 0},
      {"crouch idle", true, 3, 19, 1.0f, {0, 0, 0}, 0, 0, 0, 20, 0},
      {"roll left", true, 3, 20, 0.3f, {0, 0, 0}, 0, -1, 0, 21, 0},
      {"a roll runs to its end", true, 3, 21, 0.5f, {0, 0, 0}, 0, 1, 0, -1, 0},
      {"stand up from crouch", true, 0, 19, 0.25f, {0, 0, 0}, 0, 0, 0, 23, 0.75f},
      {"walk out of a crouch", true, 0, 20, 0.25f, {0, 0, 0}, 1, 0, 0, 3, 0.25f},
      {"look plays out", true, 0, 67, 0.5f, {0, 0, 0}, 1, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    CClipProbe probe;
    // Being on the ground is expressed through both air time and drop: 0 for grounded, 1 for
    // airborne.
    probe.fAirTime = c.grounded ? 0.0f : 1.0f;
    probe.fMaxDrop = c.grounded ? 0.0f : 1.0f;
    probe.SetMovementMode(c.mode);
    probe.iAction = c.current;
    probe.fTime = c.time;
    probe.vVelocity = c.velocity;
    probe.fForwardInput = c.forward;
    probe.fSideInput = c.side;
    probe.fTurnRate = c.turn;
    probe.UpdateSpeeds();
    probe.ChooseAnimation(1.0f / 30.0f);
    if (c.want < 0) {
      EXPECT_TRUE(probe.played.empty()) << c.what;
      continue;
    }
    // ASSERT rather than EXPECT, because played[0] below needs an entry. More than one start in a
    // single choice fails as well.
    ASSERT_EQ(probe.played.size(), 1u) << c.what;
    EXPECT_EQ(probe.played[0].action, c.want) << c.what;
    EXPECT_FLOAT_EQ(probe.played[0].start, c.wantStart) << c.what;
  }
}

TEST(CreatureAnimation, LockedActionsAndTheRollsMotion) {
  for (int a = 0; a < CreatureAction::Count; ++a) {
    // 66 lies between the two ranges and is not locked. Nor are the landing, crouch and getup
    // clips of the cases above, which ChooseAnimation still lets play out.
    const bool locked = a == 21 || a == 22 || (a >= 30 && a <= 65) || (a >= 67 && a <= 70);
    EXPECT_EQ(IsLockedCreatureAction(a), locked) << a;
  }
  EXPECT_STREQ(GetCreatureActionName(13), "RunStrafeLeft");
  EXPECT_STREQ(GetCreatureActionName(70), "crouchlookright");
  EXPECT_EQ(GetCreatureActionName(71), nullptr);
  // Without a clip the roll has no length to run over: t stays 0 and the
  // speed is 0; with the heading at 0 a left roll goes along +y.
  CCreature c;
  TVector3 v;
  // A clip length of 0 must give a speed of zero, not a division by it.
  c.GetActionDisplacement(v, CreatureAction::RollLeft, 0.5f);
  EXPECT_FLOAT_EQ(v.Length(), 0.0f);
  c.GetActionDisplacement(v, CreatureAction::Forward, 0.5f);
  EXPECT_FLOAT_EQ(v.Length(), 0.0f);
}

}  // namespace
