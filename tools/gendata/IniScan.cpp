/*
 * Reads the .ini tables line by line and picks out clip names, challenges and sound paths. The
 * three collectors share one route: IniFiles lists the files in a fixed order, ForEachKey splits
 * them into section, key and value, and a lambda keeps what it wants. Keys are compared in lower
 * case while values keep their spelling. A folder that can't be read gives an empty result, not an
 * error.
 */
#include "tools/gendata/IniScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gendata {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A string of nothing but blanks gives npos for both searches and is answered with an empty
// string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The prefix is matched without regard to case, and an empty one accepts every .ini file.
std::vector<std::filesystem::path> IniFiles(const std::string& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file() && Lower(e.path().extension().string()) == ".ini" &&
        Lower(name).compare(0, prefix.size(), Lower(prefix)) == 0)
      out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting is what makes "first met" in the collectors the
  // same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Calls f(section, key, value) for every key line.
template <typename F>
void ForEachKey(const std::filesystem::path& file, F f) {
  std::ifstream in(file);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    // A semicolon opens a comment only at the start of a line; further along it stays part of the
    // value.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // For "[Arena 1] x" this takes "Arena 1". Without a closing bracket, find gives npos and the
      // rest of the line becomes the name.
      section = Trim(line.substr(1, line.find(']') - 1));
      continue;
    }
    // The split is at the first '=', so a value may contain more of them. Keys ahead of any header
    // are passed on with an empty section.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    f(section, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

}  // namespace

std::vector<std::string> CollectAnimationNames(const std::string& folder) {
  std::vector<std::string> names, seen;
  for (const auto& file : IniFiles(folder, ""))
    ForEachKey(file, [&](const std::string&, const std::string& key, const std::string& value) {
      // AnimationName, Animation%d, DeathAnimation%d, ...IntroAnim; not the
      // icon keys of the animal body.
      const std::string k = Lower(key);
      // Accepts "DeathAnimation2" by the first test and "LongIntroAnim" by the second. A key with
      // "Animal" in it passes neither unless it also contains "animation" or ends in "anim".
      bool clipKey =
          k.find("animation") != std::string::npos || (k.size() >= 4 && k.compare(k.size() - 4, 4, "anim") == 0);
      if (value.empty() || !clipKey) return;
      // Values with a dot, a blank or a slash are not taken as clip names, nor are those of 64
      // characters or more.
      if (value.find_first_of(". /\\") != std::string::npos || value.size() >= 64) return;
      std::string low = Lower(value);
      // Duplicates are looked up in lower case, while names keeps the first spelling met.
      if (std::find(seen.begin(), seen.end(), low) != seen.end()) return;
      seen.push_back(low);
      names.push_back(value);
    });
  return names;
}

// Session team t maps to table index t - 2. With two teams and opponents {3, 1}, t = 2 gives 3, t
// = 3 gives 1, and both t = 0 and t = 4 give 0. The player's team counts as at least one even if
// the table says nothing.
int ChallengeInfo::Fielded(int t) const {
  if (t == 1) return std::max(iMaxPlayerSarvoks, 1);
  const int level = t - 2;
  if (level < 0 || level >= iNumTeams || size_t(level) >= vNumOpponents.size()) return 0;
  return vNumOpponents[size_t(level)];
}

std::vector<ChallengeInfo> CollectChallenges(const std::string& folder) {
  std::vector<ChallengeInfo> out;
  for (const auto& file : IniFiles(folder, "Levels_")) {
    std::vector<std::pair<std::string, ChallengeInfo>> sections;
    ForEachKey(file, [&](const std::string& section, const std::string& key, const std::string& value) {
      // A new entry starts when the section name differs from the last one. A section without keys
      // leaves no entry, and one that reappears after another section starts afresh.
      if (sections.empty() || sections.back().first != section) sections.push_back({section, ChallengeInfo{}});
      ChallengeInfo& c = sections.back().second;
      std::string k = Lower(key);
      if (k == "startpointmesh") c.sStartPointMesh = value;
      if (k == "gametype") c.iGameType = std::atoi(value.c_str());
      if (k == "numteams") c.iNumTeams = std::atoi(value.c_str());
      if (k == "maxplayersarvoks") c.iMaxPlayerSarvoks = std::atoi(value.c_str());
      // The prefix is ten characters long and must be followed by one or two digits and nothing
      // else, so "TeamAIType3" passes and "TeamAITypeX" does not.
      if (k.rfind("teamaitype", 0) == 0 && k.size() > 10 && k.size() <= 12 &&
          k.find_first_not_of("0123456789", 10) == std::string::npos) {
        const int team = std::atoi(k.c_str() + 10);
        if (team >= 0 && team < 16) {
          // Keys may come in any order: if TeamAIType2 is met first, the list becomes {-1, -1,
          // value}, with -1 marking teams not yet given.
          if (c.vTeamAIType.size() <= size_t(team)) c.vTeamAIType.resize(size_t(team) + 1, -1);
          c.vTeamAIType[size_t(team)] = std::atoi(value.c_str());
        }
      }
      if (k.rfind("numopponents", 0) == 0 && k.size() > 12 && k.size() <= 14 &&
          k.find_first_not_of("0123456789", 12) == std::string::npos) {
        const int team = std::atoi(k.c_str() + 12);
        if (team >= 0 && team < 16) {
          if (c.vNumOpponents.size() <= size_t(team)) c.vNumOpponents.resize(size_t(team) + 1, 0);
          // Negative counts become 0, the same value that fills the gaps for teams left out.
          c.vNumOpponents[size_t(team)] = std::max(0, std::atoi(value.c_str()));
        }
      }
    });
    for (auto& s : sections) {
      const std::string& name = s.second.sStartPointMesh;
      if (name.empty()) continue;
      // The name becomes a file in the level folder: nothing that leaves it.
      if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) {
        std::fprintf(stderr, "gendata: %s [%s]: start-point mesh '%s' is not a plain file name; skipped\n",
                     file.filename().string().c_str(), s.first.c_str(), name.c_str());
        continue;
      }
      out.push_back(s.second);
    }
  }
  return out;
}

std::vector<std::string> CollectSoundFiles(const std::string& folder) {
  std::vector<std::string> names, seen;
  for (const auto& file : IniFiles(folder, ""))
    ForEachKey(file, [&](const std::string&, const std::string&, const std::string& value) {
      std::string low = Lower(value);
      // The minimum of five characters asks for at least one before ".wav".
      if (low.size() < 5 || low.compare(low.size() - 4, 4, ".wav") != 0) return;
      std::string path = value;
      std::replace(path.begin(), path.end(), '\\', '/');
      // Both copies are normalised, so "fx\\Hit.wav" and "fx/hit.WAV" count as one sound, kept in
      // the first spelling with forward slashes.
      std::replace(low.begin(), low.end(), '\\', '/');
      if (std::find(seen.begin(), seen.end(), low) != seen.end()) return;
      seen.push_back(low);
      names.push_back(path);
    });
  return names;
}

}  // namespace gendata
