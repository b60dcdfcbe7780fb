// The .mesh image: a 240-byte header followed by the blocks its counts and
// flags call for, read and written field by field; and the material pack.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "platform/PlatformFile.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"

namespace {
// 48 bytes of transform and two 4-byte words. The attribute's data follows and is not counted
// here.
constexpr uint64_t kAttributeHeadSize = 56;  // transform, type, length
constexpr uint64_t kTransformSize = 48;
// A 4-byte texture index and three corners of 12 bytes each.
constexpr uint64_t kFaceRecordSize = 40;
// Marks a child that hangs from no attribute; it is exempt from the range check on attachments.
constexpr uint32_t kNoAttachment = 0xffffffff;
constexpr uint32_t kMaxTextureTable = 0x10000;

// The comma operators fix the order of the reads. As arguments of one call they could run in any
// order and mix up the components.
void ReadTransform(CByteReader& r, TTransform& t) {
  for (TVector3& row : t.rot.rows) row.x = r.F32(), row.y = r.F32(), row.z = r.F32();
  t.origin.x = r.F32(), t.origin.y = r.F32(), t.origin.z = r.F32();
}
void WriteTransform(CByteWriter& w, const TTransform& t) {
  for (const TVector3& row : t.rot.rows) w.F32(row.x), w.F32(row.y), w.F32(row.z);
  w.F32(t.origin.x), w.F32(t.origin.y), w.F32(t.origin.z);
}
void ReadVector(CByteReader& r, TVector3& v) { v.x = r.F32(), v.y = r.F32(), v.z = r.F32(); }
void WriteVector(CByteWriter& w, const TVector3& v) { w.F32(v.x), w.F32(v.y), w.F32(v.z); }

// Fixed-size text fields may arrive without a NUL; the last byte is always
// one after reading.
void ReadFixed(CByteReader& r, char* dst, size_t n) {
  r.Bytes(dst, n);
  dst[n - 1] = '\0';
}


// Bulk arrays are decoded straight from the image once their whole extent
// has been checked, without a bounds test per field.
void ReadVectors(CByteReader& r, TVector3* out, size_t n) {
  const uint8_t* p = r.Current();
  for (size_t i = 0; i < n; ++i, p += 12) out[i].Set(ReadF32(p), ReadF32(p + 4), ReadF32(p + 8));
  r.Skip(12 * n);
}
void ReadU16s(CByteReader& r, uint16_t* out, size_t n) {
  const uint8_t* p = r.Current();
  for (size_t i = 0; i < n; ++i, p += 2) out[i] = ReadU16(p);
  r.Skip(2 * n);
}

// Only compares and logs; the cursor stays where it is. It is called before arrays are sized, so
// that a damaged count is refused instead of causing a huge allocation.
bool Fits(const CByteReader& r, uint64_t bytes, const char* what) {
  if (bytes <= r.Remaining()) return true;
  DebugPrintf("ShadedMesh: %s exceed the file.\n", what);
  return false;
}
}  // namespace

// The links, file name and detail number are carried across the clear because the block reader
// looks up the top mesh's counts and the log names the file. pTop must already be set. On damage
// the geometry is cleared again, so no half-read mesh remains.
bool ShadedMesh::ReadBody(const uint8_t* data, size_t size) {
  ShadedMesh* parent = pParent;
  ShadedMesh* top = pTop;
  std::string fileName = sFileName;
  int detail = iDetail;
  ClearGeometry();
  pParent = parent;
  pTop = top;
  sFileName = fileName;
  iDetail = detail;
  CByteReader r(data, size);
  bool lightNormalsSkipped = false;
  if (!ReadBlocks(r, lightNormalsSkipped) || !r.Ok()) {
    DebugPrintf("ShadedMesh: Refusing damaged mesh '%s'.\n", sFileName.c_str());
    ClearGeometry();
    pParent = parent;
    pTop = top;
    return false;
  }
  // What the file lacks is computed now and the file marked for rewriting.
  if (!(uFlags & meshflag::kCoverage) && uFaceCount > 0) {
    DebugPrintf("Updating Mesh: Computing Texture Coverage...\n");
    ComputeTextureCoverage();
    uFlags |= meshflag::kChanged;
  }
  if (!(uFlags & meshflag::kVertexNormals) && uVertexCount > 0) {
    DebugPrintf("Updating Mesh: Computing Vertex Normals...\n");
    ComputeVertexNormals();
    uFlags |= meshflag::kChanged;
  }
  if (lightNormalsSkipped) {
    DebugPrintf("Updating Mesh: Computing Light Normals...\n");
    // The limit passed is π/3 for a mesh of one frame and π for one with more.
    ComputeLightNormals(uFrameCount == 1 ? 1.0471976f : 3.1415927f);
    uFlags |= meshflag::kChanged;
  }
  return true;
}

