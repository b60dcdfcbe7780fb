// Loads the whole rule set from generated ini text: the input is cut at NUL
// bytes into the rule files, in the order of kFiles.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ini/IniCacheStore.h"
#include "game/rules/GameRules.h"

namespace {

const char* const kFiles[] = {"globals.ini",  "Attacks.ini",    "Effects.ini",      "Equipment.ini",
                              "Daggers.ini",  "Bows.ini",       "OtherWeapons.ini", "Levels_Pit.ini",
                              "Levels_Mor.ini", "Levels_Col.ini"};

void EnterScratchFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  // One folder per process: two runs at once (CI and a local run) would
  // otherwise write each other's files, and the file lock would refuse the
  // saves, so neither would see the input it was given.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sarvok-fuzz-rules-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  size_t start = 0;
  for (const char* name : kFiles) {
    size_t end = start;
    while (end < size && data[end] != 0) ++end;
    std::ofstream(std::string("data/") + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + (start < size ? start : size)),
               static_cast<std::streamsize>(end > start ? end - start : 0));
    start = end < size ? end + 1 : size;
  }
  CIniCache::Instance().Reset();
  CGameRules::Load();
  CGameRules& r = CGameRules::Get();
  // Touch what the season code walks after a load.
  for (int league = 0; league < 3; ++league)
    for (const auto& level : r.GetLevelSet(league))
      for (const auto& team : level->vTeams) (void)team->vOpponents.size();
  r.ClearAll();
  return 0;
}
