#pragma once
// A match without a window: a local world on a generated floor with a
// navigation grid, two computer teams of fighters under their team AIs,
// stepped until one team is dead or the time bound runs out. The match
// simulator tool, the tests and the match benchmark all start here.
//
// Running the real challenges of a level set goes through the level loader
// and the match start: they plug in as HeadlessMatchSettings::pfnBuildLevel,
// which replaces the generated floor, grid, rules and fighters (the level's
// teams then own and update their team AIs inside the world pass), while
// the start-of-match duties, the step and the end test stay the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameWorld;

struct HeadlessMatchSettings {
  uint32_t uSeed = 1;
  int iTeamSize = 2;  // fighters per team, 1 to 16
  float fTimeLimit = 600.0f;  // simulated seconds
  float fStep = 1.0f / 30.0f;
  // The floor's navigation grid (fighters walk straight without one).
  bool bNavGrid = true;
  // Off only to watch what the match does without its start duties.
  bool bStartDuties = true;
  // The level path (see above): loads the level into the fresh local
  // world, starts its session and spawns its teams; false when it failed.
  bool (*pfnBuildLevel)(CGameWorld* world, const HeadlessMatchSettings& settings) = nullptr;
};

struct HeadlessMatchResult {
  // The team number left standing; 0 when the bound ran out first or
  // nobody is left.
  int iWinningTeam = 0;
  int iSteps = 0;
  float fSeconds = 0.0f;
  // Living fighters by team number, at the end.
  std::vector<int> vLiving;
  // Kills in order as "seconds:killer>victim".
  std::vector<std::string> vKills;
  // FNV-1a over every step's fighter positions and damage, and the kills.
  uint64_t uTraceDigest = 0;
};

// The two duties the tactics screen does in a window at the start of a
// match: release the player's first fighter to its control AI (select no
// fighter) and clear the match-not-started flag. Without them fighters
// stand still. The level path registers its own; the defaults act on the
// headless world.
struct MatchStartDuties {
  void (*pfnSelectFighter)(int slot) = nullptr;
  void (*pfnClearMatchNotStarted)() = nullptr;
};

class CHeadlessMatch {
public:
  static constexpr int kFirstTeam = 2;  // the two sides are teams 2 and 3

  explicit CHeadlessMatch(const HeadlessMatchSettings& settings, const MatchStartDuties& duties = {});
  ~CHeadlessMatch();
  CHeadlessMatch(const CHeadlessMatch&) = delete;
  CHeadlessMatch& operator=(const CHeadlessMatch&) = delete;

  // False when the world could not be made (logged).
  bool IsReady() const;
  // One world step: the team AIs, then the world's objects (control AIs,
  // navigation, combat, physics). False once the match is over.
  bool Step();
  // The two halves of Step, for measuring them apart: the team AIs' update,
  // then the world's pass and the end test.
  void StepTeamAIs();
  bool StepWorld();
  bool IsOver() const;
  const HeadlessMatchResult& GetResult() const;

  struct Impl;

private:
  std::unique_ptr<Impl> p;
};

HeadlessMatchResult RunHeadlessMatch(const HeadlessMatchSettings& settings);
// "winner 3 after 41.2 s (1236 steps), living 0/0/2, kills 2, digest 0123456789abcdef"
// (living: teams 1 and up in order)
std::string DescribeMatchResult(const HeadlessMatchResult& result);
