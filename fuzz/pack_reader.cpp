// Feeds arbitrary bytes to the pack-file reader as a pack on disk.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FileLoad.h"

// Writes the input to a per-process temporary file and loads one entry from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/sarvok-fuzz-pack-" + std::to_string(getpid()) + ".pak";
  // Registered after path is built, so it runs before path is destroyed.
  static const bool cleanup = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)cleanup;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // A first byte of 11 picks index 3; empty input picks 0.
  int index = size > 0 ? data[0] % 8 : 0;
  FileSource src(path, index);
  (void)src.GetPackOffset();
  size_t n = 0;
  delete[] src.Load(&n);
  return 0;
}
