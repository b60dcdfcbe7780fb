// Loads the whole rule set from generated ini text: the input is cut at NUL
// bytes into the rule files, in the order of kFiles.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ini/IniCacheStore.h"
#include "fuzz/support/ScratchFolder.h"
#include "game/rules/GameRules.h"

namespace {

const char* const kFiles[] = {"globals.ini",  "Attacks.ini",    "Effects.ini",      "Equipment.ini",
                              "Daggers.ini",  "Bows.ini",       "OtherWeapons.ini", "Levels_Pit.ini",
                              "Levels_Mor.ini", "Levels_Col.ini"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchFolder("rules");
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
