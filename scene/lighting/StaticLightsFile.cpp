/*
 * Turns the static vertex lighting of a level into one byte image and puts such an image back onto
 * the meshes. BuildStaticLightsImage collects the roots and lets each compute its blocks straight
 * into the image; ApplyStaticLightsImage finds the roots again by box and stamp, and touches no
 * mesh until the whole image has been matched. Save and load wrap these two with file access, and
 * LoadOrBuildStaticLights chains them. Both directions need the same uncached list, because a
 * record whose root is excluded on loading makes the whole load fail.
 */
#include "scene/lighting/StaticLightsFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // The low byte goes out first, so the bytes are little-endian on any host: 4 becomes 04 00 00
  // 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutBox(std::vector<uint8_t>& out, const TAabb& b) {
  const float f[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
  for (float x : f) {
    uint32_t v;
    // Copies the bits instead of converting the number, which the bitwise comparison in SameBits
    // relies on.
    std::memcpy(&v, &x, 4);
    PutU32(out, v);
  }
}
TAabb ReadBox(const uint8_t* p) {
  float f[6];
  for (int i = 0; i < 6; ++i) {
    uint32_t v = GetU32(p + 4 * i);
    std::memcpy(&f[i], &v, 4);
  }
  return TAabb(TVector3(f[0], f[1], f[2]), TVector3(f[3], f[4], f[5]));
}
// Bitwise, so that -0 and 0 differ and a NaN box matches nothing but itself.
bool SameBits(const TAabb& box, const uint8_t* record) {
  std::vector<uint8_t> bytes;
  bytes.reserve(24);
  // The box goes through the same writer as the file, so both sides of the comparison have one
  // byte order.
  PutBox(bytes, box);
  return std::memcmp(bytes.data(), record, 24) == 0;
}

// The roots of the static meshes that relight, once each, with the object
// that first named each one.
bool IsUncached(std::span<CMeshInstance* const> uncached, const CMeshInstance* root) {
  return std::find(uncached.begin(), uncached.end(), root) != uncached.end();
}

void CollectStaticRoots(COctree* database, std::vector<std::pair<CBoundedObject*, CMeshInstance*>>& out,
                        std::span<CMeshInstance* const> uncached) {
  std::vector<CBoundedObject*> all;
  database->QueryAll(&all, ObjectFlags::StaticTerrain);
  for (CBoundedObject* o : all) {
    if (!o->pMeshInstance) continue;
    CMeshInstance* root = o->pMeshInstance->GetRoot();
    // The flag is read from the root, not from the instance the object names, because lighting is
    // computed and stored for a root with its children.
    if (!root->bRelightRangeEnabled || IsUncached(uncached, root)) continue;
    // Several objects can lead to one root; a second record would store its lighting twice.
    if (std::any_of(out.begin(), out.end(), [root](const auto& e) { return e.second == root; })) continue;
    out.emplace_back(o, root);
  }
}
}  // namespace

void GetMeshIdentityStamp(const ShadedMesh* mesh, uint8_t out[16]) {
  // Zeros come first, so a short attribute leaves a zero tail. Meshes without the attribute all
  // share the zero stamp, and then only the box tells their records apart.
  std::memset(out, 0, 16);
  if (!mesh) return;
  int a = mesh->FindAttributeByType(meshattr::kReference);
  if (a < 0) return;
  const std::vector<uint8_t>& data = mesh->vAttributes[static_cast<size_t>(a)].vData;
  std::memcpy(out, data.data(), std::min<size_t>(16, data.size()));
}

void BuildStaticLightsImage(COctree* database, CLightManager* lights, std::vector<uint8_t>& out,
                            std::span<CMeshInstance* const> uncached) {
  out.clear();
  std::vector<std::pair<CBoundedObject*, CMeshInstance*>> kept;
  // Without a database the list stays empty, and the result is still a well-formed image: a header
  // with zero records.
  if (database) CollectStaticRoots(database, kept, uncached);
  DebugPrintf("Saving Static lights on Meshes! - %d static meshes.\n", static_cast<int>(kept.size()));
  size_t size = kStaticLightsHeaderSize;
  for (const auto& k : kept) size += kStaticLightsRecordHead + k.second->GetStaticLightingSize(true);
  out.reserve(size);
  PutU32(out, kStaticLightsVersion);
  PutU32(out, static_cast<uint32_t>(GetRenderGlobals().iLightShift));
  PutU32(out, static_cast<uint32_t>(kept.size()));
  for (const auto& [object, root] : kept) {
    PutBox(out, object->box);
    uint8_t stamp[16];
    GetMeshIdentityStamp(root->pMesh, stamp);
    out.insert(out.end(), stamp, stamp + 16);
    size_t at = out.size();
    // The blocks are sized first and then computed in place. The write pointer is formed after the
    // resize, since growing a vector can move its storage; the offset stays good either way.
    out.resize(at + root->GetStaticLightingSize(true));
    root->ComputeStaticLighting(out.data() + at, lights);
  }
}

