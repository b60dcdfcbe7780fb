#pragma once
// The crowd's reactions: eight kinds, each a list of entries of up to three
// clips (in, loop, out) with an optional sound, and the choice of a
// reaction from the crowd's happiness.
#include <string>
#include <vector>

class CCrowdRandom;

namespace CrowdReaction {
constexpr int Idle = 0;
constexpr int CrossedArms = 1;
constexpr int Clap = 2;
constexpr int Cheer = 3;
constexpr int Boo = 4;
constexpr int ThumbsUp = 5;
constexpr int ThumbsDown = 6;
constexpr int Chant = 7;
constexpr int Count = 8;
}  // namespace CrowdReaction

struct ReactionEntry {
  const char* pInClip = nullptr;
  const char* pLoopClip = nullptr;
  const char* pOutClip = nullptr;
  bool bHold = false;
  float fMinHold = 0.0f;
  float fDuration = -1.0f;  // not positive: none
  const char* pSoundKey = nullptr;
  std::string sSound;  // the sound file; empty for none
};

struct ReactionTable {
  std::vector<ReactionEntry> avLists[CrowdReaction::Count];
  bool bFilled = false;
  bool bSoundsRead = false;
  std::string sSoundsFile;  // the ini the sounds were read from
};

// The clips and keys of every reaction, sounds not yet read.
void FillReactionClips(ReactionTable& table);
// Reads the sound of each entry from the "AudienceSounds" section of the
// ini file. A missing key means no sound for that entry (it does not take
// the sound of the entry before it); the idle and crossed-arms entries never
// have one.
void ReadReactionSounds(ReactionTable& table, const std::string& iniFile);
// The process's table: the clips filled on first use and kept, the sounds
// read again whenever an audience of another arena asks.
ReactionTable& GetReactionTable(const std::string& iniFile);

// The "Idle" key: the background loop; empty when missing.
std::string ReadBackgroundSound(const std::string& iniFile);
// "<level>Audience/sounds.ini".
std::string AudienceSoundsIni(const std::string& levelFolder);
// A file that is there but names no sound (empty, damaged, not an ini
// text) is named in the log; false then. A missing file is an arena
// without crowd sounds and is not told.
bool CheckAudienceSounds(const std::string& iniFile);

// v = int(r1 + r2 + happiness - 1) held to -2..2 gives boo, crossed arms,
// idle, clap or cheer.
int ReactionFromHappiness(float happiness, float r1, float r2);
