// The session on a server and a client world, with the transport recorded:
// who a send to all peers reaches, what a joining peer is sent, what the
// session answers the transport's inbound check, and the players' update
// rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/settings/Settings.h"
#include "session/SessionMessages.h"
#include "session/SessionTransport.h"
#include "session/transport/InboundFilter.h"
#include "session/transport/NetServer.h"
#include "session/transport/TransportFactory.h"
#include "support/FakeNetTransport.h"
#include "support/SessionTestWorld.h"
#include "world/GameMessage.h"
#include "world/WorldServices.h"
#include "world/interfaces/ControllableObject.h"

namespace {

constexpr int32_t kKeyA = 0x0200007F;  // 127.0.0.2
constexpr int32_t kKeyB = 0x0300007F;

CFakeNetTransport* gTransport = nullptr;

// A steered object: its control message and short update are 45 and 15
// bytes addressed to it.
class CSteered : public CGameObject, public CControllableObject {
public:
  CSteered() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::InUpdateRounds) {}
  const char* GetName() const override { return "<Steered>"; }
  GameMessage* MakeControlMessage() override { return Build(ControlMessage::kControlSize, ControlMessage::kControlKind); }
  GameMessage* MakeShortUpdate() override { return Build(ControlMessage::kShortUpdateSize, ControlMessage::kShortUpdateKind); }
  GameMessage* MakeStateMessage(bool) override { return Build(30, 3); }

private:
  GameMessage* Build(uint16_t size, uint8_t kind) {
    GameMessage* m = GetGameWorld()->AllocMessage(size);
    SetMessageSize(m, size);
    SetMessageTarget(m, iObjectId);
    SetMessageKind(m, kind);
    return m;
  }
};

std::vector<uint8_t> JoinBytes(const char* name, const char* password, uint32_t rate = 100000) {
  GameMessage* m = BuildJoinRequest(0, rate, name);
  std::vector<uint8_t> bytes(MessageBytes(m), MessageBytes(m) + GetMessageSize(m));
  if (password) std::memcpy(bytes.data() + 47, password, std::min<size_t>(std::strlen(password), 32));
  return bytes;
}

// A world whose server or client transport is a recording fake.
class NetSession : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSessionObjectTypes();
    WorldServices s;
    s.pfnCreateTransport = [](int mode) -> CNetTransport* { return gTransport = new CFakeNetTransport(mode); };
    SetWorldServices(s);
    world = std::make_unique<CProbeWorld>(log);
  }
  void TearDown() override {
    world.reset();
    SetWorldServices(WorldServices{});
    SetCurrentSettings(nullptr);
  }
  void StartServer(int maxPlayers = 8, const char* password = nullptr) {
    world->SetNetworkMode(NetworkMode::Server);
    SessionSettings s;
    s.iTeamCount = 3;
    s.iMaxPlayers = maxPlayers;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    s.bPasswordRequired = password != nullptr;
    s.sPassword = password ? password : "";
    Session()->StartSession(s);
    gTransport->vSent.clear();
  }
  // A join from a peer, as the transport delivers it.
  CPlayer* Join(int32_t key, const char* name, const char* password = nullptr) {
    size_t before = Session()->viPlayers.size();
    std::vector<uint8_t> join = JoinBytes(name, password);
    world->ReceiveMessage(key, AsMessage(join.data()));
    return Session()->viPlayers.size() > before ? Player(Session()->viPlayers.back()) : nullptr;
  }
  CSessionManager* Session() const { return GetSessionManager(world.get()); }
  CPlayer* Player(int32_t id) const { return dynamic_cast<CPlayer*>(world->FindObject(id)); }
  std::vector<CFakeNetTransport::Sent> SentTo(int32_t key) const {
    std::vector<CFakeNetTransport::Sent> out;
    for (const auto& s : gTransport->vSent)
      if (s.iKey == key) out.push_back(s);
    return out;
  }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
};

}  // namespace

