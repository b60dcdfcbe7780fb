// Parses arbitrary text as the contact-effect table, with two particle
// systems known by name.
#include <cstdint>
#include <string>
#include <strings.h>
#include <vector>

#include "effects/particles/ParticleHooks.h"
#include "effects/world/ContactEffects.h"

namespace {
// Stands in for the particle resources: two names resolve to indices 0 and 1, all others to -1,
// and no definition or texture is ever supplied.
class CNames : public IParticleResourceSource {
public:
  int GetIndex(const char* name) override {
    if (strcasecmp(name, "data/particles/sparks.psys") == 0) return 0;
    if (strcasecmp(name, "data/particles/dust.psys") == 0) return 1;
    return -1;
  }
  const ParticleSystemDef* GetDefinition(int) override { return nullptr; }
  void GetTextures(int, std::vector<CTexture*>&) override {}
  void Unload(int) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static CNames names;
  // The raw input has no terminating zero, which c_str() adds; a zero byte inside the input ends
  // the text early.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ContactEffectLine> lines;
  ParseContactEffects(text.c_str(), &names, lines);
  // Material indices must lie below kContactMaterialCount and types within 0 to 3; a kept line
  // holding GetIndex's -1 traps.
  for (const ContactEffectLine& l : lines)
    if (l.iMaterialA < 0 || l.iMaterialA >= kContactMaterialCount || l.iMaterialB < 0 ||
        l.iMaterialB >= kContactMaterialCount || l.iType < 0 || l.iType > 3 || l.iResource < 0)
      __builtin_trap();
  return 0;
}
