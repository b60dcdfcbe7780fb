// The game's player in an in-process local session: its avatar requests
// go out through the world and come straight back to it as the authority.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "world/GameMessage.h"

namespace {

class SarvokPlayerTest : public ::testing::Test {
public:
  void SetUp() override {
    RegisterSessionObjectTypes();
    pWorld = std::make_unique<CSarvokWorld>(nullptr, nullptr);
    pWorld->SetNetworkMode(NetworkMode::Local);
    SessionSettings s;
    s.iTeamCount = 1;
    Session()->StartSession(s);
    pTeam = new CSarvokTeam;
    pTeam->iTeamIndex = 1;
    pWorld->AddObject(pTeam, -1);
    Session()->AddTeam(pTeam->GetObjectId());
    TTransform at = TTransform::Identity();
    at.origin.Set(1010, 1010, 1000);
    pTeam->AddStartPosition(at, 0);
    pPlayer = new CSarvokPlayer;
    pPlayer->SetOwnerId(pTeam->GetObjectId());
    pWorld->AddObject(pPlayer, -1);
    Session()->SetLocalPlayerId(pPlayer->GetObjectId());
    Roster().record.uLiveFighters = Roster().record.uSlotsUsed = 0;
  }
  CSessionManager* Session() { return GetSessionManager(pWorld.get()); }
  CSarvokTeamSettings& Roster() { return *pWorld->GetPlayerTeam(); }

  std::unique_ptr<CSarvokWorld> pWorld;
  CSarvokTeam* pTeam = nullptr;
  CSarvokPlayer* pPlayer = nullptr;
};

}  // namespace

// A request answered by the world itself: the fighter joins the roster
// entry, the world, the team and the fighter list, and the player holds it
// under direct control (no behaviour script, walking, the camera's flag).
// With no free start the request is refused and can be made again.
TEST_F(SarvokPlayerTest, ARequestedAvatarJoinsTeamRosterAndDirectControl) {
  Roster().AddFighter(FighterRecord::Make("Older", 10, 10, 10, 10));
  FighterRecord asked = FighterRecord::Make("Newcomer", 30, 40, 50, 60);
  pPlayer->SendFighterRecord(&asked);

  auto* fighter = dynamic_cast<CSarvokAvatar*>(pPlayer->GetCurrentAvatar());
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(pPlayer->bAvatarRequestPending, 0);  // the new-avatar answer came back
  EXPECT_EQ(pPlayer->viControlledObjects.size(), 1u);
  EXPECT_STREQ(fighter->record.szName, "Newcomer");
  EXPECT_EQ(fighter->record.iSlotIndex, 1);
  EXPECT_EQ(fighter->GetOwnerId(), pPlayer->GetObjectId());
  EXPECT_EQ(fighter->GetOwnerTeamId(), pTeam->GetObjectId());
  EXPECT_EQ(fighter->GetBehaviour(), nullptr);
  EXPECT_EQ(fighter->iMovementMode, 0);
  EXPECT_EQ(pWorld->bDirectControl, 1);
  ASSERT_EQ(pTeam->GetMemberCount(), 1u);
  EXPECT_EQ(pTeam->GetMember(0), fighter);
  const auto& ids = pWorld->GetFighterIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), fighter->GetObjectId()), ids.end());
  ASSERT_EQ(Roster().record.uLiveFighters, 2);
  EXPECT_STREQ(Roster().GetFighter(1)->szName, "Newcomer");

  // The one start is taken now: refused (reason 3), nothing made, and the
  // request is no longer pending.
  pPlayer->SendFighterRecord(&asked);
  EXPECT_EQ(pPlayer->bAvatarRequestPending, 0);
  EXPECT_EQ(pTeam->GetMemberCount(), 1u);
  EXPECT_EQ(Roster().record.uLiveFighters, 2);
  EXPECT_EQ(pWorld->bFlaggedForNuking, 0);

  // Without a record the world's default fighter is asked for.
  TTransform second = TTransform::Identity();
  second.origin.Set(1020, 1010, 1000);
  pTeam->AddStartPosition(second, 0);
  pPlayer->SendFighterRecord(nullptr);
  ASSERT_EQ(Roster().record.uLiveFighters, 3);
  EXPECT_STREQ(Roster().GetFighter(2)->szName, "Default Zub");
  EXPECT_EQ(Roster().GetFighter(2)->uRating, FighterRecord::kRatingWorldDefault);
  EXPECT_EQ(Roster().GetFighter(2)->uStats[kStatHealth], 100);
}

