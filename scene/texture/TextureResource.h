#pragma once
// The resource cache's creation hooks for textures: texture record files
// (type 2) and Targa images (type 3). Both honour the current settings:
// texture detail below full drops the top level of records, and the texture
// option 1 keeps records undecoded.
#include <cstdint>

// Reads a texture record file; null only when the file cannot be read (a
// refused record still gives a texture, without a bitmap).
void* CreateTextureRecordResource(const char* fileName, uint32_t& typeWord);
// Loads a 24- or 32-bit uncompressed Targa; null when it cannot be loaded.
void* CreateTargaResource(const char* fileName, uint32_t& typeWord);
void FreeTextureResource(void* object);

// Detail reduction of loaded textures from detail level 5 of the current
// settings: 0 at full detail, 1 at 0.5, 2 at 0.
int TextureDetailReduction();

// Registers the hooks of types 2 and 3 with the resource cache.
void RegisterTextureResourceTypes();
