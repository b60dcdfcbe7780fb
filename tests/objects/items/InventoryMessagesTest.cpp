/*
 * Fixes the byte layout of two inventory messages, the use request and the state record, and what
 * an inventory does on receiving them. The tests build a valid message, read it back, then damage
 * it one way at a time and expect a refusal. A state replaces the records of the receiver as a
 * whole or not at all, while a use request goes on to select or use an item. The network mode and
 * the sender decide whether a message is considered in the first place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/ByteStream.h"
#include "objects/items/InventoryMessages.h"
#include "support/ItemTestWorld.h"

namespace {

// Builds a valid request from owner 42. The target is left at the view's default, which travels as
// -1.
std::vector<uint8_t> UseRequest(uint8_t type, bool selectOnly, const TVector3& aim = {1, 2, 3}) {
  std::vector<uint8_t> b(InventoryMessage::kUseRequestSize);
  InventoryUseRequestView v;
  v.iOwnerId = 42;
  v.uType = type;
  v.vAimPoint = aim;
  v.bSelectOnly = selectOnly ? 1 : 0;
  WriteInventoryUseRequest(b.data(), v);
  return b;
}

// Copies the bits instead of converting the value, so NaN and infinity arrive in the buffer
// unchanged and in the byte order WriteU32 uses.
void PutF32(std::vector<uint8_t>& b, size_t at, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  WriteU32(b.data() + at, u);
}

TEST(InventoryMessages, UseRequestRoundTripsAtItsExactSize) {
  std::vector<uint8_t> b = UseRequest(3, true);
  // The layout is a 16-bit size at 0, the owner at 2, the kind at 6, the type at 7, the target at
  // 8, three aim floats from 12 and the select flag at 24, which makes 25 bytes.
  EXPECT_EQ(ReadU16(b.data()), 25);
  EXPECT_EQ(b[6], 6);
  EXPECT_EQ(static_cast<int32_t>(ReadU32(b.data() + 8)), -1);
  InventoryUseRequestView v;
  ASSERT_TRUE(ReadInventoryUseRequest(b.data(), b.size(), v));
  EXPECT_EQ(v.iOwnerId, 42);
  EXPECT_EQ(v.uType, 3);
  EXPECT_EQ(v.iTargetId, -1);
  EXPECT_EQ(v.vAimPoint, TVector3(1, 2, 3));
  EXPECT_EQ(v.bSelectOnly, 1);
}

TEST(InventoryMessages, MalformedUseRequestsAreRefused) {
  // Each entry spoils one thing in an otherwise valid request, so a failure names the check that
  // is missing. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Case {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
  } cases[] = {
      {"short", [](std::vector<uint8_t>& b) { b.resize(24); }},
      {"size field short", [](std::vector<uint8_t>& b) { WriteU16(b.data(), 24); }},
      {"oversized",
       [](std::vector<uint8_t>& b) {
         // The buffer and its size field grow together and agree with each other, so only the rule
         // of the exact size can refuse this one.
         b.push_back(0);
         WriteU16(b.data(), 26);
       }},
      {"size beyond the bytes received", [](std::vector<uint8_t>& b) { WriteU16(b.data(), 200); }},
      {"wrong kind", [](std::vector<uint8_t>& b) { b[6] = 7; }},
      {"NaN aim", [](std::vector<uint8_t>& b) { PutF32(b, 16, std::numeric_limits<float>::quiet_NaN()); }},
      {"infinite aim", [](std::vector<uint8_t>& b) { PutF32(b, 20, std::numeric_limits<float>::infinity()); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = UseRequest(3, false);
    c.spoil(b);
    InventoryUseRequestView v;
    EXPECT_FALSE(ReadInventoryUseRequest(b.data(), b.size(), v)) << c.name;
  }
  // The length is the right one, so the null pointer alone has to cause the refusal.
  InventoryUseRequestView v;
  EXPECT_FALSE(ReadInventoryUseRequest(nullptr, 25, v));
}

class InventoryState : public ItemWorldTest {
protected:
  // A state of the inventory with records of types 2, 3 and 4.
  std::vector<uint8_t> StateOfThree() {
    // Registration comes first because AddItems refuses a type that is not registered.
    for (int t : {2, 3, 4}) Register(t);
    inv.AddItems(2, 1);
    inv.AddItems(3, 7);
    inv.AddItems(4, 300);
    inv.iLastUsedType = 3;
    inv.fSinceReload = 0.5f;
    inv.fSinceLastUse = 0.25f;
    // The size depends on the number of records, so it is asked for only after the items are in.
    std::vector<uint8_t> b(inv.GetStateRecordSize());
    EXPECT_TRUE(inv.WriteStateRecord(b.data(), b.size()));
    return b;
  }
};

TEST_F(InventoryState, RoundTripsAtItsExactSize) {
  std::vector<uint8_t> b = StateOfThree();
  // A header of 17 bytes and 5 for each of the three records: the type, a 16-bit count and a
  // 16-bit mount point.
  ASSERT_EQ(b.size(), 17u + 15u);
  EXPECT_EQ(ReadU16(b.data()), 32);
  EXPECT_EQ(b[6], 7);
  EXPECT_EQ(b[16], 3);
  EXPECT_FALSE(inv.WriteStateRecord(b.data(), b.size() - 1)) << "no room";

  CInventory other;
  other.SetOwner(owner, 100.0f);
  // The message carries elapsed times, not timers. The receiver subtracts them from the times of
  // the last used type, here 3: 2.0 - 0.5 leaves 1.5 of reload and 1.0 - 0.25 leaves 0.75 of
  // cool-down.
  GetItemType(3)->fReloadTime = 2.0f;
  GetItemType(3)->fCoolDownTime = 1.0f;
  ASSERT_TRUE(other.ApplyStateRecord(b.data(), b.size()));
  ASSERT_EQ(other.GetRecordCount(), 3u);
  EXPECT_EQ(other.GetItemCount(2), 1);
  EXPECT_EQ(other.GetItemCount(3), 7);
  EXPECT_EQ(other.GetItemCount(4), 300);
  EXPECT_EQ(other.iLastUsedType, 3);
  EXPECT_FLOAT_EQ(other.fReloadTimer, 1.5f);
  EXPECT_FLOAT_EQ(other.fCoolDownTimer, 0.75f);
  EXPECT_EQ(other.iSelected, 0);
  // Each type new to this inventory was announced to its item once.
  EXPECT_EQ(static_cast<CTestItem*>(GetItemType(2))->iAdded, 2);
  // A second state with fewer of type 3 announces nothing, and the
  // selected type stays selected though its index moved.
  other.SelectItemType(4);
  // Written out by hand: size 27, owner 42, kind 7, no last used type (0xFF), two zero times and
  // two records. Type 4 has 44 + 1 * 256 = 300 items, type 3 has one, and both have mount -1
  // (0xFFFF).
  const uint8_t fewer[] = {17 + 10, 0, 42, 0, 0, 0, 7, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 44, 1, 0xFF, 0xFF,
                           3, 1, 0, 0xFF, 0xFF};
  ASSERT_TRUE(other.ApplyStateRecord(fewer, sizeof fewer));
  // Type 4 moved from index 2 to index 0, so the selection has to be found again by type and not
  // kept by index.
  EXPECT_EQ(other.GetSelectedType(), 4);
  EXPECT_EQ(other.iSelected, 0);
  EXPECT_EQ(other.iLastUsedType, -1);
  EXPECT_EQ(static_cast<CTestItem*>(GetItemType(3))->iAdded, 2);
}

TEST_F(InventoryState, MalformedStatesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = StateOfThree();
  // A count of 4 would need 17 + 4 * 5 = 37 bytes where only 32 exist. Offset 17 is the type of
  // the first record, 17 + 5 that of the second, and 0xFFFE reads as mount -2.
  struct Case {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
  } cases[] = {
      {"short", [](std::vector<uint8_t>& b) { b.resize(16); }},
      {"fewer bytes than its size", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"oversized",
       [](std::vector<uint8_t>& b) {
         // As with the request, the size field matches the longer buffer, so the surplus byte
         // itself must be noticed.
         b.push_back(0);
         WriteU16(b.data(), static_cast<uint16_t>(b.size()));
       }},
      {"count beyond the size", [](std::vector<uint8_t>& b) { b[16] = 4; }},
      {"wrong kind", [](std::vector<uint8_t>& b) { b[6] = 6; }},
      {"the same type twice", [](std::vector<uint8_t>& b) { b[17 + 5] = b[17]; }},
      {"type 255", [](std::vector<uint8_t>& b) { b[17] = 0xFF; }},
      {"unregistered type", [](std::vector<uint8_t>& b) { b[17] = 9; }},
      {"mount below -1", [](std::vector<uint8_t>& b) { WriteU16(b.data() + 17 + 3, 0xFFFE); }},
      {"NaN time", [](std::vector<uint8_t>& b) { PutF32(b, 8, std::numeric_limits<float>::quiet_NaN()); }},
      {"negative time", [](std::vector<uint8_t>& b) { PutF32(b, 12, -1.0f); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.spoil(b);
    // A fresh inventory for each case, with 9.0 as a marker value: a reader that stored anything
    // before finishing its checks would change the time or leave a record behind.
    CInventory other;
    other.SetOwner(owner, 100.0f);
    other.fSinceReload = 9.0f;
    EXPECT_FALSE(other.ApplyStateRecord(b.data(), b.size())) << c.name;
    EXPECT_EQ(other.GetRecordCount(), 0u) << c.name;
    EXPECT_EQ(other.fSinceReload, 9.0f) << c.name;
  }
}

TEST_F(InventoryState, AnEmptyStateEmptiesTheInventory) {
  StateOfThree();
  // Only the 17-byte header with a count of 0. It is a valid message, and applying it removes the
  // three records held, since a state replaces and does not merge.
  const uint8_t empty[] = {17, 0, 42, 0, 0, 0, 7, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(inv.ApplyStateRecord(empty, sizeof empty));
  EXPECT_EQ(inv.GetRecordCount(), 0u);
  EXPECT_EQ(inv.iSelected, -1);
}

TEST_F(InventoryState, AServerTakesNoStateFromPeers) {
  std::vector<uint8_t> b = StateOfThree();
  CInventory other;
  world->SetNetworkMode(NetworkMode::Server);
  EXPECT_FALSE(other.ApplyStateRecord(b.data(), b.size()));
  EXPECT_EQ(other.GetRecordCount(), 0u);
}

TEST_F(InventoryState, UseRequests) {
  CTestItem* item = Register(3);
  Register(4);
  inv.AddItems(3, 5);
  inv.AddItems(4, 5);
  inv.iTargetId = 77;

  std::vector<uint8_t> select = UseRequest(4, true);
  // A request that only selects takes over the type and the aim but uses nothing. Its answer is
  // the Reloading code although no reload timer was set.
  EXPECT_EQ(inv.HandleUseRequest(0, select.data(), select.size()), InventoryUse::Reloading);
  EXPECT_EQ(inv.GetSelectedType(), 4);
  EXPECT_EQ(item->iUses, 0);
  EXPECT_EQ(inv.vAimPoint, TVector3(1, 2, 3));
  EXPECT_EQ(inv.bAimValid, 1);
  EXPECT_EQ(inv.iTargetId, 77) << "the server keeps its own target";

  item->bUsedOnClient = 1;
  // Three seconds of cool-down are still left here; for an item with bUsedOnClient they must not
  // block the use.
  inv.fCoolDownTimer = 3.0f;
  std::vector<uint8_t> use = UseRequest(3, false, {4, 5, 6});
  EXPECT_EQ(inv.HandleUseRequest(0, use.data(), use.size()), InventoryUse::Used)
      << "the client waited the cool-down out";
  EXPECT_EQ(item->iUses, 1);

  // A request without a type and one that cannot be read both answer NotHeld, and neither adds to
  // the single use counted so far.
  std::vector<uint8_t> none = UseRequest(InventoryMessage::kNoType, false);
  EXPECT_EQ(inv.HandleUseRequest(0, none.data(), none.size()), InventoryUse::NotHeld);
  std::vector<uint8_t> bad = UseRequest(3, false, {std::nanf(""), 0, 0});
  EXPECT_EQ(inv.HandleUseRequest(0, bad.data(), bad.size()), InventoryUse::NotHeld);
  EXPECT_EQ(item->iUses, 1);
}

TEST_F(InventoryState, AServerTakesRequestsOnlyFromTheOwnersPeer) {
  CTestItem* item = Register(3);
  inv.AddItems(3, 5);
  world->SetNetworkMode(NetworkMode::Server);
  // The same bytes are handed in twice, so the sender is the only difference between the refusal
  // and the use.
  std::vector<uint8_t> use = UseRequest(3, false);
  EXPECT_EQ(inv.HandleUseRequest(1234, use.data(), use.size()), InventoryUse::NotLocalAvatar);
  EXPECT_EQ(item->iUses, 0);
  EXPECT_EQ(inv.HandleUseRequest(MessageDestination::Self, use.data(), use.size()), InventoryUse::Used);
}

}  // namespace
