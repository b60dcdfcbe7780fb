/*
 * Checks how owner ids lead upward: a fighter's iOwnerId names its player, the player's names a
 * team, and the lookups follow these links through the world. The fixture builds that chain in a
 * session of three teams, the first of them neutral. The tests then read the chain, move it to
 * another team, break it or close it into a loop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "support/WorldTestObjects.h"

namespace {

// World with a session of two teams, a player under team A and a fighter
// owned by the player.
struct OwnerFixture : public ::testing::Test {
  void SetUp() override {
    RegisterSessionObjectTypes();
    holder = std::make_unique<CProbeWorld>(log);
    SessionSettings s;
    s.iTeamCount = 3;
    Session()->StartSession(s);
    const auto& teams = Session()->viTeams;
    ASSERT_EQ(teams.size(), 3u);
    // Index 0 is the neutral team, so the two playing teams are at 1 and 2.
    teamA = teams[1];
    teamB = teams[2];
    player = new CPlayer;
    player->iOwnerId = teamA;
    // The player is added before the fighter because AddObject returns the id that the fighter
    // stores as its owner.
    playerId = world().AddObject(player, -1);
    fighter = new CProbeObject(log, 1);
    fighter->iOwnerId = playerId;
    world().AddObject(fighter, -1);
  }
  CProbeWorld& world() { return *holder; }
  CSessionManager* Session() { return GetSessionManager(holder.get()); }
  CWorldLog log;
  std::unique_ptr<CProbeWorld> holder;
  int32_t teamA = 0, teamB = 0, playerId = 0;
  CPlayer* player = nullptr;
  CProbeObject* fighter = nullptr;
};

}  // namespace

TEST_F(OwnerFixture, ChainsFindPlayerAndTeam) {
  EXPECT_EQ(fighter->GetOwnerPlayerId(), playerId);
  ASSERT_NE(fighter->GetOwnerTeam(), nullptr);
  EXPECT_EQ(fighter->GetOwnerTeam()->iObjectId, teamA);
  EXPECT_EQ(fighter->GetOwnerTeamId(), teamA);
  EXPECT_EQ(player->GetOwnerTeamId(), teamA);
  EXPECT_STREQ(static_cast<CTeam*>(world().FindObject(Session()->viTeams[0]))->sTeamName.c_str(),
               "Neutral");

  // Only the link directly below the team is rewritten. Here that is the player's, so the player
  // alone is flagged as changed and the fighter follows through it.
  fighter->SetOwnerBelowTeam(teamB);
  EXPECT_EQ(player->iOwnerId, teamB);
  EXPECT_TRUE(player->uFlags & GameObjectFlags::Changed);
  EXPECT_FALSE(fighter->uFlags & GameObjectFlags::Changed);
  EXPECT_EQ(fighter->GetOwnerTeamId(), teamB);
}

TEST_F(OwnerFixture, UnownedObjectEndsEveryChain) {
  CProbeObject loose(log, 2);
  EXPECT_EQ(loose.GetOwnerPlayerId(), -1);
  EXPECT_EQ(loose.GetOwnerTeam(), nullptr);
  EXPECT_EQ(loose.GetOwnerTeamId(), -1);
  // With no owner above it, the object itself is the top of its chain and takes the team id
  // directly.
  loose.SetOwnerBelowTeam(teamB);
  EXPECT_EQ(loose.iOwnerId, teamB);
  EXPECT_TRUE(loose.uFlags & GameObjectFlags::Changed);
}

TEST_F(OwnerFixture, OwnerLoopDoesNotHang) {
  CProbeObject* a = new CProbeObject(log, 3);
  CProbeObject* b = new CProbeObject(log, 4);
  int32_t ia = world().AddObject(a, -1);
  int32_t ib = world().AddObject(b, -1);
  // Each object now owns the other and neither is a player or a team, so a lookup has to give up
  // instead of following the links forever.
  a->iOwnerId = ib;
  b->iOwnerId = ia;
  EXPECT_EQ(a->GetOwnerTeam(), nullptr);
  EXPECT_EQ(a->GetOwnerPlayerId(), -1);
  EXPECT_EQ(a->GetOwnerTeamId(), -1);
}

TEST_F(OwnerFixture, ControlledObjectsAndAvatar) {
  // The first controlled object becomes the current one; the switch
  // message marks it as the one the player steers.
  world().SetNetworkMode(NetworkMode::Local);
  player->AddControlledObject(fighter->iObjectId);
  EXPECT_EQ(player->GetCurrentAvatarId(), fighter->iObjectId);
  player->SendSwitchAvatar();
  EXPECT_TRUE(fighter->uFlags & GameObjectFlags::PlayerControlled);
  // Being the local avatar depends on the session's local player id, not only on the player's list
  // of controlled objects.
  Session()->SetLocalPlayerId(playerId);
  EXPECT_TRUE(fighter->IsLocalPlayerAvatar());
  player->RemoveControlledObject(fighter->iObjectId);
  EXPECT_FALSE(fighter->uFlags & GameObjectFlags::PlayerControlled);
  EXPECT_FALSE(fighter->IsLocalPlayerAvatar());
}
