/*
 * Checks what a fighter goes through when a strike or a harming object reaches it: damage, hit and
 * kill counters, and the text that rises above it. The first tests drive FloatingText alone and
 * read its glyph quads back as cell numbers. The HitReceiving tests put two fighters in a combat
 * world and hand the victim a filled-in PendingHit, so the outcome is known beforehand and no
 * strike has to be rolled. Texts gather in the victim's vFloatingTexts, where LastText reads the
 * newest.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "audio/SoundMan.h"
#include "game/fighters/combat/FloatingText.h"
#include "game/fighters/combat/HitReceiver.h"
#include "objects/items/Inventory.h"
#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

// The glyph cells of a text, as digits (0-9), 10 "+", 11 "-".
std::vector<int> Cells(const FloatingText& t) {
  std::vector<int> out;
  for (int i = 0; i < t.iGlyphCount; ++i) {
    // The glyph sheet has five cells to a row, 0.199219 apart both ways, and V runs down from 1.
    // Cell 11 sits in row 2, column 1, so its fULeft is 0.199219 and its fVTop about 0.6016.
    // Rounding takes up the float error.
    int column = static_cast<int>(std::lround(t.glyphs[i].fULeft / 0.199219f));
    int row = static_cast<int>(std::lround((1.0f - t.glyphs[i].fVTop) / 0.199219f));
    out.push_back(row * 5 + column);
  }
  return out;
}

TEST(FloatingTextGlyphs, NumbersAndLabels) {
  struct {
    int value;
    std::vector<int> cells;
    uint32_t colour;
  } numbers[] = {
      {-13, {11, 1, 3}, kFloatingTextRed},
      {7, {10, 7}, kFloatingTextGreen},
      {0, {0}, kFloatingTextGreen},
      {-INT_MAX, {11, 2, 1, 4, 7, 4, 8, 3, 6, 4, 7}, kFloatingTextRed},
      {INT_MIN, {11, 2, 1, 4, 7, 4, 8, 3, 6, 4, 8}, kFloatingTextRed},
  };
  // Zero is green and carries no sign. INT_MIN has its own row because its magnitude, 2147483648,
  // does not fit an int, so its digits can't come from simply negating the value.
  for (const auto& c : numbers) {
    FloatingText t;
    t.Set(FloatingTextKind::Number, c.value, 0);
    EXPECT_EQ(Cells(t), c.cells) << c.value;
    EXPECT_EQ(t.glyphs[0].uColour, c.colour);
    int n = t.iGlyphCount;
    // The glyphs are centred on the text's position, so the three glyphs of -13 start at -1.5 x
    // 0.7 = -1.05.
    EXPECT_FLOAT_EQ(t.glyphs[0].fXOffset, (0 - n * 0.5f) * 0.7f);
    EXPECT_FLOAT_EQ(t.glyphs[n - 1].fYOffset, -0.5f);
  }
  FloatingText label;
  label.Set(FloatingTextKind::Dodge, 0, 0);
  ASSERT_EQ(label.iGlyphCount, 1);
  EXPECT_FLOAT_EQ(label.glyphs[0].fWidth, 5.0f);
  EXPECT_EQ(label.glyphs[0].uColour, kFloatingTextRed);
  label.Set(FloatingTextKind::ShieldBlock, 0, 0);
  EXPECT_FLOAT_EQ(label.glyphs[0].fULeft, 0.5f);
  EXPECT_FLOAT_EQ(label.glyphs[0].fVBottom, 0.2f);
  label.Set(FloatingTextKind::None, 0, 0);  // other kinds change nothing
  EXPECT_FLOAT_EQ(label.glyphs[0].fULeft, 0.5f);
}

TEST(FloatingTextGlyphs, DamageValuesSaturate) {
  EXPECT_EQ(DamageDisplayValue(12.6f), -13);
  EXPECT_EQ(DamageDisplayValue(0.4f), 0);
  // Converting a float outside the int range is undefined in C++, so both extremes have to be
  // clamped first. Stopping at -INT_MAX instead of INT_MIN leaves a value that can still be
  // negated.
  EXPECT_EQ(DamageDisplayValue(3.4028235e38f), -INT_MAX);
  EXPECT_EQ(DamageDisplayValue(-3.4028235e38f), INT_MAX);
  EXPECT_EQ(DamageDisplayValue(-2.0f), 2);
}

TEST(FloatingTextGlyphs, RisesAndFadesAfterAFifth) {
  FloatingText t;
  t.vVelocity = TVector3(0, 0, 0.7f);
  t.Set(FloatingTextKind::Number, -5, 0);
  ASSERT_TRUE(t.Update(0.4f));
  EXPECT_EQ(t.glyphs[0].uColour >> 24, 255u);
  EXPECT_NEAR(t.vPosition.z, 0.28f, 1e-5);
  ASSERT_TRUE(t.Update(0.6f));  // age 1.0: (1 - 0.5) x 1.25
  EXPECT_EQ(t.glyphs[0].uColour >> 24, static_cast<uint32_t>(0.625f * 255.0f));
  EXPECT_EQ(t.glyphs[0].uColour & 0xFFFFFFu, kFloatingTextRed & 0xFFFFFFu);
  // This brings the age to 2.05 and must still report true; the text is given up one call later,
  // at 2.15.
  EXPECT_TRUE(t.Update(1.05f));
  EXPECT_FALSE(t.Update(0.1f));
}

class HitReceiving : public CombatWorldTest {
public:
  void SetUp() override {
    CombatWorldTest::SetUp();
    attacker = AddFighter(2, {0, 0, 0}, 0.0f, false);
    victim = AddFighter(1, {1, 0, 0}, 3.14159265f, false);
  }
  PendingHit Hit(float damage, bool landed) {
    // A hit that doesn't land comes out as defended; a test that wants a plain miss has to clear
    // bDefended itself.
    PendingHit h;
    h.iAttackerId = attacker->GetObjectId();
    h.iTargetId = victim->GetObjectId();
    h.fDamage = damage;
    h.bLanded = landed;
    h.bDefended = !landed;
    h.iCommand = 0;
    return h;
  }
  const FloatingText& LastText() {
    // The cast is unchecked and back() needs a non-empty list, so call this only once a hit text
    // has been shown.
    return static_cast<CHitFloatingText*>(victim->vFloatingTexts.back())->text;
  }
  CSarvokAvatar* attacker = nullptr;
  CSarvokAvatar* victim = nullptr;
};

TEST_F(HitReceiving, SmallStrikesCountButShowNoNumber) {
  // 0.4 rounds to a display value of 0, which gets no text. The damage is still stored unrounded
  // and both fighters' counters go up.
  victim->ReceiveHit(Hit(0.4f, true), true);
  EXPECT_EQ(victim->iHitsTaken, 1);
  EXPECT_EQ(attacker->iHitsLanded, 1);
  EXPECT_TRUE(victim->vFloatingTexts.empty());
  EXPECT_NEAR(victim->fDamage, 0.4f, 1e-6);

  victim->ReceiveHit(Hit(12.6f, true), true);
  ASSERT_EQ(victim->vFloatingTexts.size(), 1u);
  EXPECT_EQ(Cells(LastText()), (std::vector<int>{11, 1, 3}));
  EXPECT_EQ(LastText().glyphs[0].uColour, kFloatingTextRed);
  EXPECT_NEAR(LastText().vPosition.z - victim->transform.origin.z, 1.9f, 1e-4);
}

TEST_F(HitReceiving, MissesShowTheirLabel) {
  struct {
    bool shield, defended;
    float width;
  } cases[] = {{true, true, 2.5f}, {false, true, 5.0f}, {false, false, 2.5f}};
  // The first row sets both flags and must give the shield label, so a block takes precedence over
  // a dodge. Shield and miss labels are both 2.5 wide; the texture corner tells them apart, 0.5
  // against 0.0.
  for (const auto& c : cases) {
    PendingHit h = Hit(0.0f, false);
    h.bShieldBlocked = c.shield;
    h.bDefended = c.defended;
    victim->ReceiveHit(h, true);
    EXPECT_FLOAT_EQ(LastText().glyphs[0].fWidth, c.width);
  }
  EXPECT_FLOAT_EQ(LastText().glyphs[0].fULeft, 0.0f);  // the plain miss
  EXPECT_EQ(victim->iHitsTaken, 0);
  EXPECT_FLOAT_EQ(victim->fDamage, 0.0f);
}

TEST_F(HitReceiving, CarriedFlagsGoDownWithAStruckFighter) {
  ASSERT_NE(victim->GetInventory(), nullptr);
  victim->GetInventory()->SetItemCount(2, 1, false);
  victim->GetInventory()->SetItemCount(4, 1, false);
  victim->ReceiveHit(Hit(kKillingMoveDamage, true), true);
  EXPECT_EQ(victim->GetInventory()->GetCount(2), 0);
  EXPECT_EQ(victim->GetInventory()->GetCount(4), 0);
}

TEST_F(HitReceiving, DeadFightersReceiveNothing) {
  victim->ReceiveHit(Hit(kKillingMoveDamage, true), true);
  EXPECT_FALSE(victim->IsAlive());
  size_t texts = victim->vFloatingTexts.size();
  victim->ReceiveHit(Hit(5.0f, true), true);
  EXPECT_EQ(victim->iHitsTaken, 1);
  EXPECT_EQ(victim->vFloatingTexts.size(), texts);
}

TEST_F(HitReceiving, HarmingObjectsRespectSpawnTimeAndFriendlyFire) {
  CSarvokHitHandler handler;
  HarmingObjectRecord harm;
  harm.iKind = HarmingObjectRecord::kKind;
  harm.iAttackerId = attacker->GetObjectId();
  IntersectionHit where;
  bool result = false;

  // One second after spawning the touch is handled and result is set, yet it does no damage; at
  // ten seconds it costs 1.0. The exact limit lies in between and is not pinned here.
  victim->fTimeSinceSpawn = 1.0f;
  harm.iTeamId = attacker->GetTeamId();
  EXPECT_TRUE(handler.OnCollision(*victim, &harm, where, result));
  EXPECT_TRUE(result);
  EXPECT_FLOAT_EQ(victim->fDamage, 0.0f);

  victim->fTimeSinceSpawn = 10.0f;
  EXPECT_TRUE(handler.OnCollision(*victim, &harm, where, result));
  EXPECT_FLOAT_EQ(victim->fDamage, 1.0f);

  // With a sound manager a damaging touch starts the voice's timer, a
  // friendly one (no damage) leaves it.
  CSoundMan sound;
  world->SetSoundManager(&sound);
  world->dGameTime = 5.0;
  EXPECT_TRUE(handler.OnCollision(*victim, &harm, where, result));
  EXPECT_FLOAT_EQ(victim->fLastHitVoiceTime, 5.0f);
  world->dGameTime = 7.0;
  harm.iTeamId = victim->GetTeamId();
  EXPECT_TRUE(handler.OnCollision(*victim, &harm, where, result));
  EXPECT_FLOAT_EQ(victim->fDamage, 2.0f);
  EXPECT_FLOAT_EQ(victim->fLastHitVoiceTime, 5.0f);
  // The world outlives this function's local sound manager, because the fixture is torn down after
  // the test body, so the pointer must be cleared first.
  world->SetSoundManager(nullptr);

  CollisionInfo other;
  other.iKind = 4;
  EXPECT_FALSE(handler.OnCollision(*victim, &other, where, result));
}

TEST_F(HitReceiving, KnockOutByCollisionCountsAndAnnounces) {
  CSarvokHitHandler handler;
  victim->fMaxDamage = 1.0f;
  handler.TakeDamage(*victim, victim->transform.origin, 1.0f, attacker->GetObjectId());
  EXPECT_FALSE(victim->IsAlive());
  EXPECT_EQ(victim->record.uMatchDeaths, 1);
  EXPECT_EQ(victim->record.iTotalDeaths, 1);
  EXPECT_EQ(attacker->record.uMatchKills, 1);
  EXPECT_EQ(attacker->record.iTotalKills, 1);
  // Further touches only play an action.
  handler.TakeDamage(*victim, victim->transform.origin, 1.0f, attacker->GetObjectId());
  EXPECT_EQ(victim->record.uMatchDeaths, 1);
  EXPECT_EQ(attacker->record.uMatchKills, 1);
}

TEST_F(HitReceiving, DamageOverTimeShowsInGreenEveryThreeSeconds) {
  int shown = 0;
  for (int i = 0; i < 100; ++i) {  // 10 s at 0.3 per second
    // Each step adds 0.03, so three seconds gather 0.9, which rounds to 1 and shows as "-1". It is
    // green, although a strike of the same value is red.
    victim->fDisplayDamage += 0.3f * 0.1f;
    victim->fTimeSinceDamage = 0.0f;
    size_t before = victim->vFloatingTexts.size();
    GetFighterCombatHandler().UpdateHitDisplay(*victim, 0.1f);
    if (victim->vFloatingTexts.size() > before) {
      ++shown;
      EXPECT_EQ(Cells(LastText()), (std::vector<int>{11, 1}));
      EXPECT_EQ(LastText().glyphs[0].uColour, kFloatingTextGreen);
    }
    // This is 4.1 s in, well between the first and second text, so rounding error in the summed
    // steps can't change the count.
    if (i == 40) {
      EXPECT_EQ(shown, 1);
    }
  }
  EXPECT_EQ(shown, 3);
}

}  // namespace
