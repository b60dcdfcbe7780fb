// Feeds arbitrary bytes to the reader of a body mesh's "hp" marker text.
#include <cstdint>
#include <string_view>

#include "game/fighters/combat/HitReceiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int value = 0;
  (void)ReadHitPointValue(std::string_view(reinterpret_cast<const char*>(data), size), value);
  return 0;
}