bool ApplyStaticLightsImage(COctree* database, const uint8_t* data, size_t size,
                            std::span<CMeshInstance* const> uncached) {
  if (!database || !data) return false;
  // This has to precede the header reads below, and it also keeps size - at from wrapping round in
  // the count test.
  if (size < kStaticLightsHeaderSize) {
    DebugPrintf("Static lights: %zu bytes are shorter than the header.\n", size);
    return false;
  }
  if (GetU32(data) != kStaticLightsVersion) {
    DebugPrintf("Static lights: version %u, not %u.\n", GetU32(data), kStaticLightsVersion);
    return false;
  }
  // The stored colours were computed under the shift in the header, so an image made under another
  // one is refused and not converted.
  if (static_cast<int32_t>(GetU32(data + 4)) != GetRenderGlobals().iLightShift) {
    DebugPrintf("Static lights: made for the light shift %d, not %d.\n", static_cast<int32_t>(GetU32(data + 4)),
                GetRenderGlobals().iLightShift);
    return false;
  }
  const uint32_t count = GetU32(data + 8);
  size_t at = kStaticLightsHeaderSize;
  // Each record needs at least its 40-byte head, so 92 bytes can hold (92 - 12) / 40 = 2 records
  // at most. The test also bounds the reserve below, whose count comes from the file.
  if (count > (size - at) / kStaticLightsRecordHead) {
    DebugPrintf("Static lights: %u records cannot fit in %zu bytes.\n", count, size);
    return false;
  }
  // Every record is matched and sized before any is applied: the blocks
  // carry no length of their own, so only records that together use the
  // file exactly are trusted, and a file for other geometry changes nothing.
  std::vector<std::pair<CMeshInstance*, size_t>> matched;
  matched.reserve(count);
  std::vector<CBoundedObject*> found;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < kStaticLightsRecordHead) {
      DebugPrintf("Static lights: record %u is cut short.\n", i);
      return false;
    }
    const uint8_t* record = data + at;
    const TAabb box = ReadBox(record);
    // The query only narrows the candidates to the neighbourhood; the bitwise box test and the
    // stamp decide.
    database->QueryBox(box, &found, ObjectFlags::StaticTerrain, 0);
    CMeshInstance* root = nullptr;
    for (CBoundedObject* o : found) {
      if (!o->pMeshInstance || !SameBits(o->box, record)) continue;
      CMeshInstance* r = o->pMeshInstance->GetRoot();
      if (IsUncached(uncached, r)) continue;
      uint8_t stamp[16];
      GetMeshIdentityStamp(r->pMesh, stamp);
      if (std::memcmp(stamp, record + 24, 16) != 0) continue;
      root = r;
      break;
    }
    if (!root) {
      DebugPrintf("Static lights: record %u matches no static mesh of this level.\n", i);
      return false;
    }
    at += kStaticLightsRecordHead;
    const size_t blocks = root->GetStaticLightingSize(true);
    // Compared by subtraction, so that a large block size cannot overflow a sum. The loop keeps at
    // <= size throughout, which makes the subtraction valid.
    if (blocks > size - at) {
      DebugPrintf("Static lights: record %u holds fewer bytes than its mesh needs.\n", i);
      return false;
    }
    // Keeps the offset of the blocks behind the head, which is what ApplyStaticLighting reads in
    // the final pass.
    matched.emplace_back(root, at);
    at += blocks;
  }
  if (at != size) {
    DebugPrintf("Static lights: %zu bytes beyond the last record.\n", size - at);
    return false;
  }
  for (const auto& [root, offset] : matched) root->ApplyStaticLighting(data + offset);
  return true;
}

bool SaveStaticLights(COctree* database, CLightManager* lights, const char* path,
                      std::span<CMeshInstance* const> uncached) {
  std::vector<uint8_t> image;
  BuildStaticLightsImage(database, lights, image, uncached);
  if (!path || !plat::WriteWholeFileAtomic(path, image.data(), image.size())) {
    LogFileCreateError(path ? path : "");
    return false;
  }
  return true;
}

bool LoadStaticLights(COctree* database, const char* path, std::span<CMeshInstance* const> uncached) {
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(path, &size);
  if (!data) return false;
  bool ok = ApplyStaticLightsImage(database, data, size, uncached);
  // Freed whether or not the image was accepted; the early return above has no buffer to free.
  FreeFileBuffer(data);
  return ok;
}

void LightStaticRoot(CMeshInstance* root, CLightManager* lights) {
  // The same flag that CollectStaticRoots asks for, so a root the file would leave out for it is
  // not lit here either.
  if (!root || !root->bRelightRangeEnabled) return;
  std::vector<uint8_t> blocks(root->GetStaticLightingSize(true));
  root->ComputeStaticLighting(blocks.data(), lights);
  root->ApplyStaticLighting(blocks.data());
}

bool LoadOrBuildStaticLights(COctree* database, CLightManager* lights, const char* arenaFolder) {
  DebugPrintf("Loading Static Vertex Lights.\n");
  // The folder is joined as it stands and must end in a separator: "arena/" gives
  // "arena/vlights.bin". A null folder means the working directory.
  std::string path = std::string(arenaFolder ? arenaFolder : "") + "vlights.bin";
  if (LoadStaticLights(database, path.c_str())) return true;
  SaveStaticLights(database, lights, path.c_str());
  // Saving computes the image but does not light the meshes; this second load does, and its result
  // is the one reported.
  return LoadStaticLights(database, path.c_str());
}
