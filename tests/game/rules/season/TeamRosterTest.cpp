/*
 * Covers the roster that holds the teams by number: how its slots grow, how it is filled with
 * network bots or a level's opponents, and how match results move the season on. Slot 1 is the
 * player and the first opposing team sits in slot 2. The season tests share a fixture that loads
 * the sample rules, and their Play helper sets a result and rolls it up. Expected values are
 * mostly read back from the loaded rules, so they follow the sample data.
 */
#include <gtest/gtest.h>

#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

TEST(TeamRosterSlots, GrowOnDemandAndKeepTheSameTeam) {
  TeamRoster roster;
  // GetTeam fills the roster up to the number asked for, so asking for 5 gives six slots, 0 to 5.
  CSarvokTeamSettings* t5 = roster.GetTeam(5);
  EXPECT_EQ(roster.Count(), 6);
  EXPECT_EQ(roster.GetTeam(5), t5);
  EXPECT_EQ(t5->record.GetName(), "Unnamed");
  EXPECT_EQ(t5->record.iCash, 1500);
  EXPECT_EQ(t5->iRosterIndex, -1);

  // A team made by GetTeam has index -1 until SetTeam stores it under a number.
  EXPECT_EQ(roster.SetTeam(5, t5), t5);  // the same object is kept, not deleted
  EXPECT_EQ(t5->iRosterIndex, 5);
  // The roster takes over this pointer, so the test does not delete it.
  auto* other = new CSarvokTeamSettings;
  EXPECT_EQ(roster.SetTeam(8, other), other);
  EXPECT_EQ(roster.Count(), 9);
  EXPECT_EQ(roster.GetTeam(-1), nullptr);
  EXPECT_EQ(roster.SetTeam(-3, new CSarvokTeamSettings), nullptr);
  roster.Clear();
  EXPECT_EQ(roster.Count(), 0);
}

TEST(TeamRosterSlots, NetworkBotTeams) {
  TeamRoster roster;
  // This makes the roster seven long, so the count of 3 below shows that the earlier teams are
  // dropped, leaving slots 0, blue and red.
  roster.GetTeam(6);
  roster.MakeNetworkTeams(3, 9);
  EXPECT_EQ(roster.Count(), 3);
  const TeamRecord& blue = roster.GetTeam(1)->record;
  EXPECT_EQ(blue.GetName(), "Network Blue");
  ASSERT_EQ(blue.uLiveFighters, 3);
  EXPECT_EQ(blue.fighters[0].GetName(), "Bluebot 1");
  EXPECT_EQ(blue.fighters[2].GetName(), "Bluebot 3");
  EXPECT_EQ(blue.fighters[2].uRating, 1000);
  EXPECT_EQ(blue.fighters[2].uStats[kStatSpeed], 70);
  // Bots carry their values in uStats while the base stats stay 0; a level's opponents keep base
  // stats of 10.
  EXPECT_EQ(blue.fighters[2].uBaseStats[kStatHealth], 0);
  const TeamRecord& red = roster.GetTeam(2)->record;
  EXPECT_EQ(red.GetName(), "Network Red");
  EXPECT_EQ(red.uLiveFighters, 5);  // at most five
  EXPECT_EQ(red.fighters[4].GetName(), "Redbot 5");
}

class SampleSeason : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed assertion here ends SetUp, and gtest then skips the test body, so no test runs on
    // missing tables.
    ASSERT_TRUE(folder.CopySample());
    folder.Load();
  }
  // Plays the player's next challenge to the given result.
  bool Play(TeamRoster& roster, uint8_t result) {
    // The roll-up reads the result from this record and sets it back to kResultNone, so it must be
    // written before each call. It returns true only for the win that completes a league.
    roster.GetTeam(1)->record.uLastResult = result;
    return roster.RollUpMatchStats();
  }
  CRulesFolder folder;
  // Bound before SetUp loads the tables, so the tests rely on Get returning the same object that
  // the load fills.
  const CGameRules& r = CGameRules::Get();
};

TEST_F(SampleSeason, ChallengeTeamsAreBuiltFromTheLevelSet) {
  TeamRoster roster;
  TeamRecord& player = roster.GetTeam(1)->record;
  player.uLeague = kLeaguePit;
  player.uNextChallenge = 1;  // hounds (lions) and the horned beast
  ASSERT_TRUE(roster.MakeChallengeTeams());
  const LevelInfo& level = *r.vPitLevels[1];
  ASSERT_EQ(level.vTeams.size(), 2u);
  EXPECT_EQ(roster.GetTeam(2)->pLevelTeam, level.vTeams[0].get());
  EXPECT_EQ(roster.GetTeam(2)->record.GetName(), level.vTeams[0]->sTeamName);
  EXPECT_EQ(roster.GetTeam(2)->iRosterIndex, 2);

  // The same roster is built again, so the teams of challenge 1 must give way to those of
  // challenge 3.
  player.uNextChallenge = 3;
  ASSERT_TRUE(roster.MakeChallengeTeams());
  const LevelTeamInfo& info = *r.vPitLevels[3]->vTeams[0];
  // The cast holds only for an opponent that carries stats; a plain member is not of this class.
  const auto& o = static_cast<const CSarvokOpponentInfo&>(*info.vOpponents[0]);
  CSarvokTeamSettings* team = roster.GetTeam(2);
  ASSERT_EQ(team->record.uLiveFighters, info.vOpponents.size());
  const FighterRecord& f = *team->GetNthFighter(0);
  EXPECT_EQ(f.GetName(), o.sName);
  EXPECT_EQ(f.uStats[kStatStrength], o.iStrength);
  EXPECT_EQ(f.uBaseStats[kStatStrength], 10);  // base stats stay at the work record's
  for (int c = 0; c < 7; ++c) EXPECT_EQ(f.uWeaponSkills[c], o.iWeaponSkill);
  EXPECT_EQ(f.GetWornItemInfo(kEquipWeapon), r.vWeapons[static_cast<size_t>(o.iWeapon)].get());
  EXPECT_EQ(f.GetWornItemInfo(kEquipHelm), r.vHelms[static_cast<size_t>(o.iHelm)].get());
  EXPECT_EQ(f.uSkillPoints, 1);
}

