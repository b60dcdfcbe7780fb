// The match's outcome as the screens after it take it from the finished
// match world.
#include <gtest/gtest.h>

#include <memory>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/audience/Audience.h"
#include "game/match/team/SarvokTeam.h"
#include "screens/match/MatchOutcome.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"

// Only the member slain by a killing blow is lost: a fighter felled by an
// ordinary strike and one that got the mark but is still up stay. Member n
// is the fighter of the n-th chosen entry, whatever order they were chosen
// in, and the crowd's favour comes with the outcome.
TEST(MatchOutcomeFromWorld, AKillingBlowDeathRemovesExactlyThatFighterAfterTheResults) {
  RegisterSessionObjectTypes();
  CSarvokWorld world(nullptr, nullptr);
  world.SetNetworkMode(NetworkMode::Local);
  SessionSettings s;
  s.iTeamCount = 1;
  CSessionManager* session = GetSessionManager(&world);
  session->StartSession(s);
  // The session made the neutral team; the player's team comes next.
  auto* ours = new CSarvokTeam;
  ours->iTeamIndex = 1;
  world.AddObject(ours, -1);
  session->AddTeam(ours->GetObjectId());
  ASSERT_EQ(session->GetTeam(1), ours);
  CSarvokTeamSettings& roster = *world.GetPlayerTeam();
  roster.record.uLiveFighters = roster.record.uSlotsUsed = 0;
  for (const char* name : {"Brutus", "Cassius", "Decimus", "Felix"})
    roster.AddFighter(FighterRecord::Make(name, 10, 10, 10, 10));
  roster.record.uLastResult = 4;
  roster.SelectedFighters = {2, 0, 3, 1};
  ours->iMatchCounters[TeamCounter::KillBlows] = 2;

  // Members in spawn order: Decimus slain by a killing blow, Brutus felled
  // by a strike, Felix marked but standing, Cassius unhurt.
  struct Member {
    bool killingBlow, down;
  };
  const Member members[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Member& m : members) {
    auto* f = new CSarvokAvatar;
    world.AddObject(f, -1);
    f->SetOwnerId(ours->GetObjectId());
    ours->AddMember(f->GetObjectId());
    f->fMaxDamage = 10.0f;
    f->fDamage = m.down ? 10.0f : 0.0f;
    f->bSlainByKillingBlow = m.killingBlow;
  }
  CAudience* crowd = world.CreateAudience();
  ASSERT_NE(crowd, nullptr);
  crowd->Excite(kCrowdRoar);
  crowd->Update(1.0f / 30.0f);

  const MatchOutcome outcome = ReadMatchOutcome(world);
  EXPECT_EQ(outcome.iTeamResult, 4);
  EXPECT_EQ(outcome.iKillBlows, 2);
  EXPECT_EQ(outcome.vKilledByKillBlow, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(CountKillBlowVictims(outcome, &roster), 1);
  EXPECT_EQ(outcome.pAudience, crowd);
  EXPECT_GT(outcome.AudienceFavour(), 0.0f);
  EXPECT_EQ(outcome.AudienceFavour(), crowd->GetFavourTotal());

  RemoveKillBlowVictims(outcome, &roster);
  ASSERT_EQ(roster.record.uLiveFighters, 3);
  EXPECT_STREQ(roster.GetNthFighter(0)->szName, "Brutus");
  EXPECT_STREQ(roster.GetNthFighter(1)->szName, "Cassius");
  EXPECT_STREQ(roster.GetNthFighter(2)->szName, "Felix");
}
