#pragma once
// Resource types of the cache and the creation hooks that make their
// objects. The cache sits below the layers that own meshes, textures, sounds
// and particle systems, so each of those layers registers a pair of hooks for
// its types at start-up; a type without a hook loads nothing.
#include <cstdint>

constexpr int kResourceTypeNone = 0;
constexpr int kResourceTypeMesh = 1;
constexpr int kResourceTypeTexture = 2;
constexpr int kResourceTypeTarga = 3;
constexpr int kResourceTypeRigidBody = 4;
constexpr int kResourceTypeVehicle = 5;
constexpr int kResourceTypeWav = 6;
constexpr int kResourceTypeParticles = 7;
constexpr int kResourceTypeOgg = 8;

// The entry's flag word: the type in the low 16 bits, then two flags.
constexpr uint32_t kResourceTypeMask = 0xffffu;
constexpr uint32_t kResourceWildcard = 0x10000u;
constexpr uint32_t kResourcePersistent = 0x20000u;

// Loads the named file as a resource of the type; may change the type word
// (a mesh that turns out to be a rigid-body description becomes type 4). Null on failure.
using ResourceCreateFn = void* (*)(const char* fileName, uint32_t& typeWord);
using ResourceFreeFn = void (*)(void* object);
void RegisterResourceType(int type, ResourceCreateFn create, ResourceFreeFn free);
void ClearResourceTypes();  // tests

// Type of a file name from its extension (the text after the last '.'),
// compared without case: MESH 1, TEX 2, TGA 3, WAV 6, PSYS 7, OGG 8; any
// other name 0. Types 4 and 5 are never given by a name.
int ResourceTypeFromName(const char* fileName);

// Calls the creation hook of the type in the low bits of typeWord; the hook
// may replace the type. Null when the type has no hook or the hook fails.
void* CreateResourceObject(const char* fileName, uint32_t& typeWord);
// Frees an object through the free hook of the type it was created as.
void FreeResourceObject(void* object, int type);
