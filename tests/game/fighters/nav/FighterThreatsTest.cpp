// The path-cost threats read from the session's teams and the roster's
// level records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/fighters/nav/FighterThreats.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "support/SpecialWorld.h"

namespace {

class FighterThreats : public SpecialWorldTest {
protected:
  void SetUp() override {
    SpecialWorldTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
    // before its world and teams are used.
    if (HasFatalFailure()) return;
    avoided.bAvoidTeam = true;
    roster.GetTeam(2);
    // Only team 3 gets a level record. The roster keeps a pointer to it, so a test can flip the
    // flag later through `avoided`.
    roster.GetTeam(3)->pLevelTeam = &avoided;
    source.SetRoster(&roster);
  }
  // Ties fighter and team both ways: the fighter names its team as owner, and the team lists the
  // fighter as a member.
  CSarvokAvatar* Member(int teamIndex, const FighterRecord& record, const TVector3& at) {
    CSarvokAvatar* f = AddFighter(record, at);
    f->SetOwnerId(teams[static_cast<size_t>(teamIndex)]->GetObjectId());
    teams[static_cast<size_t>(teamIndex)]->AddMember(f->GetObjectId());
    return f;
  }
  LevelTeamInfo avoided;
  TeamRoster roster;
  CFighterThreatSource source;
};

}  // namespace

TEST_F(FighterThreats, TetheredFightersOfAvoidedTeamsThreatenComputerSearchers) {
  CSarvokAvatar* searcher = Member(2, fightertest::Record(5, false), {0, 0, 0});
  CSarvokAvatar* guard = Member(3, fightertest::Record(5, true), {6, 1, 0});
  // Home and position differ on purpose, so the checks can tell the tether's centre from where the
  // guard stands.
  guard->vHomePosition = {5, 0, 0};
  guard->fTetherDistance = 2.0f;
  CSarvokAvatar* loose = Member(3, fightertest::Record(5, false), {9, 9, 0});  // no tether
  (void)loose;

  std::vector<NavThreat> out;
  source.CollectThreats(searcher->GetObjectId(), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].vTetherCentre, (TVector3{5, 0, 0}));
  EXPECT_FLOAT_EQ(out[0].vPosition.x, guard->transform.origin.x);
  // 2.0 + 3.0 + 0.3 = 5.3.
  EXPECT_FLOAT_EQ(out[0].fReach, 2.0f + 3.0f + 0.3f) << "tether, the sword's first attack's area, 0.3";

  // One clear is enough, since each of the calls below must leave the list empty.
  out.clear();
  source.CollectThreats(guard->GetObjectId(), out);
  EXPECT_TRUE(out.empty()) << "a team is no threat to itself";
  // Team 3 is still flagged as avoided here, so the empty result comes from who is asking and not
  // from the flag.
  CSarvokAvatar* player = Member(1, fightertest::Record(5, false), {1, 1, 0});
  source.CollectThreats(player->GetObjectId(), out);
  EXPECT_TRUE(out.empty()) << "the player's fighters do not avoid";
  avoided.bAvoidTeam = false;
  source.CollectThreats(searcher->GetObjectId(), out);
  EXPECT_TRUE(out.empty()) << "the level does not say to avoid team 3";
  source.CollectThreats(-5, out);
  EXPECT_TRUE(out.empty());
}
