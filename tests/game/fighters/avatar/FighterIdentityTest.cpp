// The identity record by which touching objects learn who the fighter is:
// its team follows the owner, and a carried flag names its team.
#include <gtest/gtest.h>

#include "game/fighters/special/Flag.h"
#include "support/SpecialWorld.h"
#include "objects/items/Inventory.h"
#include "objects/types/ItemTypeRegistry.h"

namespace {

class FighterIdentityTest : public SpecialWorldTest {
public:
  void SetUp() override {
    SpecialWorldTest::SetUp();
    RegisterFlagItemTypes(-1);
  }
  void TearDown() override {
    SpecialWorldTest::TearDown();
    ClearItemTypeRegistry();
  }
};

TEST_F(FighterIdentityTest, TheTeamFollowsTheOwnerAfterEntry) {
  // Made and added first, given to its team afterwards (as the team spawn
  // does).
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0});
  EXPECT_EQ(f->identityRecord.iTeamId, -1);
  EXPECT_EQ(f->identityRecord.iObjectId, f->GetObjectId());
  f->SetOwnerId(teams[2]->GetObjectId());
  Step(f, 1);
  EXPECT_EQ(f->identityRecord.iTeamId, teams[2]->GetObjectId());
  f->SetOwnerId(teams[1]->GetObjectId());
  Step(f, 1);
  EXPECT_EQ(f->identityRecord.iTeamId, teams[1]->GetObjectId());
}

TEST_F(FighterIdentityTest, ACarriedFlagNamesItsTeam) {
  struct Case {
    int itemType;
    int teamIndex;
  } cases[] = {{2, 1}, {3, 2}, {4, 0}};
  float x = -6.0f;
  for (const Case& c : cases) {
    CSarvokAvatar* f = Fighter(1, {x, 0, 0});
    x += 4.0f;
    ASSERT_NE(f->GetInventory(), nullptr);
    f->GetInventory()->SetItemCount(c.itemType, 1, false);
    ASSERT_TRUE(f->IsBusy()) << c.itemType;
    Step(f, 1);
    EXPECT_TRUE(f->identityRecord.bCarryingFlag) << c.itemType;
    EXPECT_EQ(f->identityRecord.iFlagTeamId, teams[static_cast<size_t>(c.teamIndex)]->GetObjectId()) << c.itemType;
    EXPECT_EQ(f->identityRecord.iTeamId, teams[1]->GetObjectId());
  }
}

}  // namespace
