#include "audio/SoundResource.h"

#include "audio/SoundFile.h"
#include "core/FileLoad.h"
#include "core/resource/ResourceTypes.h"

void* CreateWaveResource(const char* fileName, uint32_t& /*typeWord*/) {
  size_t size = 0;
  uint8_t* bytes = LoadFileToBuffer(fileName, &size);
  if (!bytes) return nullptr;
  // The wave file copies what it keeps, so the shared buffer is free again
  // for the next load.
  void* object = CreateSoundResource(kResourceTypeWav, fileName, bytes, size);
  FreeFileBuffer(bytes);
  return object;
}

void FreeWaveResource(void* object) { FreeSoundResource(kResourceTypeWav, object); }

void* CreateOggResource(const char* fileName, uint32_t& /*typeWord*/) {
  return CreateSoundResource(kResourceTypeOgg, fileName, nullptr, 0);
}

void FreeOggResource(void* object) { FreeSoundResource(kResourceTypeOgg, object); }

void RegisterSoundResourceTypes() {
  RegisterResourceType(kResourceTypeWav, CreateWaveResource, FreeWaveResource);
  RegisterResourceType(kResourceTypeOgg, CreateOggResource, FreeOggResource);
}
