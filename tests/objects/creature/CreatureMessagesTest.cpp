/*
 * Sends creature state through message bytes and back, and checks what a receiver takes from them.
 * One creature makes a state, control or short update message, Bytes copies it, and
 * HandleMessageBytes applies it to another creature. The motion record is also tested alone for
 * rounding and saturation. Malformed messages are refused whole, while a well-formed one with a
 * position outside the world has just that position passed over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "CreatureTestWorld.h"
#include "core/ByteStream.h"
#include "world/GameMessage.h"

namespace {

// Copies the message by its reported size, so the bytes stay usable after the sender changes or
// MakeWorld is called, and can be edited.
std::vector<uint8_t> Bytes(const GameMessage* m) {
  const uint8_t* p = MessageBytes(m);
  return std::vector<uint8_t>(p, p + GetMessageSize(m));
}

TEST(CreatureMotionRecord, RoundTripsAtItsScalesAndSaturates) {
  CreatureMotionRecord r;
  r.vPosition.Set(12.5f, 40.25f, 3.0f);
  r.vVelocity.Set(1.234f, -2.5f, 0.0f);
  r.fHeading = 3.1415f;
  r.uMode = 2;
  r.uAction = 21;
  r.fClipTime = 0.37f;
  r.fForwardInput = -0.5f;
  r.fSideInput = 0.25f;
  r.fFallStartHeight = 17.0f;
  r.fMaxDrop = 1.5f;
  r.fAirTime = 0.25f;
  uint8_t buf[CreatureMotionRecord::kSize];
  r.Write(buf);
  const CreatureMotionRecord b = CreatureMotionRecord::Read(buf);
  EXPECT_EQ(b.vPosition.x, 12.5f);
  // 1.234 × 100 is cut to 123. The heading keeps thousandths, so 3.1415 comes back as 3.141, while
  // the position comes back exactly.
  EXPECT_NEAR(b.vVelocity.x, 1.23f, 1e-5f);  // truncated toward zero
  EXPECT_NEAR(b.fHeading, 3.141f, 1e-5f);
  EXPECT_EQ(b.uMode, 2);
  EXPECT_EQ(b.uAction, 21);
  EXPECT_NEAR(b.fFallStartHeight, 17.0f, 1e-5f);
  EXPECT_NEAR(b.fAirTime, 0.25f, 1e-5f);

  // Far out of range and NaN saturate instead of wrapping.
  r.vVelocity.Set(1000.0f, -1000.0f, std::numeric_limits<float>::quiet_NaN());
  r.fAirTime = 10000.0f;
  r.Write(buf);
  const CreatureMotionRecord s = CreatureMotionRecord::Read(buf);
  EXPECT_NEAR(s.vVelocity.x, 327.67f, 1e-3f);
  EXPECT_NEAR(s.vVelocity.y, -327.68f, 1e-3f);
  EXPECT_EQ(s.vVelocity.z, 0.0f);
  EXPECT_NEAR(s.fAirTime, 327.67f, 1e-3f);
  // −0.99 is cut to 0; rounding down would give −1.
  EXPECT_EQ(ScaleToS16(-0.0099f, 100.0f), 0);
}

TEST_F(CreatureWorldTest, StateAndControlMessagesRoundTripAtTheirSizes) {
  CCreature* a = Standing({5, 6, 0.6f}, 0.9f);
  a->SetOwnerId(77);
  a->SetMovementMode(1);
  a->fForwardInput = 0.5f;
  a->fDamage = 12.34f;
  const std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  ASSERT_EQ(state.size(), 56u);
  EXPECT_EQ(state[6], 3);
  EXPECT_EQ(state[11], 5);
  EXPECT_EQ(static_cast<int32_t>(ReadU32(&state[12])), 77);
  // The sender changes between messages, so that each carries values the receiver cannot have from
  // the one before.
  a->transform.origin.Set(7, 8, 0.5f);
  a->SetMovementMode(2);
  const std::vector<uint8_t> control = Bytes(a->MakeControlMessage());
  a->fDamage = 150.0f;
  const std::vector<uint8_t> shortUpdate = Bytes(a->MakeShortUpdate());

  // The receiving side, in a world of its own.
  MakeWorld(0.0f);
  // A bare creature with no mesh or owner given: the state message alone has to set it up, down to
  // its inventory.
  auto* b = new CCreature;
  world->AddObject(b, -1);
  ASSERT_TRUE(b->HandleMessageBytes(0, state.data(), state.size()));
  EXPECT_EQ(b->GetOwnerId(), 77);
  EXPECT_NEAR(b->transform.origin.x, 5.0f, 0.05f);
  EXPECT_NEAR(b->transform.origin.y, 6.0f, 0.05f);
  EXPECT_NEAR(b->fHeading, 0.9f, 1e-3f);
  EXPECT_EQ(b->iMovementMode, 1);
  EXPECT_NEAR(b->fForwardInput, 0.5f, 1e-3f);
  EXPECT_NEAR(b->fDamage, 12.34f, 0.011f);
  EXPECT_TRUE(b->pInventory != nullptr);

  ASSERT_EQ(control.size(), 45u);
  ASSERT_TRUE(b->HandleMessageBytes(0, control.data(), control.size()));
  EXPECT_NEAR(b->transform.origin.x, 7.0f, 1e-5f);
  EXPECT_EQ(b->iMovementMode, 2);

  ASSERT_EQ(shortUpdate.size(), 15u);
  ASSERT_TRUE(b->HandleMessageBytes(0, shortUpdate.data(), shortUpdate.size()));
  EXPECT_FALSE(b->IsAlive());
  // The damage of 150 kills the receiver, and the time of death is taken from its own world's
  // clock.
  EXPECT_FLOAT_EQ(b->fDeathTime, static_cast<float>(world->dGameTime));
}

TEST_F(CreatureWorldTest, MalformedMessagesAreRefusedAndChangeNothing) {
  CCreature* a = Standing({5, 6, 0.6f});
  const std::vector<uint8_t> state = Bytes(a->MakeStateMessage(true));
  const std::vector<uint8_t> control = Bytes(a->MakeControlMessage());
  // m is taken by value, so each case starts from an intact message. The new bytes have to fit
  // behind the offset, as nothing grows.
  auto edit = [](std::vector<uint8_t> m, size_t at, std::vector<uint8_t> with) {
    std::memcpy(&m[at], with.data(), with.size());
    return m;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint8_t nanBytes[4];
  std::memcpy(nanBytes, &nan, 4);
  // The first two bytes hold the declared size, which has to agree with the bytes received. The
  // motion record begins at 20 in a state and at 11 in a control message, with mode and action at
  // 20 and 21 inside it.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t received;
  } cases[] = {
      {"state cut short", state, 55},
      {"state declared short", edit(state, 0, {55, 0}), 56},
      {"state declared long", edit(state, 0, {57, 0}), 56},
      {"state oversized", edit(edit(state, 0, {57, 0}), 0, {57, 0}), 56},
      {"state mode 4", edit(state, 20 + 20, {4}), 56},
      {"state action 71", edit(state, 20 + 21, {71}), 56},
      {"state mesh resource 3", edit(state, 16, {3, 0, 0, 0}), 56},
      {"state NaN position", edit(state, 20 + 4, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}), 56},
      {"control cut short", control, 44},
      {"control declared long", edit(control, 0, {46, 0}), 45},
      {"control action 200", edit(control, 11 + 21, {200}), 45},
      {"header only", std::vector<uint8_t>(state.begin(), state.begin() + 7), 7},
  };
  auto* b = new CCreature;
  world->AddObject(b, -1);
  b->SpawnWithMesh(-1, nullptr, TTransform::Identity());
  b->SetCollisionSpheres(kRadius, nullptr);
  b->transform.origin.Set(1, 2, 3);
  for (const Case& c : cases) {
    // A buffer of exactly the received length, so a read past it leaves the allocation instead of
    // landing in the rest of the message.
    std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.received));
    EXPECT_FALSE(b->HandleMessageBytes(0, exact.data(), exact.size())) << c.what;
    EXPECT_EQ(b->transform.origin.x, 1.0f) << c.what;
    EXPECT_EQ(b->iMovementMode, 0) << c.what;
  }
  // Other kinds are not the creature's.
  std::vector<uint8_t> other = edit(state, 6, {9});
  EXPECT_FALSE(b->HandleMessageBytes(0, other.data(), other.size()));
}

TEST_F(CreatureWorldTest, PositionsOutsideTheWorldAreSentButNotTaken) {
  CCreature* a = Standing({5, 6, 0.6f});
  a->transform.origin.Set(12000, 6, 0.5f);
  // Still written (and logged).
  const std::vector<uint8_t> control = Bytes(a->MakeControlMessage());
  ASSERT_EQ(control.size(), 45u);
  // Read before MakeWorld, as the sender belongs to the world being replaced.
  const float airTime = a->fAirTime;
  MakeWorld(0.0f);
  CCreature* b = Standing({-5, -6, 0.6f});
  ASSERT_TRUE(b->HandleMessageBytes(0, control.data(), control.size()));
  // Outside the octree's root: the position stays, the other fields apply.
  EXPECT_NEAR(b->transform.origin.x, -5.0f, 0.01f);
  EXPECT_NEAR(b->fAirTime, airTime, 0.011f);
}

}  // namespace
