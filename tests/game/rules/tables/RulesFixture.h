#pragma once
// A scratch game folder for rule-table tests: the working directory moves
// into it, data/ files are written or copied from the sample set, and the
// ini cache and the rules object start empty and are emptied again after.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ini/IniCacheStore.h"
#include "game/rules/GameRules.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "support/TempDir.h"

class CRulesFolder {
public:
  CRulesFolder() {
    sOldDir = plat::GetWorkingDirectory();
    std::filesystem::create_directories(dir.File("data"));
    plat::SetWorkingDirectory(dir.Path());
    Reset();
  }
  ~CRulesFolder() {
    Reset();
    plat::SetWorkingDirectory(sOldDir);
  }
  CRulesFolder(const CRulesFolder&) = delete;
  CRulesFolder& operator=(const CRulesFolder&) = delete;

  static void Reset() {
    CIniCache::Instance().Reset();
    CGameRules::Get().ClearAll();
    CGameRules::Get() = CGameRules();
  }

  void Write(const std::string& name, const std::string& text) const { dir.WriteText("data/" + name, text); }

  // The sample rule set of content/data.
  bool CopySample() const {
    const char* env = std::getenv("SARVOK_SOURCE_DIR");
    std::filesystem::path candidates[] = {std::filesystem::path(env ? env : "") / "content/data",
                                          std::filesystem::path(sOldDir) / "content/data",
                                          std::filesystem::path(sOldDir) / "../content/data"};
    std::error_code ec;
    for (const auto& from : candidates) {
      if (!std::filesystem::exists(from / "globals.ini", ec)) continue;
      for (const auto& e : std::filesystem::directory_iterator(from, ec))
        if (e.path().extension() == ".ini")
          std::filesystem::copy_file(e.path(), dir.File("data/" + e.path().filename().string()),
                                     std::filesystem::copy_options::overwrite_existing, ec);
      return !ec;
    }
    return false;
  }

  // Loads the folder's rules from scratch with a fixed random seed.
  void Load() const {
    Reset();
    CGameRules::Load();
    plat::SRand(1);
  }

  std::string Path(const std::string& name) const { return dir.File(name); }

private:
  CTempDir dir;
  std::string sOldDir;
};