// Reads the blocks in the one order WriteBody writes them. There are no block offsets in the
// image, so a block that is read too short or too long shifts everything after it. Returning false
// leaves partly filled members for ReadBody to clear.
bool ShadedMesh::ReadBlocks(CByteReader& r, bool& lightNormalsSkipped) {
  if (!Fits(r, kMeshHeaderSize, "Header")) return false;
  iVersion = r.I32();
  uFaceCount = r.U32();
  uVertexCount = r.U32();
  // The skipped stretches of the header are the ones WriteBody fills with zeros. Besides the name,
  // the header fields and gaps come to 208 bytes, and both sides must change together.
  r.Skip(20);
  ReadVector(r, vCentre);
  ReadVector(r, box.min);
  ReadVector(r, box.max);
  fRadius = r.F32();
  fCentreRadius = r.F32();
  uFlags = r.U32();
  ReadFixed(r, szName, kNameSize);
  r.Skip(4);
  uint32_t uvCount = r.U32();
  r.Skip(4);
  // Held in 64 bits so that the size products further down are not computed in 32.
  uint64_t L = r.U32();
  r.Skip(12);
  bool hasGroups = r.U32() != 0;
  bool hasSmoothing = r.U32() != 0;
  uint64_t A = r.U32();
  r.Skip(24);
  uChildCount = r.U32();
  r.Skip(16);
  uFrameCount = r.U32();
  r.Skip(8);
  bool hasFaceNormals = r.U32() != 0;
  r.Skip(4);
  uReserved = r.U32();
  uSlotCount = r.U32();
  r.Skip(8);
  uFaceTextureCount = r.U32();
  r.Skip(4);
  // Another version is not refused. The body is read by the same steps, and the mesh is relabelled
  // and marked as changed.
  if (iVersion != kMeshVersion) {
    DebugPrintf("Updating Mesh Version from %d to %d\n", iVersion, kMeshVersion);
    uFlags |= meshflag::kChanged;
    iVersion = kMeshVersion;
  }
  // Slot and face-texture tables are sized from the header alone (the pack
  // holds the textures), so they get a fixed ceiling instead of the file's.
  if (uSlotCount > kMaxTextureTable || uFaceTextureCount > kMaxTextureTable) {
    DebugPrintf("ShadedMesh: %u texture slots and %u face textures exceed %u.\n", uSlotCount, uFaceTextureCount,
                kMaxTextureTable);
    return false;
  }
  if (uFrameCount == 0) {
    DebugPrintf("ShadedMesh: Frame count 0.\n");
    return false;
  }
  const uint64_t F = uFaceCount, V = uVertexCount, N = uFrameCount;
  uCurrentFrame = 0;

  // Every pass over the frames (normals computed on loading, frame
  // transforms) costs the faces or at least one step per frame: a count that
  // the file's bytes do not pay for would stall the load, as a frame count
  // of 2^32 on a mesh without vertices did.
  if (SizeMul(F > 0 ? F : 1, N) > r.Size()) {
    DebugPrintf("ShadedMesh: %u faces in %u frames exceed the file.\n", unsigned(F), unsigned(N));
    return false;
  }

  // 1 to 4: indices, positions, face records, uvs.
  if (!Fits(r, SizeAdd(SizeMul(6 + kFaceRecordSize, F), SizeMul(12, V, N), SizeMul(8, uvCount)),
            "Faces, vertices and uvs"))
    return false;
  vIndices.resize(3 * F);
  ReadU16s(r, vIndices.data(), vIndices.size());
  // Indices count within one frame, so the limit is V and not V * N. Later code indexes the vertex
  // arrays with them without a test of its own.
  for (uint16_t i : vIndices)
    if (i >= V) {
      DebugPrintf("ShadedMesh: Face index %u beyond %u vertices.\n", unsigned(i), unsigned(V));
      return false;
    }
  vAllPositions.resize(V * N);
  ReadVectors(r, vAllPositions.data(), vAllPositions.size());
  // A point that is no number has no place: every box built over it is
  // refused by the octree, and whatever stands on it is nowhere.
  for (size_t i = 0; i < vAllPositions.size(); ++i) {
    const TVector3& v = vAllPositions[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      // Positions lie frame after frame, so entry 250 of a mesh with 100 vertices is vertex 50 of
      // frame 2. V cannot be 0 here, because the loop would have no entries.
      DebugPrintf("ShadedMesh: Vertex %u of frame %u is not a finite point.\n", unsigned(i % V), unsigned(i / V));
      return false;
    }
  }
  // A child's faces index the top mesh's face textures, so the top's header must have been read
  // before its children. For the top itself this is the count just read.
  const uint32_t faceTextures = pTop ? pTop->uFaceTextureCount : uFaceTextureCount;
  vFaces.resize(F);
  const uint8_t* p = r.Current();
  for (MeshFace& f : vFaces) {
    f.iTexture = int32_t(ReadU32(p));
    // -1 is accepted as a face without a texture; anything lower, or at or past the count, is
    // refused.
    if (f.iTexture < -1 || (f.iTexture >= 0 && uint32_t(f.iTexture) >= faceTextures)) {
      DebugPrintf("ShadedMesh: Face texture %d beyond %u.\n", f.iTexture, faceTextures);
      return false;
    }
    for (int k = 0; k < 3; ++k) {
      // Corner k starts 4 + 12 * k bytes into the record: corner 2 takes bytes 28 to 39, the end
      // of the 40.
      const uint8_t* c = p + 4 + 12 * k;
      f.corners[k].uUv = ReadU32(c);
      f.corners[k].uLightNormal = ReadU32(c + 4);
      f.corners[k].uColor = ReadU32(c + 8);
    }
    p += kFaceRecordSize;
  }
  r.Skip(kFaceRecordSize * F);
  vUvs.resize(uvCount);
  p = r.Current();
  for (MeshUv& uv : vUvs) uv.u = ReadF32(p), uv.v = ReadF32(p + 4), p += 8;
  r.Skip(8ull * uvCount);
  // A uv index out of range is moved to entry 0 instead of refusing the mesh. When the file has no
  // uvs at all, every corner ends up at 0, and the entry added below makes that index valid.
  for (MeshFace& f : vFaces)
    for (MeshCorner& c : f.corners)
      if (c.uUv >= uvCount) c.uUv = 0;
  if (F > 0 && vUvs.empty()) vUvs.push_back(MeshUv{0, 0});

  // 5, 6: face and light normals.
  if (hasFaceNormals && F * N > 0) {
    if (!Fits(r, SizeMul(12, F, N), "Face normals")) return false;
    vAllFaceNormals.resize(F * N);
    ReadVectors(r, vAllFaceNormals.data(), vAllFaceNormals.size());
  }
  if (L > 0 && (uFlags & meshflag::kLightNormalsCurrent)) {
    // Each normal has a 12-byte record and 2 bytes per frame, and each face has three 4-byte
    // corner entries.
    if (!Fits(r, SizeAdd(SizeMul(12, L), SizeMul(12, F), SizeMul(2, N, L)), "Light normals")) return false;
    vLightNormals.resize(L);
    for (MeshLightNormal& l : vLightNormals) {
      l.uVertex = r.U32(), l.uFirst = r.U32(), l.uEnd = r.U32();
      // uFirst to uEnd is a half-open range in the corner list, which has 3 * F entries. An empty
      // range is allowed.
      if (l.uVertex >= V || l.uFirst > l.uEnd || l.uEnd > 3 * F) {
        DebugPrintf("ShadedMesh: Light normal outside the mesh.\n");
        return false;
      }
    }
    vLightNormalCorners.resize(3 * F);
    // Corner entries come in two forms, face * 3 + corner or face * 4 + corner, and memory holds
    // only the second. Entry 7 of the first form is corner 1 of face 2 and becomes 1 + 4 * 2 = 9.
    // In the second form a remainder of 3 names no corner, so 11 is refused.
    bool byFour = (uFlags & meshflag::kCornerEntriesByFour) != 0;
    for (uint32_t& e : vLightNormalCorners) {
      e = r.U32();
      if (!byFour) {
        if (e >= 3 * F) {
          DebugPrintf("ShadedMesh: Light-normal corner %u beyond the faces.\n", e);
          return false;
        }
        e = (e % 3) + 4 * (e / 3);
      } else if (e / 4 >= F || e % 4 > 2) {
        DebugPrintf("ShadedMesh: Light-normal corner %u beyond the faces.\n", e);
        return false;
      }
    }
    // The entries now have this form whatever the file held, so the flag must say so, or a written
    // file would be converted a second time on its next reading.
    uFlags |= meshflag::kCornerEntriesByFour;
    vAllLightNormalValues.resize(N * L);
    ReadU16s(r, vAllLightNormalValues.data(), vAllLightNormalValues.size());
    for (const MeshFace& f : vFaces)
      for (const MeshCorner& c : f.corners)
        if (c.uLightNormal >= L) {
          DebugPrintf("ShadedMesh: Corner light normal %u beyond %u.\n", c.uLightNormal, unsigned(L));
          return false;
        }
  } else if (L > 0) {
    // This form takes 12 bytes per normal and frame on top of the 12-byte record, hence N + 1. It
    // is stepped over, not decoded: 4 faces, 10 normals and one frame skip 48 + 240 = 288 bytes.
    if (!r.Skip(SizeAdd(SizeMul(12, F), SizeMul(12, L, N + 1)))) {
      DebugPrintf("ShadedMesh: Old light normals exceed the file.\n");
      return false;
    }
    lightNormalsSkipped = true;
  }

  // 7, 8: face and smoothing groups.
  if (hasGroups) {
    pFaceGroups = std::make_unique<MeshFaceGroups>();
    if (!pFaceGroups->Read(r, uFaceCount)) return false;
  }
  if (hasSmoothing) {
    if (!Fits(r, SizeMul(4, F), "Smoothing groups")) return false;
    vSmoothing.resize(F);
    for (uint32_t& s : vSmoothing) s = r.U32();
  }

  // 9 to 11: attributes, frame transforms, child attachments.
  if (!Fits(r, SizeMul(kAttributeHeadSize + 4, A), "Attributes")) return false;
  vAttributes.resize(A);
  for (MeshAttribute& a : vAttributes) {
    if (!Fits(r, kAttributeHeadSize, "Attributes")) return false;
    ReadTransform(r, a.transform);
    a.iType = r.I32();
    uint32_t length = r.U32();
    if (!Fits(r, length, "Attribute data")) return false;
    a.vData.resize(length);
    if (length > 0) r.Bytes(a.vData.data(), length);
  }
  if (!Fits(r, SizeMul(4, A), "Frame-transform markers")) return false;
  std::vector<uint32_t> marked(A);
  uint64_t markedCount = 0;
  // The markers for all attributes come before the first transform, so the total can be checked
  // before anything is allocated. Markers 1, 0, 1 in 10 frames need 2 * 10 * 48 = 960 bytes.
  for (uint32_t& m : marked) markedCount += (m = r.U32()) != 0;
  if (!Fits(r, SizeMul(markedCount, N, kTransformSize), "Frame transforms")) return false;
  vFrameTransforms.resize(A);
  for (size_t i = 0; i < A; ++i) {
    // An unmarked attribute keeps an empty list, which is also how the writer recognises it.
    if (!marked[i]) continue;
    vFrameTransforms[i].assign(N, TTransform::Identity());
    for (TTransform& t : vFrameTransforms[i]) ReadTransform(r, t);
  }
  if (!Fits(r, 4ull * uChildCount, "Child attachments")) return false;
  vChildAttachment.resize(uChildCount);
  for (uint32_t& c : vChildAttachment)
    if ((c = r.U32()) != kNoAttachment && c >= A) {
      DebugPrintf("ShadedMesh: Child hangs from attribute %u of %u.\n", c, unsigned(A));
      return false;
    }

  // 12: textures.
  bool isTop = pTop == this;
  if (uFlags & meshflag::kMaterialPack) {
    if (!Fits(r, kPackNameSize, "Pack name")) return false;
    // Only the top mesh keeps the pack name. A child's image has the field as well, so it must be
    // stepped over to stay aligned with the blocks that follow.
    if (isTop)
      ReadFixed(r, szPackName, kPackNameSize);
    else
      r.Skip(kPackNameSize);
  } else {
    // A child's image repeats one name field for each slot of the top mesh, so the count comes
    // from the top. The names are read past but kept only by the top.
    uint64_t slots = isTop ? uSlotCount : pTop->uSlotCount;
    if (!Fits(r, SizeMul(kTextureNameSize, slots), "Texture names")) return false;
    for (uint64_t i = 0; i < slots; ++i) {
      char name[kTextureNameSize];
      ReadFixed(r, name, kTextureNameSize);
      if (isTop) vTextureNames.emplace_back(name);
    }
  }
  if (isTop) {
    // The tables get their size here, with no texture in them yet.
    vSlots.resize(uSlotCount);
    vFaceTextures.assign(uFaceTextureCount, nullptr);
  }

  // 13 to 19: the flagged blocks.
  if (uFlags & meshflag::kVertexNormals) {
    if (!Fits(r, SizeMul(2, V, N), "Vertex normals")) return false;
    vAllVertexNormals.resize(V * N);
    ReadU16s(r, vAllVertexNormals.data(), vAllVertexNormals.size());
  }
  if (uFlags & meshflag::kCoverage) {
    if (!Fits(r, 4ull * uFaceTextureCount, "Texture coverage")) return false;
    vCoverage.resize(uFaceTextureCount);
    for (float& c : vCoverage) c = r.F32();
  }
  if (uFlags & meshflag::kPatch) {
    // Held locally until it has been read in full, so a damaged block is never handed to
    // SetPatchData.
    auto patch = std::make_unique<PatchMeshData>();
    if (!patch->Read(r, uFaceCount)) return false;
    SetPatchData(std::move(patch));
  }
  if (uFlags & meshflag::kKeyTracks) {
    pKeyTracks = std::make_unique<KeyTrackSet>();
    if (!pKeyTracks->Read(r)) return false;
  }
  if (uFlags & meshflag::kSkin) {
    pSkin = std::make_unique<SkinData>();
    if (!pSkin->Read(r, uVertexCount)) return false;
  }
  if (uFlags & meshflag::kSections) {
    pSections = std::make_unique<MeshSectionTable>();
    if (!pSections->Read(r, uFaceCount)) return false;
  }
  // A child without a skin of its own takes bones from the top mesh's skin. The skin block has to
  // be read before this point for the bone check to see it.
  const SkinData* skin = pSkin ? pSkin.get() : (pTop ? pTop->pSkin.get() : nullptr);
  if (uFlags & meshflag::kAttributeBones) {
    if (!Fits(r, SizeMul(4, A), "Attribute bones")) return false;
    vAttributeBones.resize(A);
    // -1 is an attribute without a bone. Any other number needs a skin and must lie below its bone
    // count.
    for (int32_t& b : vAttributeBones)
      if ((b = r.I32()) != -1 && (!skin || b < 0 || uint32_t(b) >= skin->GetBoneCount())) {
        DebugPrintf("ShadedMesh: Attribute hangs from missing bone %d.\n", b);
        return false;
      }
  } else {
    // Without the block every attribute still gets an entry, so the list stays parallel to
    // vAttributes.
    vAttributeBones.assign(A, -1);
  }
  return true;
}

