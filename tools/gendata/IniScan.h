#pragma once
// What the generator takes from the rule tables: the clip names the weapon
// tables ask of a fighter's body, and the challenges with the start-point
// meshes they name.
#include <string>
#include <vector>

namespace gendata {

struct ChallengeInfo {
  std::string sStartPointMesh;
  int iGameType = 0;
  int iNumTeams = 0;
  int iMaxPlayerSarvoks = 0;
  // Opponents of each of the challenge's teams, by the table's team index.
  std::vector<int> vNumOpponents;
  // The team AI of each of the challenge's teams, by the same index.
  std::vector<int> vTeamAIType;
  // The most fighters session team t (0 neutral, 1 the player, then the
  // challenge's teams) can field.
  int Fielded(int t) const;
};

// Values of every key whose name contains "Anim" in the .ini files of
// folder, each once (case ignored), in the order first met.
std::vector<std::string> CollectAnimationNames(const std::string& folder);
// One entry per section of the Levels_*.ini files that names a
// StartPointMesh; a name that is not a plain file name (a folder part, "..")
// is reported and skipped, as it would be written outside the level folder.
std::vector<ChallengeInfo> CollectChallenges(const std::string& folder);
// Every sound file the .ini files of folder name (values ending in ".wav"),
// each once (case ignored), in the order first met, with '\\' made '/'.
std::vector<std::string> CollectSoundFiles(const std::string& folder);

}  // namespace gendata
