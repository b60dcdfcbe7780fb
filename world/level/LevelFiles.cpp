/*
 * Searches for a level's folder until it turns up or the user gives up. Each round tries the
 * folder as given, then every root from the registry setting, and then asks. The setting is read
 * anew each round, so a root added while the prompt is open counts after Retry. The place found is
 * passed on through the world's sLevelFolder.
 */
#include "world/level/LevelFiles.h"

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRegistry.h"
#include "platform/prompt/PlatformPrompt.h"
#include "platform/window/PlatformWindow.h"
#include "world/GameWorld.h"

namespace {
std::string WithSeparator(std::string s) {
  // The empty test must come first, because back() on an empty string is undefined.
  if (s.empty() || (s.back() != '/' && s.back() != '\\')) s += '/';
  return s;
}

std::string Slashed(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

std::vector<std::string> GetLevelDataRoots() {
  std::vector<std::string> roots;
  std::string value;
  if (!plat::RegistryGetString(kLevelDataKey, kLevelDataRootsValue, value)) return roots;
  size_t start = 0;
  // "a; b;" yields "a" and "b": the space is trimmed, and the empty piece after the last separator
  // is dropped. Moving start past the end of the text ends the loop.
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string root = value.substr(start, end - start);
    while (!root.empty() && (root.back() == ' ' || root.back() == '\r')) root.pop_back();
    while (!root.empty() && root.front() == ' ') root.erase(root.begin());
    if (!root.empty()) roots.push_back(root);
    start = end + 1;
  }
  return roots;
}

bool FindLevelDataFile(const char* levelFolder, const char* volumeLabel, const char* subfolder) {
  CGameWorld* world = GetGameWorld();
  const std::string folder = WithSeparator(levelFolder ? levelFolder : "");
  // Set before the search, so it holds the folder as given even after Cancel; a match under a root
  // replaces it.
  if (world) world->sLevelFolder = folder;
  bool prompted = false;
  for (;;) {
    if (plat::DirectoryExists(folder)) return true;
    for (const std::string& root : GetLevelDataRoots()) {
      // Root "D:\data", subfolder "disc/" and folder "lev/" give "D:/data/disc/lev/". Nothing is
      // added after the subfolder, so it must bring its own separator.
      const std::string candidate =
          Slashed(WithSeparator(root) + (subfolder ? std::string(subfolder) : std::string()) + folder);
      if (!plat::DirectoryExists(candidate)) continue;
      DebugPrintf("Level data for %s found under %s\n", volumeLabel ? volumeLabel : "", root.c_str());
      if (world) world->sLevelFolder = candidate;
      if (prompted) plat::RaiseMainWindow();
      return true;
    }
    plat::ShowSystemCursor(true);
    const plat::PromptAnswer answer = plat::AskRetryCancel("Error - data files not found.", "Insert CD and try again.");
    if (answer != plat::PromptAnswer::Retry) {
      DebugPrintf("Level data %s not found; ending.\n", folder.c_str());
      if (world) world->RequestExit(kExitMissingLevelData);
      return false;
    }
    plat::ShowSystemCursor(false);
    prompted = true;
  }
}
