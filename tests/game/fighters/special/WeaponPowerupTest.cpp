/*
 * Checks who may take a CWeaponPowerup, how long it stays hidden afterwards, and how its weapon is
 * drawn and identified. A contact is two calls in order: AcceptsCollision filters the object, then
 * OnCollision receives its identity record and clears bAvailable; Update later brings the power-up
 * back. The weapon is settled in Place and outlives the hidden period. The last test joins the
 * parts: a falling fighter's sweep finds the power-up and the hit handler arms the fighter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Crc32.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/fighters/special/SarvokLion.h"
#include "game/fighters/special/WeaponPowerup.h"
#include "game/rules/GameRules.h"
#include "platform/PlatformRandom.h"
#include "support/FighterTestWorld.h"

namespace {

class PowerupTest : public FighterWorldTest {
public:
  CWeaponPowerup* Placed(bool powerful) {
    auto* p = new CWeaponPowerup(powerful);
    TTransform at = TTransform::Identity();
    at.origin.Set(4, 4, 0.5f);
    p->Place(at, powerful);
    return p;
  }
  // The fighter touching the power-up as a sweep tells it.
  static bool Touch(CWeaponPowerup* p, CSarvokAvatar* f) {
    if (!p->AcceptsCollision(f)) return false;
    return p->OnCollision(&f->identityRecord, IntersectionHit{});
  }
};

TEST_F(PowerupTest, OnlyUnarmedFightersTakeItAndItReturnsAfterNinetySeconds) {
  CWeaponPowerup* p = Placed(false);
  // Distance plays no part here: both fighters stand away from the power-up at (4, 4), and Touch
  // makes the contact by hand.
  CSarvokAvatar* armed = AddFighter(fightertest::Record(10, true), {0, 0, 0.3f});
  CSarvokAvatar* unarmed = AddFighter(fightertest::Record(10, false), {2, 0, 0.3f});
  EXPECT_FALSE(Touch(p, armed));
  EXPECT_TRUE(p->bAvailable);

  EXPECT_TRUE(Touch(p, unarmed));
  EXPECT_FALSE(p->bAvailable);
  EXPECT_FALSE(p->AcceptsCollision(unarmed));
  const int32_t weapon = p->weaponRecord.iItemId;
  const TVector3 where = p->transform.origin;
  // The two loops bracket the ninety seconds at 30 updates a second: 89 * 30 = 2670 updates leave
  // it hidden, and 60 more, up to 91 s, bring it back. The second of margin on each side absorbs
  // the rounding of the summed steps.
  for (int i = 0; i < 89 * 30; ++i) p->Update(kDt);
  EXPECT_FALSE(p->bAvailable);
  for (int i = 0; i < 2 * 30; ++i) p->Update(kDt);
  EXPECT_TRUE(p->bAvailable);
  EXPECT_EQ(p->weaponRecord.iItemId, weapon);
  EXPECT_EQ(p->transform.origin.x, where.x);
  EXPECT_EQ(p->transform.origin.y, where.y);
}

TEST_F(PowerupTest, UnarmedNameIsComparedWithoutCase) {
  CWeaponPowerup* p = Placed(true);
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0.3f});
  ASSERT_NE(f->pWeapon, nullptr);
  // The name is edited in the record the weapon points to, not in a copy, so the last line puts
  // "No Weapon" back.
  auto* info = const_cast<CSarvokEquipmentInfo*>(f->pWeapon->pInfo);
  for (const char* name : {"NO WEAPON", "no weapon", "No wEaPoN"}) {
    info->sName = name;
    EXPECT_TRUE(p->AcceptsCollision(f)) << name;
  }
  // One letter more must fail, which rules out a comparison of the beginning only.
  info->sName = "No Weapons";
  EXPECT_FALSE(p->AcceptsCollision(f));
  info->sName = "No Weapon";
}

TEST_F(PowerupTest, LionsAndOtherObjectsNeverTakeIt) {
  CWeaponPowerup* p = Placed(false);
  auto* lion = new CSarvokLion;
  // The lion gets an unarmed record, so its refusal has to come from what it is and not from a
  // weapon it carries.
  FighterRecord r = fightertest::Record(10, false);
  lion->ApplyFighterRecord(&r, false);
  EXPECT_FALSE(p->AcceptsCollision(lion));
  // A grenade or a body sweeping through: no acceptance, and its touch
  // does not hide the weapon either.
  CSphereCollisionObject grenade;
  EXPECT_FALSE(p->AcceptsCollision(&grenade));
  // OnCollision is called without the filter before it, so it has to check the object itself, and
  // it has to bear a null record.
  p->OnCollision(&grenade.collisionInfo, IntersectionHit{});
  EXPECT_TRUE(p->bAvailable);
  p->OnCollision(nullptr, IntersectionHit{});
  EXPECT_TRUE(p->bAvailable);
  delete lion;
}

TEST(WeaponPowerupTiers, DrawsAWeaponOfTheTierAndNamesItByItsCrc) {
  EXPECT_STREQ(CWeaponPowerup::GetTierEntry(false, 1).pWeaponName, "Flanged Mace");
  EXPECT_STREQ(CWeaponPowerup::GetTierEntry(true, 1).pWeaponName, "Flanged Mace");
  EXPECT_STREQ(CWeaponPowerup::GetTierEntry(true, 5).pWeaponName, "Two Handed Battle Axe 1");
  EXPECT_STREQ(CWeaponPowerup::GetTierEntry(false, 0).pMeshName, "data/items/powerups/k3.mesh");
  const char* name = "Pole Axe";
  EXPECT_EQ(CWeaponPowerup::WeaponItemId(name), UpdateCrc32(0, name, static_cast<int>(std::strlen(name))));
  // Item ids depend on case, unlike the test for the unarmed name, so a table name must be spelled
  // exactly as in the weapon record.
  EXPECT_NE(CWeaponPowerup::WeaponItemId("Pole Axe"), CWeaponPowerup::WeaponItemId("Pole axe"));

  // The weapon is entry rand() mod 6 of the tier.
  plat::SRand(7);
  const int expected = plat::Rand() % 6;
  // Seeding again with 7 makes Place repeat the draw above. This holds only while neither the
  // constructor nor Place draws another number before the index.
  plat::SRand(7);
  CWeaponPowerup p(true);
  p.Place(TTransform::Identity(), true);
  EXPECT_EQ(p.iWeaponIndex, expected);
  EXPECT_EQ(p.weaponRecord.iItemId,
            static_cast<int32_t>(CWeaponPowerup::WeaponItemId(CWeaponPowerup::GetTierEntry(true, expected).pWeaponName)));
  ASSERT_EQ(p.vReactions.size(), 1u);
  EXPECT_EQ(p.vReactions[0]->iKind, 16);
}

}  // namespace

#include "game/fighters/avatar/FighterLinks.h"
#include "game/fighters/combat/HitReceiver.h"

namespace {

// The whole path: a falling unarmed fighter's sweep meets the power-up,
// the power-up hides and the fighter's hit handler arms it with the
// power-up's weapon.
TEST_F(PowerupTest, FighterLandingOnItIsArmedByTheSweep) {
  InstallFighterHitHandler();
  CWeaponPowerup* p = Placed(false);
  const CSarvokWeaponInfo* sword = CGameRules::Get().vWeapons[1].get();
  // The drawn weapon is replaced by one from the rules table, so the test knows which id the
  // fighter must end up with.
  p->weaponRecord.iItemId = static_cast<int32_t>(sword->uId);
  p->SetCollisionSpheres(0.5f, world->GetOctree());
  // The fighter starts one unit above the power-up, which sits at (4, 4, 0.5), and falls onto it
  // during the 45 steps.
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {4, 4, 1.5f});
  ASSERT_TRUE(CWeaponPowerup::IsUnarmedFighter(f));
  Step(f, 45);
  EXPECT_FALSE(p->bAvailable);
  ASSERT_NE(f->GetWeaponInfo(), nullptr);
  EXPECT_EQ(f->GetWeaponInfo()->uId, sword->uId);
  // The handler stays installed beyond this test unless it is taken out here.
  SetFighterCombatHandler(nullptr);
}

}  // namespace
