#pragma once
// The level cache of static vertex lighting ("vlights.bin" in the arena
// folder): the corner colours of every static level mesh that relights,
// worked out once from the level's lights and read back on later loads.
//
// Layout, little-endian, packed: u32 version (4), i32 the render-wide light
// shift it was made with, u32 record count N, then N records of {the static
// object's box in the spatial database (six f32), the 16-byte identity stamp
// of its root mesh, the lighting blocks of the root instance and its
// children (CMeshInstance::ComputeStaticLighting)}.
//
// A record matches only an object whose box and stamp are bitwise the same
// and whose blocks, sized by the mesh now loaded, use the file exactly; any
// mismatch makes the load fail without applying anything, and the caller
// rebuilds the file.
//
// Roots named as uncached (what one challenge adds to an arena several share)
// are left out of the file on both sides, so the file holds only what every
// user of the folder has; the caller lights those roots itself
// (LightStaticRoot).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class COctree;
class CLightManager;
class CMeshInstance;
class ShadedMesh;

constexpr uint32_t kStaticLightsVersion = 4;
constexpr size_t kStaticLightsHeaderSize = 12;
constexpr size_t kStaticLightsRecordHead = 40;

// The four words of the mesh's first reference attribute, or zeros.
void GetMeshIdentityStamp(const ShadedMesh* mesh, uint8_t out[16]);

// Computes the file's image for the static meshes of the database.
void BuildStaticLightsImage(COctree* database, CLightManager* lights, std::vector<uint8_t>& out,
                            std::span<CMeshInstance* const> uncached = {});
// Applies an image; false, with nothing applied, when it does not match
// the database.
bool ApplyStaticLightsImage(COctree* database, const uint8_t* data, size_t size,
                            std::span<CMeshInstance* const> uncached = {});

// Computes and writes the file (replacing it); false when it cannot be written.
bool SaveStaticLights(COctree* database, CLightManager* lights, const char* path,
                      std::span<CMeshInstance* const> uncached = {});
// Reads the file and applies it; false when it is missing or does not match.
bool LoadStaticLights(COctree* database, const char* path, std::span<CMeshInstance* const> uncached = {});
// Computes a root's static lighting from the lights and applies it, without
// the file.
void LightStaticRoot(CMeshInstance* root, CLightManager* lights);
// What a level load does: reads "<folder>vlights.bin", and when that fails
// computes it with the lights, writes it and reads it again. True when the
// lighting was applied.
bool LoadOrBuildStaticLights(COctree* database, CLightManager* lights, const char* arenaFolder);