// A joining peer gets every object created for all in ascending ID order,
// reliable, then its own player's creation, its ID and the running state;
// the host's own join (key -1) is sent nothing over the transport.
TEST_F(NetSession, AJoiningPeerIsSentTheWorldThenItsIdAndTheState) {
  StartServer();
  Session()->SendJoinRequest("Host", 100000, 0);
  ASSERT_NE(Session()->GetLocalPlayer(), nullptr);
  EXPECT_EQ(Session()->GetLocalPlayer()->iConnectionId, MessageDestination::Self);
  EXPECT_TRUE(gTransport->vSent.empty());

  CPlayer* p = Join(kKeyA, "Ann");
  ASSERT_NE(p, nullptr);
  std::vector<CFakeNetTransport::Sent> sent = SentTo(kKeyA);
  // Teams 2, 3, 4 and the host's player 5, then Ann's creation (6).
  const std::vector<std::pair<uint8_t, int32_t>> want = {
      {3, 2}, {3, 3}, {3, 4}, {3, 5}, {2, p->iObjectId}, {SessionKind::PlayerId, 1}, {SessionKind::Start, 1}};
  ASSERT_EQ(sent.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(sent[i].uKind, want[i].first) << i;
    EXPECT_EQ(sent[i].iTarget, want[i].second) << i;
    EXPECT_TRUE(sent[i].bReliable && sent[i].bCritical) << i;
  }
}

// The password field is compared whole and case-sensitively; a wrong one
// is answered with the refusal and makes no player.
TEST_F(NetSession, JoinPasswords) {
  StartServer(8, "Sesame");
  struct Case {
    const char* password;
    bool joins;
  } cases[] = {{"Sesame", true}, {"sesame", false}, {"", false}, {"Sesame!", false}, {"Sesam", false}};
  int32_t key = kKeyA;
  for (const Case& c : cases) {
    gTransport->vSent.clear();
    CPlayer* p = Join(++key, "Ann", c.password);
    EXPECT_EQ(p != nullptr, c.joins) << c.password;
    if (!c.joins) {
      ASSERT_EQ(gTransport->vSent.size(), 1u) << c.password;
      EXPECT_EQ(gTransport->vSent[0].uKind, SessionKind::Refused);
      EXPECT_EQ(gTransport->vSent[0].iKey, key);
    }
  }
}

// A send to all peers reaches connected remote players only: not the
// host's own player, not one that left, not one left out of broadcasts,
// not a player without a peer.
TEST_F(NetSession, ASendToAllReachesTheSessionsRemotePlayers) {
  StartServer();
  Session()->SendJoinRequest("Host", 100000, 0);
  CPlayer* a = Join(kKeyA, "Ann");
  CPlayer* b = Join(kKeyB, "Bob");
  CPlayer* c = Join(kKeyB + 0x01000000, "Cid");
  CPlayer* d = Join(kKeyB + 0x02000000, "Dan");
  ASSERT_TRUE(a && b && c && d);
  b->Disconnect();
  c->bNoBroadcast = 1;
  d->iConnectionId = 0;

  std::vector<int32_t> keys;
  ASSERT_TRUE(Session()->CollectBroadcastKeys(keys));
  EXPECT_EQ(keys, std::vector<int32_t>{kKeyA});
  EXPECT_EQ(Session()->GetPlayerConnectionKey(*a), kKeyA);
  EXPECT_EQ(Session()->GetPlayerConnectionKey(*b), CPlayer::kNoConnection);
  EXPECT_EQ(Session()->GetPlayerConnectionKey(*Session()->GetTeam(1)), CPlayer::kNoConnection);

  gTransport->vSent.clear();
  Session()->EnterPaused();
  ASSERT_EQ(gTransport->vSent.size(), 1u);
  EXPECT_EQ(gTransport->vSent[0].iKey, kKeyA);
  EXPECT_EQ(gTransport->vSent[0].uKind, SessionKind::Pause);
}

