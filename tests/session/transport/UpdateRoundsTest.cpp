#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "session/transport/UpdateRounds.h"
#include "support/FakeNetTransport.h"
#include "support/WorldTestObjects.h"
#include "world/GameMessage.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"

namespace {

// An object whose state message is `size` bytes and whose priority for
// every viewer is fixed.
class CRoundObject : public CProbeObject {
public:
  CRoundObject(CWorldLog& log, float priority, uint16_t size)
      : CProbeObject(log, 0, GameObjectFlags::Networked | GameObjectFlags::InUpdateRounds),
        fPriority(priority),
        uSize(size) {}
  float GetUpdatePriority(int32_t) override { return fPriority; }
  GameMessage* MakeStateMessage(bool) override {
    GameMessage* m = GetGameWorld()->AllocMessage(uSize);
    SetMessageSize(m, uSize);
    SetMessageTarget(m, iObjectId);
    SetMessageKind(m, 3);
    return m;
  }
  float fPriority;
  uint16_t uSize;
};

class CHost : public CUpdateRoundHost {
public:
  GameMessage* MakeShortUpdate(CGameObject& o) override {
    GameMessage* m = GetGameWorld()->AllocMessage(15);
    SetMessageSize(m, 15);
    SetMessageTarget(m, o.iObjectId);
    SetMessageKind(m, 4);
    return m;
  }
  GameMessage* MakeControlMessage(CGameObject& o) override {
    if (!bControllable) return nullptr;
    GameMessage* m = GetGameWorld()->AllocMessage(45);
    SetMessageSize(m, 45);
    SetMessageTarget(m, o.iObjectId);
    SetMessageKind(m, 5);
    return m;
  }
  int ComputeUpdateShare() const override { return iShare; }
  float GetNetworkRate() const override { return fRate; }
  int iShare = 1;
  float fRate = 100000.0f;
  bool bControllable = true;
};

CFakeNetTransport* gLastTransport = nullptr;

struct Rounds : public ::testing::Test {
  void SetUp() override {
    WorldServices s;
    s.pfnCreateTransport = [](int mode) -> CNetTransport* { return gLastTransport = new CFakeNetTransport(mode); };
    SetWorldServices(s);
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Server);
    ASSERT_TRUE(gLastTransport);
    transport = gLastTransport;
  }
  void TearDown() override {
    world.reset();
    SetWorldServices(WorldServices{});
  }
  int32_t Add(float priority, uint16_t size = 56) { return world->AddObject(new CRoundObject(log, priority, size), -1); }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
  CFakeNetTransport* transport = nullptr;
  CHost host;
  UpdateRoundPlayer player{5, 0x0200007F, false, -1};
};

}  // namespace

TEST_F(Rounds, ThresholdsOfTheRounds) {
  CUpdateRounds r;
  const float want[] = {FLT_MAX, 0.1f, 0.2f, 0.1f, 0.4f, 0.1f, 0.2f, 0.1f, 0.8f};
  for (int round = 0; round < 9; ++round) EXPECT_FLOAT_EQ(r.ThresholdForRound(round), want[round]) << round;
  EXPECT_FLOAT_EQ(r.ThresholdForRound(16), 1.6f);
  EXPECT_FLOAT_EQ(r.ThresholdForRound(31), 0.1f);
}

// Round 0 sends everything; an odd round only what is at most the base
// interval; objects outside the rounds or marked dead never go.
TEST_F(Rounds, EachRoundSendsWhatQualifies) {
  int32_t important = Add(0.05f);
  Add(1.0f);
  Add(5.0f);
  auto* off = new CRoundObject(log, 0.0f, 56);
  off->uFlags &= ~GameObjectFlags::InUpdateRounds;
  world->AddObject(off, -1);
  auto* dead = new CRoundObject(log, 0.0f, 56);
  world->AddObject(dead, -1);
  dead->MarkForDeletion();

  CUpdateRounds r;
  EXPECT_EQ(r.SendUpdates(0.05f, player, *world, host), 0);  // interval not reached
  EXPECT_EQ(r.SendUpdates(0.05f, player, *world, host), 3);  // round 0
  EXPECT_EQ(r.GetRound(), 1);
  EXPECT_FLOAT_EQ(r.GetBytesThisCycle(), 168.0f);
  transport->vSent.clear();
  EXPECT_EQ(r.SendUpdates(0.1f, player, *world, host), 1);  // round 1
  ASSERT_EQ(transport->vSent.size(), 1u);
  EXPECT_EQ(transport->vSent[0].iTarget, important);
  EXPECT_EQ(transport->vSent[0].iKey, player.iConnectionKey);
  EXPECT_FALSE(transport->vSent[0].bReliable);
  EXPECT_TRUE(transport->vSent[0].bCritical);
}

TEST_F(Rounds, NothingForADisconnectedPlayerOrKeyZero) {
  Add(0.0f);
  CUpdateRounds r;
  UpdateRoundPlayer gone = player;
  gone.bDisconnected = true;
  UpdateRoundPlayer local = player;
  local.iConnectionKey = 0;
  EXPECT_EQ(r.SendUpdates(1.0f, gone, *world, host), 0);
  EXPECT_EQ(r.SendUpdates(1.0f, local, *world, host), 0);
  EXPECT_EQ(r.GetIntervalTimer(), 0.0f);
  EXPECT_TRUE(transport->vSent.empty());
}

