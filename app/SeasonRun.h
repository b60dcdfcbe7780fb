#pragma once
// A whole season played headless by a fixed policy, through the season's
// own screens and rules: a new team at the normal (hard) difficulty; before
// each challenge the market's cheapest fighters it can afford, up to the
// challenge's largest team; training, the weapon skill of each fighter's
// weapon first, with what is left after keeping the price of one fighter;
// the armory's best weapon of each fighter's class and the best armour the
// cash then allows; the challenge played as a challenge run plays it (the
// tactics screen's attack orders); after it the results and the buy-back
// of the fallen. A lost challenge is played again, a few times at most.
// The match simulator measures the sample season with it.
#include <cstdint>
#include <string>
#include <vector>

struct SeasonRunSettings {
  uint32_t uSeed = 1;
  bool bTraining = true;
  bool bArmory = true;
  // Matches of one challenge before the season is given up.
  int iAttempts = 3;
  // The season stops after this many challenges won (0: the whole season).
  int iChallenges = 0;
  float fTimeLimit = 600.0f;  // simulated seconds a match
  // Every so many simulated seconds a line per fighter on stderr (0: none).
  float fTraceEvery = 0.0f;
};

struct SeasonMatch {
  int iLeague = 0;
  int iChallenge = 0;
  std::string sName;
  int iAttempt = 1;
  int iFighters = 0;  // sent into the match
  int iTeamValue = 0;   // their worth (stats, training, items) as they went in
  int iCashBefore = 0;  // the cash left when they went in
  bool bDecided = false;
  bool bWon = false;
  float fSeconds = 0.0f;
  int iCashAfter = 0;
  int iLiveAfter = 0;  // the team's live fighters after the buy-back
};

struct SeasonRunResult {
  bool bStarted = false;  // false: the program or a screen did not open
  std::vector<SeasonMatch> vMatches;
  bool bFirstWon = false;  // the season's first challenge, at any attempt
  bool bSeasonWon = false;
  // The furthest challenge the team reached (played at least once), as a
  // position in the whole season from 0.
  int iFurthest = -1;
  int iUndecided = 0;
  int iSeasonChallenges = 0;  // all leagues together
  // Why the season stopped: "won", "given up", "no fighters", ...,
  // "interrupted" (by the signal of iCloseSignal).
  std::string sEnd;
  int iCloseSignal = 0;
};

// The game folder is entered for the run and left after; one run at a
// time. The team is saved as the screens save it, where the program keeps
// saved teams, and deleted from them when the run ends.
SeasonRunResult RunSeason(const std::string& gameFolder, const SeasonRunSettings& settings);
// "seed 3: first won, furthest 12/21 'Bare Knuckles', undecided 0, given up"
std::string DescribeSeasonRun(const SeasonRunSettings& settings, const SeasonRunResult& result);
// One line per match: "  Pit0 'First Blood' attempt 1: won after 41.2 s, 2 fighters worth
// 1650, cash 950 before, 1250 after, live 2"
std::string DescribeSeasonMatch(const SeasonMatch& match);
