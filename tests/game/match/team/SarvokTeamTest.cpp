/*
 * Checks how a team counts its living fighters, how a truce ends and which senders a player
 * listens to. The fixture holds a Local world with a started session, and its helpers put real
 * teams and fighters into it. The tests then change damage and clip fields directly and read the
 * outcome back from the team. Time moves only by the dt given to Update. The player tests build
 * bare worlds of their own, without a session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

class SarvokTeamTest : public ::testing::Test {
public:
  void SetUp() override {
    RegisterSessionObjectTypes();
    pWorld = std::make_unique<CGameWorld>(nullptr, nullptr);
    pWorld->SetNetworkMode(NetworkMode::Local);
    SessionSettings s;
    s.iTeamCount = 1;
    GetSessionManager(pWorld.get())->StartSession(s);
  }
  CSarvokTeam* AddTeam(int index) {
    auto* team = new CSarvokTeam;
    team->iTeamIndex = index;
    pWorld->AddObject(team, -1);
    GetSessionManager(pWorld.get())->AddTeam(team->GetObjectId());
    return team;
  }
  // The fighter enters the world before the team because the team lists its members by object id.
  CSarvokAvatar* AddFighter(CSarvokTeam& team) {
    auto* f = new CSarvokAvatar;
    pWorld->AddObject(f, -1);
    f->SetOwnerId(team.GetObjectId());
    team.AddMember(f->GetObjectId());
    return f;
  }
  std::unique_ptr<CGameWorld> pWorld;
};

}  // namespace

// A fallen fighter keeps its team standing while its death plays, but a
// death that never ends (a looping or missing clip) is given up on.
TEST_F(SarvokTeamTest, AFallenFighterCountsWhileItsDeathPlaysButNotForEver) {
  CSarvokTeam* team = AddTeam(1);
  CSarvokAvatar* f = AddFighter(*team);
  EXPECT_EQ(team->CountLivingMembers(), 1);
  // Only a non-null clip pointer is wanted: the byte behind it is no AnimationClip and must not be
  // read as one.
  static const uint8_t kNeverEndingClip = 0;
  f->fDamage = f->fMaxDamage;
  f->pendingClip.pClip = reinterpret_cast<const AnimationClip*>(&kNeverEndingClip);
  const float dt = 1.0f / 30.0f;
  float waited = 0.0f;
  // The cap of 60 simulated seconds ends the loop even if the count never drops.
  while (team->CountLivingMembers() > 0 && waited < 60.0f) {
    team->Update(dt);
    waited += dt;
  }
  EXPECT_GT(waited, CSarvokTeam::kDeathWaitSeconds - 0.1f);
  EXPECT_LT(waited, CSarvokTeam::kDeathWaitSeconds + 0.5f);
  // Back on its feet the fighter counts again, and a new fall waits anew.
  f->fDamage = 0.0f;
  team->Update(dt);
  EXPECT_EQ(team->CountLivingMembers(), 1);
  // One update on its feet has cleared the old wait. Had the spent time been kept, this second
  // fall would drop out of the count at once.
  f->fDamage = f->fMaxDamage;
  team->Update(dt);
  EXPECT_EQ(team->CountLivingMembers(), 1);
  f->pendingClip.pClip = nullptr;
  EXPECT_EQ(team->CountLivingMembers(), 0);  // no clip to wait for
}

TEST_F(SarvokTeamTest, TheTruceEndsWhenATeamItDependsOnFallsAndStaysEnded) {
  CSarvokTeam* player = AddTeam(1);
  CSarvokTeam* keeper = AddTeam(2);
  CSarvokTeam* truce = AddTeam(3);
  AddFighter(*player);
  CSarvokAvatar* guard = AddFighter(*keeper);
  truce->bPlayerTruce = 1;
  truce->viTruceBreakTeams = {2};
  truce->Update(0.1f);
  EXPECT_EQ(truce->bPlayerTruce, 1);
  // With no clip pending the guard stops counting at once, so the next Update finds team 2 without
  // a living member and clears the flag. Healing the guard later does not set it again.
  guard->fDamage = guard->fMaxDamage;
  truce->Update(0.1f);
  EXPECT_EQ(truce->bPlayerTruce, 0);
  guard->fDamage = 0.0f;
  truce->Update(0.1f);
  EXPECT_EQ(truce->bPlayerTruce, 0);
}

namespace {
struct RoleCase {
  int32_t mode;
  uint8_t kind;
  int32_t sender;
  bool accepted;
};
}  // namespace

// Each message kind is taken only from the side whose business it is.
TEST(SarvokPlayerRoles, MessagesAreCheckedAgainstTheSendersRole) {
  constexpr int32_t kOwn = 5, kOther = 6;
  // On a client only sender 0 gets through, and even the player's own connection is refused. On a
  // server connection 5 may send requests and events but not states, and -1 may send states.
  const std::vector<RoleCase> cases = {
      {NetworkMode::Local, SarvokPlayerKind::RequestAvatar, 0, true},
      {NetworkMode::Local, SarvokPlayerKind::State, 0, true},
      {NetworkMode::Client, SarvokPlayerKind::RequestAvatar, 0, false},  // only the authority answers
      {NetworkMode::Client, SarvokPlayerKind::State, 0, true},
      {NetworkMode::Client, SarvokPlayerKind::State, kOther, false},
      {NetworkMode::Client, SarvokPlayerKind::GameEvent, 0, true},
      {NetworkMode::Client, SarvokPlayerKind::GameEvent, kOwn, false},
      {NetworkMode::Server, SarvokPlayerKind::RequestAvatar, kOwn, true},
      {NetworkMode::Server, SarvokPlayerKind::RequestAvatar, kOther, false},
      {NetworkMode::Server, SarvokPlayerKind::RequestAvatar, -1, true},
      {NetworkMode::Server, SarvokPlayerKind::State, kOwn, false},  // states are the server's
      {NetworkMode::Server, SarvokPlayerKind::State, -1, true},
      {NetworkMode::Server, SarvokPlayerKind::GameEvent, kOwn, true},
      {NetworkMode::Server, SarvokPlayerKind::GameEvent, kOther, false},
  };
  for (const RoleCase& c : cases) {
    CGameWorld world(nullptr, nullptr);
    world.SetNetworkMode(c.mode);
    auto* player = new CSarvokPlayer;
    world.AddObject(player, -1);
    player->iConnectionId = kOwn;
    EXPECT_EQ(player->AcceptsFrom(c.sender, c.kind), c.accepted)
        << "mode " << c.mode << " kind " << int(c.kind) << " sender " << c.sender;
  }
}

// HandleMessage returns true for a refused message as well, so only the player byte tells whether
// the event was taken.
TEST(SarvokPlayerRoles, AGameEventFromAnotherPeerLeavesThePlayerByteAlone) {
  CGameWorld world(nullptr, nullptr);
  world.SetNetworkMode(NetworkMode::Server);
  auto* player = new CSarvokPlayer;
  world.AddObject(player, -1);
  player->iConnectionId = 5;
  // Byte 0 is the size, byte 6 the kind, byte 7 the subkind and byte 12 the new player byte.
  uint8_t event[SarvokPlayerKind::GameEventSize] = {SarvokPlayerKind::GameEventSize, 0};
  event[6] = SarvokPlayerKind::GameEvent;
  event[7] = 7;
  event[12] = 42;
  EXPECT_TRUE(player->HandleMessage(6, AsMessage(event)));
  EXPECT_EQ(player->uPlayerByte, 0);
  EXPECT_TRUE(player->HandleMessage(5, AsMessage(event)));
  EXPECT_EQ(player->uPlayerByte, 42);
  // Too short for its subkind's byte: nothing read.
  uint8_t cut[9] = {9, 0, 0, 0, 0, 0, SarvokPlayerKind::GameEvent, 7, 0};
  // Connection 5 is the accepted sender, so the length alone must stop this message: its 9 bytes
  // end before offset 12.
  player->uPlayerByte = 1;
  EXPECT_TRUE(player->HandleMessage(5, AsMessage(cut)));
  EXPECT_EQ(player->uPlayerByte, 1);
}
