#include <gtest/gtest.h>

#include <memory>

#include "support/FakeNetTransport.h"
#include "support/WorldTestObjects.h"
#include "world/GameMessage.h"
#include "world/WorldServices.h"

namespace {

CFakeNetTransport* gTransport = nullptr;

// A session that names the connections of a broadcast.
class CKeyedSession : public CStubSessionManager {
public:
  bool CollectBroadcastKeys(std::vector<int32_t>& keys) const override {
    keys = viKeys;
    return true;
  }
  std::vector<int32_t> viKeys;
};

struct NetMode : public ::testing::Test {
  void SetUp() override {
    WorldServices s;
    s.pfnCreateTransport = [](int mode) -> CNetTransport* { return gTransport = new CFakeNetTransport(mode); };
    SetWorldServices(s);
    gTransport = nullptr;
    world = std::make_unique<CProbeWorld>(log);
  }
  void TearDown() override {
    world.reset();
    SetWorldServices(WorldServices{});
  }
  GameMessage* Build(uint16_t size, int32_t target, uint8_t kind) {
    GameMessage* m = world->AllocMessage(size);
    SetMessageSize(m, size);
    SetMessageTarget(m, target);
    SetMessageKind(m, kind);
    return m;
  }
  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
};

}  // namespace

// Server and client modes make their transport with the world as its
// receiver; the local mode closes and deletes it.
TEST_F(NetMode, ModesMakeAndDeleteTheTransport) {
  int deleted = CFakeNetTransport::Deleted();
  EXPECT_EQ(world->GetNetTransport(), nullptr);
  world->SetNetworkMode(NetworkMode::Server);
  ASSERT_TRUE(gTransport);
  EXPECT_EQ(gTransport->iMode, NetworkMode::Server);
  EXPECT_EQ(gTransport->pReceiver, world.get());
  EXPECT_EQ(world->GetNetTransport(), gTransport);
  world->SetNetworkMode(NetworkMode::Client);
  EXPECT_EQ(CFakeNetTransport::Deleted(), deleted + 1);
  EXPECT_EQ(gTransport->iMode, NetworkMode::Client);
  world->SetNetworkMode(3);  // not a mode: nothing changes
  EXPECT_EQ(world->GetNetworkMode(), NetworkMode::Client);
  world->SetNetworkMode(NetworkMode::Local);
  EXPECT_EQ(world->GetNetTransport(), nullptr);
  EXPECT_EQ(CFakeNetTransport::Deleted(), deleted + 2);
}

// Each step polls the transport with the step in milliseconds and reads
// its counters.
TEST_F(NetMode, TheStepPollsTheTransport) {
  world->SetNetworkMode(NetworkMode::Client);
  gTransport->counts.uTcpOut = 123;
  world->Tick(0.033f);
  ASSERT_EQ(gTransport->vPolls.size(), 1u);
  EXPECT_EQ(gTransport->vPolls[0], 33u);
  EXPECT_EQ(world->GetNetworkUse().uTcpOut, 123u);
}

// The receiver may leave the network mode from inside a poll (a lost
// server ends the session): the transport outlives its own poll.
TEST_F(NetMode, LeavingTheModeInsideAPollIsSafe) {
  world->SetNetworkMode(NetworkMode::Server);
  int deleted = CFakeNetTransport::Deleted();
  gTransport->onPoll = [this](CFakeNetTransport& t) {
    world->SetNetworkMode(NetworkMode::Local);
    t.vPolls.push_back(999);  // still alive here
  };
  world->ReportNetworkUse(0.033f);
  EXPECT_EQ(CFakeNetTransport::Deleted(), deleted + 1);
  EXPECT_EQ(world->GetNetTransport(), nullptr);
  EXPECT_EQ(world->GetNetworkMode(), NetworkMode::Local);
}

TEST_F(NetMode, SendRoutingByMode) {
  auto* target = new CProbeObject(log, 1);
  int32_t id = world->AddObject(target, -1);

  world->SetNetworkMode(NetworkMode::Server);
  world->SendMessage(MessageDestination::Self, Build(11, id, 5), true, true);
  EXPECT_EQ(target->iMessages, 1);
  EXPECT_TRUE(gTransport->vSent.empty());
  world->SendMessage(0x0200007F, Build(11, id, 5), false, true);
  world->SendMessage(MessageDestination::AllPeers, Build(11, id, 6), true, false);
  ASSERT_EQ(gTransport->vSent.size(), 2u);
  EXPECT_EQ(gTransport->vSent[0].iKey, 0x0200007F);
  EXPECT_FALSE(gTransport->vSent[0].bReliable);
  EXPECT_EQ(gTransport->vSent[1].iKey, 0);
  EXPECT_FALSE(gTransport->vSent[1].bCritical);

  world->SetNetworkMode(NetworkMode::Client);
  for (int32_t dest : {-1, 0, 0x0300007F}) world->SendMessage(dest, Build(11, id, 5), true, true);
  EXPECT_EQ(gTransport->vSent.size(), 3u);
  EXPECT_EQ(target->iMessages, 1);
}

// A session that knows its players decides who a broadcast goes to.
TEST_F(NetMode, BroadcastGoesToTheSessionsKeys) {
  world->DestroyObject(CGameWorld::kSessionManagerId);
  auto* sm = new CKeyedSession;
  sm->viKeys = {0x0200007F, 0, -1, 0x0400007F};
  world->AddObject(sm, CGameWorld::kSessionManagerId);
  world->SetNetworkMode(NetworkMode::Server);
  world->SendMessage(MessageDestination::AllPeers, Build(7, 1, 19), true, true);
  ASSERT_EQ(gTransport->vSent.size(), 2u);
  EXPECT_EQ(gTransport->vSent[0].iKey, 0x0200007F);
  EXPECT_EQ(gTransport->vSent[1].iKey, 0x0400007F);
}

namespace {
class CStatefulProbe : public CProbeObject {
public:
  using CProbeObject::CProbeObject;
  GameMessage* MakeStateMessage(bool) override {
    GameMessage* m = GetGameWorld()->AllocMessage(16);
    SetMessageSize(m, 16);
    SetMessageTarget(m, iObjectId);
    SetMessageKind(m, 3);
    return m;
  }
};
}  // namespace

// A server announces new objects created for all (kind 2) and the
// destruction of those that ask for it.
TEST_F(NetMode, ServerAnnouncesCreationAndDestruction) {
  world->SetNetworkMode(NetworkMode::Server);
  auto* o = new CStatefulProbe(log, 1,
                               GameObjectFlags::Networked | GameObjectFlags::CreateToAll |
                                   GameObjectFlags::DestroyToAll | GameObjectFlags::NotCritical);
  int32_t id = world->CreateObjectLocal(o, -1);
  ASSERT_EQ(gTransport->vSent.size(), 1u);
  EXPECT_EQ(gTransport->vSent[0].uKind, 2);
  EXPECT_EQ(gTransport->vSent[0].iTarget, id);
  EXPECT_TRUE(gTransport->vSent[0].bReliable);
  EXPECT_FALSE(gTransport->vSent[0].bCritical);

  o->MarkForDeletion();
  world->UpdateObjects(0.033f);
  ASSERT_EQ(gTransport->vSent.size(), 2u);
  EXPECT_EQ(gTransport->vSent[1].uKind, 8);
  EXPECT_EQ(gTransport->vSent[1].iTarget, id);
  EXPECT_TRUE(gTransport->vSent[1].bCritical);
}
