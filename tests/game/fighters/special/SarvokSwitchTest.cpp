/*
 * Checks how a CSwitch turns damage into a stage from 0 to 4, shows the mesh node that goes with
 * it, answers trigger channels and moves between its states. The fixture spawns the switch with a
 * mesh that has four numbered damage nodes, and reads the outcome back from the hidden flags of
 * the mesh children. Hits enter through ReceiveHit as hand-made PendingHit records, and a
 * recording sound object keeps the sample names that were asked for. The presentation is installed
 * after the world is set up and removed before the world is torn down.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>

#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/render/SarvokPresentation.h"
#include "game/fighters/special/SarvokSwitch.h"
#include "scene/instance/MeshInstance.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingFighterSound.h"

namespace {

// The test fighter with damage nodes "DAMAGE1".."DAMAGE4" and a plain one,
// and a 2 s "drop" clip.
std::unique_ptr<ShadedMesh> SwitchMesh() {
  MeshDescription d = fightermesh::Fighter("switch");
  // The second name is in lower case, yet the tests expect that node to hide like its neighbours,
  // so node matching may not depend on case. "Lever" has no stage number and has to stay visible.
  for (const char* name : {"Post_DAMAGE1", "Post_damage2", "Post_DAMAGE3", "Post_DAMAGE4", "Lever"}) {
    d.AddMarker((std::string("string,mount=") + name).c_str(), {0, 0, 1});
    d.vChildren.push_back(fightermesh::EquipmentNode(name));
    // The child hangs on the marker just added, found as the last attribute. Adding another
    // attribute in between would attach the node to the wrong one.
    d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  }
  d.vClips.push_back(AnimationClip::Make("drop", AnimationClip::kVertexFrames, AnimationClip::kClamp, 0, 1, 1.0f, 2.0f, -1));
  return fightermesh::Build(d);
}

class SwitchTest : public FighterWorldTest {
public:
  void SetUp() override {
    FighterWorldTest::SetUp();
    InstallSarvokPresentation();
  }
  void TearDown() override {
    RemoveSarvokPresentation();
    FighterWorldTest::TearDown();
  }
  CSwitch* MakeSwitch() {
    fighterMesh = SwitchMesh();
    auto* s = new CSwitch;
    s->SpawnWithBodyMesh(fighterMesh.get(), TTransform::Identity());
    world->CreateObjectLocal(s, -1);
    return s;
  }
  std::map<std::string, bool> Hidden(CSwitch* s) {
    std::map<std::string, bool> out;
    // Children without an instance or a mesh are passed over, and the keys are the mesh names with
    // their case kept.
    for (const MeshChildEntry& c : s->pMeshInstance->GetChildren())
      if (c.pInstance && c.pInstance->GetMesh()) out[c.pInstance->GetMesh()->GetName()] = c.pInstance->bHidden != 0;
    return out;
  }
  static PendingHit Landed(float damage) {
    PendingHit h;
    h.bLanded = true;
    h.fDamage = damage;
    return h;
  }
  CRecordingFighterSound sounds;
};

TEST(SwitchDamageStage, TruncatedAndHeldForAKillingMove) {
  struct Case {
    float damage;
    // The expected stage is damage / maximum * 4, cut to a whole number and held within 0 to 4: 60
    // of 100 gives 2.4, so 2, and 99.9 gives 3.996, so 3. FLT_MAX * 2 is infinity, which has no
    // int value, so the limit has to apply before the conversion.
    int stage;
  } cases[] = {{0, 0}, {24.9f, 0}, {25, 1}, {60, 2}, {99.9f, 3}, {100, 4}, {250, 4},
               {kKillingMoveDamage, 4}, {FLT_MAX * 2.0f, 4}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(CSwitch::DamageStageOf(c.damage, 100.0f), c.stage) << c.damage;
}

TEST_F(SwitchTest, DamageStagesShowTheirNodesAndTheBreakingHitEndsIt) {
  CSwitch* s = MakeSwitch();
  s->fMaxDamage = 100.0f;
  // The reciprocal is a field of its own, so it is set together with the maximum: 1 / 100 = 0.01.
  s->fInvMaxDamage = 0.01f;
  s->ReceiveHit(Landed(60.0f), true);
  EXPECT_EQ(s->GetDamageStage(), 2);
  std::map<std::string, bool> hidden = Hidden(s);
  // The visible node is numbered one above the stage, so stage 2 shows number 3 and hides the
  // other three. Stage 4 has no fifth node and keeps number 4.
  EXPECT_FALSE(hidden["Post_DAMAGE3"]);
  EXPECT_TRUE(hidden["Post_DAMAGE1"]);
  EXPECT_TRUE(hidden["Post_damage2"]);
  EXPECT_TRUE(hidden["Post_DAMAGE4"]);
  EXPECT_FALSE(hidden["Lever"]);
  EXPECT_EQ(s->iHitsTaken, 1);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].name, "DATA/Sounds/Fight/Hit_Switch/hit_switch_*.wav");
  EXPECT_FLOAT_EQ(sounds.played[0].desc.fRange, 50.0f);
  // A killing move: stage 3 shown (the nodes numbered 4), state broken.
  s->ReceiveHit(Landed(kKillingMoveDamage), true);
  EXPECT_EQ(s->GetDamageStage(), 4);
  EXPECT_FALSE(Hidden(s)["Post_DAMAGE4"]);
  EXPECT_TRUE(Hidden(s)["Post_DAMAGE3"]);
  EXPECT_EQ(s->GetState(), CSwitch::Broken);
  EXPECT_FLOAT_EQ(s->GetTriggerValue(149), 1.0f);
  // Broken: nothing more is taken.
  sounds.played.clear();
  s->ReceiveHit(Landed(10.0f), true);
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_EQ(s->iHitsTaken, 2);
}

TEST_F(SwitchTest, DamageChannels) {
  CSwitch* s = MakeSwitch();
  s->fMaxDamage = 100.0f;
  s->fInvMaxDamage = 0.01f;
  struct Case {
    // Channel 148 is 0 up to half damage and then climbs to 1: 75 of 100 gives (0.75 - 0.5) * 2 =
    // 0.5. Channel 149 is still 0 at 75 and is 1 at full damage.
    float damage, c148, c149;
  } cases[] = {{40, 0, 0}, {50, 0, 0}, {75, 0.5f, 0}, {100, 1, 1}, {kKillingMoveDamage, 1, 1}};
  for (const Case& c : cases) {
    // The field is written without ReceiveHit, so the state never changes and the channels have to
    // follow the damage itself.
    s->fDamage = c.damage;
    EXPECT_FLOAT_EQ(s->GetTriggerValue(148), c.c148) << c.damage;
    EXPECT_FLOAT_EQ(s->GetTriggerValue(149), c.c149) << c.damage;
  }
}

TEST_F(SwitchTest, ADodgedStrikePlaysTheMissAndStillDamages) {
  CSwitch* s = MakeSwitch();
  PendingHit arrow;
  arrow.bRanged = true;
  arrow.iProjectileType = 1;
  arrow.fDamage = 10.0f;
  // bLanded keeps its default here. The hit count stays 0 while the damage rises from 0 to 10, so
  // the two are decided separately.
  s->ReceiveHit(arrow, true);
  EXPECT_EQ(s->iHitsTaken, 0);
  EXPECT_FLOAT_EQ(s->fDamage, 10.0f);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].name, "DATA/Sounds/Fight/Other/arrow_miss.wav");
  // A dropping switch takes nothing.
  s->SetState(CSwitch::Dropping);
  s->ReceiveHit(Landed(10.0f), true);
  EXPECT_FLOAT_EQ(s->fDamage, 10.0f);
  float range = 0.0f;
  arrow.bLanded = true;
  // The sound is chosen from the hit record alone, and its range comes back through the pointer:
  // 100 for a landed arrow, against 50 for the blow in the earlier test.
  EXPECT_STREQ(CSwitch::HitSoundName(arrow, &range), "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav");
  EXPECT_FLOAT_EQ(range, 100.0f);
}

TEST_F(SwitchTest, ADroppingSwitchReachesDroppedAtTheClipsEnd) {
  CSwitch* s = MakeSwitch();
  const TVector3 at = s->transform.origin;
  // One second of updates while Intact must not advance fDropTime; it may run only in the Dropping
  // state.
  for (int i = 0; i < 10; ++i) s->Update(0.1f);
  EXPECT_EQ(s->GetState(), CSwitch::Intact);
  EXPECT_FLOAT_EQ(s->fDropTime, 0.0f);
  s->SetState(CSwitch::Dropping);
  int steps = 0;
  // The limit of 100 steps keeps the loop finite if the state never changes.
  while (s->GetState() == CSwitch::Dropping && steps < 100) {
    s->Update(0.25f);
    ++steps;
  }
  // The clip lasts 2 s and 2 / 0.25 = 8. A quarter is exact in binary, so the sum meets 2.0 on the
  // eighth step without rounding error.
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(s->GetState(), CSwitch::Dropped);
  EXPECT_FLOAT_EQ(s->transform.origin.x, at.x);
  EXPECT_FLOAT_EQ(s->transform.origin.y, at.y);
}

}  // namespace
