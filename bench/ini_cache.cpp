// GetIniString served from the cache against the uncached ini reader, for
// 5,000 lookups spread over 10 files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/IniCache.h"
#include "core/ini/IniCacheStore.h"
#include "core/ini/PrivateProfile.h"

namespace {

struct Lookup {
  std::string file, section, key;
};

// Made once by Data() before the first timed loop and shared by both benchmarks until exit;
// working out the lookups here keeps string building out of the measured time.
struct Fixture {
  Fixture() {
    dir = std::filesystem::temp_directory_path() / "sarvok-bench-ini";
    std::filesystem::create_directories(dir);
    for (int f = 0; f < 10; ++f) {
      std::string name = (dir / ("table" + std::to_string(f) + ".ini")).string();
      std::ofstream out(name);
      for (int s = 0; s < 8; ++s) {
        out << "[Section" << s << "]\n";
        for (int k = 0; k < 25; ++k) out << "Key" << k << " = " << (f * 1000 + s * 100 + k) << "\n";
      }
      files.push_back(name);
    }
    // File and section repeat every 80 steps and the key every 25, so the list holds 400 distinct
    // lookups, each met 12 or 13 times. For i = 123 it is table3.ini, Section4, Key11, whose value
    // is 3411.
    for (int i = 0; i < 5000; ++i)
      lookups.push_back({files[static_cast<size_t>(i % 10)], "Section" + std::to_string((i / 10) % 8),
                         "Key" + std::to_string((i * 7) % 25)});
  }
  ~Fixture() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::vector<std::string> files;
  std::vector<Lookup> lookups;
};

Fixture& Data() {
  static Fixture f;
  return f;
}

void BM_IniCacheLookups(benchmark::State& state) {
  Fixture& d = Data();
  CIniCache& cache = CIniCache::Instance();
  cache.Reset();
  cache.SetCacheFile((d.dir / "inicache.bin").string());
  char buf[64];
  // An untimed pass asks for every lookup once, so the loop below measures repeated lookups and
  // not the first read of each file.
  for (const Lookup& l : d.lookups) GetIniString(l.section.c_str(), l.key.c_str(), "", buf, 64, l.file.c_str());
  for (auto _ : state)
    for (const Lookup& l : d.lookups) {
      GetIniString(l.section.c_str(), l.key.c_str(), "", buf, 64, l.file.c_str());
      benchmark::DoNotOptimize(buf[0]);
    }
  cache.Reset();
}
BENCHMARK(BM_IniCacheLookups)->Unit(benchmark::kMillisecond);

void BM_IniReaderLookups(benchmark::State& state) {
  Fixture& d = Data();
  char buf[64];
  for (auto _ : state)
    for (const Lookup& l : d.lookups) {
      GetPrivateProfileString(l.section.c_str(), l.key.c_str(), "", buf, 64, l.file.c_str());
      benchmark::DoNotOptimize(buf[0]);
    }
}
BENCHMARK(BM_IniReaderLookups)->Unit(benchmark::kMillisecond);

}  // namespace