// What the session answers the transport's inbound check, through the
// check itself: own player and own avatar pass, another's do not, nor
// anything once the player has left.
TEST_F(NetSession, TheSessionIsTheServersSenderAuthority) {
  StartServer();
  CPlayer* a = Join(kKeyA, "Ann");
  CPlayer* b = Join(kKeyB, "Bob");
  ASSERT_TRUE(a && b);
  int32_t avatarA = world->CreateObjectLocal(new CSteered, -1);
  int32_t avatarB = world->CreateObjectLocal(new CSteered, -1);
  a->AddControlledObject(avatarA);
  b->AddControlledObject(avatarB);
  const int32_t team = Session()->GetTeamId(1);

  const CSessionManager& sm = *Session();
  EXPECT_TRUE(sm.IsPlayerObject(a->iObjectId));
  EXPECT_FALSE(sm.IsPlayerObject(avatarA));
  EXPECT_TRUE(sm.IsTeamObject(team));
  EXPECT_FALSE(sm.IsTeamObject(a->iObjectId));

  std::vector<uint8_t> ownSwitch(MessageBytes(BuildTeamSwitch(a->iObjectId, team, true)),
                                 MessageBytes(BuildTeamSwitch(a->iObjectId, team, true)) + 16);
  std::vector<uint8_t> otherSwitch = ownSwitch;
  SetMessageWord(AsMessage(otherSwitch.data()), static_cast<uint32_t>(b->iObjectId));
  auto bare = [](uint16_t size, int32_t target, uint8_t kind) {
    std::vector<uint8_t> m(size, 0);
    SetMessageSize(AsMessage(m.data()), size);
    SetMessageTarget(AsMessage(m.data()), target);
    SetMessageKind(AsMessage(m.data()), kind);
    return m;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> m;
    InboundVerdict v;
  } cases[] = {
      {"own team switch", ownSwitch, InboundVerdict::Accept},
      {"other's team switch", otherSwitch, InboundVerdict::NotSendersPlayer},
      {"own view position", bare(23, a->iObjectId, 5), InboundVerdict::Accept},
      {"own client ready", bare(7, a->iObjectId, 18), InboundVerdict::Accept},
      {"other's view position", bare(23, b->iObjectId, 5), InboundVerdict::NotSendersPlayer},
      {"own motion", bare(45, avatarA, 5), InboundVerdict::Accept},
      {"other's motion", bare(45, avatarB, 5), InboundVerdict::NotControlled},
      {"motion of nobody's object", bare(45, 999, 5), InboundVerdict::NotControlled},
      {"a team's kind", bare(7, team, 12), InboundVerdict::KindNotAccepted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckClientMessage(kKeyA, AsMessage(c.m.data()), Session()), c.v) << c.what;

  // Gone: neither its player nor its avatar is the peer's any more.
  world->OnConnectionEvent(ConnectionEvent{0, kKeyA});
  EXPECT_FALSE(sm.IsPlayerOf(kKeyA, a->iObjectId));
  EXPECT_FALSE(sm.ControlsObject(kKeyA, avatarA));
  EXPECT_FALSE(sm.IsPlayerOf(CPlayer::kNoConnection, a->iObjectId));
  EXPECT_TRUE(sm.ControlsObject(kKeyB, avatarB));
}

// Made, the session is the authority of the servers made next; a reset's
// new session takes over; gone, neither the next servers nor the world's
// server point at it.
TEST_F(NetSession, TheAuthorityFollowsTheSession) {
  WorldServices s;
  s.pfnCreateTransport = CreateNetTransport;
  SetWorldServices(s);
  auto server = [&] { return dynamic_cast<CNetServer*>(world->GetNetTransport()); };
  world->SetNetworkMode(NetworkMode::Server);
  ASSERT_NE(server(), nullptr);
  EXPECT_EQ(server()->GetSenderAuthority(), Session());

  world->Reset();  // back to the local mode with a new session
  EXPECT_EQ(GetSenderAuthority(), Session());
  world->SetNetworkMode(NetworkMode::Server);
  ASSERT_NE(server(), nullptr);
  EXPECT_EQ(server()->GetSenderAuthority(), Session());

  world->DestroyObject(CGameWorld::kSessionManagerId);
  EXPECT_EQ(server()->GetSenderAuthority(), nullptr);
  EXPECT_EQ(GetSenderAuthority(), nullptr);
}

// A ready remote player gets the rounds: round 0 sends every object of the
// rounds unreliable, its own steered avatar as the short update; a player
// that is not ready gets nothing.
TEST_F(NetSession, ReadyRemotePlayersGetTheUpdateRounds) {
  StartServer();
  CPlayer* a = Join(kKeyA, "Ann");
  CPlayer* b = Join(kKeyB, "Bob");
  ASSERT_TRUE(a && b);
  int32_t avatar = world->CreateObjectLocal(new CSteered, -1);
  a->AddControlledObject(avatar);
  world->FindObject(avatar)->uFlags |= GameObjectFlags::PlayerControlled;
  std::vector<uint8_t> ready(SessionSize::Bare, 0);
  SetMessageSize(AsMessage(ready.data()), SessionSize::Bare);
  SetMessageTarget(AsMessage(ready.data()), a->iObjectId);
  SetMessageKind(AsMessage(ready.data()), SessionKind::ClientReady);
  world->ReceiveMessage(kKeyA, AsMessage(ready.data()));
  EXPECT_EQ(a->bReady, 1);

  gTransport->vSent.clear();
  a->Update(0.1f);
  b->Update(0.1f);
  std::vector<CFakeNetTransport::Sent> sent = SentTo(kKeyA);
  EXPECT_TRUE(SentTo(kKeyB).empty());
  // The three teams (in the rounds) and the avatar.
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& s : sent) EXPECT_FALSE(s.bReliable);
  auto avatarSend = std::find_if(sent.begin(), sent.end(), [&](const auto& s) { return s.iTarget == avatar; });
  ASSERT_NE(avatarSend, sent.end());
  EXPECT_EQ(avatarSend->uKind, ControlMessage::kShortUpdateKind);
  EXPECT_EQ(a->rounds.GetRound(), 1);
}

