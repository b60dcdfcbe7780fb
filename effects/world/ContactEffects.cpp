#include "effects/world/ContactEffects.h"

#include "core/DebugLog.h"
#include "core/text/TextTokenizer.h"
#include "effects/particles/ParticleHooks.h"
#include "spatial/rigid/SurfaceMaterial.h"

int FindContactMaterial(const char* name) {
  int n = GetSurfaceMaterialCount();
  if (n > kContactMaterialCount) n = kContactMaterialCount;
  for (int i = 0; i < n; ++i)
    if (TokenEqualsNoCase(name, GetSurfaceMaterialName(static_cast<uint32_t>(i)))) return i;
  return -1;
}

int FindContactType(const char* name) {
  static const char* const kNames[] = {"static", "impact", "rolling", "sliding"};
  for (int i = 0; i < 4; ++i)
    if (TokenEqualsNoCase(name, kNames[i])) return i;
  return -1;
}

namespace {
// One entry after its key; false (and the message) at the first fault.
bool ParseEntry(CTextTokenizer& tok, IParticleResourceSource* source, ContactEffectLine& line) {
  auto expect = [&tok](const char* what) {
    if (TokenEqualsNoCase(tok.NextToken(), what)) return true;
    DebugPrintf("ContactParticles Parse Error!\n");
    return false;
  };
  if (!expect("=") || !expect("(")) return false;
  line.iType = FindContactType(tok.NextToken());
  if (line.iType < 0) {
    DebugPrintf("ContactParticles Parse Error - Bad Contact Type!\n");
    return false;
  }
  int* materials[2] = {&line.iMaterialA, &line.iMaterialB};
  for (int* m : materials) {
    if (!expect(",")) return false;
    const char* name = tok.NextToken();
    *m = FindContactMaterial(name);
    if (*m < 0) {
      DebugPrintf("ContactParticles Parse Error! Bad Material Type '%s'\n", name);
      return false;
    }
  }
  if (!expect(",")) return false;
  const char* file = tok.NextToken();
  line.iResource = source && *file ? source->GetIndex(file) : -1;
  if (line.iResource < 0) {
    DebugPrintf("ContactParticles Parse Error - Bad Particle Reference '%s'!\n", file);
    return false;
  }
  return true;
}
}  // namespace

// The file is read whole and tokenised, not through the ini cache: it has no
// sections and every line repeats the same key, which a section/key lookup
// would answer with one line only.
void ParseContactEffects(const char* text, IParticleResourceSource* source, std::vector<ContactEffectLine>& out) {
  if (!text) return;
  CTextTokenizer tok(text, "=(),", "//", 257);
  for (const char* t = tok.NextToken(); *t; t = tok.NextToken()) {
    if (!TokenEqualsNoCase(t, "contactparticles")) continue;
    ContactEffectLine line;
    if (ParseEntry(tok, source, line)) out.push_back(line);
  }
}
