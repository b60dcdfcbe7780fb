// The match simulator's season run on the generated sample data, kept
// short: the first challenges by the fixed policy and by the control
// policy (no training, no armory) from the same seed, so that both meet
// the same market.
#include <gtest/gtest.h>

#include <string>

#include "app/SeasonRun.h"
#include "app/content/GameFolder.h"

namespace {

class SeasonRun : public gendatatest::CGameFolderSuite<testing::Test> {
protected:
  static SeasonRunResult Run(const SeasonRunSettings& s) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    SeasonRunResult r = RunSeason(folder->dir.Path(), s);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r;
  }
};

// The season moves on only after a win, and a lost challenge is played
// again under its next attempt number.
void ExpectInOrder(const SeasonRunResult& r, const char* label) {
  SCOPED_TRACE(label);
  ASSERT_FALSE(r.vMatches.empty());
  EXPECT_EQ(r.vMatches[0].iLeague, 0);
  EXPECT_EQ(r.vMatches[0].iChallenge, 0);
  EXPECT_EQ(r.vMatches[0].iAttempt, 1);
  EXPECT_EQ(r.iUndecided, 0);
  for (size_t i = 0; i < r.vMatches.size(); ++i) {
    const SeasonMatch& m = r.vMatches[i];
    SCOPED_TRACE(m.sName + " attempt " + std::to_string(m.iAttempt));
    EXPECT_TRUE(m.bDecided);
    if (i + 1 == r.vMatches.size()) break;
    const SeasonMatch& next = r.vMatches[i + 1];
    if (m.bWon) {
      EXPECT_EQ(next.iLeague, m.iLeague);
      EXPECT_EQ(next.iChallenge, m.iChallenge + 1);
      EXPECT_EQ(next.iAttempt, 1);
    } else {
      EXPECT_EQ(next.iChallenge, m.iChallenge);
      EXPECT_EQ(next.iAttempt, m.iAttempt + 1);
    }
  }
}

TEST_F(SeasonRun, TheFirstChallengesWithAndWithoutTrainingAndArmory) {
  ASSERT_TRUE(bBuilt) << "the game folder could not be built";
  SeasonRunSettings s;
  s.uSeed = 5;
  s.iChallenges = 2;
  s.iAttempts = 2;
  const SeasonRunResult policy = Run(s);
  s.bTraining = s.bArmory = false;
  const SeasonRunResult control = Run(s);
  ASSERT_TRUE(policy.bStarted);
  ASSERT_TRUE(control.bStarted);
  ExpectInOrder(policy, "policy");
  ExpectInOrder(control, "control");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(policy.iSeasonChallenges, 2);
  // "First Blood" takes two fighters: both runs bought that many, the
  // same two from the same market.
  const SeasonMatch& p = policy.vMatches[0];
  const SeasonMatch& c = control.vMatches[0];
  EXPECT_EQ(p.iFighters, 2);
  EXPECT_EQ(c.iFighters, 2);
  // Training and the armory turn gold into the fighters' worth at its
  // price (items at their cost, steps at their training price, a sold
  // item at its full cost back): what the policy spent shows, to the
  // gold piece, in what its team is worth more.
  EXPECT_GT(p.iTeamValue, c.iTeamValue);
  EXPECT_NEAR(c.iCashBefore - p.iCashBefore, p.iTeamValue - c.iTeamValue, 2);
  // It keeps the price of one fighter in hand: never spends down to nothing.
  EXPECT_GT(p.iCashBefore, 0);
  EXPECT_TRUE(policy.bFirstWon) << "the policy's team did not win the first challenge";
}

}  // namespace
