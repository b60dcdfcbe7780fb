/*
 * Checks the flag rules from colour to capture: which item type a team's flag becomes, how flag
 * messages are packed, and how flags pass between ground, fighter and base. A team's iKey2Id is
 * the thread through the world tests: it names the flag object while the flag lies in the world
 * and the fighter while it is carried. Most steps call OnCollision directly with the record the
 * flag or base looks at; the last test reaches the same code by letting a fighter fall. A dropped
 * or returned flag is a new object, so the tests look it up again through the team.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/ByteStream.h"
#include "game/fighters/special/Flag.h"
#include "game/fighters/special/FlagBase.h"
#include "game/fighters/special/FlagMatchLink.h"
#include "game/fighters/special/FlagMessages.h"
#include "objects/items/Inventory.h"
#include "objects/types/ItemTypeRegistry.h"
#include "support/PhysicsMeshes.h"
#include "support/SpecialWorld.h"

namespace {

// The whole 32-bit colour has to match, top byte included: 0xFF0000FF gives type 2, but
// 0x800000FF, the same blue with another top byte, falls through to type 4 like green does.
TEST(FlagKinds, FollowTheTeamColour) {
  struct Case {
    uint32_t colour;
    int type, variant;
  } cases[] = {{0xFF0000FFu, 2, 0}, {0xFFFF0000u, 3, 1}, {0xFF00FF00u, 4, 2}, {0x800000FFu, 4, 2}, {0xFFFF0001u, 4, 2}};
  for (const Case& c : cases) {
    const FlagKind k = FlagKindForColour(c.colour);
    EXPECT_EQ(k.iItemType, c.type) << std::hex << c.colour;
    EXPECT_EQ(k.iColourVariant, c.variant) << std::hex << c.colour;
  }
  // The way back from type to team loses detail: type 4 serves whatever is neither pure blue nor
  // pure red, so it maps to index 0 and not to a particular team.
  EXPECT_EQ(FlagTeamIndexOfItemType(2), 1);
  EXPECT_EQ(FlagTeamIndexOfItemType(3), 2);
  EXPECT_EQ(FlagTeamIndexOfItemType(4), 0);
}

TEST(FlagMessages, StateAndEventRoundTripAndBadOnesAreRefused) {
  FlagStateMessage s;
  s.iObjectId = 12;
  s.uKind = 2;
  s.uObjectType = FlagStateMessage::kBaseType;
  s.iOwner = 7;
  s.transform.origin.Set(1, 2, 3);
  uint8_t bytes[FlagStateMessage::kSize];
  s.Write(bytes);
  FlagStateMessage r;
  ASSERT_TRUE(r.Read(bytes, sizeof bytes));
  EXPECT_EQ(r.iOwner, 7);
  EXPECT_EQ(r.uObjectType, 52);
  EXPECT_EQ(r.transform.origin.z, 3.0f);
  EXPECT_FALSE(r.Read(bytes, 63));
  // A message of full length is still refused when one of its floats is not a number, so such a
  // value never reaches the flag's transform.
  WriteF32(bytes + 56, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(r.Read(bytes, sizeof bytes));

  FlagEventMessage e;
  e.iPlayerId = 40;
  e.uEvent = FlagEvent::Taken;
  e.uTeamNumber = 2;
  uint8_t ev[FlagEvent::kSize];
  e.Write(ev);
  // The player ID starts at byte 2, which is not a multiple of four, so it is read with ReadU32
  // and not through a cast pointer.
  EXPECT_EQ(ReadU32(ev + 2), 40u);
  EXPECT_EQ(ev[6], 19);
  FlagEventMessage back;
  ASSERT_TRUE(back.Read(ev, sizeof ev));
  EXPECT_EQ(back.uEvent, 8);
  EXPECT_EQ(back.uTeamNumber, 2);
  // Byte 6 was 19 after Write; with another value there the same bytes no longer pass as a flag
  // event.
  ev[6] = 3;
  EXPECT_FALSE(back.Read(ev, sizeof ev));
  EXPECT_FALSE(back.Read(ev, 17));
}

// Installed with SetFlagMatchLink, this makes the flag code treat whatever world it asks about as
// a gauntlet.
class GauntletLink : public CFlagMatchLink {
public:
  bool IsGauntlet(CGameWorld*) override { return true; }
};

class FlagWorldTest : public SpecialWorldTest {
public:
  void SetUp() override {
    SpecialWorldTest::SetUp();
    // The flag item types have to be registered before a fighter can pick a flag up, because
    // inventories count flags by item type.
    RegisterFlagItemTypes(-1);
    const char* names[4] = {"Neutral", "Blue", "Red", "Green"};
    for (int i = 0; i < 4; ++i) {
      teams[static_cast<size_t>(i)]->SetTeamName(names[i]);
      teams[static_cast<size_t>(i)]->iTeamIndex = i;
    }
    baseMesh = phystest::Build(phystest::BoxBody(0.3f, 0.1f, 10.0f));
  }
  void TearDown() override {
    // The gauntlet test installs a link that is local to its body, so the global pointer is
    // dropped first. The item types stay registered until the base TearDown is through.
    SetFlagMatchLink(nullptr);
    SpecialWorldTest::TearDown();
    ClearItemTypeRegistry();
  }
  CFlag* Flag(int teamIndex, const TVector3& at) {
    TTransform t = TTransform::Identity();
    t.origin = at;
    return flagsupport::MakeFlag(t, teams[static_cast<size_t>(teamIndex)]->GetObjectId());
  }
  CFlagBase* Base(int teamIndex, const TVector3& at) {
    auto* base = new CFlagBase;
    TTransform t = TTransform::Identity();
    t.origin = at;
    base->SetupWithMesh(t, teams[static_cast<size_t>(teamIndex)]->GetObjectId(), baseMesh.get());
    world->CreateObjectLocal(base, -1);
    CTeam* team = teams[static_cast<size_t>(teamIndex)];
    // The team learns of its base through iKey3Id, set once the base is in the world. The update
    // then follows, and the tests compare returned flags with the team's vKey3Centre.
    team->iKey3Id = base->GetObjectId();
    team->Update(0.0f);
    return base;
  }
  static bool Touch(CFlag* flag, CSarvokAvatar* f) { return flag->OnCollision(&f->inventoryRecord, IntersectionHit{}); }
  // One update carries the state of the inventory over into identityRecord, the record a base
  // looks at. Without it a base would not see a flag just taken.
  static void Settle(CSarvokAvatar* f) { f->Update(kDt); }
  CFlag* CurrentFlag(int teamIndex) {
    // The cast gives null while a fighter carries the flag, since iKey2Id then names the fighter.
    return dynamic_cast<CFlag*>(world->FindObject(teams[static_cast<size_t>(teamIndex)]->iKey2Id));
  }
  std::unique_ptr<ShadedMesh> baseMesh;
};

TEST_F(FlagWorldTest, TakenCarriedDroppedRecoveredAndCaptured) {
  Base(1, {-6, 0, 0});
  Base(2, {6, 0, 0});
  CFlag* red = Flag(2, {6, 0, 0.4f});
  EXPECT_EQ(red->iItemType, 3);
  EXPECT_EQ(red->iColourVariant, 1);
  EXPECT_NEAR(red->transform.origin.z, 0.0f, 0.05f);  // grounded
  // Flag() does not tell the team about the flag, so the test sets the key itself.
  teams[2]->iKey2Id = red->GetObjectId();

  // A blue fighter takes the red flag.
  CSarvokAvatar* blue = Fighter(1, {5, 0, 0});
  Touch(red, blue);
  ASSERT_NE(blue->GetInventory(), nullptr);
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 1);
  EXPECT_TRUE(blue->IsBusy());
  EXPECT_EQ(teams[2]->iKey2Id, blue->GetObjectId());
  // Taking may finish later: the old flag is either inactive already or marked as being taken.
  EXPECT_FALSE(red->IsActive() && !red->bTaking);

  // One flag at a time in capture the flag.
  CFlag* green = Flag(3, {0, 4, 0});
  // Team 3 is green, so its flag is type 4. The blue fighter already holds a type 3 flag, and the
  // different type does not get round the limit of one.
  Touch(green, blue);
  EXPECT_EQ(blue->GetInventory()->GetCount(4), 0);

  // It dies and the flag goes down half a unit below it, grounded.
  blue->PlaceAt([] {
    TTransform t = TTransform::Identity();
    t.origin.Set(0, -3, 0.5f);
    return t;
  }());
  blue->DropCarriedFlags();
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 0);
  CFlag* dropped = CurrentFlag(2);
  ASSERT_NE(dropped, nullptr);
  // The drop makes a new flag; the old pointer no longer stands for the team's flag.
  ASSERT_NE(dropped, red);
  EXPECT_EQ(dropped->GetOwnerId(), teams[2]->GetObjectId());
  EXPECT_NEAR(dropped->transform.origin.x, 0.0f, 1e-3f);
  EXPECT_NEAR(dropped->transform.origin.y, -3.0f, 1e-3f);
  EXPECT_NEAR(dropped->transform.origin.z, 0.0f, 0.05f);

  // A red fighter touching it sends it home to the red base.
  CSarvokAvatar* redFighter = Fighter(2, {0, -2, 0});
  Touch(dropped, redFighter);
  EXPECT_FALSE(dropped->IsActive());
  // Touching your own team's flag recovers it without it ever entering your inventory.
  EXPECT_EQ(redFighter->GetInventory()->GetCount(3), 0);
  CFlag* home = CurrentFlag(2);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home, dropped);
  EXPECT_NEAR(home->transform.origin.x, teams[2]->vKey3Centre.x, 1e-3f);
  // At the base (0.5 or less away) touching it does nothing.
  Touch(home, redFighter);
  EXPECT_EQ(CurrentFlag(2), home);
  EXPECT_TRUE(home->IsActive());

  // Blue takes it again and captures it at the blue base.
  Touch(home, blue);
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 1);
  Settle(blue);
  ASSERT_TRUE(blue->identityRecord.bCarryingFlag);
  EXPECT_EQ(blue->identityRecord.iFlagTeamId, teams[2]->GetObjectId());
  CFlagBase* redBase = dynamic_cast<CFlagBase*>(world->FindObject(teams[2]->iKey3Id));
  CFlagBase* blueBase = dynamic_cast<CFlagBase*>(world->FindObject(teams[1]->iKey3Id));
  ASSERT_NE(blueBase, nullptr);
  // The other team's base does not take it.
  redBase->OnCollision(&blue->identityRecord, IntersectionHit{});
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 1);
  blueBase->OnCollision(&blue->identityRecord, IntersectionHit{});
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 0);
  EXPECT_FALSE(blue->identityRecord.bCarryingFlag);
  CFlag* returned = CurrentFlag(2);
  ASSERT_NE(returned, nullptr);
  EXPECT_NE(returned, home);
  EXPECT_NEAR(returned->transform.origin.x, teams[2]->vKey3Centre.x, 1e-3f);
}

TEST_F(FlagWorldTest, GauntletLetsACarrierCollectFlagsButNeverTeamTwo) {
  GauntletLink gauntlet;
  SetFlagMatchLink(&gauntlet);
  CInventoryFlag item(-1);
  EXPECT_EQ(item.iMaxCount, 64);
  // The maximum of 64 is settled when an item is constructed, so the types registered in SetUp,
  // before the link was in place, have to be replaced.
  ClearItemTypeRegistry();
  RegisterFlagItemTypes(-1);
  CSarvokAvatar* blue = Fighter(1, {0, 0, 0});
  CSarvokAvatar* red = Fighter(2, {1, 0, 0});
  CFlag* a = Flag(3, {2, 0, 0});
  CFlag* b = Flag(3, {3, 0, 0});
  // Red tries first, while the flag is still there to take. A refusal therefore comes from the
  // team and not from a flag already gone.
  Touch(a, red);
  EXPECT_EQ(red->GetInventory()->GetCount(4), 0);
  Touch(a, blue);
  Touch(b, blue);
  EXPECT_EQ(blue->GetInventory()->GetCount(4), 2);
}

TEST_F(FlagWorldTest, ReplicatedFlagTakesItsPlaceAndTeamFromTheMessage) {
  CFlag* source = Flag(1, {2, 2, 0});
  GameMessage* m = source->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  // The copy is a bare object that was given neither place nor team, so what it shows afterwards
  // comes from handling the message. Type 2 is the blue flag's type.
  CFlag copy;
  EXPECT_TRUE(copy.HandleMessage(0, m));
  EXPECT_EQ(copy.GetOwnerId(), teams[1]->GetObjectId());
  EXPECT_EQ(copy.iItemType, 2);
  EXPECT_NEAR(copy.transform.origin.x, 2.0f, 1e-4f);
}

}  // namespace

namespace {

// The same through the collision sweeps: a fighter falling onto a flag
// takes it, and falling onto its own base with it captures it.
TEST_F(FlagWorldTest, SweepsTakeAndCapture) {
  Base(1, {-4, -4, 0});
  Base(2, {6, 6, 0});
  CFlag* red = Flag(2, {4, 4, 0});
  teams[2]->iKey2Id = red->GetObjectId();
  // The fighter starts 1.5 above the flag, and the 45 steps have to cover both the fall and the
  // contact.
  CSarvokAvatar* blue = Fighter(1, {4, 4, 1.5f});
  Step(blue, 45);
  ASSERT_EQ(blue->GetInventory()->GetCount(3), 1);
  EXPECT_EQ(teams[2]->iKey2Id, blue->GetObjectId());

  TTransform above = TTransform::Identity();
  above.origin.Set(-4, -4, 1.5f);
  // Moving the carrier above its own base saves the walk. The capture still needs the fall,
  // because nothing here calls the base's OnCollision.
  blue->PlaceAt(above);
  Step(blue, 45);
  EXPECT_EQ(blue->GetInventory()->GetCount(3), 0);
  CFlag* back = CurrentFlag(2);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, red);
  EXPECT_NEAR(back->transform.origin.x, teams[2]->vKey3Centre.x, 1e-3f);
}

}  // namespace
