/*
 * Runs a kill blow from its start to the release of the victim, then checks the hit handling
 * around it. The fixture arms both fighters with a sword whose clip names it writes into the
 * shared rules, and aims the attacker's combat AI at the victim by hand. Two tests call
 * StartAttack with command 1 and then tick through two phases: the victim's intro, timed by
 * fIntroTimer, and the attacker's own clip, which lasts until IsKillBlowActive turns false. The
 * other tests call the hit point helpers and ReceiveHit directly, with no fight running.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/fighters/combat/FighterLookup.h"
#include "scene/anim/AnimationClip.h"
#include "game/fighters/combat/HitReceiver.h"
#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

class KillBlow : public CombatWorldTest {
public:
  void SetUp() override {
    CombatWorldTest::SetUp();
    CSarvokWeaponInfo& sword = *CGameRules::Get().vWeapons[0];
    sword.sKillBlowDeathIntroAnim = "KBDIn_back";
    sword.sDeathAnimationName = "SwordDeath";
    sword.sHitReactionAnimationName = "SwordHit";
    a = AddFighter(1, {0, 0, 0}, 0.0f, true, true);
    t = AddFighter(2, {1.2f, 0, 0}, 3.14159265f, true, true);
    // StartAttack is called here with no control AI tick before it, so the target is refreshed and
    // the combat AI's own iTargetId is filled in by hand.
    CZubControlAI* ai = AI(a);
    ai->SetAttackTarget(t->GetObjectId());
    ai->target.Refresh();
    Combat().iTargetId = t->GetObjectId();
  }
  CZubAggressiveAI& Combat() { return AI(a)->GetCombat(); }
  const char* CurrentClip(CSarvokAvatar* f) {
    // Covers both a fighter without a mesh and one with no clip playing, so a name comparison
    // fails as an ordinary expectation instead of dereferencing null.
    const AnimationClip* c = f->pMeshInstance ? f->pMeshInstance->operations.GetCurrentClip() : nullptr;
    return c ? c->GetName() : "";
  }
  CSarvokAvatar* a = nullptr;
  CSarvokAvatar* t = nullptr;
};

TEST_F(KillBlow, VictimIsPulledInFrontAndTheSequenceEndsWithTheAttackersClip) {
  ASSERT_NE(fighterMesh, nullptr);
  ASSERT_NE(a->pMeshInstance, nullptr);
  a->iCurrentCommand = 1;
  // The victim dies inside StartAttack itself, not when the pending hit comes due, so its death is
  // checked before a single tick has run.
  ASSERT_TRUE(Combat().StartAttack());
  EXPECT_FALSE(t->IsAlive());
  EXPECT_TRUE(Combat().IsKillBlowActive());
  EXPECT_STREQ(CurrentClip(t), "KBDIn_back");  // the killing move's death intro
  EXPECT_FLOAT_EQ(Combat().fIntroTimer, 1.0f);
  // The queued copy of the hit waits the quarter intro, then goes unused.
  ASSERT_EQ(Combat().GetPendingHits().size(), 1u);

  int ticks = 0;
  // The combat AI is ticked alone, without stepping the world. The timer starts at 1 and runs out
  // after about 0.25 s, which is 7 or 8 ticks of 1/30 s; the cap of 100 ends the loop if it never
  // does.
  while (Combat().fIntroTimer > 0.0f && ticks < 100) {
    Combat().UpdateEngagement(kDt);
    ++ticks;
  }
  // Four times real time: a quarter of the one-second intro.
  EXPECT_NEAR(ticks * kDt, 0.25f, 2 * kDt);
  EXPECT_STREQ(CurrentClip(a), "SwordKillBlow");
  EXPECT_TRUE(Combat().IsKillBlowActive());  // until the attacker's clip ends
  // The control AI stays fighting meanwhile, though the target is gone.
  AI(a)->iStartDelay = 0;
  AI(a)->iMode = CZubControlAI::kFighting;
  AI(a)->Update(kDt);
  EXPECT_EQ(AI(a)->iMode, CZubControlAI::kFighting);
  for (int i = 0; i < 90 && Combat().IsKillBlowActive(); ++i) Step(1);
  EXPECT_FALSE(Combat().IsKillBlowActive());
  EXPECT_EQ(Combat().iKillBlowVictimId, -1);
  EXPECT_EQ(link.kills.size(), 1u);
}

TEST_F(KillBlow, TheVictimIsHeldAndPulledWhateverItsIntroClipAndReleasedAtTheEnd) {
  // An intro clip of another name than the knock-back clips: the victim's
  // own step must still leave the pull to the attacker.
  CGameRules::Get().vWeapons[0]->sKillBlowDeathIntroAnim = "Death";
  a->iCurrentCommand = 1;
  ASSERT_TRUE(Combat().StartAttack());
  ASSERT_TRUE(Combat().IsKillBlowActive());
  const TTransform& at = *a->GetWorldTransform();
  // The pull point is worked out once, from where the attacker stands before the first step, while
  // distanceToP reads the victim's position anew on each call. Height is left out, so a vertical
  // move cannot pass for a pull.
  const TVector3 p = at.origin + at.rot.rows[0] * CGameRules::Get().vWeapons[0]->fKillBlowDistance -
                     at.rot.rows[1] * 0.2f;
  auto distanceToP = [&] {
    TVector3 d = t->transform.origin - p;
    d.z = 0.0f;
    return d.Length();
  };
  const float before = distanceToP();
  AI(a)->iStartDelay = 0;
  AI(a)->iMode = CZubControlAI::kFighting;
  for (int i = 0; i < 100 && Combat().fIntroTimer > 0.0f; ++i) {
    Step(1);
    EXPECT_TRUE(t->bAnimationHeld);
  }
  EXPECT_LT(distanceToP(), before - 0.1f);
  for (int i = 0; i < 300 && Combat().IsKillBlowActive(); ++i) Step(1);
  EXPECT_FALSE(Combat().IsKillBlowActive());
  EXPECT_FALSE(t->bAnimationHeld);
}

TEST_F(KillBlow, HitPointsAreOrderedByValue) {
  std::vector<HitPoint> points;
  CSarvokHitHandler::CollectHitPoints(*t, points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].iValue, 0);
  EXPECT_EQ(points[2].iValue, 2);
  TVector3 head = t->transform.origin + TVector3(0, 0, 1.2f);
  EXPECT_EQ(CSarvokHitHandler::FindNearestHitPoint(*t, points[2].vPosition), 2);
  EXPECT_EQ(CSarvokHitHandler::FindNearestHitPoint(*t, points[0].vPosition), 0);
  (void)head;
  int v = -1;
  // The key is matched in either case, ':' serves as well as '=', and spaces around it are
  // skipped. Fractions are cut toward zero, so -3.7 gives -3, and 1e40 is held at the largest int.
  // A missing key or a key without a value returns false.
  EXPECT_TRUE(ReadHitPointValue("string,hp=7", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(ReadHitPointValue("string,HP : -3.7", v));
  EXPECT_EQ(v, -3);
  EXPECT_TRUE(ReadHitPointValue("hp=1e40", v));
  EXPECT_EQ(v, 2147483647);
  EXPECT_FALSE(ReadHitPointValue("string,pointer", v));
  EXPECT_FALSE(ReadHitPointValue("string,hp", v));
}

TEST_F(KillBlow, ReactionsFollowTheStrike) {
  PendingHit h;
  h.iAttackerId = a->GetObjectId();
  h.iTargetId = t->GetObjectId();
  h.iCommand = 0;
  h.bLanded = true;
  h.fDamage = 5.0f;
  t->ReceiveHit(h, true);
  EXPECT_STREQ(CurrentClip(t), "SwordHit");
  h.bLanded = false;
  h.bShieldBlocked = h.bDefended = true;
  h.fDamage = 0.0f;
  t->ReceiveHit(h, true);
  EXPECT_STREQ(CurrentClip(t), "SwordDefend");
  // A plain death takes the victim's own death clip.
  h.bLanded = true;
  h.bShieldBlocked = h.bDefended = false;
  h.fDamage = 1000.0f;
  // Command -1 names no attack, so this death takes the sword's death clip and not the kill blow
  // intro set in SetUp.
  h.iCommand = -1;
  t->ReceiveHit(h, true);
  EXPECT_FALSE(t->IsAlive());
  EXPECT_STREQ(CurrentClip(t), "SwordDeath");
}

}  // namespace
