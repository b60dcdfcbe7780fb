/*
 * Carries a fighter from one object to another as bytes: a host fighter writes full states, brief
 * states and short updates, and a bare replica rebuilds itself from them. A replica has to accept
 * a full state first, after which the smaller messages can keep it current. The tests hold the
 * bytes in vectors, so they can damage one field at a time and see the message refused before it
 * changes the replica. Spawn messages are checked too, both for who sent them and for a usable
 * transform.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <vector>

#include "core/ByteStream.h"
#include "game/fighters/avatar/FighterStateMessage.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "support/FighterTestWorld.h"
#include "world/GameMessage.h"

namespace {

// Copies as many bytes as the message itself declares, so a test can alter, cut or lengthen the
// result while the host's message stays as it was.
std::vector<uint8_t> Bytes(const GameMessage* m) {
  const uint8_t* p = MessageBytes(m);
  return std::vector<uint8_t>(p, p + GetMessageSize(m));
}

class CGrenadeItem : public CItem {
public:
  const char* GetSingularName() const override { return "grenade"; }
  const char* GetPluralName() const override { return "grenades"; }
  void Use(CGameObject*, CActiveCollisionObject*, const TTransform*, const TVector3*, int) override {}
};

class FighterMessageTest : public FighterWorldTest {
public:
  void SetUp() override {
    FighterWorldTest::SetUp();
    // Has to be registered before a test body runs, because Host() puts three items of type 5 into
    // its inventory.
    RegisterItemType(5, new CGrenadeItem);
  }
  void TearDown() override {
    ClearItemTypeRegistry();
    FighterWorldTest::TearDown();
  }
  // A fighter made only from the messages it receives.
  CSarvokAvatar* AddReplica() {
    // No record is applied here, so pInventory stays null until a full state is accepted. The
    // refusal test reads that null as proof that nothing was set up.
    auto* f = new CSarvokAvatar;
    world->AddObject(f, -1);
    return f;
  }
  // A host fighter with a record worth checking.
  CSarvokAvatar* Host() {
    FighterRecord r = fightertest::Record(14, true, true);
    r.SetName("Host Fighter");
    r.iSlotIndex = 3;
    // Kills and deaths differ on purpose: a reader that swapped the two fields would fail the
    // round trip.
    r.uMatchKills = 2;
    r.uMatchDeaths = 1;
    CSarvokAvatar* a = Standing(r, {5, 6, 0});
    a->pInventory->AddItems(5, 3);
    a->bPeek = true;
    a->fDamage = 12.5f;
    return a;
  }
};

TEST_F(FighterMessageTest, TheFullStateRoundTrips) {
  CSarvokAvatar* a = Host();
  const std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  // A full state is 247 fixed bytes plus 5 for each inventory record, so size and record count
  // must agree. The refusal test breaks that agreement from both ends.
  ASSERT_EQ(state.size(), 247u + 5u * a->pInventory->GetRecordCount());
  // Two different threes: this one is the message kind, the next is the slot index that Host()
  // gave the record.
  EXPECT_EQ(state[GameMessageLayout::kKind], 3);
  EXPECT_EQ(state[FighterMessage::kRosterPosition], 3);

  CSarvokAvatar* b = AddReplica();
  ASSERT_TRUE(b->HandleMessageBytes(-1, state.data(), state.size()));
  EXPECT_STREQ(b->record.szName, "Host Fighter");
  EXPECT_EQ(std::memcmp(b->record.uStats, a->record.uStats, sizeof a->record.uStats), 0);
  EXPECT_EQ(b->record.iInventory[0], a->record.iInventory[0]);
  EXPECT_EQ(b->GetKillCount(), 2);
  EXPECT_EQ(b->GetKnockOutCount(), 1);
  EXPECT_TRUE(b->bPeek);
  EXPECT_NEAR(b->fDamage, 12.5f, 1e-4f);
  EXPECT_NEAR(b->transform.origin.x, a->transform.origin.x, 1e-4f);
  ASSERT_NE(b->pInventory, nullptr);
  EXPECT_EQ(b->pInventory->GetCount(5), 3);
  ASSERT_NE(b->pWeapon, nullptr);
  EXPECT_EQ(b->pWeapon->pInfo->sId, fightertest::kSwordId);
  EXPECT_NEAR(b->GetSpeedFactor(), a->GetSpeedFactor(), 1e-6f);
  EXPECT_EQ(b->iReceivedRosterPosition, 3);

  // Later states: the short form is enough once the body is set up.
  a->record.uMatchKills = 4;
  a->bPeek = false;
  const std::vector<uint8_t> brief = Bytes(a->MakeStateMessage(false));
  // The 61 bytes cannot hold the fighter record, whose name alone starts 80 bytes in. That is why
  // a replica cannot be set up from this form.
  ASSERT_EQ(brief.size(), 61u);
  ASSERT_TRUE(b->HandleMessageBytes(-1, brief.data(), brief.size()));
  EXPECT_EQ(b->GetKillCount(), 4);
  EXPECT_FALSE(b->bPeek);

  // The short update carries the 8-bit counts.
  a->record.uMatchDeaths = 7;
  const std::vector<uint8_t> update = Bytes(a->MakeShortUpdate());
  ASSERT_EQ(update.size(), 15u);
  ASSERT_TRUE(b->HandleMessageBytes(-1, update.data(), update.size()));
  EXPECT_EQ(b->GetKnockOutCount(), 7);
  EXPECT_EQ(b->GetKillCount(), 4);
}

// One replica takes all the bad messages in turn and must stay untouched by each. The good state
// accepted at the end shows that the refusals left it usable.
TEST_F(FighterMessageTest, BrokenStatesAreRefused) {
  CSarvokAvatar* a = Host();
  const std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  const std::vector<uint8_t> brief = Bytes(a->MakeStateMessage(false));
  CSarvokAvatar* b = AddReplica();
  // A first set-up needs the full state.
  EXPECT_FALSE(b->HandleMessageBytes(-1, brief.data(), brief.size()));
  EXPECT_EQ(b->pInventory, nullptr);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t received;
  };
  std::vector<Case> cases;
  cases.push_back({"received short of the declared size", state, state.size() - 1});
  std::vector<uint8_t> moreRecords = state;
  moreRecords[FighterMessage::kInventoryCount] += 1;  // n no longer matches the size
  cases.push_back({"inventory count beyond the size", moreRecords, moreRecords.size()});
  std::vector<uint8_t> grown = state;
  // Five zero bytes are the room of one more inventory record. The declared size is raised to
  // match, so the count is the one thing left that disagrees.
  grown.resize(state.size() + 5, 0);
  WriteU16(grown.data(), static_cast<uint16_t>(grown.size()));  // size without the record to match
  cases.push_back({"size without its count", grown, grown.size()});
  std::vector<uint8_t> inner = state;
  // The inventory block starts with a size word of its own, which must agree with its contents
  // even when the outer size is right.
  WriteU16(inner.data() + FighterMessage::kInventory, 200);
  cases.push_back({"inventory record of another size", inner, inner.size()});
  // Declares its own 40 bytes truthfully, so a check of declared against received size passes and
  // the 61-byte minimum has to catch it.
  std::vector<uint8_t> tiny(state.begin(), state.begin() + 40);
  WriteU16(tiny.data(), 40);
  cases.push_back({"below the short state", tiny, tiny.size()});
  for (const Case& c : cases) {
    EXPECT_FALSE(b->HandleMessageBytes(-1, c.bytes.data(), c.received)) << c.what;
    EXPECT_EQ(b->pInventory, nullptr) << c.what;
  }
  // Every truncation of a good state is refused.
  for (size_t n = 0; n < state.size(); ++n) EXPECT_FALSE(b->HandleMessageBytes(-1, state.data(), n)) << n;
  EXPECT_TRUE(b->HandleMessageBytes(-1, state.data(), state.size()));
}

TEST_F(FighterMessageTest, AReceivedNameIsTerminated) {
  CSarvokAvatar* a = Host();
  std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  // Fills the whole name field and leaves no terminating zero in the bytes. The reader has to add
  // one, in an array with room for kNameSize characters plus the zero.
  std::memset(state.data() + FighterMessage::kRecord + 80, 'x', FighterRecord::kNameSize);
  FighterStateView view;
  ASSERT_TRUE(ReadFighterState(state.data(), state.size(), view));
  EXPECT_EQ(std::strlen(view.record.szName), static_cast<size_t>(FighterRecord::kNameSize));
  CSarvokAvatar* b = AddReplica();
  ASSERT_TRUE(b->HandleMessageBytes(-1, state.data(), state.size()));
  EXPECT_EQ(std::strlen(b->record.szName), static_cast<size_t>(FighterRecord::kNameSize));
}

class RosterLink : public CFighterWorldLink {
public:
  // Gives a valid member for whatever position is asked, so a lookup would succeed and show up in
  // the count.
  FighterRecord* FindRosterMember(CGameWorld*, int32_t, int position) override {
    ++iLookups;
    iPosition = position;
    return &member;
  }
  FighterRecord member;
  int iLookups = 0;
  int iPosition = -1;
};

TEST_F(FighterMessageTest, AMessageNeverChoosesTheRosterEntry) {
  RosterLink link;
  SetFighterWorldLink(&link);
  CSarvokAvatar* a = Host();
  std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  state[FighterMessage::kRosterPosition] = 0;  // a peer names another member
  CSarvokAvatar* b = AddReplica();
  // The replica gets the host's owner, so a missing team cannot be the reason that no lookup takes
  // place.
  b->SetOwnerId(a->GetOwnerId());
  ASSERT_TRUE(b->HandleMessageBytes(-1, state.data(), state.size()));
  // The received position is kept in the fighter, but storing the record must not use it to pick a
  // roster entry.
  EXPECT_EQ(b->iReceivedRosterPosition, 0);
  b->StoreRecordInRoster();
  EXPECT_EQ(link.iLookups, 0);
  // The link is a local object, so the global pointer must be cleared before it goes out of scope.
  SetFighterWorldLink(nullptr);
}

TEST_F(FighterMessageTest, AKillingMoveStaysFatalOnTheWire) {
  FighterRecord strong = fightertest::Record(10, true);
  strong.uStats[kStatHealth] = 15;  // 400 health, beyond the field's 327.67
  CSarvokAvatar* a = Standing(strong, {5, 6, 0});
  ASSERT_FLOAT_EQ(a->fMaxDamage, 400.0f);
  const std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  CSarvokAvatar* b = AddReplica();
  ASSERT_TRUE(b->HandleMessageBytes(-1, state.data(), state.size()));
  EXPECT_TRUE(b->IsAlive());

  a->SetDamage(FLT_MAX);
  const std::vector<uint8_t> update = Bytes(a->MakeShortUpdate());
  // Damage travels in hundredths: 0x7FFF is 32767, or 327.67. Against a maximum of 400 that figure
  // taken literally would leave the replica alive, so the top value has to be read as fatal.
  EXPECT_EQ(ReadU16(update.data() + 11), 0x7FFF);  // saturated, not wrapped
  ASSERT_TRUE(b->HandleMessageBytes(-1, update.data(), update.size()));
  EXPECT_FALSE(b->IsAlive());

  const std::vector<uint8_t> dead = Bytes(a->MakeStateMessage(false));
  EXPECT_EQ(ReadU16(dead.data() + 54), 0x7FFF);
  // A fresh replica is needed because b is already dead. This one is set up from the state taken
  // while the host lived, so its death can come only from the brief state.
  CSarvokAvatar* c = AddReplica();
  ASSERT_TRUE(c->HandleMessageBytes(-1, state.data(), state.size()));
  ASSERT_TRUE(c->HandleMessageBytes(-1, dead.data(), dead.size()));
  EXPECT_FALSE(c->IsAlive());
}

TEST_F(FighterMessageTest, SpawnMessagesComeOnlyFromTheControllingSide) {
  CSarvokAvatar* a = Host();
  TTransform start = TTransform::Identity();
  start.origin.Set(-20, 10, 1);
  std::vector<uint8_t> spawn(FighterMessage::kSpawnSize);
  WriteFighterSpawn(spawn.data(), a->GetObjectId(), start);

  // On a server, a peer that does not control the fighter is ignored.
  world->SetNetworkMode(NetworkMode::Server);
  // The first argument names the sender, with -1 for the own world. The unchanged position below
  // shows that the refusal comes before the fighter is moved.
  EXPECT_FALSE(a->HandleMessageBytes(0x0A000002, spawn.data(), spawn.size()));
  EXPECT_NEAR(a->transform.origin.x, 5.0f, 1e-3f);
  // The own world may.
  EXPECT_TRUE(a->HandleMessageBytes(-1, spawn.data(), spawn.size()));
  EXPECT_NEAR(a->transform.origin.x, -20.0f, 1e-3f);
  EXPECT_EQ(a->iSpawnCount, 2);

  // Short or broken transforms are refused wherever they come from.
  world->SetNetworkMode(NetworkMode::Local);
  EXPECT_FALSE(a->HandleMessageBytes(-1, spawn.data(), spawn.size() - 1));
  std::vector<uint8_t> broken = spawn;
  // Size and sender are both acceptable here, so only a check that the floats are finite can
  // refuse this message.
  WriteF32(broken.data() + FighterMessage::kSpawnTransform + 40, std::numeric_limits<float>::infinity());
  EXPECT_FALSE(a->HandleMessageBytes(-1, broken.data(), broken.size()));
}

}  // namespace