// Must follow WriteBody block for block. Two faces, four vertices, one frame and four uvs give 240
// + 92 + 48 + 32 = 412 bytes before the optional blocks and the texture names. An object block
// counts only when both its flag and its object are there, because the writer drops the flag of a
// missing object.
uint64_t ShadedMesh::GetFileSize() const {
  const uint64_t F = uFaceCount, V = uVertexCount, N = uFrameCount, L = vLightNormals.size();
  uint64_t s = kMeshHeaderSize + 46 * F + 12 * V * N + 8 * vUvs.size();
  if (!vAllFaceNormals.empty() && F * N > 0) s += 12 * F * N;
  if (L > 0) s += 12 * L + 2 * N * L + 12 * F;
  if (pFaceGroups) s += pFaceGroups->GetSerializedSize();
  if (!vSmoothing.empty()) s += 4 * F;
  for (size_t i = 0; i < vAttributes.size(); ++i) {
    // The extra 4 bytes are the attribute's frame-transform marker, written after all the
    // attributes.
    s += 4 + kAttributeHeadSize + vAttributes[i].vData.size();
    if (i < vFrameTransforms.size() && !vFrameTransforms[i].empty()) s += kTransformSize * N;
  }
  s += 4ull * vChildAttachment.size();
  s += (uFlags & meshflag::kMaterialPack) ? kPackNameSize : kTextureNameSize * uint64_t(pTop->uSlotCount);
  if (uFlags & meshflag::kVertexNormals) s += 2 * V * N;
  if (uFlags & meshflag::kCoverage) s += 4ull * uFaceTextureCount;
  if ((uFlags & meshflag::kPatch) && pPatch) s += pPatch->GetSerializedSize();
  if ((uFlags & meshflag::kKeyTracks) && pKeyTracks) s += pKeyTracks->GetSerializedSize();
  if ((uFlags & meshflag::kSkin) && pSkin) s += pSkin->GetSerializedSize();
  if ((uFlags & meshflag::kSections) && pSections) s += pSections->GetSerializedSize();
  if (uFlags & meshflag::kAttributeBones) s += 4ull * vAttributes.size();
  return s;
}

