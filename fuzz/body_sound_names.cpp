// Feeds arbitrary bytes to the body model's sound-name lookup.
#include <cstdint>

#include "core/resource/ResourceCache.h"
#include "objects/body/BodySounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CResourceCache cache;
  for (const char* name : {"clunk", "smash", "chink", "slide"}) (void)FindNamedSound(data, size, name, &cache);
  return 0;
}
