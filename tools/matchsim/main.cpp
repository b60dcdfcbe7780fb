// matchsim [--seed N] [--size 1-16] [--limit seconds] [--no-grid] [--kills]
// matchsim --data DIR (--level-set L --challenge C | --all) [--limit seconds] [--trace seconds]
//          [--orders | --no-orders]
// matchsim --data DIR --season [--seed N] [--no-training] [--no-armory] [--control]
//          [--attempts N] [--challenges N] [--limit seconds] [--trace seconds]
// Plays a headless match of two computer teams and prints the outcome and
// the trace digest; the same seed always prints the same line. Without
// --size it plays a 2-against-2 and then a 5-against-5 match.
// With --data it plays real challenges of the game folder DIR (the one
// holding "data") instead: one, or every challenge of every level set; the
// status is 3 when any challenge stayed undecided, 1 when one did not start
// (the match start refused it, or it is missing) or (with --all) a level set
// has no challenges.
// --trace prints every fighter's state that often. The player's team AI
// only answers enemies that come within reach and otherwise waits for the
// player's orders, so a challenge run plays the player's part as the
// tactics screen would: each fighter of the player's team without an order,
// or whose target has fallen, is sent at the nearest enemy with one click
// and one Attack, which repeats until that enemy falls (--orders, the
// default); --no-orders leaves the
// player's fighters to their team AI alone, and some challenges (the keys
// challenges, whose opponents only react near home) then never decide.
// --season plays a new team through the whole season by a fixed policy
// (app/SeasonRun.h): one line per match and a summary line; --control is
// --no-training --no-armory. The status is 3 when a match stayed undecided.
// An interrupt or termination signal stops the run after the current step:
// the folders of the run are cleaned up as at its end, and the status is
// 128 plus the signal's number, as a shell reports a process it ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ChallengeRun.h"
#include "app/SeasonRun.h"
#include "game/fighters/teamai/HeadlessMatch.h"
#include "platform/window/PlatformWindow.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: matchsim [--seed N] [--size 1-16] [--limit seconds] [--no-grid] [--kills]\n"
               "       matchsim --data DIR (--level-set L --challenge C | --all) [--limit seconds]\n"
               "                [--trace seconds] [--orders | --no-orders]\n"
               "       matchsim --data DIR --season [--seed N] [--no-training] [--no-armory] [--control]\n"
               "                [--attempts N] [--challenges N] [--limit seconds] [--trace seconds]\n"
               "  A challenge run gives the player's orders as the tactics screen does (each fighter\n"
               "  of the player's team without an order, or whose target fell, is sent at the nearest\n"
               "  enemy once); --no-orders leaves the player's team to its own team AI, which waits\n"
               "  for enemies to come near.\n");
  return 2;
}

