#include "effects/particles/PsysResource.h"

#include <cstring>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "effects/particles/ParticleManager.h"

namespace {

// Why a definition text is damaged, or null. The compiler never fails
// (every key has its default and stray words are ignored), so without this
// an empty, cut or foreign file would load as a system that silently shows
// nothing.
const char* PsysTextFault(const uint8_t* text, size_t size, const ParticleSystemDef& def) {
  if (size == 0) return "is empty: the system makes no particles";
  if (std::memchr(text, 0, size)) return "is not text (it holds NUL bytes): what precedes the first one is read";
  int depth = 0;
  for (size_t i = 0; i < size; ++i) {
    if (text[i] == '/' && i + 1 < size && text[i + 1] == '/') {
      while (i < size && text[i] != '\n') ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && depth > 0) {
      --depth;
    }
  }
  if (depth > 0) return "is cut short (a block has no closing '}'): the system is what precedes the cut";
  if (def.GetModuleCount() == 0) return "holds no particle module: the system makes no particles";
  return nullptr;
}

}  // namespace

void* CreatePsysResource(const char* fileName, uint32_t& typeWord) {
  typeWord = 7;
  size_t size = 0;
  uint8_t* text = LoadFileToBuffer(fileName, &size);
  if (!text) return nullptr;  // the missing-file lines are the reader's
  const ParticleSystemDef* def = GetParticleManager().LoadPsys(reinterpret_cast<const char*>(text));
  if (const char* fault = def ? PsysTextFault(text, size, *def) : nullptr) {
    // The definitions are read again after every world reset.
    DebugPrintfOnce("CParticleManager: '%s' %s.\n", fileName, fault);
  }
  FreeFileBuffer(text);
  return const_cast<ParticleSystemDef*>(def);
}

void FreePsysResource(void* object) { FreePsysDefinition(static_cast<const ParticleSystemDef*>(object)); }
