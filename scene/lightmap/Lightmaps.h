#pragma once
// Precomputed light of static level geometry in light-map pages. A tool
// (started from the world's debug keys) lights every face of a root mesh
// instance and its children texel by texel, packs the faces' blocks into
// pages and writes, beside the mesh file, a layout file
// "<base>_lightmaps.bin" and per page "<base>_LtMap_NN.lit" (texture
// record) and "<base>_LtMap_NN.tga". Loading a root instance reads them
// back, matches the stored faces to the mesh's by their corner positions and
// regroups the mesh's sections and face groups by page.
//
// Layout file (little-endian), one section per instance in walk order
// (root first, then a stack of children: the last child and its own
// descendants next): f32 4.0, u32 face count F, u32 page count, then F
// records of 64 bytes: three (u, v) f32 pairs in page coordinates, i32 page
// (−1 none), three f32 corner positions in mesh space.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"

class CMeshInstance;
class CRenderManager;
class CTexture;

struct LightmapFaceEntry {
  float afUV[3][2] = {{0, 0}, {0, 0}, {0, 0}};  // corners 0, 1, 2
  int32_t iPage = -1;
};

constexpr uint32_t kLightmapFileVersion = 0x40800000u;  // f32 4.0
constexpr size_t kLightmapSectionHeaderSize = 12;
constexpr size_t kLightmapRecordSize = 64;

// Alpha 255; each channel × 255 truncated toward zero and clamped.
uint32_t LightmapTexelColor(const TVector3& colour);

// The light-map tool. With compute on, faces are lit (3 × 3 samples per
// texel, uniform faces collapsed to one texel), the pages go to the root
// instance and are written; without it only the layout file is written.
// base null: the root mesh's file name without ".mesh".
void GenerateLightmaps(CMeshInstance* instance, CRenderManager* renderManager, float spacing, const char* base,
                       bool compute);

// The walk shared by writing and reading the layout file.
void CollectLightmapInstances(CMeshInstance* root, std::vector<CMeshInstance*>& out);
// The base name the files of a root instance are named after.
std::string LightmapBaseName(const CMeshInstance* root, const char* base);
// The layout file's bytes for the instances as they stand.
void BuildLightmapLayout(CMeshInstance* root, uint32_t pageCount, std::vector<uint8_t>& out);
// Step two of loading, once the pages are in: gives every instance of the
// walk a per-face table, fills it from the sections present and regroups
// sections and face groups. Reads nothing beyond size.
void ApplyLightmapLayout(CMeshInstance* root, const uint8_t* data, size_t size);
// Rescales a loaded page's colour channels from the light shift it was
// written at (texture flag bits 12–13) to the current one.
void AdjustLightmapShift(CTexture* page, int32_t currentShift);
