// A hosting world and a joining world in one process, each with its real
// session and transport, meeting over loopback on free ports (127.0.0.1 the
// host, 127.0.0.2 the guest). Each world is made current before it steps,
// as each would be in its own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionMessages.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "session/transport/NetClient.h"
#include "session/transport/NetServer.h"
#include "session/transport/TransportConfig.h"
#include "session/transport/TransportFactory.h"
#include "support/NetTestSupport.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"

namespace {

// Keeps the target and kind of everything delivered to it.
class CRecordingWorld : public CGameWorld {
public:
  CRecordingWorld() : CGameWorld(nullptr, nullptr) {}
  void ReceiveMessage(int32_t sender, const GameMessage* m) override {
    if (m && GetMessageSize(m) >= GameMessageLayout::kMinSize)
      vDelivered.push_back({GetMessageTarget(m), GetMessageKind(m)});
    CGameWorld::ReceiveMessage(sender, m);
  }
  bool Got(int32_t target, uint8_t kind) const {
    return std::find(vDelivered.begin(), vDelivered.end(), std::make_pair(target, kind)) != vDelivered.end();
  }
  std::vector<std::pair<int32_t, uint8_t>> vDelivered;
};

constexpr float kStep = 0.01f;

class SessionLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSessionObjectTypes();
    WorldServices services;
    services.pfnCreateTransport = CreateNetTransport;
    SetWorldServices(services);

    host = std::make_unique<CRecordingWorld>();
    SetTransportConfig(nettest::Config(1, ports));
    host->SetNetworkMode(NetworkMode::Server);
    server = dynamic_cast<CNetServer*>(host->GetNetTransport());
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->StartHosting("arena", nullptr, 0));
    SessionSettings s;
    s.iTeamCount = 3;
    s.iMaxPlayers = 4;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    s.bPasswordRequired = true;
    s.sPassword = "Sesame";
    HostSession()->StartSession(s);
    // The join request of SendJoinRequest carries no password.
    GameMessage* join = BuildJoinRequest(0, 100000, "Host");
    std::memcpy(MessageBytes(join) + 47, "Sesame", 6);
    host->SendMessage(MessageDestination::Self, join, true, true);
    ASSERT_NE(HostSession()->GetLocalPlayer(), nullptr);

    guest = std::make_unique<CRecordingWorld>();
    SetTransportConfig(nettest::Config(2, ports));
    guest->SetNetworkMode(NetworkMode::Client);
    client = dynamic_cast<CNetClient*>(guest->GetNetTransport());
    ASSERT_NE(client, nullptr);
    client->Connect(nettest::Loopback(1));
    ASSERT_TRUE(Pump([&] { return client->IsConnected() && server->GetConnectionCount() == 1; }));
  }
  void TearDown() override {
    // The guest's session borrowed the host's message layer: it goes first.
    guest.reset();
    host.reset();
    SetWorldServices(WorldServices{});
    SetTransportConfig(TransportConfig{});
  }

  static void Step(CGameWorld& w) {
    CGameWorld::SetCurrentWorld(&w);
    w.ReportNetworkUse(kStep);
    w.UpdateObjects(kStep);
  }
  bool Pump(const std::function<bool()>& done) {
    return nettest::PumpUntil(
        [&] {
          Step(*host);
          Step(*guest);
        },
        done);
  }
  // A message from the guest world to its server.
  void GuestSends(GameMessage* m) {
    CGameWorld::SetCurrentWorld(guest.get());
    guest->SendMessage(MessageDestination::Self, m, true, true);
  }
  void GuestJoins(const char* password) {
    CGameWorld::SetCurrentWorld(guest.get());
    GameMessage* m = BuildJoinRequest(0, 100000, "Guest");
    std::memcpy(MessageBytes(m) + 47, password, std::strlen(password));
    GuestSends(m);
  }
  // Joins with the right password; the guest's player on the host.
  CPlayer* Joined() {
    GuestJoins("Sesame");
    if (!Pump([&] {
          return GuestSession()->GetLocalPlayer() && GuestSession()->GetState() == SessionState::Running;
        }))
      return nullptr;
    return dynamic_cast<CPlayer*>(host->FindObject(GuestSession()->iLocalPlayerId));
  }
  CConnection* GuestConnection() const { return server->FindConnection(kGuestKey); }

  CSessionManager* HostSession() const { return GetSessionManager(host.get()); }
  CSessionManager* GuestSession() const { return GetSessionManager(guest.get()); }

  const int32_t kGuestKey = static_cast<int32_t>(nettest::Loopback(2));
  nettest::Ports ports;
  std::unique_ptr<CRecordingWorld> host;
  std::unique_ptr<CRecordingWorld> guest;
  CNetServer* server = nullptr;
  CNetClient* client = nullptr;
};

}  // namespace

