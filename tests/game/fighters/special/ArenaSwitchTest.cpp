/*
 * Checks how a CSwitch, spawned like a fighter, turns hits into damage, a damage stage and a
 * state, and how it then looks and sounds. SwitchTest feeds PendingHit values straight to
 * ReceiveHit and reads the outcome from the switch, from the attacker and from two counting hooks
 * installed through global setters. SwitchDropTest builds its own rigid mesh, so that the drop
 * clip and the heading act on the same node. The remaining tests call static helpers of CSwitch
 * and need no world.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/fighters/ai/TargetRef.h"
#include "game/fighters/avatar/FighterLinks.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/SideCamera.h"

namespace {

// Counts calls instead of acting on them, so a test can tell a switch that broke once from one
// that reports its destruction again on later hits.
class CountingHandler : public CFighterCombatHandler {
public:
  void OnDestroyed(CSarvokAvatar&) override { ++destroyed; }
  int destroyed = 0;
};

class CountingPresentation : public CFighterPresentation {
public:
  void PlayMissSound(CSarvokAvatar&, const PendingHit&) override { ++misses; }
  int misses = 0;
};

class SwitchTest : public FighterWorldTest {
public:
  void SetUp() override {
    FighterWorldTest::SetUp();
    SetFighterCombatHandler(&handler);
    SetFighterPresentation(&presentation);
    sw = new CSwitch;
    // The record is applied before the body mesh is spawned, and the switch enters the world last;
    // GetObjectId is used on it after that.
    FighterRecord r = fightertest::Record(10, false);
    sw->ApplyFighterRecord(&r, false);
    sw->SpawnWithBodyMesh(fighterMesh.get(), TTransform::Identity());
    world->CreateObjectLocal(sw, -1);
    // With a maximum of 100, damage reads as a percentage: a hit of 60 is 60 % of what the switch
    // can take.
    sw->fMaxDamage = 100.0f;
    attacker = AddFighter(fightertest::Record(10, true), {3, 0, 0.3f});
  }
  void TearDown() override {
    // The setters hold raw pointers to members of this fixture, so both are cleared before the
    // fixture goes away.
    SetFighterCombatHandler(nullptr);
    SetFighterPresentation(nullptr);
    FighterWorldTest::TearDown();
  }
  PendingHit Hit(float damage, bool landed = true) {
    PendingHit h;
    // The hit names its attacker by object ID, and through that ID the attacker's iHitsLanded goes
    // up when the hit lands.
    h.iAttackerId = attacker->GetObjectId();
    h.fDamage = damage;
    h.bLanded = landed;
    return h;
  }
  CountingHandler handler;
  CountingPresentation presentation;
  CSwitch* sw = nullptr;
  CSarvokAvatar* attacker = nullptr;
};

TEST_F(SwitchTest, HitsRaiseTheDamageStageAndTheLastBreaksItOnce) {
  sw->ReceiveHit(Hit(60.0f), true);
  EXPECT_EQ(sw->iDamageStage, 2);
  EXPECT_EQ(sw->iState, SwitchState::Intact);
  EXPECT_EQ(sw->iHitsTaken, 1);
  EXPECT_EQ(attacker->iHitsLanded, 1);
  EXPECT_TRUE(sw->bHitFlag);
  // 60 + 50 = 110 passes the maximum of 100, so this hit breaks the switch. The sum is kept as it
  // is, not cut back to 100.
  sw->ReceiveHit(Hit(50.0f), true);
  EXPECT_EQ(handler.destroyed, 1);
  EXPECT_EQ(sw->iDamageStage, 4);
  EXPECT_EQ(sw->iState, SwitchState::Broken);
  // A broken switch takes nothing more.
  sw->ReceiveHit(Hit(10.0f), true);
  EXPECT_EQ(sw->fDamage, 110.0f);
  EXPECT_EQ(sw->iHitsTaken, 2);
  EXPECT_EQ(handler.destroyed, 1);
}

TEST_F(SwitchTest, MissesCountAndAddNothingAndDroppingSwitchesIgnoreHits) {
  TargetRef order;
  order.iTargetId = sw->GetObjectId();
  // Refresh is what judges the target. It passes here while the switch is intact, so the refusal
  // at the end of the test can come only from the change of state.
  order.Refresh();
  EXPECT_TRUE(order.IsValid());
  // A missed killing move carries the largest float: it must not break it.
  sw->ReceiveHit(Hit(std::numeric_limits<float>::max(), false), true);
  EXPECT_EQ(presentation.misses, 1);
  EXPECT_EQ(sw->iHitsTaken, 0);
  EXPECT_EQ(attacker->iHitsLanded, 0);
  EXPECT_EQ(sw->fDamage, 0.0f);
  EXPECT_EQ(sw->iState, SwitchState::Intact);
  EXPECT_EQ(handler.destroyed, 0);
  sw->ReceiveHit(Hit(20.0f), true);
  // The state is forced by hand, since 20 damage alone would leave the switch intact. The next 20
  // must then be ignored: damage stays 20, not 40.
  sw->SetState(SwitchState::Dropping);
  sw->ReceiveHit(Hit(20.0f), true);
  EXPECT_EQ(sw->fDamage, 20.0f);
  EXPECT_EQ(sw->iHitsTaken, 1);
  // Alive but past taking hits: an order against it is dropped.
  EXPECT_TRUE(sw->IsAlive());
  order.Refresh();
  EXPECT_FALSE(order.IsValid());
  EXPECT_EQ(order.iTargetId, -1);
}

TEST_F(SwitchTest, AKillingMoveShowsTheLastStage) {
  // Killing moves land with the largest float; twice over it is infinite.
  for (float damage : {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
    // The first pass leaves the switch broken, and a broken switch ignores hits, so damage, stage
    // and state are put back before the second. In the first pass 30 plus the largest float rounds
    // to the largest float again; in the second the sum is infinite. Both must end at stage 4.
    sw->fDamage = 30.0f;
    sw->iDamageStage = 1;
    sw->SetState(SwitchState::Intact);
    sw->ReceiveHit(Hit(damage), true);
    EXPECT_EQ(sw->iDamageStage, 4) << damage;
    EXPECT_EQ(sw->iState, SwitchState::Broken) << damage;
  }
}

TEST_F(SwitchTest, TriggerChannelsFollowTheDamage) {
  struct Case {
    float damage, half, broken;
  } cases[] = {{40.0f, 0.0f, 0.0f}, {75.0f, 0.5f, 0.0f}, {100.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    // Damage is written directly, without ReceiveHit, so the channels have to be worked out from
    // fDamage when they are asked for.
    sw->fDamage = c.damage;
    EXPECT_NEAR(sw->GetTriggerValue(148), c.half, 1e-5f) << c.damage;
    EXPECT_EQ(sw->GetTriggerValue(149), c.broken) << c.damage;
  }
}

// A rigid switch whose root's own track sinks it by 1 over the 2 s "drop"
// clip: the clip poses the root node itself, where a facing kept in the
// animated pose would be lost.
class SwitchDropTest : public FighterWorldTest {
public:
  void SetUp() override {
    FighterWorldTest::SetUp();
    MeshDescription d = fightermesh::Fighter("switch");
    d.vBones.clear();
    d.vWeights.clear();
    d.vClips.push_back(AnimationClip::Make(CSwitch::kDropClip, AnimationClip::kGroupHeader, AnimationClip::kClamp, 0, 2,
                                           1.0f, 2.0f, 1));
    d.vClips.push_back(AnimationClip::Make("", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 2, 1.0f, 2.0f, 0));
    KeyTrack sink;
    // The track has the name given to the root node above; that match is what makes the clip move
    // the root.
    sink.SetName("switch");
    sink.fFrameTime = 1.0f;
    sink.vPositionKeys = {{0, 0, {0, 0, 0}}, {2, 0, {0, 0, -1}}};
    sink.RecomputeSpans();
    d.vTracks.push_back(sink);
    mesh = fightermesh::Build(d);
    ASSERT_NE(mesh, nullptr);
    sw = new CSwitch;
    FighterRecord r = fightertest::Record(10, false);
    sw->ApplyFighterRecord(&r, false);
    sw->SpawnWithBodyMesh(mesh.get(), TTransform::Identity());
    world->CreateObjectLocal(sw, -1);
  }
  std::unique_ptr<ShadedMesh> mesh;
  CSwitch* sw = nullptr;
};

TEST_F(SwitchDropTest, KeepsItsFacingWhileItsDropClipPlaysAndItIsDrawn) {
  ASSERT_NE(sw->pMeshInstance, nullptr);
  ASSERT_NE(sw->pMeshInstance->GetKeyTrack(), nullptr);
  sw->fHeading = 1.0f;
  sw->SetState(SwitchState::Dropping);
  CRecordingRasterizer raster;
  CRenderManager rm;
  const CameraView camera = drawtest::SideCamera();
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  // The heading is checked after each drawn frame and not just at the end, because a pose that
  // overwrites the root would show up as soon as the clip plays. Row 0 of the rotation is the
  // facing: (cos, sin) of fHeading.
  for (int i = 0; i < 30; ++i) {
    world->dGameTime += kDt;
    sw->Update(kDt);
    rm.BeginScene(nullptr, nullptr, true);
    sw->Render(&rm);
    rm.EndScene();
    const TTransform& w = sw->pMeshInstance->GetWorldTransform();
    ASSERT_NEAR(w.rot.rows[0].x, std::cos(sw->fHeading), 1e-3f) << i;
    ASSERT_NEAR(w.rot.rows[0].y, std::sin(sw->fHeading), 1e-3f) << i;
  }
  // A second into the clip: sunk halfway, still facing its way.
  EXPECT_NEAR(sw->fHeading, 1.0f, 1e-6f);
  // The track falls 1 in 2 s, so 0.5 after one second; the tolerance of 0.05 allows 0.1 s of clip
  // time either way.
  EXPECT_NEAR(sw->pMeshInstance->GetWorldTransform().origin.z - sw->transform.origin.z, -0.5f, 0.05f);
}

TEST(SwitchSounds, ArrowsCarryFurtherAndBareHandsPunch) {
  // The rules are installed before the records are applied and cleared at the end, as they outlive
  // the two fighters.
  fightertest::InstallRules();
  CSarvokAvatar bare, armed;
  FighterRecord r = fightertest::Record(10, false);
  bare.ApplyFighterRecord(&r, false);
  r = fightertest::Record(10, true);
  armed.ApplyFighterRecord(&r, false);
  PendingHit h;
  float range = 0;
  h.bRanged = true;
  h.iProjectileType = 1;
  EXPECT_STREQ(CSwitch::HitSoundName(h, &armed, range), "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav");
  EXPECT_EQ(range, 100.0f);
  h.iProjectileType = 2;
  EXPECT_STREQ(CSwitch::HitSoundName(h, &armed, range), "DATA/Sounds/Fight/Hit_By_Rock/hit_by_rock_*.wav");
  EXPECT_EQ(range, 50.0f);
  // iProjectileType is still 2 here: once bRanged is off it no longer counts, and the attacker
  // decides. Bare hands punch, while an armed or unknown attacker gives the switch's own sound.
  h.bRanged = false;
  EXPECT_STREQ(CSwitch::HitSoundName(h, &bare, range), "DATA/Sounds/Fight/Punch/punch_*.wav");
  EXPECT_STREQ(CSwitch::HitSoundName(h, &armed, range), "DATA/Sounds/Fight/Hit_Switch/hit_switch_*.wav");
  EXPECT_STREQ(CSwitch::HitSoundName(h, nullptr, range), "DATA/Sounds/Fight/Hit_Switch/hit_switch_*.wav");
  EXPECT_EQ(range, 50.0f);
  fightertest::ClearRules();
}

}  // namespace

#include "support/PhysicsMeshes.h"

namespace {

TEST(SwitchDamageStages, ShowOnlyTheNodesNumberedOneAboveTheStage) {
  struct Case {
    const char* name;
    int stage;
    uint8_t hidden;
  } cases[] = {{"switch_DAMAGE3", 2, 0}, {"switch_damage3", 1, 1}, {"Switch_DaMaGe4x", 3, 0},
               {"switch_DAMAGE", 0, 1},  {"plain", 2, 0},          {"DAMAGE1", 0, 0}};
  for (const Case& c : cases) {
    MeshDescription d = phystest::Floor(1, 1.0f);
    d.sName = c.name;
    auto mesh = phystest::Build(d);
    CMeshInstance instance;
    instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    // Starts from the opposite of the expected value, so a call that leaves the node alone fails.
    // Even "plain" has to be shown actively.
    instance.bHidden = 1 - c.hidden;
    CSwitch::ShowDamageStage(&instance, c.stage);
    EXPECT_EQ(instance.bHidden, c.hidden) << c.name << " stage " << c.stage;
  }
}

}  // namespace
