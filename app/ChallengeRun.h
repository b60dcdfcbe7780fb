#pragma once
// A real challenge played headless: the whole program is opened on the null
// window and device in a game folder (the one holding "data"), the
// challenge goes through the match start as the team selection would send
// it, the two start-of-match duties of the tactics screen are done, and the
// world steps at the frame tick's fixed step until the challenge's mode
// decides the match or the time bound runs out. The match simulator tool
// and the tests play the level sets through here.
#include <cstdint>
#include <string>
#include <vector>

struct ChallengeRunSettings {
  int iLevelSet = 0;
  int iChallenge = 0;
  float fTimeLimit = 600.0f;  // simulated seconds
  // The player's team, when it has none saved: this many fighters of even
  // stats (0: the challenge's largest team size).
  int iPlayerFighters = 0;
  // Stands in for the player at the tactics screen: every player's fighter
  // without an order, or whose target has fallen (a switch falls when its
  // gate opens), is sent at the nearest enemy it can still hurt, as a click
  // on that enemy and the enemy menu's Attack would; the attack repeats
  // until its target falls, so each target takes one order. Off, the
  // player's fighters only answer enemies that come to them (and the
  // opponents only react near home), as their team AI does while the player
  // gives no orders; the match simulator's challenge runs have it on unless
  // told otherwise.
  bool bPlayerOrders = false;
  // Every so many simulated seconds a line per fighter on stderr (0: none).
  float fTraceEvery = 0.0f;
  // The sound, music and crowd volumes at 0 for the run, as a player who
  // turned them all down.
  bool bSilent = false;
};

struct ChallengeRunResult {
  bool bStarted = false;  // false: the challenge is missing or did not load
  // Why the match start refused the challenge (the log names the file):
  // empty when it was not refused.
  std::string sRefusal;
  bool bDecided = false;
  // An interrupt or termination signal stopped the run early (its number).
  int iCloseSignal = 0;
  float fSeconds = 0.0f;
  int iSteps = 0;
  std::string sLevelName;
  int iGameType = -1;
  // Living fighters by team index (1 the player's), at the end.
  std::vector<int> vLiving;
  // Who won a decided match: "the player", the winning computer teams'
  // names, "the player's opponents" (a mode that only marks the player's
  // defeat), or "nobody" (a draw).
  std::string sWinner;
  // How far the player's fighter that went farthest from its start stands
  // from it at the end (across the ground).
  float fPlayerTravel = 0.0f;
  // FNV-1a over every step's fighter positions and damage: one seed, one
  // digest, whatever is heard.
  uint64_t uTraceDigest = 0;
};

class CSarvokWorld;

// What a player at the tactics screen does for each fighter of his without
// an order or whose target has fallen: a click on an enemy (the target it
// has while that one can be hurt, else the nearest), then the enemy menu's
// Attack, through the tactics screen's own order calls. For runs that play
// a match without a hand on the mouse.
void GivePlayerOrders(CSarvokWorld& world);
// The trace lines of a run (every fighter's state) on stderr, stamped with
// the match's seconds.
void TraceFighters(CSarvokWorld& world, float seconds);

// The game folder is entered for the run and left after. One run at a time
// (the program is a singleton).
ChallengeRunResult RunChallenge(const std::string& gameFolder, const ChallengeRunSettings& settings);
// How many challenges level set L has in the game folder's tables (-1 when
// the program could not be opened).
int CountChallenges(const std::string& gameFolder, int levelSet);
// "level set 0 challenge 0 'First Blood' (type 0): decided after 41.2 s,
// living 0/2, won by 'Tavern Louts', trace 0123456789abcdef"; a refused
// one "level set 0 challenge 0 'First Blood' (type 99): refused, no match
// logic plays its game type".
std::string DescribeChallengeRun(const ChallengeRunSettings& settings, const ChallengeRunResult& result);
