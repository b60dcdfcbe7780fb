// Feeds arbitrary bytes to the script library's reader as a scriptlib.bin,
// then picks routes from whatever was loaded.
#include <cstddef>
#include <cstdint>

#include "game/fighters/scripts/ScriptLibrary.h"
#include "platform/PlatformRandom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CScriptLibrary library;
  plat::SRand(size);
  const bool loaded = library.LoadFromMemory(data, size);
  for (int row = 0; row < CScriptLibrary::kRowCount; ++row) {
    if (library.GetRow(row).empty()) __builtin_trap();  // a row is never left empty
    for (int wish = 0; wish < 3; ++wish) (void)library.PickRoute(row, wish).vFirstPoints.size();
  }
  for (int wish = 0; wish < 3; ++wish) (void)library.PickRouteForLevel(wish);
  if (loaded) {
    // What was read writes out as a file that reads back the same.
    static CScriptLibrary copy;
    const std::vector<uint8_t> written = WriteScriptLibrary(library);
    if (!copy.LoadFromMemory(written.data(), written.size())) __builtin_trap();
    if (WriteScriptLibrary(copy) != written) __builtin_trap();
  }
  return 0;
}
