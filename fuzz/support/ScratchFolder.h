#pragma once
// Moves a fuzz target into a scratch folder of its own (with a data/ folder
// below it) on first use, and removes the folder at exit. One folder per
// process: two runs at once would otherwise write each other's files, and
// the file lock would refuse the saves, so neither would see its input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline void EnterFuzzScratchFolder(const char* tag) {
  static bool done = false;
  if (done) return;
  done = true;
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sarvok-fuzz-" + std::string(tag) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

// Writes the input where the target reads it. A plain write: the store's own
// atomic write syncs, far too slow per input.
inline bool WriteFuzzInput(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