// A full roster has no position for the fighter: the avatar is not made
// and the world is flagged so the match logic returns to the main menu. A
// request cut short is refused without reading past its end.
TEST_F(SarvokPlayerTest, RefusedRequestsMakeNoAvatar) {
  for (int i = 0; i < TeamRecord::kFighterSlots; ++i) Roster().AddFighter(FighterRecord::Make("Full", 10, 10, 10, 10));
  const FighterRecord asked = FighterRecord::Make("Eleventh", 10, 10, 10, 10);
  pPlayer->SendFighterRecord(&asked);
  EXPECT_EQ(pPlayer->GetCurrentAvatar(), nullptr);
  EXPECT_EQ(pTeam->GetMemberCount(), 0u);
  EXPECT_TRUE(pWorld->GetFighterIds().empty());
  EXPECT_EQ(pWorld->bFlaggedForNuking, 1);
  EXPECT_EQ(Roster().record.uLiveFighters, TeamRecord::kFighterSlots);

  pWorld->bFlaggedForNuking = 0;
  Roster().RemoveFighter(0);
  uint8_t cut[SarvokPlayerKind::RequestAvatarSize - 1] = {};
  cut[0] = sizeof cut;
  cut[6] = SarvokPlayerKind::RequestAvatar;
  EXPECT_TRUE(pPlayer->HandleMessage(0, AsMessage(cut)));
  EXPECT_EQ(pTeam->GetMemberCount(), 0u);
  EXPECT_EQ(Roster().record.uLiveFighters, TeamRecord::kFighterSlots - 1);
}

// Destroying the player releases its fighter from the team and the roster
// entry, deletes its avatars and takes it out of the session.
TEST_F(SarvokPlayerTest, DestroyReleasesTheFightersAndLeavesTheSession) {
  Roster().AddFighter(FighterRecord::Make("Keeper", 10, 10, 10, 10));
  const FighterRecord asked = FighterRecord::Make("Leaver", 10, 10, 10, 10);
  pPlayer->SendFighterRecord(&asked);
  CGameObject* fighter = pPlayer->GetCurrentAvatar();
  ASSERT_NE(fighter, nullptr);
  const int32_t playerId = pPlayer->GetObjectId();

  // A client leaves that to the server.
  pWorld->SetNetworkMode(NetworkMode::Client);
  pPlayer->Destroy();
  EXPECT_FALSE(pPlayer->IsDead());
  pWorld->SetNetworkMode(NetworkMode::Local);

  pPlayer->Destroy();
  EXPECT_TRUE(pPlayer->IsDead());
  EXPECT_TRUE(fighter->IsDead());
  EXPECT_EQ(fighter->uFlags & GameObjectFlags::PlayerControlled, 0u);
  EXPECT_EQ(pTeam->GetMemberCount(), 0u);
  EXPECT_NE(pTeam->uFlags & GameObjectFlags::Changed, 0u);
  EXPECT_TRUE(pPlayer->viControlledObjects.empty());
  ASSERT_EQ(Roster().record.uLiveFighters, 1);
  EXPECT_STREQ(Roster().GetFighter(0)->szName, "Keeper");
  const auto& players = Session()->viPlayers;
  EXPECT_EQ(std::find(players.begin(), players.end(), playerId), players.end());
}

// The state carries the player byte after the session player's 52 bytes,
// and another copy of the player takes it from there.
TEST_F(SarvokPlayerTest, TheStateMessageCarriesThePlayerByte) {
  pPlayer->sName = "Ravenmaster";
  pPlayer->uPlayerByte = 9;
  GameMessage* m = pPlayer->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(GetMessageSize(m), SarvokPlayerKind::StateSize);
  const std::vector<uint8_t> state(MessageBytes(m), MessageBytes(m) + SarvokPlayerKind::StateSize);
  EXPECT_EQ(state[SarvokPlayerKind::StateSize - 1], 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.data() + 20)), "Ravenmaster");
  auto* copy = new CSarvokPlayer;
  pWorld->AddObject(copy, -1);
  EXPECT_TRUE(copy->HandleMessage(0, AsMessage(state.data())));
  EXPECT_EQ(copy->uPlayerByte, 9);
  EXPECT_EQ(copy->sName, "Ravenmaster");
}