bool ReadInt(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

constexpr int kLevelSets = 3;

// The status of a run that a signal stopped, or 0 when none has come.
int Interrupted() {
  const int signal = plat::GetCloseSignal();
  if (signal == 0) return 0;
  std::fprintf(stderr, "matchsim: interrupted by signal %d\n", signal);
  return 128 + signal;
}

int RunChallenges(const char* folder, int levelSet, int challenge, bool all, float limit, float trace, bool orders) {
  int status = 0;
  for (int set = all ? 0 : levelSet; set < (all ? kLevelSets : levelSet + 1); ++set) {
    if (const int stopped = Interrupted()) return stopped;
    const int count = all ? CountChallenges(folder, set) : challenge + 1;
    if (count < 0) {
      std::fprintf(stderr, "matchsim: the game could not be opened in %s\n", folder);
      return 1;
    }
    // Every level set has challenges; none means its table is gone or
    // empty (the log names it).
    if (all && count == 0) {
      std::fprintf(stderr, "matchsim: level set %d has no challenges in %s\n", set, folder);
      status = 1;
    }
    for (int c = all ? 0 : challenge; c < count; ++c) {
      ChallengeRunSettings s;
      s.iLevelSet = set;
      s.iChallenge = c;
      s.fTimeLimit = limit;
      s.fTraceEvery = trace;
      s.bPlayerOrders = orders;
      const ChallengeRunResult r = RunChallenge(folder, s);
      std::printf("%s\n", DescribeChallengeRun(s, r).c_str());
      std::fflush(stdout);
      if (const int stopped = Interrupted()) return stopped;
      if (!r.bStarted)
        status = 1;
      else if (!r.bDecided && status == 0)
        status = 3;
    }
  }
  return status;
}

int RunSeasonOnce(const char* folder, const SeasonRunSettings& s) {
  const SeasonRunResult r = RunSeason(folder, s);
  if (!r.bStarted) {
    std::fprintf(stderr, "matchsim: the game could not be opened in %s\n", folder);
    return 1;
  }
  for (const SeasonMatch& m : r.vMatches) std::printf("%s\n", DescribeSeasonMatch(m).c_str());
  std::printf("%s\n", DescribeSeasonRun(s, r).c_str());
  if (const int stopped = Interrupted()) return stopped;
  return r.iUndecided > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::CatchCloseSignals();
  HeadlessMatchSettings s;
  s.uSeed = 1;
  s.iTeamSize = 0;
  bool kills = false;
  const char* data = nullptr;
  long levelSet = -1, challenge = -1;
  bool all = false;
  long trace = 0;
  bool orders = true;
  bool season = false;
  SeasonRunSettings seasonSettings;
  for (int i = 1; i < argc; ++i) {
    long v = 0;
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--seed") && hasValue && ReadInt(argv[i + 1], 0, 0xFFFFFFFFl, v)) {
      s.uSeed = static_cast<uint32_t>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--size") && hasValue && ReadInt(argv[i + 1], 1, 16, v)) {
      s.iTeamSize = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--limit") && hasValue && ReadInt(argv[i + 1], 1, 36000, v)) {
      s.fTimeLimit = static_cast<float>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--no-grid")) {
      s.bNavGrid = false;
    } else if (!std::strcmp(argv[i], "--kills")) {
      kills = true;
    } else if (!std::strcmp(argv[i], "--data") && hasValue) {
      data = argv[++i];
    } else if (!std::strcmp(argv[i], "--level-set") && hasValue && ReadInt(argv[i + 1], 0, 2, levelSet)) {
      ++i;
    } else if (!std::strcmp(argv[i], "--challenge") && hasValue && ReadInt(argv[i + 1], 0, 255, challenge)) {
      ++i;
    } else if (!std::strcmp(argv[i], "--trace") && hasValue && ReadInt(argv[i + 1], 1, 600, trace)) {
      ++i;
    } else if (!std::strcmp(argv[i], "--orders")) {
      orders = true;
    } else if (!std::strcmp(argv[i], "--no-orders")) {
      orders = false;
    } else if (!std::strcmp(argv[i], "--all")) {
      all = true;
    } else if (!std::strcmp(argv[i], "--season")) {
      season = true;
    } else if (!std::strcmp(argv[i], "--no-training")) {
      seasonSettings.bTraining = false;
    } else if (!std::strcmp(argv[i], "--no-armory")) {
      seasonSettings.bArmory = false;
    } else if (!std::strcmp(argv[i], "--control")) {
      seasonSettings.bTraining = seasonSettings.bArmory = false;
    } else if (!std::strcmp(argv[i], "--attempts") && hasValue && ReadInt(argv[i + 1], 1, 100, v)) {
      seasonSettings.iAttempts = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--challenges") && hasValue && ReadInt(argv[i + 1], 1, 255, v)) {
      seasonSettings.iChallenges = static_cast<int>(v);
      ++i;
    } else {
      return Usage();
    }
  }
  if (season) {
    if (!data || all || levelSet >= 0 || challenge >= 0) return Usage();
    seasonSettings.uSeed = s.uSeed;
    seasonSettings.fTimeLimit = s.fTimeLimit;
    seasonSettings.fTraceEvery = static_cast<float>(trace);
    return RunSeasonOnce(data, seasonSettings);
  }
  if (data || all || levelSet >= 0 || challenge >= 0) {
    if (!data || (!all && (levelSet < 0 || challenge < 0))) return Usage();
    return RunChallenges(data, static_cast<int>(levelSet), static_cast<int>(challenge), all, s.fTimeLimit, static_cast<float>(trace), orders);
  }
  int status = 0;
  for (int size : {2, 5}) {
    if (s.iTeamSize != 0 && size != 2) break;
    HeadlessMatchSettings one = s;
    if (one.iTeamSize == 0) one.iTeamSize = size;
    CHeadlessMatch match(one);
    if (!match.IsReady()) {
      std::fprintf(stderr, "matchsim: the match could not be set up\n");
      return 1;
    }
    while (match.Step()) {
      if (plat::GetCloseSignal() != 0) break;
    }
    if (const int stopped = Interrupted()) return stopped;
    const HeadlessMatchResult& r = match.GetResult();
    if (kills)
      for (const std::string& k : r.vKills) std::printf("kill %s\n", k.c_str());
    std::printf("seed %u size %d: %s\n", one.uSeed, one.iTeamSize, DescribeMatchResult(r).c_str());
    if (r.iWinningTeam == 0) status = 3;
  }
  return status;
}