// The player's own steered object goes as a short update, others as state.
TEST_F(Rounds, TheSteeredAvatarGoesAsShortUpdate) {
  int32_t avatar = Add(0.0f);
  Add(0.0f);
  world->FindObject(avatar)->uFlags |= GameObjectFlags::PlayerControlled;
  player.iCurrentAvatarId = avatar;
  CUpdateRounds r;
  r.SendUpdates(0.1f, player, *world, host);
  ASSERT_EQ(transport->vSent.size(), 2u);
  for (const auto& s : transport->vSent) EXPECT_EQ(s.uKind, s.iTarget == avatar ? 4 : 3);
  EXPECT_FLOAT_EQ(r.GetBytesThisCycle(), 15.0f + 56.0f);
}

namespace {
// Runs a whole cycle of 32 rounds in which exactly `bytes` go out (one
// object in round 0 only).
void RunCycle(CUpdateRounds& r, Rounds& t, float bytes) {
  t.world->EnvironmentNuke();
  t.world->AddObject(new CRoundObject(t.log, 10.0f, static_cast<uint16_t>(bytes)), -1);
  for (int i = 0; i < 32; ++i) r.SendUpdates(r.GetInterval(), t.player, *t.world, t.host);
}
}  // namespace

// The next cycle's interval: the cycle's bytes at the smaller of the
// player's rate and its share of the server's, never below the base.
TEST_F(Rounds, TheIntervalAdaptsOncePerCycle) {
  struct Case {
    uint32_t allowed;
    int share;
    float bytes, interval;
  } cases[] = {
      {5000, 2, 3200.0f, 0.1f},   // budget 3125: 0.032 s, raised to the base
      {5000, 1, 80000.0f, 0.5f},  // exactly 0.5 s
      {5000, 1, 81000.0f, 0.50625f},
      {100000, 4, 64000.0f, 1.28f},  // the budget (1562.5) is the smaller
  };
  for (const Case& c : cases) {
    CUpdateRounds r;
    r.SetUpdateRate(c.allowed, 0.1f, 5);
    host.iShare = c.share;
    // A message holds at most 65535 bytes: larger cycles are made of
    // several objects.
    world->EnvironmentNuke();
    float left = c.bytes;
    while (left > 0) {
      uint16_t size = static_cast<uint16_t>(left > 40000 ? 40000 : left);
      world->AddObject(new CRoundObject(log, 10.0f, size), -1);
      left -= size;
    }
    for (int i = 0; i < 32; ++i) r.SendUpdates(r.GetInterval(), player, *world, host);
    EXPECT_EQ(r.GetRound(), 0);
    EXPECT_EQ(r.GetBytesThisCycle(), 0.0f);
    EXPECT_FLOAT_EQ(r.GetInterval(), c.interval) << c.bytes;
  }
}

// No rate at all falls back to the base interval instead of an endless one.
TEST_F(Rounds, ZeroRateKeepsTheBaseInterval) {
  CUpdateRounds r;
  r.SetUpdateRate(0, 0.1f, 5);
  RunCycle(r, *this, 1000.0f);
  EXPECT_FLOAT_EQ(r.GetInterval(), 0.1f);
  host.iShare = 0;
  host.fRate = 0.0f;
  r.SetUpdateRate(5000, 0.1f, 5);
  RunCycle(r, *this, 1000.0f);
  EXPECT_FLOAT_EQ(r.GetInterval(), 0.1f);
}

TEST_F(Rounds, ClientUpdateEveryTenthOfASecond) {
  CUpdateRounds r;
  int due = 0;
  for (int i = 0; i < 30; ++i) due += r.ClientUpdateDue(1.0f / 30.0f) ? 1 : 0;
  // The timer reaches 0.1 after three steps and fires on the fourth.
  EXPECT_EQ(due, 7);

  auto* cam = new CGenericCam;
  cam->view.view.origin.Set(1.5f, -2.0f, 3.25f);
  world->AddCamera(cam);
  world->SelectCameraIndex(0);
  world->iUpdateCount = 77;
  int32_t avatar = Add(0.0f);
  world->SetNetworkMode(NetworkMode::Client);
  transport = gLastTransport;
  CUpdateRounds::SendClientUpdate(*world, 5, world->FindObject(avatar), host);
  ASSERT_EQ(transport->vSent.size(), 2u);
  EXPECT_EQ(transport->vSent[0].uKind, 5);
  EXPECT_EQ(transport->vSent[0].iTarget, 5);
  EXPECT_EQ(transport->vSent[1].iTarget, avatar);
  EXPECT_FALSE(transport->vSent[1].bReliable);

  GameMessage* v = CUpdateRounds::MakeViewPositionMessage(*world, 5);
  EXPECT_EQ(GetMessageSize(v), 23);
  EXPECT_EQ(GetMessageWord(v), 77u);
  float x;
  std::memcpy(&x, MessageBytes(v) + 11, 4);
  EXPECT_FLOAT_EQ(x, 1.5f);
  std::memcpy(&x, MessageBytes(v) + 19, 4);
  EXPECT_FLOAT_EQ(x, 3.25f);
}
