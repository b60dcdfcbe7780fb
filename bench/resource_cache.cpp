// The resource cache: the start-up scan over 10,000 data files in nested
// folders, and lookups of registered names spelled in mixed case and with
// either separator, which must not allocate.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "core/resource/ResourceCache.h"
#include "platform/PlatformFile.h"
#include "tests/support/TempDir.h"

namespace {

// data/<folder>/gNN/hNN/<name>NNN.<ext>: three table folders, two levels of
// subfolders, 10,000 empty files in all. Returns the files' names.
const std::vector<std::string>& DataTree() {
  static CTempDir dir;
  static const std::vector<std::string> names = [] {
    struct Part {
      const char* folder;
      const char* ext;
      int count;
    } parts[] = {{"data/textures", "tga", 4000}, {"data/sounds", "wav", 2000}, {"data/scenery", "mesh", 4000}};
    std::vector<std::string> out;
    for (const Part& p : parts) {
      for (int i = 0; i < p.count; ++i) {
        char rel[128];
        std::snprintf(rel, sizeof(rel), "%s/g%02d/h%02d/Item%05d.%s", p.folder, i % 10, (i / 10) % 10, i, p.ext);
        std::filesystem::path full = std::filesystem::path(dir.Path()) / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full).put('x');
        out.push_back(rel);
      }
    }
    return out;
  }();
  static const bool moved = plat::SetWorkingDirectory(dir.Path());
  (void)moved;
  return names;
}

}  // namespace

static void BM_ScanDataFiles(benchmark::State& state) {
  const auto& names = DataTree();
  for (auto _ : state) {
    CResourceCache cache;
    ScanDataFiles(cache);
    if (cache.GetEntryCount() != static_cast<int>(names.size())) state.SkipWithError("files missing from the scan");
    benchmark::DoNotOptimize(cache.GetEntryCount());
  }
  state.counters["files"] = static_cast<double>(names.size());
}
BENCHMARK(BM_ScanDataFiles)->Unit(benchmark::kMillisecond);

static void BM_GetIndexRegistered(benchmark::State& state) {
  const auto& names = DataTree();
  CResourceCache cache;
  ScanDataFiles(cache);
  // Each name spelled as a rule might: upper case here and there, '\' for
  // separators. The first lookup rewrites the separators in place; the case
  // stays mixed for every lookup.
  std::vector<std::vector<char>> spelled;
  spelled.reserve(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    std::vector<char> s(names[k].begin(), names[k].end());
    for (size_t c = 0; c < s.size(); ++c) {
      if (s[c] == '/') s[c] = '\\';
      else if ((c + k) % 3 == 0) s[c] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[c])));
    }
    s.push_back('\0');
    spelled.push_back(std::move(s));
  }
  size_t k = 0;
  long misses = 0;
  long before = gBenchAllocations;
  for (auto _ : state) {
    int i = cache.GetIndex(spelled[k].data());
    misses += i < 0;
    benchmark::DoNotOptimize(i);
    if (++k == spelled.size()) k = 0;
  }
  state.counters["allocs/lookup"] = double(gBenchAllocations - before) / double(state.iterations());
  if (misses) state.SkipWithError("a registered name was not found");
}
BENCHMARK(BM_GetIndexRegistered)->Iterations(1000000);
