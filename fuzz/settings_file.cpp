// Feeds arbitrary bytes to the settings reader as settings.dat.
#include <cstdint>

#include "core/ByteStream.h"
#include "core/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSettings s;
  CByteReader r(data, size);
  if (s.Deserialize(r)) {
    for (int a = -1; a <= s.iActionCount; ++a) (void)s.GetBinding(a % 7, a);
    CByteWriter w;
    s.Serialize(w);
  }
  return 0;
}