// Changes the mesh as well as writing it: the version and flags are settled first, because the
// header holds them and the reader decides from them which blocks follow. pTop must be set, since
// the texture block is taken from the top mesh.
void ShadedMesh::WriteBody(CByteWriter& w) {
  if (iVersion != kMeshVersion) {
    DebugPrintf("Updating Mesh To Current Version!\n");
    iVersion = kMeshVersion;
  }
  // Blocks whose object is missing are not written, so their flags go too.
  if (!pPatch) uFlags &= ~meshflag::kPatch;
  if (!pKeyTracks) uFlags &= ~meshflag::kKeyTracks;
  if (!pSkin) uFlags &= ~meshflag::kSkin;
  if (!pSections) uFlags &= ~meshflag::kSections;
  const uint64_t F = uFaceCount, N = uFrameCount;
  const uint32_t L = uint32_t(vLightNormals.size());
  // Light normals are written only in the short form with face * 4 + corner entries, so both flags
  // have to announce it.
  if (L > 0) uFlags |= meshflag::kLightNormalsCurrent | meshflag::kCornerEntriesByFour;
  // Header: in-memory pointers and the current frame are written as zeros,
  // presence words as 1.
  w.I32(iVersion);
  w.U32(uFaceCount);
  w.U32(uVertexCount);
  w.Zeros(20);
  WriteVector(w, vCentre);
  WriteVector(w, box.min);
  WriteVector(w, box.max);
  w.F32(fRadius);
  w.F32(fCentreRadius);
  w.U32(uFlags);
  w.Bytes(szName, kNameSize);
  w.Zeros(4);
  w.U32(uint32_t(vUvs.size()));
  w.Zeros(4);
  w.U32(L);
  w.Zeros(12);
  w.U32(pFaceGroups ? 1 : 0);
  w.U32(vSmoothing.empty() ? 0 : 1);
  w.U32(uint32_t(vAttributes.size()));
  w.Zeros(24);
  // Taken from the list that is written below, so that the count and the block agree.
  w.U32(uint32_t(vChildAttachment.size()));
  w.Zeros(16);
  w.U32(uFrameCount);
  w.Zeros(8);
  w.U32(!vAllFaceNormals.empty() && F * N > 0 ? 1 : 0);
  w.Zeros(4);
  w.U32(uReserved);
  w.U32(uSlotCount);
  w.Zeros(8);
  w.U32(uFaceTextureCount);
  w.Zeros(4);

  for (uint16_t i : vIndices) w.U16(i);
  for (const TVector3& p : vAllPositions) WriteVector(w, p);
  for (const MeshFace& f : vFaces) {
    w.I32(f.iTexture);
    for (const MeshCorner& c : f.corners) w.U32(c.uUv), w.U32(c.uLightNormal), w.U32(c.uColor);
  }
  for (const MeshUv& uv : vUvs) w.F32(uv.u), w.F32(uv.v);
  if (!vAllFaceNormals.empty() && F * N > 0)
    for (const TVector3& n : vAllFaceNormals) WriteVector(w, n);
  if (L > 0) {
    for (const MeshLightNormal& l : vLightNormals) w.U32(l.uVertex), w.U32(l.uFirst), w.U32(l.uEnd);
    // The reader expects exactly three entries per face, so a shorter list is filled up with
    // zeros.
    for (size_t i = 0; i < 3 * F; ++i) w.U32(i < vLightNormalCorners.size() ? vLightNormalCorners[i] : 0);
    for (uint16_t n : vAllLightNormalValues) w.U16(n);
  }
  if (pFaceGroups) pFaceGroups->Write(w);
  if (!vSmoothing.empty())
    for (uint32_t s : vSmoothing) w.U32(s);
  for (const MeshAttribute& a : vAttributes) {
    WriteTransform(w, a.transform);
    w.I32(a.iType);
    w.U32(a.GetDataLength());
    w.Bytes(a.vData.data(), a.vData.size());
  }
  // All markers first, then the transforms of the marked attributes alone. An attribute with an
  // empty list adds nothing to the second loop.
  for (size_t i = 0; i < vAttributes.size(); ++i)
    w.U32(i < vFrameTransforms.size() && !vFrameTransforms[i].empty() ? 1 : 0);
  for (size_t i = 0; i < vAttributes.size() && i < vFrameTransforms.size(); ++i)
    for (const TTransform& t : vFrameTransforms[i]) WriteTransform(w, t);
  for (uint32_t c : vChildAttachment) w.U32(c);
  if (uFlags & meshflag::kMaterialPack) {
    // A child writes the top's name here too, which keeps its image in the layout the reader steps
    // over.
    w.Bytes(pTop->szPackName, kPackNameSize);
  } else {
    // One field is written per slot even when a name is missing, because the reader counts slots,
    // not names.
    for (uint32_t i = 0; i < pTop->uSlotCount; ++i)
      w.FixedString(i < pTop->vTextureNames.size() ? pTop->vTextureNames[i] : std::string(), kTextureNameSize);
  }
  if (uFlags & meshflag::kVertexNormals)
    for (size_t i = 0; i < size_t(uVertexCount) * N; ++i)
      w.U16(i < vAllVertexNormals.size() ? vAllVertexNormals[i] : 0);
  if (uFlags & meshflag::kCoverage)
    for (uint32_t i = 0; i < uFaceTextureCount; ++i) w.F32(i < vCoverage.size() ? vCoverage[i] : 0.0f);
  // The pointers below need no test, since the flags of missing objects were cleared at the start.
  if (uFlags & meshflag::kPatch) pPatch->Write(w);
  if (uFlags & meshflag::kKeyTracks) pKeyTracks->Write(w);
  if (uFlags & meshflag::kSkin) pSkin->Write(w);
  if (uFlags & meshflag::kSections) pSections->Write(w);
  if (uFlags & meshflag::kAttributeBones)
    for (size_t i = 0; i < vAttributes.size(); ++i) w.I32(i < vAttributeBones.size() ? vAttributeBones[i] : -1);
}

