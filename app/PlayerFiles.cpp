/*
 * Decides which paths the settings and teams use and brings older copies over from the game
 * folder. PreparePlayerFiles makes the user folder, then lets AdoptGameFolderFile check each file
 * and MoveFile transfer it. SetGameFolderFilesLeft has to be called before that to have an effect.
 */
#include "app/PlayerFiles.h"

#include <cstdint>
#include <vector>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"

namespace {

// Relative paths: they resolve against the working directory, which must be the game folder.
constexpr const char* kGameSettings = "settings.dat";
constexpr const char* kGameTeams = "data/teams.dat";
bool gGameFolderFilesLeft = false;

// A rename, or across file systems a copy that is complete before the
// original goes.
bool MoveFile(const std::string& from, const std::string& to) {
  if (plat::RenameFile(from, to)) return true;
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(from, bytes)) return false;
  if (!plat::WriteWholeFileAtomic(to, bytes.data(), bytes.size())) return false;
  // Reached only once the copy is written, so a failed read or write leaves the original in place.
  return plat::DeleteFile(from);
}

void AdoptGameFolderFile(const char* gameFile, const std::string& userFile) {
  if (!plat::FileExists(gameFile)) return;
  if (plat::FileExists(userFile)) {
    DebugPrintf("Player files: '%s' is kept; the game folder's '%s' is left as it is.\n", userFile.c_str(), gameFile);
    return;
  }
  if (MoveFile(gameFile, userFile))
    DebugPrintf("Player files: moved '%s' to '%s'.\n", gameFile, userFile.c_str());
  else
    DebugPrintf("Player files: could not move '%s' to '%s'; it is left in the game folder.\n", gameFile,
                userFile.c_str());
}

}  // namespace

void SetGameFolderFilesLeft(bool left) { gGameFolderFilesLeft = left; }

std::string GetPlayerFilesFolder() { return plat::GetUserDataDirectory() + "/sarvok"; }

PlayerFilePaths PreparePlayerFiles() {
  const std::string folder = GetPlayerFilesFolder();
  if (!plat::CreateDirectories(folder)) {
    DebugPrintf("Player files: the folder '%s' could not be made; the game folder keeps them.\n", folder.c_str());
    return {kGameSettings, kGameTeams};
  }
  PlayerFilePaths paths{folder + "/settings.dat", folder + "/teams.dat"};
  if (!gGameFolderFilesLeft) {
    AdoptGameFolderFile(kGameSettings, paths.sSettings);
    AdoptGameFolderFile(kGameTeams, paths.sTeams);
  }
  // Returned even when a move failed or neither folder had a file, so the paths may name files
  // that do not exist yet.
  return paths;
}
