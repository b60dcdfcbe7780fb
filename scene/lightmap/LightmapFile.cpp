// The light-map layout file and its page files: writing the layout, and
// loading everything back onto a root instance.
#include <cstring>
#include <vector>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/LightmapPacker.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

void CollectLightmapInstances(CMeshInstance* root, std::vector<CMeshInstance*>& out) {
  // The order of this walk is the order of the sections in the layout file, so writer and loader
  // both depend on it. The stack takes the last child first: a root with children A and B gives
  // root, B, A. A child without faces is left out together with everything below it, while the
  // root is always listed.
  out.clear();
  if (!root) return;
  std::vector<CMeshInstance*> stack{root};
  while (!stack.empty()) {
    CMeshInstance* I = stack.back();
    stack.pop_back();
    for (const MeshChildEntry& c : I->GetChildren())
      if (c.pInstance && c.pInstance->pMesh && c.pInstance->pMesh->uFaceCount > 0) stack.push_back(c.pInstance);
    out.push_back(I);
  }
}

std::string LightmapBaseName(const CMeshInstance* root, const char* base) {
  if (base) return base;
  const std::string& file = root && root->pMesh ? root->pMesh->sFileName : std::string();
  // Cuts a five-character ending, so "hall.mesh" gives "hall". Names of five characters or fewer
  // give an empty string, which LoadLightmaps refuses.
  return file.size() > 5 ? file.substr(0, file.size() - 5) : std::string();
}

void BuildLightmapLayout(CMeshInstance* root, uint32_t pageCount, std::vector<uint8_t>& out) {
  std::vector<CMeshInstance*> walk;
  CollectLightmapInstances(root, walk);
  CByteWriter w;
  const LightmapFaceEntry none;
  for (CMeshInstance* I : walk) {
    const ShadedMesh* mesh = I->pMesh;
    const uint32_t faces = mesh ? mesh->uFaceCount : 0;
    w.U32(kLightmapFileVersion);
    w.U32(faces);
    // Repeated in every section, though LoadLightmaps takes it from the first alone.
    w.U32(pageCount);
    const TVector3* p = faces ? mesh->GetPositions() : nullptr;
    for (uint32_t f = 0; f < faces; ++f) {
      const LightmapFaceEntry* e = I->GetLightmapEntry(f);
      // A face without an entry still gets a record, so the number of records equals the face
      // count in the header.
      if (!e) e = &none;
      for (const auto& uv : e->afUV) w.F32(uv[0]), w.F32(uv[1]);
      w.I32(e->iPage);
      for (uint32_t k = 0; k < 3; ++k) {
        // The corner positions are the key by which MatchLightmapFace finds the face again on
        // loading.
        const TVector3& c = p[mesh->GetFaceVertex(f, k)];
        w.F32(c.x), w.F32(c.y), w.F32(c.z);
      }
    }
  }
  out.swap(w.Buffer());
}

namespace {
void GiveTable(CMeshInstance* I) {
  // An existing table is kept; an instance without a mesh stays without one.
  if (I->pLightmapTable || !I->pMesh) return;
  I->uLightmapFaceCount = I->pMesh->uFaceCount;
  I->pLightmapTable = new LightmapFaceEntry[I->uLightmapFaceCount];
}

uint32_t ShiftOf(uint32_t mask) {
  // Counts the zero bits below the mask: 0x00FF0000 gives 16, and an empty mask gives 0.
  uint32_t s = 0;
  while (mask && !(mask & 1u)) mask >>= 1, ++s;
  return s;
}

uint32_t ShiftPixel(uint32_t pixel, const uint32_t masks[3], int32_t delta) {
  uint32_t out = pixel;
  for (int i = 0; i < 3; ++i) {
    const uint32_t mask = masks[i];
    if (!mask) continue;
    const uint32_t s = ShiftOf(mask), top = mask >> s;
    uint32_t v = (pixel & mask) >> s;
    if (delta > 0) {
      v >>= delta;
    } else {
      // Limiting before the left shift makes bright channels saturate instead of losing their top
      // bits. For eight bits and delta -1 the limit is 127: 50 becomes 100, and 200 becomes 254.
      const uint32_t limit = top >> -delta;
      if (v > limit) v = limit;
      v <<= -delta;
    }
    // Only the bits of this channel are replaced, so alpha and unused bits pass through unchanged.
    out = (out & ~mask) | ((v << s) & mask);
  }
  return out;
}
}  // namespace

void AdjustLightmapShift(CTexture* page, int32_t currentShift) {
  TextureBitmap* b = page ? page->GetBitmap() : nullptr;
  if (!b || !b->HasPixels() || (b->uBytesPerPixel != 4 && b->uBytesPerPixel != 2)) return;
  // Bits 12 and 13 of the page's flags hold the shift it was made with. A page made with 3 and
  // shown at 1 gives -2, so its colours are multiplied by four.
  const int32_t delta = currentShift - int32_t((page->uFlags >> 12) & 3);
  // Shifting a 32-bit value by 32 or more is undefined, hence the range test.
  if (delta == 0 || delta > 31 || delta < -31) return;
  const uint32_t masks[3] = {b->uRedMask, b->uGreenMask, b->uBlueMask};
  const size_t count = size_t(b->uWidth) * b->uHeight;
  const uint8_t* src = b->GetMipData(0);
  std::vector<uint8_t> pixels(src, src + count * b->uBytesPerPixel);
  for (size_t i = 0; i < count; ++i) {
    // Cleared first, because a two-byte pixel fills only half of it.
    uint32_t v = 0;
    std::memcpy(&v, &pixels[i * b->uBytesPerPixel], b->uBytesPerPixel);
    v = ShiftPixel(v, masks, delta);
    std::memcpy(&pixels[i * b->uBytesPerPixel], &v, b->uBytesPerPixel);
  }
  // With a single user the bitmap can be changed in place.
  if (b->uRefCount <= 1) {
    page->SetPixels(pixels.data());
    return;
  }
  // Pages with equal pixels share one bitmap through the database: this page
  // takes a private copy, so the other is not shifted twice.
  const uint32_t flags = page->uFlags, material = page->uMaterial;
  page->CreateFromPixels(pixels.data(), b->uBytesPerPixel, b->uWidth, b->uHeight, b->uRedMask, b->uGreenMask,
                         b->uBlueMask, b->uAlphaMask, b->uFlags & ~texflag::kReleased, page->GetName(), true);
  // Flags and material are put back, so the page keeps them whatever the creation above sets.
  page->uFlags = flags;
  page->uMaterial = material;
}