std::string ShadedMesh::MakeMaterialPackName(const std::string& meshFileName) {
  // The base name only: a folder with a dot in its name must not cut it.
  size_t slash = meshFileName.find_last_of("\\/");
  // For "units/v1.2/tank.lod.mesh" the base is "tank.lod.mesh", and the cut at its first dot gives
  // "tank_materials.mob". A name without a dot is used whole.
  std::string base = slash == std::string::npos ? meshFileName : meshFileName.substr(slash + 1);
  std::string name = base.substr(0, base.find('.')) + "_materials.mob";
  // One byte is left for the terminating NUL of the fixed field.
  if (name.size() > kPackNameSize - 1) name.resize(kPackNameSize - 1);
  return name;
}

// Encodes the textures first, because the table in front of them needs their offsets and sizes,
// then joins table and records. If a texture cannot be encoded, out keeps what it held.
bool ShadedMesh::BuildMaterialPack(std::vector<uint8_t>& out) {
  const uint32_t n = uSlotCount;
  CByteWriter head;
  head.U32(1);
  head.U32(n);
  std::vector<uint8_t> records;
  struct Entry {
    uint32_t offset, size;
  };
  std::vector<Entry> entries(n);
  // Offsets count from the start of the pack. The head written below is 8 bytes and 76 per slot
  // (64 of name and three words), so both constants have to agree with it; two slots put the first
  // record at 160.
  const size_t base = kPackHeaderSize + kPackEntrySize * n;
  for (uint32_t k = 0; k < n; ++k) {
    entries[k].offset = uint32_t(base + records.size());
    CTexture* t = k < vSlots.size() ? vSlots[k].get() : nullptr;
    if (t) {
      TextureBitmap* b = t->GetBitmap();
      // A texture may be known without its pixels being in memory, so it is loaded before
      // encoding.
      if (!b || !b->HasPixels()) t->Load(nullptr, true);
      size_t before = records.size();
      if (!t->WriteRecord(records, 1)) {
        DebugPrintf("ShadedMesh: Could not encode texture %u for the material pack.\n", k);
        return false;
      }
      entries[k].size = uint32_t(records.size() - before);
    } else {
      // An empty slot keeps its table entry with size 0, so that entry k still belongs to slot k.
      entries[k].size = 0;
    }
  }
  for (uint32_t k = 0; k < n; ++k) {
    char name[64] = {};
    std::snprintf(name, sizeof name, "Texture%u.map", k);
    head.Bytes(name, sizeof name);
    head.U32(k);
    head.U32(entries[k].offset);
    head.U32(entries[k].size);
  }
  out = std::move(head.Buffer());
  out.insert(out.end(), records.begin(), records.end());
  return true;
}

