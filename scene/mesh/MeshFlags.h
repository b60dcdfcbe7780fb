#pragma once
// Mesh flag bits (the flags word of the .mesh header) and the attribute type
// codes the mesh code itself reads.
#include <cstdint>

namespace meshflag {
constexpr uint32_t kLod = 0x1;                  // name contains "_LOD"
constexpr uint32_t kOrdinary = 0x2;             // name has neither marker
constexpr uint32_t kInternal = 0x4;             // name contains "_INTERNAL"
constexpr uint32_t kTexturesPreloaded = 0x200;  // a level's preload has handed its textures to the device
constexpr uint32_t kLightNormalsCurrent = 0x400;
constexpr uint32_t kChanged = 0x800;            // to be rewritten
constexpr uint32_t kVertexNormals = 0x1000;
constexpr uint32_t kCoverage = 0x2000;
constexpr uint32_t kPatch = 0x4000;
constexpr uint32_t kKeyTracks = 0x8000;
constexpr uint32_t kSkin = 0x10000;
constexpr uint32_t kMaterialPack = 0x20000;
constexpr uint32_t kSections = 0x40000;
constexpr uint32_t kLightmapSections = 0x80000;  // sections follow the light-map pages
constexpr uint32_t kAttributeBones = 0x100000;
constexpr uint32_t kCornerEntriesByFour = 0x200000;  // light-normal corners are face × 4 + corner
// What a freshly written current mesh carries so that loading it needs no
// upgrade step.
constexpr uint32_t kCurrentForm = kLightNormalsCurrent | kCornerEntriesByFour | kVertexNormals | kCoverage |
                                  kSections | kMaterialPack;
}  // namespace meshflag

namespace meshattr {
constexpr int32_t kBoundingBox = 1019;
constexpr int32_t kLight = 10000;
constexpr int32_t kTextMarker = 50000;
constexpr int32_t kTextureAnimation = 50001;
constexpr int32_t kReference = 50002;
constexpr int32_t kCamera = 50003;
constexpr int32_t kRigidBody = 50;
constexpr int32_t kVehicle = 51;
constexpr int32_t kClipTable = 63;
constexpr int32_t kCollisionSphere = 2;
// Texture-animation data: name text, then u32 words at these offsets, then
// one u32 slot index per frame.
constexpr uint32_t kTexAnimFrameCountAt = 64;
constexpr uint32_t kTexAnimFaceTextureAt = 68;
constexpr uint32_t kTexAnimFlagsAt = 72;
constexpr uint32_t kTexAnimFramesAt = 76;
}  // namespace meshattr

constexpr int32_t kMeshVersion = 52;
constexpr uint32_t kMeshHeaderSize = 240;
