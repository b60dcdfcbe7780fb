// Loading every rule table of the sample set: cold (no data/inicache.bin, so
// every file is parsed) and from the ini cache image of an earlier run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/ini/IniCacheStore.h"
#include "game/rules/GameRules.h"
#include "platform/PlatformFile.h"

namespace {

namespace fs = std::filesystem;

// A scratch game folder holding a copy of content/data's ini files.
bool PrepareFolder() {
  // Once this is set, later calls must skip the search: the working directory has moved by then,
  // and the last source path would point elsewhere.
  static bool ready = false;
  if (ready) return true;
  // Tried in this order. With the variable unset, the first path is the relative content/data,
  // looked up from the current directory.
  fs::path sources[] = {
      fs::path(std::getenv("SARVOK_SOURCE_DIR") ? std::getenv("SARVOK_SOURCE_DIR") : "") / "content/data",
      fs::path(plat::GetExecutableDirectory()) / ".." / "content/data",
      fs::current_path() / "content/data",
  };
  fs::path dir = fs::temp_directory_path() / "sarvok-bench-rules";
  std::error_code ec;
  fs::create_directories(dir / "data", ec);
  for (const fs::path& src : sources) {
    if (!fs::exists(src / "globals.ini", ec)) continue;
    for (const auto& e : fs::directory_iterator(src, ec))
      if (e.path().extension() == ".ini")
        fs::copy_file(e.path(), dir / "data" / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    // The benchmarks name data/inicache.bin by a relative path, so the process has to run from the
    // scratch folder.
    fs::current_path(dir, ec);
    ready = !ec;
    return ready;
  }
  return false;
}

void BM_LoadRulesCold(benchmark::State& state) {
  if (!PrepareFolder()) {
    state.SkipWithError("sample rule set not found");
    return;
  }
  for (auto _ : state) {
    std::error_code ec;
    // The cache file and the copy in memory both have to go before each load, or it would not be a
    // cold one.
    fs::remove("data/inicache.bin", ec);
    CIniCache::Instance().Reset();
    CGameRules::Load();
    benchmark::DoNotOptimize(CGameRules::Get().vWeapons.size());
  }
  CIniCache::Instance().Reset();
}
BENCHMARK(BM_LoadRulesCold)->Unit(benchmark::kMillisecond);

void BM_LoadRulesFromCache(benchmark::State& state) {
  if (!PrepareFolder()) {
    state.SkipWithError("sample rule set not found");
    return;
  }
  // The image has to come from a full parse, so the old file and the memory copy go first;
  // Shutdown then writes the new image before the timing starts.
  std::error_code ec;
  fs::remove("data/inicache.bin", ec);
  CIniCache::Instance().Reset();
  CGameRules::Load();
  CIniCache::Instance().Shutdown();  // writes data/inicache.bin
  for (auto _ : state) {
    // Empties the cache in memory but leaves the file, so each load begins from the image.
    CIniCache::Instance().Reset();
    CGameRules::Load();
    benchmark::DoNotOptimize(CGameRules::Get().vWeapons.size());
  }
  CIniCache::Instance().Reset();
}
BENCHMARK(BM_LoadRulesFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