// A wrong password is refused; the right one joins: the guest learns the
// teams, its player and the running state, and stays suspended until it
// reports ready. Then state goes both ways, and a team switch made by the
// guest reaches both worlds while one naming the host's player is refused
// at the door.
TEST_F(SessionLoopback, JoinSwitchTeamAndExchangeState) {
  GuestJoins("sesame");
  ASSERT_TRUE(Pump([&] { return guest->Got(CSessionManager::kObjectId, SessionKind::Refused); }));
  EXPECT_EQ(HostSession()->viPlayers.size(), 1u);
  EXPECT_EQ(GuestSession()->iLocalPlayerId, -1);

  CPlayer* mine = Joined();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->iConnectionId, kGuestKey);
  EXPECT_EQ(mine->sName, "Guest");
  EXPECT_EQ(GuestSession()->GetLocalPlayer()->sName, "Guest");
  ASSERT_EQ(GuestSession()->GetTeamCount(), 3u);
  EXPECT_EQ(GuestSession()->viTeams, HostSession()->viTeams);
  EXPECT_EQ(GuestSession()->viPlayers.size(), 2u);
  ASSERT_NE(GuestConnection(), nullptr);
  EXPECT_TRUE(GuestConnection()->IsSuspended());

  // Ready: the host's rounds reach the guest, the guest's view position
  // reaches the host's copy of its player.
  CGameWorld::SetCurrentWorld(guest.get());
  const TVector3 savedOrigin = guest->GetCurrentCamera()->view.view.origin;
  guest->GetCurrentCamera()->view.view.origin.Set(4.0f, 5.0f, 6.0f);
  GuestSends(BuildBareMessage(mine->iObjectId, SessionKind::ClientReady));
  ASSERT_TRUE(Pump([&] { return mine->bReady && !GuestConnection()->IsSuspended(); }));
  const bool exchanged = Pump([&] {
    return mine->vViewPosition.x == 4.0f && mine->vViewPosition.z == 6.0f && client->GetUdpBytesIn() > 0;
  });
  CGameWorld::SetCurrentWorld(guest.get());
  guest->GetCurrentCamera()->view.view.origin = savedOrigin;
  ASSERT_TRUE(exchanged);
  EXPECT_GT(server->GetUdpBytesOut(), 0u);

  // The guest was put on the emptier team (index 2); it moves to index 1.
  const int32_t team1 = HostSession()->GetTeamId(1), team2 = HostSession()->GetTeamId(2);
  ASSERT_EQ(mine->GetOwnerTeamId(), team2);
  CGameWorld::SetCurrentWorld(guest.get());
  GuestSession()->RequestTeamSwitch(mine->iObjectId, team1);
  ASSERT_TRUE(Pump([&] {
    CPlayer* there = GuestSession()->GetLocalPlayer();
    return mine->GetTeam() && mine->GetTeam()->iObjectId == team1 && there && there->GetTeam() &&
           there->GetTeam()->iObjectId == team1;
  }));
  CTeam* oldTeam = HostSession()->GetTeam(2);
  EXPECT_TRUE(std::find(oldTeam->viPlayers.begin(), oldTeam->viPlayers.end(), mine->iObjectId) ==
              oldTeam->viPlayers.end());

  CPlayer* hostPlayer = HostSession()->GetLocalPlayer();
  const uint32_t refused = server->GetRefusedCount();
  GuestSends(BuildTeamSwitch(hostPlayer->iObjectId, team2, true));
  ASSERT_TRUE(Pump([&] { return server->GetRefusedCount() == refused + 1; }));
  EXPECT_EQ(hostPlayer->GetOwnerTeamId(), team1);
}

// A peer that never reports ready is resumed at game over and at the end
// of the session; when it leaves, its player is marked disconnected and
// no longer counts as the peer's.
TEST_F(SessionLoopback, GameOverAndSessionEndResumeAndALossDisconnects) {
  CPlayer* mine = Joined();
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(GuestConnection()->IsSuspended());

  CGameWorld::SetCurrentWorld(host.get());
  std::vector<uint8_t> recap(SessionSize::Recap, 0);
  SetMessageSize(AsMessage(recap.data()), SessionSize::Recap);
  SetMessageTarget(AsMessage(recap.data()), CSessionManager::kObjectId);
  SetMessageKind(AsMessage(recap.data()), SessionKind::Recap);
  HostSession()->iMatchResult = 2;
  HostSession()->EndGame(AsMessage(recap.data()));
  EXPECT_FALSE(GuestConnection()->IsSuspended());
  ASSERT_TRUE(Pump([&] { return GuestSession()->GetState() == SessionState::GameOver; }));
  ASSERT_GE(GuestSession()->GetKeptRecap().size(), static_cast<size_t>(SessionSize::Recap));
  EXPECT_EQ(GuestSession()->GetKeptRecap()[7], 2);

  server->SuspendConnection(kGuestKey);
  CGameWorld::SetCurrentWorld(host.get());
  HostSession()->EndSession();
  EXPECT_FALSE(GuestConnection()->IsSuspended());
  ASSERT_TRUE(Pump([&] { return GuestSession()->GetState() == SessionState::Ending; }));

  client->Close();
  ASSERT_TRUE(Pump([&] { return mine->bDisconnected != 0; }));
  EXPECT_FALSE(HostSession()->IsPlayerOf(kGuestKey, mine->iObjectId));
  std::vector<int32_t> keys;
  CGameWorld::SetCurrentWorld(host.get());
  HostSession()->CollectBroadcastKeys(keys);
  EXPECT_TRUE(keys.empty());
}
