/*
 * Makes and frees textures for the resource cache, which handles them as void pointers. A record
 * file is loaded whole, parsed and its buffer freed, while a Targa loads through its FileSource.
 * Both give a CTexture, so one free function serves both types once RegisterTextureResourceTypes
 * has run.
 */
#include "scene/texture/TextureResource.h"

#include "core/FileLoad.h"
#include "core/resource/ResourceTypes.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureServices.h"

namespace {
// Creation flags of Targa textures loaded through the cache.
constexpr uint32_t kTargaResourceFlags = 275;
}  // namespace

// The cast truncates: level 0.75 gives 0.5 and so 0.
int TextureDetailReduction() { return static_cast<int>((1.0f - TextureDetailLevel()) * 2.0f); }

void* CreateTextureRecordResource(const char* fileName, uint32_t& /*typeWord*/) {
  size_t size = 0;
  uint8_t* bytes = LoadFileToBuffer(fileName, &size);
  if (!bytes) return nullptr;
  auto* texture = new CTexture();
  FileSource source(fileName, -1);
  texture->SetSource(source);
  // Only a nonzero reduction matters here, so 1 and 2 act alike.
  texture->ReadFromMemory(source, bytes, size, TextureDetailReduction() != 0, TextureLoadOption() != 1);
  FreeFileBuffer(bytes);
  return texture;
}

void* CreateTargaResource(const char* fileName, uint32_t& /*typeWord*/) {
  auto* texture = new CTexture();
  if (!texture->LoadTarga(FileSource(fileName, -1), kTargaResourceFlags)) {
    delete texture;
    return nullptr;
  }
  return texture;
}

void FreeTextureResource(void* object) { delete static_cast<CTexture*>(object); }

void RegisterTextureResourceTypes() {
  RegisterResourceType(kResourceTypeTexture, CreateTextureRecordResource, FreeTextureResource);
  RegisterResourceType(kResourceTypeTarga, CreateTargaResource, FreeTextureResource);
}