// Switches the mesh from loose texture names to a material pack. GetFileSize and WriteBody choose
// the texture block by the flag set here, so this belongs before them. A child only takes the
// flag; the pack and its name are the top's work.
bool ShadedMesh::WriteTextures(bool writePack) {
  ShadedMesh* top = pTop;
  bool anyTexture = false;
  for (const auto& t : top->vSlots) anyTexture |= t != nullptr;
  // Loose names whose textures are not in memory would be lost with the
  // switch: such a mesh keeps them.
  bool anyName = false;
  for (const std::string& s : top->vTextureNames) anyName |= !s.empty();
  if (anyName && !anyTexture) return false;
  if (IsTop()) {
    std::string pack = MakeMaterialPackName(sFileName);
    // Without writePack, or with no texture in memory, no file is written, but the pack name and
    // the flag are still set.
    if (writePack && anyTexture) {
      DebugPrintf("ShadedMesh: Writing Textures To File...\n");
      std::vector<uint8_t> bytes;
      if (!BuildMaterialPack(bytes)) return false;
      size_t slash = sFileName.find_last_of("\\/");
      std::string folder = slash == std::string::npos ? "." : sFileName.substr(0, slash);
      std::string path = folder + "/" + pack;
      // The names are cleared and the flag set only after this succeeds, so a failed write leaves
      // the mesh with its loose names.
      if (!plat::WriteWholeFileAtomic(path, bytes.data(), bytes.size())) {
        LogFileCreateError(path);
        return false;
      }
    }
    std::memset(szPackName, 0, sizeof szPackName);
    // The field was zeroed and the name is at most kPackNameSize - 1 long, so a NUL always follows
    // it.
    std::memcpy(szPackName, pack.data(), pack.size());
    vTextureNames.clear();
  }
  uFlags |= meshflag::kMaterialPack;
  return true;
}
