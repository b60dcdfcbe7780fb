// Feeds arbitrary bytes to the game's settings reader as a settings.dat image;
// an accepted image must write back to an image that reads the same.
#include <cstdint>
#include <cstdlib>

#include "game/rules/season/SarvokSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSarvokSettings s;
  CByteReader r(data, size);
  if (!s.Deserialize(r)) return 0;
  CByteWriter w;
  s.Serialize(w);
  CSarvokSettings t;
  CByteReader r2(w.Buffer().data(), w.Size());
  if (!t.Deserialize(r2) || t.GetPlayerName() != s.GetPlayerName() || t.viBindings != s.viBindings) std::abort();
  return 0;
}
