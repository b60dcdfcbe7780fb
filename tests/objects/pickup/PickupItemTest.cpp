/*
 * Drives pickups through their life in a small world: a test places one, touches it by calling its
 * collision handler directly, steps its update and checks the inventory, the visibility and the
 * counts. The fixture registers item type 3 and owns a toucher wired to its inventory. The holder
 * of the roaming powerup is static state that outlives a world, so it is reset before and after
 * each test. The later tests feed raw message and record bytes to the pickup, whole and damaged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ByteStream.h"
#include "objects/items/Inventory.h"
#include "objects/pickup/PickupItem.h"
#include "platform/PlatformRandom.h"
#include "scene/mesh/MeshAttribute.h"
#include "spatial/octree/Octree.h"
#include "support/ItemTestWorld.h"
#include "world/GameMessage.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// Something with an inventory that touches pickups through its kind-11
// record.
class CToucher : public CGameObject, public CCollisionObject, public CAIControlInterface {
public:
  CToucher() : CGameObject(-1, GameObjectFlags::Networked) {
    // The record points back at this object, so a copied toucher would still lead to the one it
    // was copied from.
    record.iKind = CPickupItem::kInventoryToucherKind;
    record.pObject = this;
  }
  CInventory* GetInventory() override { return pInventory; }
  // Borrowed from the test; null stands for a toucher that has nowhere to put items.
  CInventory* pInventory = nullptr;
  CollisionInfo record;
};

class PickupTest : public ItemWorldTest {
public:
  void SetUp() override {
    ItemWorldTest::SetUp();
    world->GetOctree()->CreateRoot(TAabb{{-20, -20, -20}, {20, 20, 20}});
    CPickupItem::ResetRoaming();
    item = Register(3);
    // With 8 and 16 the default fraction of 0.5 gives 8 + 0.5 * 8 = 12 items, the count most tests
    // expect.
    item->iMinPerPickup = 8;
    item->iMaxPerPickup = 16;
    toucher.pInventory = &inv;
  }
  void TearDown() override {
    CPickupItem::ResetRoaming();
    ItemWorldTest::TearDown();
  }
  // Adds a level pickup to the world, which then owns it, and calls OnAdded by hand. Mode and
  // respawn time decide whether and when it returns after a take.
  CPickupItem* Place(int32_t mode, float fraction = 0.5f, float respawn = 20.0f, const TVector3& at = {1, 2, 0}) {
    auto* p = new CPickupItem;
    TTransform t = TTransform::Identity();
    t.origin = at;
    p->SetupFromLevel(t, respawn, mode, 3, fraction, -1);
    // A fatal ASSERT needs a function returning void, so this one can only be an EXPECT.
    EXPECT_NE(world->AddObject(p, -1), 0);
    p->OnAdded(true);
    return p;
  }
  // The result says that the inventory holds type 3 now, not that this touch gave it. After an
  // earlier take it stays true, so a repeated touch has to be judged by the count.
  bool Touch(CPickupItem* p) {
    IntersectionHit hit;
    p->OnCollision(&toucher.record, hit);
    return inv.GetCount(3) > 0;
  }
  void Run(CPickupItem* p, float seconds) {
    // The added half rounds to the nearest whole step: 19.9 s is 597 steps, even if the division
    // lands just below that.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) p->Update(kDt);
  }
  CTestItem* item = nullptr;
  CToucher toucher;
};

TEST_F(PickupTest, TheCountLiesBetweenTheItemsFewestAndMost) {
  struct Case {
    float fraction;
    int count;
  } cases[] = {{0.5f, 12}, {0.0f, 8}, {1.0f, 16}, {0.99f, 15}, {2.0f, 16}, {-3.0f, 8}, {4e34f, 16}};
  // The count is cut, not rounded: 0.99 gives 8 + 7.92 = 15.92, so 15. Fractions outside 0 to 1
  // end at the nearer limit. 4e34 lies far beyond int, so it has to be limited before it is
  // converted.
  for (const Case& c : cases) EXPECT_EQ(Place(1, c.fraction)->iItemCount, c.count) << c.fraction;
}

TEST_F(PickupTest, ARandomPickupDrawsARegisteredTypeAndRedrawsOnceOnTheSameOne) {
  // Slots 0 to 2 are empty: every draw ends on type 3.
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    plat::SRand(seed);
    EXPECT_EQ(Place(0)->iItemType, 3) << seed;
  }
  CTestItem* other = Register(5);
  // Equal limits fix the count at 2 whatever the fraction, which tells this type from type 3 with
  // its 12.
  other->iMinPerPickup = other->iMaxPerPickup = 2;
  // Over many respawns both registered types come up, each with its count.
  CPickupItem* p = Place(0);
  int seen3 = 0, seen5 = 0;
  for (int i = 0; i < 40; ++i) {
    // Called directly, so that forty draws need no forty waits.
    p->ChooseItem();
    ASSERT_TRUE(p->iItemType == 3 || p->iItemType == 5) << p->iItemType;
    (p->iItemType == 3 ? seen3 : seen5)++;
    // The count has to follow the type at every draw; one kept from the draw before would show as
    // 12 on type 5 or 2 on type 3.
    EXPECT_EQ(p->iItemCount, p->iItemType == 3 ? 12 : 2);
  }
  EXPECT_GT(seen3, 0);
  EXPECT_GT(seen5, 0);
}

TEST_F(PickupTest, ATakeGivesTheItemsHidesThePickupAndItComesBackAfterItsRespawnTime) {
  CPickupItem* p = Place(4);
  EXPECT_TRUE(p->IsActive());
  EXPECT_TRUE(p->uObjectFlags & ObjectFlags::ColliderObject);
  ASSERT_TRUE(Touch(p));
  EXPECT_EQ(inv.GetCount(3), 12);
  // No "pickup" clip: gone at once.
  EXPECT_FALSE(p->IsActive());
  EXPECT_FALSE(p->bVisible);
  EXPECT_FALSE(p->uObjectFlags & ObjectFlags::ColliderObject);
  // A second touch while away gives nothing.
  Touch(p);
  EXPECT_EQ(inv.GetCount(3), 12);
  // The 597 steps end just short of the 20 s respawn time; the six steps of the next run carry it
  // past, to 20.1 s.
  Run(p, 19.9f);
  EXPECT_FALSE(p->IsActive());
  Run(p, 0.2f);
  EXPECT_TRUE(p->IsActive());
  EXPECT_TRUE(p->bVisible);
  EXPECT_TRUE(p->bFadingIn);
  // The fade: 2 s from the first update back.
  Run(p, 2.0f);
  EXPECT_FALSE(p->bFadingIn);
  EXPECT_EQ(p->fTimer, 0.0f);
}

TEST_F(PickupTest, ModesTwoAndOneAndTheReplicatedPickupNeverComeBackByTime) {
  CPickupItem* gone = Place(2);
  ASSERT_TRUE(Touch(gone));
  // Well beyond the 20 s respawn time that Place passes, so a timed return would have shown.
  Run(gone, 30.0f);
  EXPECT_FALSE(gone->IsActive());

  CPickupItem* replica = new CPickupItem;
  replica->SetupFromState(TTransform::Identity(), 3, 5, true, 100.0f);
  world->AddObject(replica, -1);
  EXPECT_EQ(replica->iMode, -1);
  replica->SetActive(false);
  Run(replica, 30.0f);
  EXPECT_FALSE(replica->IsActive());
  // The kind-15 message brings it back with its item.
  uint8_t back[15] = {};
  // The fifteen bytes are packed without padding: message kind at 0, object id at 2, the return
  // kind at 6, item type at 7 and count at 11.
  WriteU16(back, 15);
  WriteU32(back + 2, static_cast<uint32_t>(replica->GetObjectId()));
  back[6] = CPickupItem::kReturnKind;
  WriteU32(back + 7, 3);
  WriteU32(back + 11, 9);
  EXPECT_TRUE(replica->HandleMessageBytes(0, back, sizeof back));
  EXPECT_TRUE(replica->IsActive());
  // Nine differs from the 5 given at set-up, so the count must come from the message.
  EXPECT_EQ(replica->iItemCount, 9);
}

TEST_F(PickupTest, AnInventoryThatRefusesLeavesThePickupAndNoInventoryStillConsumesIt) {
  item->fWeight = 50.0f;  // twelve of them do not fit in 100
  CPickupItem* p = Place(4);
  EXPECT_FALSE(Touch(p));
  EXPECT_TRUE(p->IsActive());
  item->fWeight = 0.0f;
  // The weight is back at 0, so the missing inventory is all that can matter now.
  toucher.pInventory = nullptr;
  // Touch's result is ignored: the inventory is still empty and would make it false although the
  // pickup is consumed.
  Touch(p);
  EXPECT_FALSE(p->IsActive());
}

TEST_F(PickupTest, TheRoamingPowerupMovesToAnotherAndStaysWhenAlone) {
  CPickupItem* a = Place(3);
  EXPECT_TRUE(a->IsActive());
  // The first mode 3 pickup placed becomes the holder; one placed while there is a holder starts
  // hidden, as b does below.
  EXPECT_EQ(CPickupItem::GetRoamingHolder(), a->GetObjectId());
  ASSERT_TRUE(Touch(a));
  // Alone in the list: it stays where it is, hidden, and nothing else wakes.
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(CPickupItem::GetRoamingHolder(), a->GetObjectId());

  CPickupItem* b = Place(3, 0.5f, 20.0f, {5, 5, 0});
  EXPECT_FALSE(b->IsActive());
  // The first take hid a though it kept the role, so it is woken by hand to be taken again, now
  // with b in the list.
  a->SetActive(true);
  plat::SRand(7);
  ASSERT_TRUE(Touch(a));
  EXPECT_EQ(CPickupItem::GetRoamingHolder(), b->GetObjectId());
  EXPECT_TRUE(b->IsActive());
  EXPECT_FALSE(a->IsActive());
  // Mode 3 never comes back by time.
  Run(a, 30.0f);
  EXPECT_FALSE(a->IsActive());
}

TEST_F(PickupTest, StateMessagesAndLevelRecordsAreReadBackAndDamagedOnesRefused) {
  CPickupItem* p = Place(4, 0.5f, 20.0f, {3, -2, 1});
  GameMessage* m = p->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(GetMessageSize(m), 73u);
  // A copy of the message, so that single bytes can be damaged below.
  std::vector<uint8_t> bytes(MessageBytes(m), MessageBytes(m) + 73);
  EXPECT_EQ(bytes[11], 6);
  EXPECT_EQ(bytes[72], 1);
  CPickupItem copy;
  EXPECT_TRUE(copy.HandleMessageBytes(0, bytes.data(), bytes.size()));
  EXPECT_EQ(copy.iItemType, 3);
  EXPECT_EQ(copy.iItemCount, 12);
  EXPECT_FLOAT_EQ(copy.transform.origin.x, 3.0f);
  EXPECT_TRUE(copy.IsActive());
  EXPECT_FALSE(copy.HandleMessageBytes(0, bytes.data(), 72));
  // Offset 52 holds the origin's x. A NaN there refuses a message whose size is right.
  WriteF32(bytes.data() + 52, std::nanf(""));
  EXPECT_FALSE(copy.HandleMessageBytes(0, bytes.data(), bytes.size()));

  PickupLevelRecord r;
  // Four bytes carry the mode alone; the fraction and the respawn time keep their defaults of 0.5
  // and 20.
  const uint8_t shortRecord[4] = {2, 0, 0, 0};
  EXPECT_TRUE(r.Read(shortRecord, sizeof shortRecord));
  EXPECT_EQ(r.iMode, 2);
  EXPECT_FLOAT_EQ(r.fCountFraction, 0.5f);
  EXPECT_FLOAT_EQ(r.fRespawnTime, 20.0f);
  uint8_t bad[20] = {};
  WriteF32(bad + 16, std::nanf(""));
  PickupLevelRecord s;
  EXPECT_FALSE(s.Read(bad, sizeof bad));
  EXPECT_EQ(s.iMode, 0);
  // The item type is taken modulo the registry's size.
  MeshAttribute attr;
  attr.iType = CPickupItem::kLevelRecordType;
  uint8_t rec[20] = {};
  WriteU32(rec, 1);
  // Three past the registry's size wraps to type 3, the one the fixture registered.
  WriteU32(rec + 4, static_cast<uint32_t>(GetItemTypeCount()) + 3);
  WriteF32(rec + 12, 0.0f);
  WriteF32(rec + 16, 5.0f);
  attr.SetData(rec, sizeof rec);
  CPickupItem fromRecord;
  fromRecord.SetupFromLevelRecord(attr);
  EXPECT_EQ(fromRecord.iLevelItemType, 3);
  // The fraction at offset 12 is 0, which gives the item's fewest.
  EXPECT_EQ(fromRecord.iItemCount, 8);
  EXPECT_FLOAT_EQ(fromRecord.fRespawnTime, 5.0f);
}

TEST_F(PickupTest, AReplicatedPickupMovedByStateMessagesIsUnlinkedFromWhereItWas) {
  // Placed from the level (with memberships), then moved by state messages as
  // a client's copy is: far inside the tree, across it and out of its box.
  CPickupItem* p = Place(4, 0.5f, 20.0f, {1, 2, 0});
  COctree* tree = world->GetOctree();
  // Successive places must lie far enough apart for the old and new boxes not to overlap, or the
  // query of the old box would rightly find the pickup. The third is outside the root's 20 units.
  const TVector3 places[] = {{15, 15, 15}, {-15, -12, 5}, {50, 0, 0}, {-3, 4, -16}};
  TAabb before = p->box;
  for (const TVector3& at : places) {
    GameMessage* m = p->MakeStateMessage(true);
    ASSERT_NE(m, nullptr);
    std::vector<uint8_t> bytes(MessageBytes(m), MessageBytes(m) + CPickupItem::kStateSize);
    WriteF32(bytes.data() + 52, at.x);
    WriteF32(bytes.data() + 56, at.y);
    WriteF32(bytes.data() + 60, at.z);
    ASSERT_TRUE(p->HandleMessageBytes(0, bytes.data(), bytes.size()));
    ASSERT_FLOAT_EQ(p->transform.origin.x, at.x);
    std::vector<CBoundedObject*> found;
    tree->QueryBox(before, &found, 0, 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), p), 0) << "still linked where it was before " << at.x;
    tree->QueryBox(p->box, &found, 0, 0);
    // The query before found no p, so a count of 1 holds whether or not QueryBox empties the list
    // first. It must hold outside the root too.
    EXPECT_EQ(std::count(found.begin(), found.end(), p), 1) << at.x;
    before = p->box;
  }
  // The reset deletes it once, through the world, and finds nothing after.
  world->Reset();
  std::vector<CBoundedObject*> left;
  tree->QueryAll(&left, 0);
  EXPECT_TRUE(left.empty());
}

}  // namespace