TEST_F(SampleSeason, CreaturesWithoutStatsAreSkippedAndLionsCount) {
  TeamRoster roster;
  roster.GetTeam(1)->record.uNextChallenge = 1;
  ASSERT_TRUE(roster.MakeChallengeTeams());
  // Lions (type 10) carry stats and make records; a plain member would not.
  EXPECT_EQ(roster.GetTeam(2)->record.uLiveFighters, 2);

  // Ghost has no OpponentType and gets no record, so Cat becomes live fighter 0 although it is
  // opponent 1 in the file.
  folder.Write("Levels_Pit.ini",
               "[General]\nNumPitLevels=1\n[Pit0]\nNumTeams=1\nNumOpponents0=2\nName0_0=Ghost\n"
               "Name0_1=Cat\nOpponentType0_1=10\n");
  folder.Load();
  TeamRoster small;
  ASSERT_TRUE(small.MakeChallengeTeams());
  EXPECT_EQ(small.GetTeam(2)->record.uLiveFighters, 1);
  EXPECT_EQ(small.GetTeam(2)->GetNthFighter(0)->GetName(), "Cat");
  small.GetTeam(1)->record.uNextChallenge = 4;  // past the set: refused, nothing built
  EXPECT_FALSE(small.MakeChallengeTeams());
}

TEST_F(SampleSeason, SeasonAdvancesAcrossTheLeagues) {
  TeamRoster roster;
  TeamRecord& t = roster.GetTeam(1)->record;
  t.uLiveFighters = 0;
  roster.GetTeam(1)->AddFighter(FighterRecord::Make("Ox", 10, 10, 10, 10));
  FighterRecord* f = roster.GetTeam(1)->GetNthFighter(0);
  // The first roll-up adds these to the totals and clears them. The second adds zeros, so the
  // kills stay at 2 while the matches reach 2.
  f->uMatchKills = 2;
  f->uMatchDeaths = 1;
  f->uMatchThird = 4;

  EXPECT_FALSE(Play(roster, kResultLost));
  EXPECT_FALSE(Play(roster, kResultDraw));
  // Only a win moves on to the next challenge; a loss or a draw is counted and the same challenge
  // stays.
  EXPECT_EQ(t.uNextChallenge, 0);
  EXPECT_EQ(t.uLeagueLosses, 1);
  EXPECT_EQ(t.uLeagueDraws, 1);
  EXPECT_EQ(f->iTotalKills, 2);
  EXPECT_EQ(f->iTotalDeaths, 1);
  EXPECT_EQ(f->iTotalThird, 4);
  EXPECT_EQ(f->uMatchKills, 0);
  EXPECT_EQ(f->uMatchesPlayed, 2);

  const size_t pit = r.vPitLevels.size(), mor = r.vMoroccanLevels.size(), col = r.vQuarnLevels.size();
  // Written as i + 1 < pit because pit is unsigned, and pit - 1 would wrap to a huge number for an
  // empty set.
  for (size_t i = 0; i + 1 < pit; ++i) EXPECT_FALSE(Play(roster, kResultWon));
  EXPECT_EQ(t.uNextChallenge, pit - 1);
  EXPECT_TRUE(Play(roster, kResultWon));  // end of the Pit set
  EXPECT_EQ(t.uLeague, kLeagueMoroccan);
  EXPECT_EQ(t.uNextChallenge, 0);
  EXPECT_EQ(t.uLeaguesCompleted, 1);
  EXPECT_EQ(t.uLeagueWins, 0);  // the last win included
  EXPECT_EQ(t.uLeagueLosses, 0);
  // The totals run on across leagues, while the league counts start again at 0.
  EXPECT_EQ(t.uTotalWins, pit);
  EXPECT_EQ(t.uTotalLosses, 1);
  EXPECT_EQ(t.uLastResult, kResultNone);

  for (size_t i = 0; i < mor; ++i) Play(roster, kResultWon);
  EXPECT_EQ(t.uLeague, kLeagueQuarn);
  EXPECT_EQ(t.uLeaguesCompleted, 2);
  for (size_t i = 0; i + 1 < col; ++i) EXPECT_FALSE(Play(roster, kResultWon));
  EXPECT_TRUE(Play(roster, kResultWon));
  EXPECT_EQ(t.uLeague, kLeagueQuarn);
  EXPECT_EQ(t.uNextChallenge, col);  // keeps rising in the last league
  EXPECT_EQ(t.uLeaguesCompleted, 3);
  // The last league was already counted as completed, so a further win neither returns true nor
  // raises the count past 3.
  EXPECT_FALSE(Play(roster, kResultWon));
  EXPECT_EQ(t.uNextChallenge, col + 1);
  EXPECT_EQ(t.uLeaguesCompleted, 3);
  // One loss and one draw, a win for each level of the three sets, and the extra win.
  EXPECT_EQ(t.iMatchesPlayed, static_cast<int>(2 + pit + mor + col + 1));
}

}  // namespace
