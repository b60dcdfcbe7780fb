/*
 * Pins down the fighter record: its defaults and stored bytes, its value, class, inventory and
 * random rolls. Most tests load a small Equipment.ini through the fixture and compare results with
 * its items, while the last one loads the sample rules. The rules are a single shared CGameRules
 * object, which the record's methods consult, so a test that sets a field through the fixture's
 * reference changes what those methods compute.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/rules/GameRules.h"
#include "game/rules/season/FighterRecord.h"
#include "game/rules/tables/RulesFixture.h"
#include "platform/PlatformRandom.h"

namespace {

// Entry 0 of every list but the armour is a "nothing" item; helm, shield and weapon are seen to
// fall back to it when nothing fitting is worn. The starting weapon test relies on there being
// only three weapons, and the value test on the AXE's cost of 70.
const char* kItems =
    "[General]\nNumWeapons=3\nNumHelms=3\nNumShields=2\nArmWear=1\nLegWear=1\nNeckWear=1\nNumArmors=1\n"
    "[Weapon0]\nAppearance=No Weapon\nID=FISTS\n"
    "[Weapon1]\nAppearance=K1\nID=KNIFE\nCost=30\nWeaponClass=0\n"
    "[Weapon2]\nAppearance=A1\nID=AXE\nCost=70\nWeaponClass=4\n"
    "[Helm0]\nAppearance=No Helm\nID=NOHELM\n"
    "[Helm1]\nAppearance=Helm A\nID=CAP\nCost=50\n"
    "[Helm2]\nAppearance=Helm B\nID=HELM\nCost=150\n"
    "[Shield0]\nAppearance=No Shield\nID=NOSHIELD\n"
    "[Shield1]\nAppearance=Shield A\nID=BUCKLER\nCost=60\n"
    "[ArmWear0]\nAppearance=No Arm Armor\nID=NOARM\n"
    "[LegWear0]\nAppearance=No Leg Armor\nID=NOLEG\n"
    "[NeckWear0]\nAppearance=No Neck Armor\nID=NONECK\n"
    "[Armor0]\nAppearance=Basic Armor\nID=TUNIC\n";

class FighterRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("Equipment.ini", kItems);
    folder.Load();
  }
  CRulesFolder folder;
  CGameRules& r = CGameRules::Get();
};

TEST_F(FighterRecordTest, DefaultRecordAndItsStoredForm) {
  FighterRecord f;
  EXPECT_EQ(f.GetName(), "");
  for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(f.uStats[i], 10);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.uBaseWeaponSkills[i], 10);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.uWorn[i], 255);
  EXPECT_LT(f.uBodyModel, 4);
  EXPECT_EQ(f.iSlotIndex, -1);
  EXPECT_EQ(f.uSkillPoints, 1);
  EXPECT_EQ(f.uRating, 0);
  EXPECT_FLOAT_EQ(f.GetValue(), 400.0f);

  // The name field holds 50 characters, so the last two are dropped.
  f.SetName("Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");  // 52 characters
  // Four different bytes, so the checks of bytes 136 and 139 show that the lowest one is stored
  // first.
  f.iTotalKills = 0x01020304;
  f.uRating = 999;
  CByteWriter w;
  f.Write(w);
  ASSERT_EQ(w.Size(), FighterRecord::kStoredSize);
  const std::vector<uint8_t>& b = w.Buffer();
  EXPECT_EQ(b[32], 0xFF);  // inventory starts empty (-1)
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[80]), 50), std::string(f.szName, 50));
  EXPECT_EQ(b[130], 0);
  EXPECT_EQ(b[136], 0x04);
  EXPECT_EQ(b[139], 0x01);
  EXPECT_EQ(b[160], 0xFF);  // slot index -1
  EXPECT_EQ(b[164] | (b[165] << 8), 999);
  EXPECT_EQ(b[166], 1);

  FighterRecord g;
  CByteReader rd(b.data(), b.size());
  ASSERT_TRUE(g.Read(rd));
  EXPECT_EQ(g.GetName().size(), 50u);  // a full name has no terminator on disk but one in memory
  CByteWriter w2;
  g.Write(w2);
  // Writing the record that was read back must give the same bytes, which also covers stored
  // fields not checked one by one.
  EXPECT_EQ(w2.Buffer(), b);
}

TEST_F(FighterRecordTest, TrainingCostAndValue) {
  EXPECT_FLOAT_EQ(ComputeTrainingCost(10, 10), 8.0f);
  EXPECT_FLOAT_EQ(ComputeTrainingCost(10, 11), 16.0f);
  FighterRecord f;
  f.uStats[kStatStrength] = 12;  // two steps above the base
  // Going from 10 to 11 costs 8 and from 11 to 12 costs 16, so 400 + 24. The skill step below adds
  // 8, and the axe its cost: 432 + 70 = 502.
  EXPECT_FLOAT_EQ(f.GetValue(), 424.0f);
  f.uWeaponSkills[3] = 11;
  EXPECT_FLOAT_EQ(f.GetValue(), 432.0f);
  f.AddItem(r.vWeapons[2].get(), true);
  f.iInventory[5] = 12345;  // names no item: counts as empty
  EXPECT_FLOAT_EQ(f.GetValue(), 502.0f);
  r.fResaleValue = 0.5f;
  EXPECT_FLOAT_EQ(f.GetResaleValue(), 251.0f);
  f.uStats[kStatHealth] = 5;
  EXPECT_FLOAT_EQ(f.GetMaxHealth(), 200.0f);
}

// The highest stat decides: agility gives 0 and health 3, while speed and strength are each split
// by whether health exceeds agility. In {9, 3, 1, 4} speed leads and health 4 is above agility 3,
// hence 5; with health 2 it is 1.
TEST_F(FighterRecordTest, ClassByStats) {
  struct {
    int s, a, t, h, cls;
  } cases[] = {
      {5, 5, 5, 5, 0},    // agility wins the tie with speed; the others must exceed
      {9, 3, 1, 4, 5},    // speed, health above agility
      {9, 3, 1, 2, 1},    // speed, health not above agility
      {3, 4, 9, 4, 4},    // strength, health not above agility
      {3, 4, 9, 5, 2},    // strength, health above agility
      {3, 4, 5, 9, 3},    // health
      {3, 4, 9, 9, 2},    // health ties strength: strength keeps it
      {9, 12, 1, 1, 0},
  };
  for (const auto& c : cases) {
    FighterRecord f = FighterRecord::Make("x", c.s, c.a, c.t, c.h);
    EXPECT_EQ(f.GetClassByStats(), c.cls) << c.s << c.a << c.t << c.h;
  }
}

TEST_F(FighterRecordTest, InventoryOperations) {
  FighterRecord f;
  EXPECT_EQ(f.AddItem(nullptr, true), -1);
  // The flag says whether the item is also put on; the result is its inventory slot, or -1 when it
  // was not added.
  EXPECT_EQ(f.AddItem(r.vHelms[1].get(), true), 0);
  EXPECT_EQ(f.AddItem(r.vHelms[2].get(), false), 1);
  EXPECT_EQ(f.GetWornSlot(kEquipHelm), 0);
  EXPECT_EQ(f.GetWornItemInfo(kEquipHelm), r.vHelms[1].get());
  EXPECT_TRUE(f.IsSlotWorn(0));
  EXPECT_FALSE(f.IsSlotWorn(1));
  EXPECT_FALSE(f.IsSlotWorn(-1));  // empty worn fields hold 255, never a match for -1
  EXPECT_TRUE(f.WearItem(1));
  EXPECT_EQ(f.GetWornSlot(kEquipHelm), 1);
  EXPECT_EQ(f.TakeOffItem(0), kEquipHelm);  // worn field points elsewhere: unchanged
  EXPECT_EQ(f.GetWornSlot(kEquipHelm), 1);
  EXPECT_EQ(f.TakeOffItem(1), kEquipHelm);
  EXPECT_FALSE(f.HasWornItem(kEquipHelm));
  EXPECT_EQ(f.GetWornItemInfo(kEquipHelm), r.vHelms[0].get());  // the "nothing" helm
  EXPECT_EQ(f.GetWornItemInfo(kEquipShield), r.vShields[0].get());
  // Taking an item off only clears the worn field; the helm itself stays in slot 1.
  EXPECT_TRUE(f.HasItem(r.vHelms[2].get()));
  EXPECT_EQ(f.FindItem(r.vWeapons[1].get()), -1);

  // Slot 5 lies inside the inventory but is empty, the others are out of range; both kinds must
  // give the same answers.
  struct {
    int slot;
  } bad[] = {{-1}, {12}, {5}, {1000}};
  for (const auto& c : bad) {
    EXPECT_EQ(f.GetItemType(c.slot), -1) << c.slot;
    EXPECT_EQ(f.GetInventoryItem(c.slot), nullptr) << c.slot;
    EXPECT_FALSE(f.WearItem(c.slot)) << c.slot;
    EXPECT_EQ(f.TakeOffItem(c.slot), -1) << c.slot;
  }
  EXPECT_EQ(f.GetWornItemInfo(7), nullptr);
  EXPECT_EQ(f.GetWornSlot(-1), -1);
  EXPECT_FALSE(f.HasWornItem(9));

  for (int i = 2; i < FighterRecord::kInventorySlots; ++i) EXPECT_EQ(f.AddItem(r.vWeapons[1].get(), false), i);
  EXPECT_EQ(f.AddItem(r.vWeapons[1].get(), true), -1);  // full
  f.ClearEquipment();
  EXPECT_EQ(f.GetInventoryItem(0), nullptr);
  EXPECT_FALSE(f.HasWornItem(kEquipHelm));
}

TEST_F(FighterRecordTest, WornWeaponOfAnotherListIsNotAccepted) {
  FighterRecord f;
  // The slot is filled, but with an item from the wrong list, so the lookup has to check the kind
  // as well and returns the weapon list's entry 0.
  f.iInventory[3] = static_cast<int32_t>(r.vHelms[2]->uId);
  f.uWorn[1] = 3;  // weapon field pointing at a helm
  EXPECT_EQ(f.GetWornItemInfo(kEquipWeapon), r.vWeapons[0].get());
}

TEST_F(FighterRecordTest, MarketRollIsDeterministicAndSpendsLevelPoints) {
  r.iBaseStatsMin = 5;
  r.iBaseStatsMax = 15;
  auto roll = [](int level, bool items) {
    // Seeding comes before the record is constructed, so that any random draw in the constructor
    // is repeatable too.
    plat::SRand(1234);
    FighterRecord f;
    f.MakeRandom(level, items);
    CByteWriter w;
    f.Write(w);
    return std::make_pair(f, w.Buffer());
  };
  EXPECT_EQ(roll(40, true).second, roll(40, true).second);

  // The points agree with 0.3 per level rounded to nearest: level 2 gives 0.6, so 1, and level 1
  // gives 0.3, so 0.
  struct {
    int level, points;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 3}, {100, 30}};
  for (const auto& c : cases) {
    for (int seed = 1; seed < 40; ++seed) {
      plat::SRand(static_cast<uint32_t>(seed));
      FighterRecord f;
      f.MakeRandom(c.level, false);
      int added = 0;
      for (int i = 0; i < kStatCount; ++i) {
        EXPECT_GE(f.uBaseStats[i], 5);
        EXPECT_LT(f.uBaseStats[i], 15);
        added += f.uStats[i] - f.uBaseStats[i];
      }
      for (int i = 0; i < 7; ++i) added += f.uWeaponSkills[i] - 10;
      // Rounded shares may overshoot the points; the rest is never negative.
      EXPECT_GE(added, c.points) << c.level;
      EXPECT_LE(added, c.points + 2) << c.level;
      EXPECT_EQ(f.GetWornSlot(kEquipShield), -1);
    }
  }

  auto [f, bytes] = roll(40, true);
  EXPECT_GE(f.GetWornSlot(kEquipWeapon), 0);
  EXPECT_GE(f.GetWornSlot(kEquipHelm), 0);
  EXPECT_GE(f.GetWornSlot(kEquipShield), 0);
  // The fixture's one neck entry is the "nothing" item, yet it is still given and takes up an
  // inventory slot.
  EXPECT_GE(f.GetWornSlot(kEquipNeck), 0);
  EXPECT_EQ(f.GetWornSlot(kEquipBody), -1);  // body armour is never given
}

TEST_F(FighterRecordTest, MarketRollSurvivesDegenerateRules) {
  r.iBaseStatsMin = 7;
  r.iBaseStatsMax = 7;  // an empty range would divide by zero
  FighterRecord f;
  f.MakeRandom(50, true);
  for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(f.uBaseStats[i], 7);
  r.iBaseStatsMax = 3;  // reversed
  f.MakeRandom(50, true);
  // With the limits reversed the lower limit is used, just as for an empty range.
  EXPECT_EQ(f.uBaseStats[0], 7);
  CRulesFolder::Reset();  // no items at all
  FighterRecord g;
  g.MakeRandom(50, true);
  EXPECT_EQ(g.GetInventoryItem(0), nullptr);
  g.GiveStartingWeapon(1);
  EXPECT_EQ(g.GetInventoryItem(0), nullptr);
}

TEST_F(FighterRecordTest, StartingWeaponPastTheEndTakesTheLast) {
  // Class 4 in league 1 asks for weapon 4 * 9 + 1 * 4 + 1 = 41, but this list ends at index 2, the
  // AXE.
  FighterRecord f = FighterRecord::Make("Ox", 3, 4, 9, 4);  // class 4
  f.GiveStartingWeapon(1);
  EXPECT_EQ(f.uWeaponSkills[4], 10 + 4);
  EXPECT_EQ(f.GetWornItemInfo(kEquipWeapon), r.vWeapons.back().get());
}

TEST(FighterRecordSample, StartingWeaponsMatchTheirClass) {
  CRulesFolder folder;
  ASSERT_TRUE(folder.CopySample());
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  struct {
    int s, a, t, h;
  } builds[] = {{5, 9, 5, 5}, {9, 3, 1, 2}, {3, 4, 9, 5}, {3, 4, 5, 9}, {3, 4, 9, 4}, {9, 3, 1, 4}};
  for (const auto& b : builds) {
    for (int league = 0; league < 3; ++league) {
      FighterRecord f = FighterRecord::Make("x", b.s, b.a, b.t, b.h);
      int c = f.GetClassByStats();
      f.GiveStartingWeapon(league);
      const auto* w = static_cast<const CSarvokWeaponInfo*>(f.GetWornItemInfo(kEquipWeapon));
      ASSERT_NE(w, nullptr);
      // After entry 0 come nine weapons for each class, and leagues 0, 1 and 2 take the first,
      // fifth and ninth of them. Class 2 in league 1 gets 2 * 9 + 1 * 4 + 1 = 23.
      EXPECT_EQ(w, r.vWeapons[static_cast<size_t>(c * 9 + league * 4 + 1)].get());
      EXPECT_EQ(w->iWeaponClass, c);
    }
  }
}

}  // namespace