void ApplyLightmapLayout(CMeshInstance* root, const uint8_t* data, size_t size) {
  std::vector<CMeshInstance*> walk;
  CollectLightmapInstances(root, walk);
  CByteReader r(data, size);
  for (CMeshInstance* I : walk) {
    GiveTable(I);
    if (!I->pLightmapTable) continue;
    if (r.Remaining() > kLightmapSectionHeaderSize) {
      r.U32();  // version: checked once for the file
      const uint32_t count = r.U32();
      r.U32();  // page count
      // The count comes from the file, so each record is also checked against the bytes left.
      for (uint32_t k = 0; k < count && r.Has(kLightmapRecordSize); ++k) {
        LightmapFaceEntry e;
        for (auto& uv : e.afUV) uv[0] = r.F32(), uv[1] = r.F32();
        e.iPage = r.I32();
        TVector3 corners[3];
        for (TVector3& c : corners) c.x = r.F32(), c.y = r.F32(), c.z = r.F32();
        // The record's own index is the first guess, but the entry goes to the face with the same
        // corners, so a mesh whose faces were reordered still gets its maps. Records without a
        // match are dropped.
        const int32_t j = I->MatchLightmapFace(corners, int32_t(k));
        if (j >= 0 && uint32_t(j) < I->uLightmapFaceCount) I->pLightmapTable[j] = e;
      }
      // Follows the loop because the grouping depends on the light-map entries just filled in.
      I->RebuildSectionsByLightmap();
      I->SplitFaceGroupsByLightmap();
    } else {
      I->RebuildSectionsByLightmap();
    }
  }
}

bool CMeshInstance::LoadLightmaps(const char* base) {
  const std::string name = LightmapBaseName(this, base);
  const std::string file = name + "_lightmaps.bin";
  if (name.empty() || !plat::FileExists(file)) return false;
  std::vector<uint8_t> data;
  if (!plat::ReadWholeFile(file, data)) {
    LogFileLoadError(file);
    return false;
  }
  CByteReader header(data.data(), data.size());
  const uint32_t version = header.U32();
  header.U32();  // face count
  const uint32_t pages = header.U32();
  if (data.size() < 4 || version != kLightmapFileVersion) {
    DebugPrintf("*****************OLD VERSION OF LIGHTS.BIN*************** '%s'\n", file.c_str());
    return false;
  }
  // The instance owns these textures. They are deleted only after the version check has passed, so
  // a refused file leaves the current maps in place.
  for (CTexture* t : vLightmapTextures) delete t;
  vLightmapTextures.clear();
  for (uint32_t i = 0; i < pages; ++i) {
    const std::string page = LightmapPageFileName(name, int(i), ".lit");
    // Stops at the first gap instead of skipping it, so that a page's position in the list stays
    // equal to its number in the file.
    if (!plat::FileExists(page)) break;
    auto* t = new CTexture();
    const FileSource source(page, -1);
    if (!t->Load(&source, true) || !t->GetBitmap()) {
      delete t;
      break;
    }
    vLightmapTextures.push_back(t);
    AdjustLightmapShift(t, GetRenderGlobals().iLightShift);
  }
  // With no page loaded, the layout is not applied and the face table stays as it was.
  if (vLightmapTextures.empty()) return false;
  ApplyLightmapLayout(this, data.data(), data.size());
  return true;
}

int32_t CMeshInstance::MatchLightmapFace(const TVector3 corners[3], int32_t k) const {
  if (!pMesh || pMesh->uFaceCount == 0) {
    DebugPrintf("Invalid lightmap data. Regenerate.\n");
    return -1;
  }
  const TVector3* p = pMesh->GetPositions();
  auto same = [&](uint32_t f) {
    for (uint32_t c = 0; c < 3; ++c) {
      const TVector3& v = p[pMesh->GetFaceVertex(f, c)];
      // Exact comparison in the same corner order: the file stores the floats unrounded, so an
      // unchanged mesh matches, while a moved vertex or rotated corners do not.
      if (!(v.x == corners[c].x && v.y == corners[c].y && v.z == corners[c].z)) return false;
    }
    return true;
  };
  if (k < 0) k = 0;
  // The subtraction cannot wrap, since a face count of zero has already returned.
  if (uint32_t(k) > pMesh->uFaceCount - 1) k = int32_t(pMesh->uFaceCount - 1);
  // For an unchanged mesh this succeeds at once; only a miss costs a search through all faces.
  if (same(uint32_t(k))) return k;
  for (uint32_t j = 0; j < pMesh->uFaceCount; ++j)
    if (same(j)) return int32_t(j);
  DebugPrintf("Invalid lightmap data. Regenerate.\n");
  return -1;
}
