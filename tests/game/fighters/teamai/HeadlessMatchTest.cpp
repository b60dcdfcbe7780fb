/*
 * Plays whole matches without a display and checks how they end. A CHeadlessMatch is built from
 * settings and optional start duties, stepped until Step returns false, and then asked for its
 * result; RunHeadlessMatch does all of it in one call.
 */
#include <gtest/gtest.h>

#include "game/fighters/teamai/HeadlessMatch.h"

namespace {

HeadlessMatchResult PlayMatch(uint32_t seed, int size) {
  HeadlessMatchSettings s;
  s.uSeed = seed;
  s.iTeamSize = size;
  return RunHeadlessMatch(s);
}

TEST(HeadlessMatch, BothSizesEndWithOneTeamDeadWellInsideTheBound) {
  for (int size : {2, 5}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      const HeadlessMatchResult r = PlayMatch(seed, size);
      EXPECT_NE(r.iWinningTeam, 0) << DescribeMatchResult(r);
      EXPECT_LT(r.fSeconds, 120.0f) << DescribeMatchResult(r);
      ASSERT_EQ(r.vLiving.size(), 3u);  // teams 1 to 3
      // Entries are indexed by team number minus one. Team 1 has nobody, so the fight is between
      // teams 2 and 3.
      EXPECT_EQ(r.vLiving[0], 0);
      EXPECT_TRUE((r.vLiving[1] == 0) != (r.vLiving[2] == 0));
      EXPECT_GT(r.vLiving[static_cast<size_t>(r.iWinningTeam - 1)], 0);
      // The whole losing side has to die, which takes at least as many kills as a team has
      // members.
      EXPECT_GE(static_cast<int>(r.vKills.size()), size);
    }
  }
}

TEST(HeadlessMatch, SameSeedSameTraceOtherSeedOtherTrace) {
  const HeadlessMatchResult a = PlayMatch(11, 5), b = PlayMatch(11, 5), c = PlayMatch(12, 5);
  EXPECT_EQ(a.uTraceDigest, b.uTraceDigest);
  EXPECT_EQ(a.vKills, b.vKills);
  EXPECT_EQ(a.iSteps, b.iSteps);
  EXPECT_NE(a.uTraceDigest, c.uTraceDigest);
}

TEST(HeadlessMatch, StartDutiesRunOnceTheBoundEndsAnUndecidedMatchAndABadSizeIsRefused) {
  HeadlessMatchSettings s;
  s.iTeamSize = 0;
  CHeadlessMatch bad(s);
  EXPECT_FALSE(bad.IsReady());
  EXPECT_FALSE(bad.Step());
  static int calls = 0;
  MatchStartDuties duties;
  // The sum tells the calls apart: slot -1 adds 1, another slot 100, and the second duty 10, so
  // one proper call of each gives 11. The counter is static because lambdas without captures
  // cannot reach an ordinary local.
  duties.pfnSelectFighter = [](int slot) { calls += slot == -1 ? 1 : 100; };
  duties.pfnClearMatchNotStarted = [] { calls += 10; };
  s.iTeamSize = 1;
  s.fTimeLimit = 1.0f;
  CHeadlessMatch short_(s, duties);
  EXPECT_EQ(calls, 11);
  while (short_.Step()) {
  }
  EXPECT_EQ(short_.GetResult().iWinningTeam, 0);  // the bound ran out
  // A limit of 1 s ends after 30 steps.
  EXPECT_EQ(short_.GetResult().iSteps, 30);
}

TEST(HeadlessMatch, WithoutTheStartDutiesNobodyMoves) {
  HeadlessMatchSettings s;
  s.bStartDuties = false;
  s.fTimeLimit = 3.0f;
  CHeadlessMatch still(s);
  while (still.Step()) {
  }
  // Only this setting differs between the two matches, so the different digests come from the
  // duties.
  s.bStartDuties = true;
  CHeadlessMatch moving(s);
  while (moving.Step()) {
  }
  EXPECT_EQ(still.GetResult().iWinningTeam, 0);
  EXPECT_TRUE(still.GetResult().vKills.empty());
  EXPECT_NE(still.GetResult().uTraceDigest, moving.GetResult().uTraceDigest);
}

bool gLevelBuilt = false;
bool FailingLevel(CGameWorld* world, const HeadlessMatchSettings&) {
  // Records that the world already existed when the builder was called; returning false then
  // leaves the match not ready.
  gLevelBuilt = world != nullptr;
  return false;
}

TEST(HeadlessMatch, TheLevelPathReplacesTheGeneratedWorld) {
  HeadlessMatchSettings s;
  s.pfnBuildLevel = FailingLevel;
  CHeadlessMatch match(s);
  EXPECT_TRUE(gLevelBuilt);
  EXPECT_FALSE(match.IsReady());
}

}  // namespace
