#include "effects/particles/PsysResource.h"

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "effects/particles/ParticleManager.h"

void* CreatePsysResource(const char* fileName, uint32_t& typeWord) {
  typeWord = 7;
  uint8_t* text = LoadFileToBuffer(fileName);
  if (!text) {
    LogFileLoadError(fileName ? fileName : "");
    return nullptr;
  }
  const ParticleSystemDef* def = GetParticleManager().LoadPsys(reinterpret_cast<const char*>(text));
  FreeFileBuffer(text);
  return const_cast<ParticleSystemDef*>(def);
}

void FreePsysResource(void* object) { FreePsysDefinition(static_cast<const ParticleSystemDef*>(object)); }
