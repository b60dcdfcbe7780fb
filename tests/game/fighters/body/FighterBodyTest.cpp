/*
 * Steps fighters through a test world at 30 steps a second and checks what their bodies do:
 * landing, moving, running timed channels, choosing clips, following a script and being drawn. A
 * test sets inputs, modes or damage on the fighter, lets Step carry them out, then reads back
 * velocity, triggers, clips or the mesh's facing. The world link, the debug flag and the key
 * states are global, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "game/fighters/body/FighterActions.h"
#include "core/debug/DebugFlags.h"
#include "core/input/InputEvent.h"
#include "platform/input/KeyState.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "scene/anim/AnimationClip.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/SideCamera.h"

namespace {

// Ids run from 0 to 70. Outside that range the name is null, while an id inside it without a clip
// gives an empty string, so a caller has to tell the two apart. The special range, 21 to 65, also
// takes in ids without a clip, such as 58.
TEST(FighterActionTable, BindsTheFighterClipNames) {
  struct Case {
    int action;
    const char* name;
  } cases[] = {{0, "Fidle"}, {3, "Fwalk"},  {4, "FwalkB"}, {5, "FstepL"}, {13, "FstepL"}, {14, "FstepR"},
               {11, "Run"},  {12, "Run"},   {16, ""},      {21, "Fidle"}, {41, "Fidle"},  {42, "Hit"},
               {57, "Hit"},  {58, ""},      {66, ""},      {67, "Fidle"}, {70, "Fidle"}};
  for (const Case& c : cases) EXPECT_STREQ(GetFighterActionName(c.action), c.name) << c.action;
  EXPECT_EQ(GetFighterActionName(-1), nullptr);
  EXPECT_EQ(GetFighterActionName(71), nullptr);
  EXPECT_TRUE(IsFighterSpecialAction(21));
  EXPECT_TRUE(IsFighterSpecialAction(65));
  EXPECT_FALSE(IsFighterSpecialAction(66));
  EXPECT_FALSE(IsFighterSpecialAction(20));
}

TEST_F(FighterWorldTest, FirstGroundContactIsAHardLanding) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0.5f});
  // A new fighter starts with 10 already entered as air time and as drop. That is why a fall of
  // half a unit counts as a hard landing.
  EXPECT_FLOAT_EQ(f->fAirTime, 10.0f);
  EXPECT_FLOAT_EQ(f->fMaxDrop, 10.0f);
  bool landed = false;
  // Stops at the very step that raises channel 84. The channel goes off again within 0.3 s, so
  // looking once after a fixed number of steps could miss it.
  for (int i = 0; i < 30 && !landed; ++i) {
    Step(f, 1);
    landed = f->GetTriggerValue(84) == 1.0f;
  }
  EXPECT_TRUE(landed);
  EXPECT_TRUE(f->IsGrounded());
  Step(f, 9);  // 0.3 s later the channel is off again
  EXPECT_EQ(f->GetTriggerValue(84), 0.0f);
}

TEST_F(FighterWorldTest, WalksAndRunsAtTheModeSpeeds) {
  struct Case {
    int speed;
    int mode;
    float forward, side;
    float want;
  } cases[] = {
      {10, 0, 1, 0, 2.1f},  {10, 1, 1, 0, 4.0f},  {10, 0, -1, 0, 2.1f}, {10, 0, 0, 1, 2.4f},
      {10, 1, 0, -1, 3.2f}, {20, 0, 1, 0, 2.31f}, {20, 1, 1, 0, 4.4f},  {-100, 0, 1, 0, 0.21f},
  };
  // Fighters stay in the world after their case, so each gets a lane of its own, from -36 to 27.
  // The spacing of 9 is well beyond the 3.2 units the fastest sideways mover covers in its second.
  float lane = -36.0f;
  for (const Case& k : cases) {
    CSarvokAvatar* f = Standing(fightertest::Record(k.speed, false), {-30, lane, 0.0f}, 0.0f);
    lane += 9.0f;
    f->SetMovementMode(k.mode);
    f->fForwardInput = k.forward;
    f->fSideInput = k.side;
    // One second of steps gives the velocity time to settle at the wanted speed before it is
    // measured.
    Step(f, 30);
    EXPECT_NEAR(Planar(f->vVelocity), k.want, 0.02f) << k.speed << " mode " << k.mode;
    // Forward is +x at heading 0; a positive side input goes to the right (-y).
    const TVector3 d = f->vVelocity;
    if (k.forward != 0) {
      EXPECT_GT(d.x * k.forward, 0.0f);
    }
    if (k.side != 0) {
      EXPECT_LT(d.y * k.side, 0.0f);
    }
  }
}

TEST_F(FighterWorldTest, CrouchingMovesOnlySideways) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  f->SetMovementMode3();
  EXPECT_EQ(f->iMovementMode, 3);
  f->fForwardInput = 1.0f;
  // Called directly instead of through Step, so the test reads the speed asked for and not the one
  // the body has reached.
  f->UpdateSpeeds();
  EXPECT_EQ(f->fDesiredForward, 0.0f);
  f->fForwardInput = 0.0f;
  f->fSideInput = 1.0f;
  f->UpdateSpeeds();
  // Negative because a positive side input means right, which is -y at heading 0.
  EXPECT_NEAR(f->fDesiredSide, -6.0f, 1e-5f);
}

TEST_F(FighterWorldTest, SneakIsReachedOnlyThroughAMotionRecord) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  // Neither this setter nor input action 38 changes the mode, so the test has to write the field
  // itself further down.
  f->SetMovementMode2();
  EXPECT_EQ(f->iMovementMode, 0);
  InputEvent sneak;
  sneak.iAction = 38;
  f->HandleInput(sneak);
  EXPECT_EQ(f->iMovementMode, 0);
  // In mode 2 the body keeps whatever clip plays.
  f->iMovementMode = 2;
  f->PlayAction(FighterAction::Walk, 0.0f);
  // With no input the fighter has no reason to walk, so a Walk clip still current after five steps
  // shows that mode 2 leaves the clip alone.
  f->fForwardInput = 0.0f;
  Step(f, 5);
  EXPECT_EQ(f->GetCurrentAction(), FighterAction::Walk);
}

TEST_F(FighterWorldTest, TimedChannelsRunTheirCountdown) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  f->SetEventTimer(149, 2.0f);
  f->SetEventTimer(150, 2.0f);
  f->SetEventTimer(134, 2.0f);  // between the ranges: ignored
  EXPECT_EQ(CSarvokCreature::EventTimerIndex(149), 22);
  EXPECT_EQ(CSarvokCreature::EventTimerIndex(150), 23);
  EXPECT_EQ(CSarvokCreature::EventTimerIndex(134), -1);
  EXPECT_EQ(f->GetTriggerValue(149), 1.0f);
  EXPECT_EQ(f->GetTriggerValue(150), 1.0f);
  EXPECT_EQ(f->GetTriggerValue(134), 0.0f);
  // Two seconds are 60 steps. The channel is read after 59 and after 61, which leaves a step on
  // either side for rounding in the countdown.
  Step(f, 59);
  EXPECT_EQ(f->GetTriggerValue(150), 1.0f);
  Step(f, 2);
  EXPECT_EQ(f->GetTriggerValue(150), 0.0f);
}

TEST_F(FighterWorldTest, ActionsWithoutAClipOnlyChangeTheCurrentAction) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  const AnimationClip* before = f->pMeshInstance->operations.GetCurrentClip();
  // Id 60 is valid but has no clip. The action id moves on while the mesh goes on playing the old
  // clip, so neither can be worked out from the other.
  f->PlayAction(60, 0.0f);
  EXPECT_EQ(f->GetCurrentAction(), 60);
  EXPECT_EQ(f->pMeshInstance->operations.GetCurrentClip(), before);
}

class PreFightLink : public CFighterWorldLink {
public:
  bool IsPreFight(CGameWorld*) override { return bPreFight; }
  bool bPreFight = true;
};

TEST_F(FighterWorldTest, AFollowUpQueuedBeforeTheFightIsDropped) {
  PreFightLink link;
  SetFighterWorldLink(&link);
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0});
  const AnimationClipTable* clips = f->pMeshInstance->pClipTable;
  ASSERT_NE(clips, nullptr);
  f->PlayAnimationThen(clips->FindClip("Hit"), 0.0f, 0.0f, 1.0f, clips->FindClip("Death"), 0.0f, 0.0f, 1.0f);
  Step(f, 3);
  // While the pre-fight phase lasts the follow-up is merely held; it is the first step after the
  // phase ends that throws it away.
  EXPECT_NE(f->pendingClip.pClip, nullptr);
  link.bPreFight = false;
  Step(f, 1);
  EXPECT_EQ(f->pendingClip.pClip, nullptr);

  // During the fight the follow-up plays once the clip has finished.
  f->PlayAnimationThen(clips->FindClip("Hit"), 0.0f, 0.0f, 1.0f, clips->FindClip("Death"), 0.0f, 0.0f, 1.0f);
  // Twenty steps, about 0.67 s, are enough for the Hit clip to run out.
  Step(f, 20);
  EXPECT_EQ(f->pendingClip.pClip, nullptr);
  // An empty pending clip alone would also fit a dropped follow-up, as above. The name of the
  // running clip shows that this one was played.
  EXPECT_STREQ(f->pMeshInstance->operations.GetCurrentClip()->GetName(), "Death");
  SetFighterWorldLink(nullptr);
}

// A knock-back clip keeps the body's inputs and so its motion; any other
// dead body stops at once.
TEST_F(FighterWorldTest, ADeadBodyStopsUnlessItPlaysAKnockBack) {
  CSarvokAvatar* a = Standing(fightertest::Record(10, false), {-10, 0, 0});
  CSarvokAvatar* b = Standing(fightertest::Record(10, false), {10, 0, 0});
  const AnimationClipTable* clips = a->pMeshInstance->pClipTable;
  // Both bodies get the same damage, velocity and input, so the clip is the only thing that can
  // make them behave differently.
  for (CSarvokAvatar* f : {a, b}) {
    f->SetDamage(f->fMaxDamage);
    f->vVelocity.Set(3, 0, 0);
    f->fForwardInput = 1.0f;
  }
  // Started after the damage is set, so these are the clips playing when the dead bodies are
  // stepped.
  b->pMeshInstance->PlayAnimation(clips->FindClip("KBDIn_back"), 0.0f, 0.0f, true, nullptr, 1.0f);
  a->pMeshInstance->PlayAnimation(clips->FindClip("Death"), 0.0f, 0.0f, true, nullptr, 1.0f);
  Step(a, 1);
  Step(b, 1);
  // Exactly zero after a single step: the body is stopped outright, not slowed down.
  EXPECT_EQ(Planar(a->vVelocity), 0.0f);
  EXPECT_GT(Planar(b->vVelocity), 2.0f);
}

}  // namespace

namespace {

// Walks to a point the way the fighters' control scripts do: turning
// toward it and moving with the forward input.
class CWalkToScript : public CAIActionScript {
public:
  explicit CWalkToScript(const TVector3& to) : vTo(to) {}
  // Keeps nothing but the goal between updates; the turn and the move are worked out afresh from
  // where the fighter stands.
  bool Update(float seconds) override {
    pControl->TurnToward(vTo, seconds);
    pControl->MoveToward(vTo, seconds, 1.0f, 0.5f);
    return true;
  }
  TVector3 vTo;
};

TEST_F(FighterWorldTest, ABehaviourScriptSteersTheFighter) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0}, 0.0f);
  // The fighter starts facing +x and the goal lies along +y, a quarter turn away, hence the
  // heading of 1.5708 expected below. Eight units at 2.1 a second take about 3.8 s, so the 300
  // steps, or 10 s, leave ample time for turning.
  const TVector3 goal(0, 8, 0);
  f->SetBehaviour(new CWalkToScript(goal));
  float best = 1e9f;
  for (int i = 0; i < 300; ++i) {
    Step(f, 1);
    const TVector3 d = goal - f->transform.origin;
    // Keeps the closest approach, so the result does not depend on where the fighter happens to be
    // at the last step.
    best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
  }
  // The script turned the fighter to its goal and walks it there at its
  // walking speed.
  EXPECT_NEAR(f->fHeading, 1.5708f, 0.1f);
  EXPECT_LE(Planar(f->vVelocity), 2.1f + 1e-3f);
  EXPECT_LT(best, 1.0f);
}

// A drawn frame places the body mesh at the upright body again; the yaw
// must survive it, or the script steers by a facing the fighter has not
// got and the fighter turns on the spot.
TEST_F(FighterWorldTest, ADrawnFighterKeepsItsFacingAndReachesItsGoal) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0}, 0.0f);
  const TVector3 goal(0, 8, 0);
  f->SetBehaviour(new CWalkToScript(goal));
  CRecordingRasterizer raster;
  CRenderManager rm;
  const CameraView camera = drawtest::SideCamera();
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  float best = 1e9f;
  for (int i = 0; i < 300; ++i) {
    Step(f, 1);
    rm.BeginScene(nullptr, nullptr, true);
    f->Render(&rm);
    rm.EndScene();
    const TVector3 forward = f->GetWorldTransform()->rot.rows[0];
    // The first row of the rotation is the forward axis, (cos h, sin h) for a heading h. It is
    // compared right after each draw, so a lost yaw shows in the frame that lost it.
    ASSERT_NEAR(forward.x, std::cos(f->fHeading), 1e-3f) << i;
    ASSERT_NEAR(forward.y, std::sin(f->fHeading), 1e-3f) << i;
    const TVector3 d = goal - f->transform.origin;
    best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
  }
  EXPECT_NEAR(f->fHeading, 1.5708f, 0.1f);
  EXPECT_LT(best, 1.0f);
}

}  // namespace

namespace {

TEST_F(FighterWorldTest, DebugDigitKeysRunTheTimedChannels) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  g_bGameDebugging = 1;
  plat::ResetKeyStates();
  plat::NoteKeyTransition(0x11, true);  // Ctrl
  // With Ctrl a digit starts channel 140 plus the digit, and 0 counts as ten: 9 gives 149, 0 gives
  // 150. Channel 141 stays off because 1 was not pressed.
  plat::NoteKeyTransition('9', true);
  plat::NoteKeyTransition('0', true);
  Step(f, 1);
  // Everything is released before the next chord, or Ctrl would still be down when Shift and 1 are
  // read.
  plat::ResetKeyStates();
  EXPECT_EQ(f->GetTriggerValue(149), 1.0f);
  EXPECT_EQ(f->GetTriggerValue(150), 1.0f);
  EXPECT_EQ(f->GetTriggerValue(141), 0.0f);
  plat::NoteKeyTransition(0x10, true);  // Shift
  plat::NoteKeyTransition('1', true);
  Step(f, 1);
  plat::ResetKeyStates();
  // The same digit reaches another channel under Shift: 1 starts 120 here, not 141.
  EXPECT_EQ(f->GetTriggerValue(120), 1.0f);
  Step(f, 10);
  EXPECT_EQ(f->GetTriggerValue(120), 0.0f);
  EXPECT_EQ(f->GetTriggerValue(150), 1.0f);
  // The steps since the first chord now come to 61, just past two seconds, so channel 150 has run
  // out. Channel 120 was already gone within ten steps.
  Step(f, 50);
  EXPECT_EQ(f->GetTriggerValue(150), 0.0f);
  // Without game debugging the keys do nothing.
  g_bGameDebugging = 0;
  plat::NoteKeyTransition(0x11, true);
  plat::NoteKeyTransition('5', true);
  Step(f, 1);
  plat::ResetKeyStates();
  EXPECT_EQ(f->GetTriggerValue(145), 0.0f);
}

}  // namespace

namespace {

// Each bound clip learns its action id in the record's spare word; where
// several ids share a clip name the last one bound stays. The word the
// engine plays by (a group's member count, a marker's id) is left alone.
TEST_F(FighterWorldTest, BoundClipsAreToldTheirActionId) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0});
  const AnimationClipTable* table = f->pMeshInstance->pClipTable;
  ASSERT_NE(table, nullptr);
  struct Case {
    const char* clip;
    int id;
  } cases[] = {{"Fwalk", 3}, {"FwalkB", 4}, {"FstepL", 13}, {"FstepR", 14}, {"Run", 12}, {"Hit", 57}, {"Fidle", 70}};
  // Worked from the name table: ids 0, 21, 41, 67 and 70 all name Fidle, so it keeps 70, and
  // FstepL, named by 5 and 13, keeps 13. The stored id therefore need not be the one that was
  // asked for when the clip was started.
  for (const Case& c : cases) {
    const AnimationClip* clip = table->FindClip(c.clip);
    ASSERT_NE(clip, nullptr) << c.clip;
    EXPECT_EQ(CSarvokCreature::GetClipActionId(clip), c.id) << c.clip;
    EXPECT_EQ(clip->iIdOrCount, -1) << c.clip;
    EXPECT_EQ(f->vActionClips[static_cast<size_t>(c.id)], clip) << c.clip;
  }
  EXPECT_EQ(table->FindClip("Death")->iUserWord, 0) << "a clip no action names keeps its word";
  EXPECT_EQ(CSarvokCreature::GetClipActionId(nullptr), -1);
}

}  // namespace

namespace {
// A device copy that remembers the keep priority it was given.
class CKeptTexture : public CDDTexture {
public:
  void SetScale(float scale) override { fScale = scale; }
  float fScale = 0.0f;
};

class CPreparingRasterizer : public CRecordingRasterizer {
public:
  bool PrepareTexture(CTexture* texture) override {
    ++iPrepared;
    TextureBitmap* b = texture ? texture->GetBitmap() : nullptr;
    if (!b) return false;
    // Every bitmap is given the same copy, which lives inside this rasterizer, so the pointer must
    // not be used after the rasterizer is gone.
    b->pDeviceTexture = &copy;
    return true;
  }
  CKeptTexture copy;
  int iPrepared = 0;
};
}  // namespace

TEST_F(FighterWorldTest, DrawingTheBodyKeepsItsFirstTextureOnTheDeviceAboveAllOthers) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false, false), {0, 0, 0.3f});
  ASSERT_NE(f->pMeshInstance, nullptr);
  CTexture* texture = f->pMeshInstance->GetMesh()->GetFaceTexture(0);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetBitmap(), nullptr);
  CPreparingRasterizer raster;
  CRenderManager rm;
  const CameraView camera = drawtest::SideCamera();
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  f->Render(&rm);
  // Drawn twice because the device copy is attached during drawing; the second pass is sure to
  // find it in place when the priority is set.
  f->Render(&rm);
  EXPECT_GE(raster.iPrepared, 1);
  // The copy starts at 0, so this value can only have come from a SetScale call made while
  // drawing.
  EXPECT_EQ(raster.copy.fScale, FLT_MAX);
  // The rasterizer ends with this test, so the bitmap must not go on pointing to the copy inside
  // it.
  texture->GetBitmap()->pDeviceTexture = nullptr;
}

// The AI reads a fighter's facing from its mesh: drawing a living fighter
// between two steps must leave the mesh turned as its step placed it.
TEST_F(FighterWorldTest, DrawingALivingBodyLeavesItsMeshFacingItsHeading) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0}, 1.2f);
  Step(f, 1);
  const TVector3 before = f->GetWorldTransform()->rot.rows[0];
  // At heading 1.2 the forward axis has y = sin 1.2, about 0.93. Without this check a mesh that
  // never turned would pass, since it would look the same before and after the draw.
  ASSERT_GT(before.y, 0.5f) << "the step turned the mesh to the heading";
  CRecordingRasterizer raster;
  CRenderManager rm;
  const CameraView camera = drawtest::SideCamera();
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  f->Render(&rm);
  const TVector3 after = f->GetWorldTransform()->rot.rows[0];
  EXPECT_NEAR(after.x, before.x, 1e-5f);
  EXPECT_NEAR(after.y, before.y, 1e-5f);
}
