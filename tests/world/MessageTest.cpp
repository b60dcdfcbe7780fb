/*
 * Checks the byte layout of messages and how a world without a network routes them to its objects.
 * Most tests fill the world's shared message buffer, pass it to SendMessage or ReceiveMessage, and
 * read the effect from the probe objects' counters, the object count and the log. A message that
 * names a missing object can create one, or changes nothing when its type or size does not fit.
 * Since AllocMessage hands out the same memory again, a message has to be sent before the next one
 * is built.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/WorldTestObjects.h"
#include "world/GameMessage.h"

namespace {

// Writes the word, type and owner only when the size has room for them. A plain 11 or 7 byte
// message ends before the type at byte 11, so writing those fields would go past the size that was
// asked for.
GameMessage* BuildMessage(CGameWorld& w, uint16_t size, int32_t target, uint8_t kind, uint8_t type = 0) {
  GameMessage* m = w.AllocMessage(size);
  SetMessageSize(m, size);
  SetMessageTarget(m, target);
  SetMessageKind(m, kind);
  if (size >= GameMessageLayout::kMinObjectSize) {
    SetMessageWord(m, static_cast<uint32_t>(w.iUpdateCount));
    SetMessageObjectType(m, type);
    SetMessageOwner(m, -1);
  }
  return m;
}

}  // namespace

TEST(GameMessage, FieldsAreLittleEndianAtTheirOffsets) {
  uint8_t bytes[16] = {};
  GameMessage* m = AsMessage(bytes);
  SetMessageSize(m, 0x1234);
  SetMessageTarget(m, 0x0A0B0C0D);
  SetMessageKind(m, 3);
  SetMessageWord(m, 0x11223344);
  SetMessageObjectType(m, 5);
  SetMessageOwner(m, -1);
  // The fields are packed without padding: size at 0, target at 2, kind at 6, word at 7, type at
  // 11, owner at 12. The size 0x1234 therefore comes out as 34 12, and neither the target nor the
  // word starts on a multiple of four.
  const uint8_t want[16] = {0x34, 0x12, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0x44, 0x33, 0x22, 0x11, 5, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, std::memcmp(bytes, want, 16));
  EXPECT_EQ(GetMessageTarget(m), 0x0A0B0C0D);
  EXPECT_EQ(GetMessageOwner(m), -1);
}

TEST(GameMessage, BufferIsReusedAndFilled) {
  CWorldLog log;
  CProbeWorld world(log);
  GameMessage* big = world.AllocMessage(100);
  // Zeroing all 100 bytes makes the next fill visible: bytes 0 to 39 turn to 0xCD, while byte 40
  // keeps its zero because the fill covers the requested size only.
  std::memset(MessageBytes(big), 0, 100);
  GameMessage* small = world.AllocMessage(40);
  EXPECT_EQ(big, small);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(MessageBytes(small)[i], 0xCD);
  EXPECT_EQ(MessageBytes(small)[40], 0);
}

TEST(GameMessage, LocalDeliveryByKind) {
  CWorldLog log;
  CProbeWorld world(log);
  world.SetNetworkMode(NetworkMode::Local);
  auto* target = new CProbeObject(log, 1);
  int32_t id = world.AddObject(target, -1);

  world.SendMessage(MessageDestination::Self, BuildMessage(world, 11, id, 5), true, true);
  EXPECT_EQ(target->iMessages, 1);

  // Destroy marks the object dead; the next object pass deletes it.
  world.SendMessage(MessageDestination::AllPeers, BuildMessage(world, 7, id, GameMessageKind::Destroy), true, true);
  EXPECT_TRUE(target->IsDead());
  EXPECT_EQ(world.FindObject(id), target);
  world.UpdateObjects(0.033f);
  EXPECT_EQ(world.FindObject(id), nullptr);

  // A never-set destination is logged and still delivered locally.
  auto* other = new CProbeObject(log, 2);
  int32_t otherId = world.AddObject(other, -1);
  world.SendMessage(MessageDestination::Unset, BuildMessage(world, 11, otherId, 5), true, true);
  EXPECT_EQ(other->iMessages, 1);
}

TEST(GameMessage, StateForUnknownIdCreatesTheObject) {
  CWorldLog log;
  CProbeWorld world(log);
  size_t before = world.GetObjectCount();
  // ID 77 is not in the table, so the state message makes an object of its type. The new object
  // gets 2 as its ID, because the session manager holds 1.
  world.SendMessage(-1, BuildMessage(world, 20, 77, GameMessageKind::State, CProbeWorld::kProbeType), true, true);
  EXPECT_EQ(world.GetObjectCount(), before + 1);
  EXPECT_EQ(world.FindObject(77), nullptr);  // the local world hands out its own ID
  auto* made = dynamic_cast<CProbeObject*>(world.FindObject(2));
  ASSERT_NE(made, nullptr);
  // The message that made the object is also delivered to it, hence a count of one.
  EXPECT_EQ(made->iMessages, 1);
  EXPECT_EQ(log.vEvents, std::vector<std::string>{"added from state"});

  world.SendMessage(-1, BuildMessage(world, 16, 78, GameMessageKind::Create, CProbeWorld::kProbeType), true, true);
  EXPECT_EQ(log.vEvents.back(), "added new");

  // A declining object is dropped with the message.
  world.bAcceptMade = false;
  world.SendMessage(-1, BuildMessage(world, 16, 79, GameMessageKind::Create, CProbeWorld::kProbeType), true, true);
  // Still two, from the state and the first create message. The third object was made, refused and
  // deleted, which the log shows as one deletion.
  EXPECT_EQ(world.GetObjectCount(), before + 2);
  EXPECT_EQ(log.vDeleted.size(), 1u);
}

TEST(GameMessage, UnknownTargetsAndShortMessagesChangeNothing) {
  CWorldLog log;
  CProbeWorld world(log);
  size_t before = world.GetObjectCount();
  struct Case {
    uint16_t size;
    uint8_t kind;
    uint8_t type;
  } cases[] = {
      {11, 5, 0},                                           // no such object
      {16, GameMessageKind::State, 99},                     // unknown type
      {15, GameMessageKind::State, CProbeWorld::kProbeType},  // too short for type and owner
      {6, GameMessageKind::Create, 0},                      // shorter than the header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The buffer is 16 bytes whatever size the case claims, so the type at byte 11 can be written
    // even when the size field says 6.
    GameMessage* m = world.AllocMessage(16);
    SetMessageSize(m, c.size);
    SetMessageTarget(m, 500);
    SetMessageKind(m, c.kind);
    SetMessageObjectType(m, c.type);
    world.ReceiveMessage(0, m);
    EXPECT_EQ(world.GetObjectCount(), before);
    // Zero made objects means a bad message is turned away before the factory step, not made and
    // then dropped.
    EXPECT_EQ(world.iMade, 0);
  }
  world.SendMessage(0, nullptr, true, true);
}

TEST(GameMessage, NestedSendsReuseTheBuffer) {
  CWorldLog log;
  CProbeWorld world(log);
  auto* a = new CProbeObject(log, 1);
  auto* b = new CProbeObject(log, 2);
  int32_t idA = world.AddObject(a, -1);
  int32_t idB = world.AddObject(b, -1);
  // A's handler sends to B before the first send returns.
  struct CRelay : CProbeObject {
    using CProbeObject::CProbeObject;
    bool HandleMessage(int32_t s, const GameMessage* m) override {
      CProbeObject::HandleMessage(s, m);
      CGameWorld* w = GetGameWorld();
      // This takes the shared buffer again while the outer send is still running, so m is not read
      // after this point. The base handler has already counted the message.
      w->SendMessage(-1, BuildMessage(*w, 11, iRelayTo, 5), true, true);
      return true;
    }
    int32_t iRelayTo = 0;
  };
  auto* relay = new CRelay(log, 3);
  relay->iRelayTo = idB;
  int32_t idR = world.AddObject(relay, -1);
  world.SendMessage(-1, BuildMessage(world, 11, idR, 5), true, true);
  EXPECT_EQ(relay->iMessages, 1);
  EXPECT_EQ(b->iMessages, 1);
  // Nothing is addressed to a, so a count here would mean the nested send had mixed up its target.
  EXPECT_EQ(a->iMessages, 0);
  (void)idA;
}
