#include <gtest/gtest.h>

#include <cstdlib>

#include "WorldTestObjects.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"

namespace {

// World with a session of two teams, a player under team A and a fighter
// owned by the player.
struct OwnerFixture : public ::testing::Test {
  void SetUp() override {
    SessionSettings s;
    s.iTeamCount = 3;
    world.GetSessionManager()->StartSession(s);
    const auto& teams = world.GetSessionManager()->viTeams;
    ASSERT_EQ(teams.size(), 3u);
    teamA = teams[1];
    teamB = teams[2];
    player = new CPlayer;
    player->iOwnerId = teamA;
    playerId = world.AddObject(player, -1);
    fighter = new CProbeObject(log, 1);
    fighter->iOwnerId = playerId;
    world.AddObject(fighter, -1);
  }
  CWorldLog log;
  CProbeWorld world{log};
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
  EXPECT_STREQ(static_cast<CTeam*>(world.FindObject(world.GetSessionManager()->viTeams[0]))->sTeamName.c_str(),
               "Neutral");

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
  loose.SetOwnerBelowTeam(teamB);
  EXPECT_EQ(loose.iOwnerId, teamB);
  EXPECT_TRUE(loose.uFlags & GameObjectFlags::Changed);
}

TEST_F(OwnerFixture, OwnerLoopDoesNotHang) {
  CProbeObject* a = new CProbeObject(log, 3);
  CProbeObject* b = new CProbeObject(log, 4);
  int32_t ia = world.AddObject(a, -1);
  int32_t ib = world.AddObject(b, -1);
  a->iOwnerId = ib;
  b->iOwnerId = ia;
  EXPECT_EQ(a->GetOwnerTeam(), nullptr);
  EXPECT_EQ(a->GetOwnerPlayerId(), -1);
  EXPECT_EQ(a->GetOwnerTeamId(), -1);
}

TEST_F(OwnerFixture, ControlledObjectsAndAvatar) {
  player->AddControlledObject(fighter->iObjectId);
  EXPECT_TRUE(fighter->uFlags & GameObjectFlags::PlayerControlled);
  player->iCurrentAvatarId = fighter->iObjectId;
  world.GetSessionManager()->SetLocalPlayerId(playerId);
  EXPECT_TRUE(fighter->IsLocalPlayerAvatar());
  player->RemoveControlledObject(fighter->iObjectId);
  EXPECT_FALSE(fighter->uFlags & GameObjectFlags::PlayerControlled);
  EXPECT_FALSE(fighter->IsLocalPlayerAvatar());
}

TEST(GameObject, NetworkFlagsAndDefaults) {
  struct Case {
    bool net, all, rounds, owner, destroy, local, notCritical;
    uint32_t want;
  } cases[] = {
      {true, false, false, false, false, false, false, 0x201},
      {false, false, false, false, false, true, false, 0x200},
      {false, true, true, true, true, false, true, 0x12E},
  };
  for (const Case& c : cases) {
    CGameObject o(-1, 0xFFFFFFFFu & ~0x3FFu);
    o.SetNetworkFlags(c.net, c.all, c.rounds, c.owner, c.destroy, c.local, c.notCritical);
    EXPECT_EQ(o.uFlags & 0x3FFu, c.want);
    EXPECT_EQ(o.uFlags & ~0x3FFu, 0xFFFFFFFFu & ~0x3FFu);  // other bits kept
  }
  CGameObject plain;
  EXPECT_STREQ(plain.GetName(), "<Game Object>");
  EXPECT_FALSE(plain.HandleMessage(0, nullptr));
  EXPECT_EQ(plain.MakeStateMessage(true), nullptr);
  EXPECT_EQ(plain.GetUpdatePriority(0), 1.0f);
  plain.SetOwnedBlock(std::malloc(16));
  plain.SetOwnedBlock(std::malloc(8));  // the first is freed (ASan would tell)
}

TEST(GameObject, AccessorsWithoutWorld) {
  CGameWorld::SetCurrentWorld(nullptr);
  CGameObject o;
  EXPECT_EQ(o.GetOctree(), nullptr);
  EXPECT_EQ(o.GetNetworkMode(), 0);
  EXPECT_EQ(o.GetResource(0), nullptr);
  EXPECT_EQ(o.GetOwnerTeam(), nullptr);
  EXPECT_FALSE(o.IsLocalPlayerAvatar());
}
