/*
 * Checks what happens to an inventory's records, selection, timers and mounts when items are
 * added, used, selected or removed. A use runs through a series of conditions and answers with a
 * code; only the answer Used reaches the item and takes one from its record. A record that runs
 * out is erased, which shifts the indices behind it, so the selection has to be adjusted. Update
 * runs the timers down, and the tests call it to get past a reload or a cool-down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ItemTestWorld.h"

namespace {

using Use = int;

// The trailing underscore keeps the fixture apart from InventoryUse, which holds the result codes.
class InventoryUse_ : public ItemWorldTest {};

// Every answer of a use, each from the smallest set-up that gives it.
TEST_F(InventoryUse_, EveryResultCode) {
  // Each setUp gets a fresh fixture and an item already registered as type 3, and changes only
  // what its answer needs.
  struct Case {
    const char* name;
    std::function<void(InventoryUse_&, CTestItem&)> setUp;
    int expect;
  } cases[] = {
      {"used", [](InventoryUse_& t, CTestItem&) { t.inv.AddItems(3, 5); }, InventoryUse::Used},
      {"not held", [](InventoryUse_&, CTestItem&) {}, InventoryUse::NotHeld},
      {"empty record",
       [](InventoryUse_& t, CTestItem&) {
         // Pushed in directly because SetItemCount would erase a limited type at 0. The selection
         // is set by hand to match.
         t.inv.vRecords.push_back(InventoryRecord{3, 0, -1});
         t.inv.iSelected = 0;
       },
       InventoryUse::NotHeld},
      {"cooling down",
       [](InventoryUse_& t, CTestItem&) {
         t.inv.AddItems(3, 5);
         t.inv.fCoolDownTimer = 0.5f;
       },
       InventoryUse::CoolingDown},
      {"reloading",
       [](InventoryUse_& t, CTestItem&) {
         t.inv.AddItems(3, 5);
         t.inv.fReloadTimer = 0.5f;
       },
       InventoryUse::Reloading},
      {"mounted and reloading",
       [](InventoryUse_& t, CTestItem& item) {
         AddMarker(t.mesh, CInventory::kGeneralMount, 0, {1, 0, 0});
         t.GiveOwnerMesh();
         item.bNeedsMount = 1;
         item.fReloadTime = 0.5f;
         t.inv.AddItems(3, 5);
         // AddItems has already given the record the marker. Taking it away makes the use mount
         // the item first, which starts the reload and postpones the use itself.
         t.inv.vRecords[0].iMountPoint = -1;
       },
       InventoryUse::MountedReloading},
      {"no mount point",
       [](InventoryUse_& t, CTestItem& item) {
         item.bNeedsMount = 1;
         t.inv.AddItems(3, 5);
       },
       InventoryUse::NoMountPoint},
      {"sent to the server",
       [](InventoryUse_& t, CTestItem&) {
         // The items go in before the switch to client mode, since AddItems refuses on a client.
         t.inv.AddItems(3, 5);
         t.MakeLocalAvatar();
         t.world->SetNetworkMode(NetworkMode::Client);
       },
       InventoryUse::SentToServer},
      {"not the local avatar",
       [](InventoryUse_& t, CTestItem&) {
         t.inv.AddItems(3, 5);
         t.world->SetNetworkMode(NetworkMode::Client);
       },
       InventoryUse::NotLocalAvatar},
      {"refused by the item",
       [](InventoryUse_& t, CTestItem& item) {
         t.inv.AddItems(3, 5);
         item.bCanUse = false;
       },
       InventoryUse::RefusedByItem},
      {"untimed items ignore the timers",
       [](InventoryUse_& t, CTestItem& item) {
         item.bTimed = 0;
         t.inv.AddItems(3, 5);
         t.inv.fCoolDownTimer = t.inv.fReloadTimer = 1.0f;
       },
       InventoryUse::Used},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once, so each round tears down first; the framework's
    // own TearDown then ends the last round.
    TearDown();
    SetUp();
    // Drops the markers of an earlier case. One left over could give the "no mount point" case a
    // mount.
    mesh.vAttributes.clear();
    CTestItem* item = Register(3);
    c.setUp(*this, *item);
    EXPECT_EQ(inv.UseItem(3), c.expect) << c.name;
    EXPECT_EQ(item->iUses, c.expect == InventoryUse::Used ? 1 : 0) << c.name;
  }
}

TEST_F(InventoryUse_, AUseTakesOneAndTheLastErasesTheRecord) {
  CTestItem* item = Register(3);
  item->fCoolDownTime = 0.25f;
  inv.AddItems(3, 2);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Used);
  EXPECT_EQ(inv.GetItemCount(3), 1);
  EXPECT_FLOAT_EQ(inv.fCoolDownTimer, 0.25f);
  EXPECT_EQ(inv.fSinceLastUse, 0.0f);
  EXPECT_EQ(inv.iLastUsedType, 3);
  // 0.3 s outlasts the cool-down of 0.25 that the first use started; without it the second use
  // would be refused.
  inv.Update(0.3f);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Used);
  EXPECT_EQ(inv.GetRecordCount(), 0u);
  EXPECT_EQ(inv.iSelected, -1);
  // An empty record of a type that is not unlimited goes on its first use.
  inv.vRecords.push_back(InventoryRecord{3, 0, -1});
  inv.iSelected = 0;
  // The use before this started another cool-down. It is cleared so that the empty record is what
  // decides the answer.
  inv.fCoolDownTimer = 0.0f;
  EXPECT_EQ(inv.UseItem(3), InventoryUse::NotHeld);
  EXPECT_EQ(inv.GetRecordCount(), 0u);
  // Unlimited ones stay and keep working at 0.
  item->bUnlimited = 1;
  // No record is held at this point, so the call creates one with a count of 0; for a limited type
  // none would remain.
  inv.SetItemCount(3, 0, false);
  ASSERT_EQ(inv.GetRecordCount(), 1u);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Used);
  EXPECT_EQ(inv.GetRecordCount(), 1u);
}

TEST_F(InventoryUse_, AMountedItemWaitsOutItsReload) {
  AddMarker(mesh, CInventory::kGeneralMount, 0, {1, 0, 0});
  GiveOwnerMesh();
  CTestItem* item = Register(3);
  item->bNeedsMount = 1;
  item->fReloadTime = 0.5f;
  inv.AddItems(3, 5);
  // Undoes the mounting done by AddItems, so that the first use has to find the marker again.
  inv.vRecords[0].iMountPoint = -1;
  EXPECT_EQ(inv.UseItem(3), InventoryUse::MountedReloading);
  EXPECT_EQ(inv.vRecords[0].iMountPoint, 0);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Reloading);
  // Leaves 0.2 of the 0.5 s reload, so the item is still refused; the second step of 0.3 takes it
  // to zero.
  inv.Update(0.3f);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Reloading);
  inv.Update(0.3f);
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Used);
  EXPECT_TRUE(item->bLastMounted);
}

// The timers that follow a use are those of the type used, not of the type
// that happens to be selected.
TEST_F(InventoryUse_, ReloadAndCoolDownComeFromTheTypeUsed) {
  AddMarker(mesh, CInventory::kGeneralMount, 0, {1, 0, 0});
  GiveOwnerMesh();
  // The selected type has much longer times than the one used, so timers taken from the wrong type
  // show up as 3.0 and 5.0 instead of 0.25 and 1.0.
  CTestItem* selected = Register(2);
  selected->fReloadTime = 3.0f;
  selected->fCoolDownTime = 5.0f;
  CTestItem* used = Register(4);
  used->fReloadTime = 0.25f;
  used->fCoolDownTime = 1.0f;
  used->bNeedsMount = 1;
  inv.AddItems(2, 1);
  inv.AddItems(4, 3);
  ASSERT_EQ(inv.GetSelectedType(), 2);
  // Index 1 is type 4, the second type added.
  inv.vRecords[1].iMountPoint = -1;
  EXPECT_EQ(inv.UseItem(4), InventoryUse::MountedReloading);
  EXPECT_FLOAT_EQ(inv.fReloadTimer, 0.25f);
  inv.Update(0.5f);
  EXPECT_EQ(inv.UseItem(4), InventoryUse::Used);
  EXPECT_FLOAT_EQ(inv.fCoolDownTimer, 1.0f);
}

// Two items that need a mount and one general marker: the second use takes
// the marker from the first holder.
TEST_F(InventoryUse_, MountsAreFoundDedicatedFirstAndTakenWhenNoneIsFree) {
  // Mount points are numbered in the order of the markers: 0 is the one dedicated to type 7, 1 the
  // general one.
  AddMarker(mesh, CInventory::kDedicatedMount, 7, {1, 0, 0});
  AddMarker(mesh, CInventory::kGeneralMount, 0, {2, 0, 0});
  GiveOwnerMesh();
  CTestItem* a = Register(3);
  CTestItem* b = Register(5);
  CTestItem* c = Register(7);
  a->bNeedsMount = b->bNeedsMount = c->bNeedsMount = 1;
  inv.AddItems(7, 1);
  EXPECT_EQ(inv.vRecords[0].iMountPoint, 0) << "the dedicated marker names type 7";
  EXPECT_TRUE(inv.IsDedicatedMount(0));
  EXPECT_FALSE(inv.IsDedicatedMount(1));
  EXPECT_FALSE(inv.IsDedicatedMount(-1));
  inv.AddItems(3, 1);
  // Adding does not take a mount from another record, so type 5 starts without one. It gets two
  // items so that its record outlives the use and can still be checked at index 2.
  inv.AddItems(5, 2);
  EXPECT_EQ(inv.vRecords[1].iMountPoint, 1);
  EXPECT_EQ(inv.vRecords[2].iMountPoint, -1);
  EXPECT_EQ(inv.UseItem(5), InventoryUse::Used);
  EXPECT_EQ(inv.vRecords[2].iMountPoint, 1);
  EXPECT_EQ(inv.vRecords[1].iMountPoint, -1);
  EXPECT_EQ(inv.FindRecordByMount(1), 2);
}

// An item whose use changes the records (a flag dropped, items given away)
// leaves the inventory consistent.
TEST_F(InventoryUse_, AUseThatChangesTheRecordsIsSafe) {
  CTestItem* item = Register(3);
  Register(4);
  inv.AddItems(4, 1);
  inv.AddItems(3, 5);
  // The callback erases the very record being used, and type 4 before it, which moves type 3 from
  // index 1 to 0 in between. An index or pointer to the record kept across the call would no
  // longer be valid.
  item->onUse = [this] {
    inv.SetItemCount(4, 0, false);
    inv.SetItemCount(3, 0, false);
  };
  EXPECT_EQ(inv.UseItem(3), InventoryUse::Used);
  EXPECT_EQ(inv.GetRecordCount(), 0u);
  EXPECT_EQ(inv.iSelected, -1);
}

TEST_F(InventoryUse_, SelectionFollowsTheRecords) {
  for (int t : {2, 3, 4}) {
    Register(t);
    inv.AddItems(t, 1);
  }
  inv.SelectItemType(4);
  EXPECT_EQ(inv.iSelected, 2);
  inv.SetItemCount(3, 0, false);
  EXPECT_EQ(inv.iSelected, 0) << "2 mod 2";
  // A type that returns goes to the end, so the order is now 2, 4, 3. Stepping back from index 0
  // wraps to 2, and stepping on from 2 wraps to 0.
  inv.AddItems(3, 1);
  inv.iSelected = 0;
  inv.SelectPrevious();
  EXPECT_EQ(inv.iSelected, 2);
  inv.SelectNext();
  EXPECT_EQ(inv.iSelected, 0);
  inv.SelectItemType(9);
  EXPECT_EQ(inv.iSelected, 0) << "a type not held changes nothing";
  inv.SetItemCount(2, 0, false);
  inv.SetItemCount(4, 0, false);
  ASSERT_EQ(inv.GetRecordCount(), 1u);
  // With a single record both steps wrap back onto it.
  inv.SelectNext();
  inv.SelectPrevious();
  EXPECT_EQ(inv.iSelected, 0);
  EXPECT_EQ(inv.GetSelectedType(), 3);
  // With no record left the selection becomes -1, which using the selected item answers with
  // NotHeld.
  inv.SetItemCount(3, 0, false);
  EXPECT_EQ(inv.iSelected, -1);
  EXPECT_EQ(inv.UseSelectedItem(), InventoryUse::NotHeld);
}

TEST_F(InventoryUse_, AddingItems) {
  CTestItem* capped = Register(2);
  capped->iMaxCount = 10;
  EXPECT_TRUE(inv.AddItems(2, 8));
  // 8 + 8 is cut to the cap of 10. The call still succeeds and the item is still told.
  EXPECT_TRUE(inv.AddItems(2, 8));
  EXPECT_EQ(inv.GetItemCount(2), 10);
  EXPECT_EQ(capped->iAdded, 2);
  EXPECT_EQ(inv.GetSelectedType(), 2) << "the first record is selected";

  // The sum is clamped before it is stored in 16 bits, so it stops at the
  // largest count a record holds instead of wrapping to a small one.
  Register(3);
  EXPECT_TRUE(inv.AddItems(3, 65000));
  // 65000 + 1000 = 66000 would wrap to 464 in 16 bits; the record must hold 65535.
  EXPECT_TRUE(inv.AddItems(3, 1000));
  EXPECT_EQ(inv.GetItemCount(3), 65535);
  inv.SetItemCount(3, 70000, false);
  EXPECT_EQ(inv.GetItemCount(3), 65535);

  CTestItem* instant = Register(4);
  // Items of this kind are used up while being added, once for each of the three, and leave no
  // record.
  instant->bInstantUse = 1;
  EXPECT_TRUE(inv.AddItems(4, 3));
  EXPECT_EQ(instant->iUses, 3);
  EXPECT_EQ(inv.FindRecord(4), nullptr);

  EXPECT_FALSE(inv.AddItems(9, 1)) << "unregistered";
  EXPECT_FALSE(inv.AddItems(2, -1));

  CTestItem* reloads = Register(5);
  reloads->bReloadOnAdding = 1;
  reloads->fReloadTime = 2.0f;
  // Type 2 is still selected, so adding type 5 starts no reload. The same call after selecting
  // type 5 does, and sets the time since the reload back to 0.
  inv.AddItems(5, 1);
  EXPECT_EQ(inv.fReloadTimer, 0.0f) << "not selected";
  inv.SelectItemType(5);
  inv.AddItems(5, 1);
  EXPECT_EQ(inv.fReloadTimer, 2.0f);
  EXPECT_EQ(inv.fSinceReload, 0.0f);
}

TEST_F(InventoryUse_, CapacityAndWeight) {
  CTestItem* heavy = Register(2);
  heavy->fWeight = 1.0f;
  // The total weight must stay below the capacity: 100 * 1.0 is refused as a whole, with nothing
  // added in part, so the 99 that follow still fit.
  EXPECT_FALSE(inv.AddItems(2, 100)) << "100 does not fit in 100";
  EXPECT_TRUE(inv.AddItems(2, 99));
  Register(3);
  EXPECT_TRUE(inv.AddItems(3, 1000000)) << "weight 0 fits any count";
  // Even a weight of 0 is not below a capacity of 0, so nothing can be added any more.
  inv.fCapacity = 0.0f;
  EXPECT_FALSE(inv.AddItems(3, 1));
}

TEST_F(InventoryUse_, AClientNeitherAddsNorSetsCounts) {
  Register(2);
  world->SetNetworkMode(NetworkMode::Client);
  EXPECT_FALSE(inv.AddItems(2, 1));
  // SetItemCount has no result to report a refusal, so the record count is what shows that it did
  // nothing.
  inv.SetItemCount(2, 5, true);
  EXPECT_EQ(inv.GetRecordCount(), 0u);
}

TEST_F(InventoryUse_, TimersRunDownAndUp) {
  inv.fCoolDownTimer = 0.5f;
  inv.fReloadTimer = 0.1f;
  inv.fSinceLastUse = inv.fSinceReload = 0.0f;
  // One step of 0.25 takes the cool-down from 0.5 to 0.25, while the reload of 0.1 stops at
  // exactly 0 and does not go negative. The two elapsed times count up by the same step.
  inv.Update(0.25f);
  EXPECT_FLOAT_EQ(inv.fCoolDownTimer, 0.25f);
  EXPECT_EQ(inv.fReloadTimer, 0.0f);
  EXPECT_FLOAT_EQ(inv.fSinceLastUse, 0.25f);
  EXPECT_FLOAT_EQ(inv.fSinceReload, 0.25f);
  inv.ResetTimers();
  EXPECT_EQ(inv.fCoolDownTimer, 0.0f);
}

}  // namespace