// The update host: the share is the session's, the rate the settings', and
// objects that are not steered make neither message.
TEST_F(NetSession, TheUpdateHostAsksTheSessionAndTheSettings) {
  StartServer();
  Session()->SendJoinRequest("Host", 100000, 0);
  Join(kKeyA, "Ann");
  Join(kKeyB, "Bob");
  CSessionUpdateHost& host = GetSessionUpdateHost();
  EXPECT_EQ(host.ComputeUpdateShare(), 2);
  EXPECT_FLOAT_EQ(host.GetNetworkRate(), kDefaultNetworkRate);
  CSettings settings;
  settings.control.iNetByteRate = 64000;
  SetCurrentSettings(&settings);
  EXPECT_FLOAT_EQ(host.GetNetworkRate(), 64000.0f);
  EXPECT_EQ(host.MakeShortUpdate(*Session()->GetTeam(1)), nullptr);
  EXPECT_EQ(host.MakeControlMessage(*Session()->GetTeam(1)), nullptr);
}

// On a client the local player sends, every 0.1 s, its view position and
// then its avatar's control message to the server, both unreliable.
TEST_F(NetSession, TheClientsLocalPlayerSendsItsUpdate) {
  world->SetNetworkMode(NetworkMode::Client);
  // A client's objects come from its server under the server's IDs.
  auto* player = new CPlayer;
  player->iObjectId = 7;
  ASSERT_EQ(world->AddObject(player, 7), 7);
  auto* avatar = new CSteered;
  avatar->iObjectId = 8;
  ASSERT_EQ(world->AddObject(avatar, 8), 8);
  player->AddControlledObject(8);
  Session()->SetLocalPlayerId(7);
  Session()->EnterRunning();
  gTransport->vSent.clear();

  player->Update(0.06f);
  player->Update(0.06f);
  EXPECT_TRUE(gTransport->vSent.empty());
  player->Update(0.06f);
  ASSERT_EQ(gTransport->vSent.size(), 2u);
  EXPECT_EQ(gTransport->vSent[0].uKind, SessionKind::ViewPosition);
  EXPECT_EQ(gTransport->vSent[0].iTarget, 7);
  EXPECT_EQ(gTransport->vSent[1].uKind, ControlMessage::kControlKind);
  EXPECT_EQ(gTransport->vSent[1].iTarget, 8);
  for (const auto& s : gTransport->vSent) EXPECT_EQ(s.iKey, MessageDestination::Self);
  for (const auto& s : gTransport->vSent) EXPECT_FALSE(s.bReliable);
}
