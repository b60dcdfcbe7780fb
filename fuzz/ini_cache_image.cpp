// Feeds arbitrary bytes to the ini cache as an image of data/inicache.bin.
#include <cstdint>
#include <vector>

#include "core/ini/IniCacheStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CIniCache cache;
  if (cache.LoadImage(data, size)) {
    std::vector<uint8_t> image;
    cache.BuildImage(image);
    CIniCache again;
    if (!again.LoadImage(image.data(), image.size())) __builtin_trap();
  }
  return 0;
}
