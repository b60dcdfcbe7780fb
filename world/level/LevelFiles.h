#pragma once
// Finding a level's data folder: the folder itself, then the data roots the
// user listed in our setting "LevelDataRoots" (several separated by ';') in
// the user's registry store, then the missing-data prompt. The setting is
// ours alone and empty by default; settings.dat keeps its fixed layout.
#include <string>
#include <vector>

constexpr const char* kLevelDataKey = "Software\\Orvane\\Sarvok";
constexpr const char* kLevelDataRootsValue = "LevelDataRoots";
// The exit code of a run ended at the missing-data prompt.
constexpr int kExitMissingLevelData = 3;
// The exit code of a run whose level could not be loaded (a file missing or
// refused as damaged; the log names it).
constexpr int kExitLevelNotLoaded = 4;

// The roots of the setting, in order, empty entries dropped.
std::vector<std::string> GetLevelDataRoots();

// Sets the world's level folder (ending in a separator) to the first place
// that holds the folder: the folder as given, else each data root followed
// by the subfolder (when given) and the folder. When none does, asks with
// Retry and Cancel; Cancel asks the world to end the program with
// kExitMissingLevelData through its normal shutdown and returns false.
// volumeLabel names the data set the roots are asked for; it is logged only.
bool FindLevelDataFile(const char* levelFolder, const char* volumeLabel, const char* subfolder);
