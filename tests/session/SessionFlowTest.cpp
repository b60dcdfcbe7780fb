#include <gtest/gtest.h>

#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "session/SessionMessages.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/SessionTestWorld.h"
#include "world/GameMessage.h"

namespace {

using LocalSession = SessionWorldTest;

TEST_F(LocalSession, StartJoinAndRadarClient) {
  StartGameSession();
  ASSERT_EQ(Session()->GetTeamCount(), 3u);
  EXPECT_EQ(Team(0)->sTeamName, "Neutral");
  EXPECT_EQ(Team(2)->iTeamIndex, 2);
  EXPECT_EQ(Session()->GetState(), SessionState::Running);
  // The radar client does not come with the session; it exists once a local player has joined.
  EXPECT_EQ(Session()->GetRadarClient(), nullptr);

  Session()->SendJoinRequest("Ann", 100000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->sName, "Ann");
  EXPECT_EQ(p->iConnectionId, 0);
  // The join asked for 100000, and the allowed rate comes out as a sixteenth of it.
  EXPECT_EQ(p->rounds.GetAllowedRate(), 6250.0f);
  // Both playing teams are empty: the lower index wins.
  EXPECT_EQ(p->GetOwnerTeamId(), Session()->GetTeamId(1));
  EXPECT_EQ(Team(1)->viPlayers, std::vector<int32_t>{p->iObjectId});
  EXPECT_NE(Session()->GetRadarClient(), nullptr);
  EXPECT_EQ(Session()->GetState(), SessionState::Running);

  // The session holds one player at most.
  Session()->SendJoinRequest("Bob", 100000, 0);
  EXPECT_EQ(Session()->viPlayers.size(), 1u);
}

TEST_F(LocalSession, JoinRefusalsComeInTheirOrder) {
  // Only the session's settings vary. The join is the same each time, so the player count after it
  // shows whether those settings let it in.
  struct Case {
    bool bAccepting, bPassword;
    const char* szPassword;
    int iMax;
    size_t uPlayersAfter;
  };
  const Case cases[] = {
      {false, false, "", 0, 0},     // not accepting wins over full
      {true, true, "secret", 4, 0},  // a join never carries a password
      {true, true, "", 4, 1},        // an empty session password matches
      {true, false, "", 0, 0},       // full
  };
  for (const Case& c : cases) {
    // Starts each case from an empty world, so a player admitted by one case is not counted in the
    // next.
    world->Reset();
    SessionSettings s;
    s.iTeamCount = 2;
    s.iMaxPlayers = c.iMax;
    s.bAcceptingJoins = c.bAccepting;
    s.bPasswordRequired = c.bPassword;
    s.sPassword = c.szPassword;
    Session()->StartSession(s);
    Session()->SendJoinRequest("Ann", 8000, 0);
    EXPECT_EQ(Session()->viPlayers.size(), c.uPlayersAfter) << c.szPassword << " " << c.iMax;
  }
}

TEST_F(LocalSession, OnlyNeutralTeamGivesNoTeam) {
  StartGameSession(1);
  Session()->SendJoinRequest("Ann", 8000, 0);
  ASSERT_NE(Session()->GetLocalPlayer(), nullptr);
  // The join itself succeeds; the player is just left with owner id 0 instead of a team.
  EXPECT_EQ(Session()->GetLocalPlayer()->iOwnerId, 0);
}

TEST_F(LocalSession, TeamChoiceCountsMembersAndPlayersWithoutObjects) {
  StartGameSession(3, 8);
  // Team 1 has two members. Team 2 has one member plus a player who controls nothing, which also
  // makes two, and the tie goes to the lower index. Without counting the idle player, team 2 would
  // win with one.
  Team(1)->AddMember(500);
  Team(1)->AddMember(501);
  Team(2)->AddMember(502);
  auto* idle = new CPlayer;
  idle->SetOwnerId(Session()->GetTeamId(2));
  world->CreateObjectLocal(idle, -1);
  EXPECT_EQ(Session()->PickTeamForJoin(), Session()->GetTeamId(1));
}

TEST_F(LocalSession, TeamSwitchMovesAndAnnounces) {
  StartGameSession(3, 2);
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  Team(2)->SetTeamName("Red");
  const int32_t red = Session()->GetTeamId(2);
  Session()->RequestTeamSwitch(p->iObjectId, red);
  EXPECT_EQ(p->GetOwnerTeamId(), red);
  EXPECT_TRUE(Team(1)->viPlayers.empty());
  EXPECT_EQ(Team(2)->viPlayers, std::vector<int32_t>{p->iObjectId});
  EXPECT_EQ(Line0(), "Ann has just switched teams to Red.\n");

  // A limit of zero makes even an empty team full, so the refusal can be tested with a single
  // player.
  Team(1)->iPlayerLimit = 0;
  Session()->RequestTeamSwitch(p->iObjectId, Session()->GetTeamId(1));
  EXPECT_EQ(p->GetOwnerTeamId(), red);
  EXPECT_NE(Line0().find("Sorry, the requested team is full.\n"), std::string::npos);

  // A player that is not there gets no text routed to it, and nothing
  // moves; the local machine still shows the error.
  Session()->RequestTeamSwitch(9999, red);
  EXPECT_NE(Line0().find("Error switching teams!\n"), std::string::npos);
  // An unknown team id is refused too, and the player stays where it was.
  Session()->RequestTeamSwitch(p->iObjectId, 8888);
  EXPECT_EQ(p->GetOwnerTeamId(), red);
}

TEST_F(LocalSession, TextRoutingByScope) {
  StartGameSession();
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  Session()->SendTextMessage(p->GetOwnerTeamId(), TextScope::Team, "team\n");
  // The local player is not on team 2, so this text must not reach its screen.
  Session()->SendTextMessage(Session()->GetTeamId(2), TextScope::Team, "other team\n");
  Session()->SendTextMessage(p->iObjectId, TextScope::Player, "you\n");
  // The percent signs must come out unchanged, which shows that the text is not used as a format
  // string.
  Session()->SendTextMessage(0, TextScope::Everyone, "all %s %n\n");
  // 7 is none of the scopes used above, and a message with such a scope is shown to nobody.
  Session()->SendTextMessage(0, 7, "dropped\n");
  EXPECT_EQ(Line0(), "you\nall %s %n\n");
  // Line 0 keeps three lines: the team line has scrolled away.
}

TEST_F(LocalSession, AvatarRefusalShowsTheWaitingLine) {
  StartGameSession();
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  // Every start position of the team is taken by a rigid body.
  world->GetOctree()->CreateRoot(TAabb{{0, 0, 0}, {100, 100, 100}});
  TTransform at = TTransform::Identity();
  at.origin.Set(10, 10, 10);
  p->GetTeam()->AddStartPosition(at, 0);
  CBoundedObject blocker;
  // The box reaches 0.2 to each side of (10, 10, 10), so it covers the team's only start position.
  blocker.box = TAabb{{9.8f, 9.8f, 9.8f}, {10.2f, 10.2f, 10.2f}};
  blocker.uObjectFlags = ObjectFlags::RigidDynamic;
  ASSERT_TRUE(world->GetOctree()->Insert(&blocker));
  p->SendAvatarRequest(0, CPlayer::kAvatarCreature);
  // A refused request does not stay pending, so the player is free to ask again.
  EXPECT_EQ(p->bAvatarRequestPending, 0);
  EXPECT_EQ(Line0(), "Waiting for avatar spawn location to clear...\n");
  EXPECT_TRUE(p->viControlledObjects.empty());
  // The blocker lives on the stack while the octree belongs to the world, so it has to be taken
  // out before the function returns.
  world->GetOctree()->Remove(&blocker);
}

TEST_F(LocalSession, EndGameFillsAndKeepsTheRecap) {
  StartGameSession();
  Session()->iMatchResult = 6;
  Team(1)->iTeamState = TeamState::Victorious;
  Team(2)->iTeamState = TeamState::Defeated;
  GameMessage* m = world->AllocMessage(SessionSize::Recap);
  InitRecapMessage23(m);
  // EndGame writes the result and the team states into the message it is given, which is why the
  // same message is read back below.
  Session()->EndGame(m);
  EXPECT_EQ(Session()->GetState(), SessionState::GameOver);
  SessionMessageView v;
  ASSERT_EQ(ReadSessionMessage(m, SessionRecipient::SessionManager, v), SessionRead::Ok);
  EXPECT_EQ(v.uMatchResult, 6u);
  // The neutral team's state was never set here and reads 2; Victorious is sent as 3 and Defeated
  // as 4.
  EXPECT_EQ(v.auTeamStates[0], 2u);
  EXPECT_EQ(v.auTeamStates[1], 3u);
  EXPECT_EQ(v.auTeamStates[2], 4u);
  const auto& kept = Session()->GetKeptRecap();
  ASSERT_EQ(kept.size(), 23u);
  EXPECT_EQ(0, memcmp(kept.data(), MessageBytes(m), 23));
}

TEST_F(LocalSession, StatesChangeFromAnyStateAndGateTheUpdate) {
  StartGameSession();
  Session()->EnterWaiting();
  EXPECT_EQ(Session()->GetState(), SessionState::Waiting);
  Session()->Update(5.0f);
  // The radar timer stands for the whole update: in the waiting state even five seconds leave it
  // at zero.
  EXPECT_EQ(Session()->fRadarTimer, 0.0f);
  Session()->EnterRunning();
  Session()->Update(0.5f);
  EXPECT_EQ(Session()->fRadarTimer, 0.5f);
}

TEST_F(LocalSession, TeamColours) {
  StartGameSession();
  EXPECT_EQ(Session()->GetTeamColour(0), 0xFF808080u);
  EXPECT_EQ(Session()->GetTeamColour(Session()->GetTeamId(1)), 0xFF0000FFu);
  // An id that belongs to no team gets a colour of its own, different from the grey for id 0.
  EXPECT_EQ(Session()->GetTeamColour(12345), 0xFF7F4040u);
  for (int32_t id = 1000; Session()->GetTeamCount() < 10; ++id) Session()->AddTeam(id);
  EXPECT_EQ(Session()->GetTeamColour(Session()->GetTeamId(9)), 0xFF00007Fu);
  // An ID below the last one goes in order.
  Session()->AddTeam(999);
  // Teams are kept sorted by id. The three first teams have lower ids, so 999 lands at index 3 and
  // pushes 1000 and those after it back by one.
  EXPECT_EQ(Session()->GetTeamIndex(999), 3);
}

TEST_F(LocalSession, RadarRangeKeysActOncePerStep) {
  StartGameSession(3, 2);
  Session()->SendJoinRequest("Ann", 8000, 0);
  // With a second player in the world, one update must still move the range by one step and not by
  // one per player.
  auto* other = new CPlayer;
  other->SetOwnerId(Session()->GetTeamId(2));
  world->CreateObjectLocal(other, -1);
  CRadarClient* radar = Session()->GetRadarClient();
  ASSERT_NE(radar, nullptr);
  // Key states are global to the process, so they are cleared here and again at the end to keep a
  // held key out of other tests.
  plat::ResetKeyStates();
  plat::NoteKeyTransition(plat::VKey::Subtract, true);
  world->UpdateObjects(0.033f);
  EXPECT_FLOAT_EQ(radar->fRange, 52.5f);
  radar->fRange = 990.0f;
  world->UpdateObjects(0.033f);
  // A step up from 990 would pass the upper limit, so the range stops at 1000; in the same way a
  // step down from 10.2 stops at 10.
  EXPECT_EQ(radar->fRange, 1000.0f);
  plat::NoteKeyTransition(plat::VKey::Subtract, false);
  plat::NoteKeyTransition(plat::VKey::Add, true);
  radar->fRange = 10.2f;
  world->UpdateObjects(0.033f);
  EXPECT_EQ(radar->fRange, 10.0f);
  plat::ResetKeyStates();
}

TEST_F(LocalSession, SecondSessionManagerReusesTheEmptiedLayer) {
  StartGameSession();
  CMessageManager* mm = Session()->GetMessageLayer();
  mm->SetLineText("old\n", 0);
  world->Reset();
  // The pointer taken before the reset is still the layer in use: the new session manager finds it
  // and adopts it, so the world holds one layer and not two.
  EXPECT_EQ(Session()->GetMessageLayer(), mm);
  EXPECT_EQ(world->GetLayers().size(), 1u);
  EXPECT_EQ(Line0(), "");
  EXPECT_EQ(mm->GetLineCount(), 3u);
}

}  // namespace
