/*
 * Builds, queries and moves one mesh held in memory. Create sizes the arrays and resets the flags,
 * so attributes, tracks, skin, patches and sections are added after it, and ComputeBounds runs
 * once the points are in place. Slots own their textures while face textures only borrow them, and
 * lookups go through the top mesh so that children share its set. Attributes live in three
 * parallel arrays under one index.
 */
#include "scene/mesh/ShadedMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/DebugLog.h"
#include "scene/mesh/NormalTable.h"
#include "scene/sprite/MeshSpriteSet.h"
#include "scene/texture/Texture.h"

MeshSectionParams MeshSectionParams::ForLoad(uint32_t faceCount) {
  MeshSectionParams p;
  p.uMinClusterFaces = faceCount;
  p.bRecurse = true;
  p.bSortTextures = true;
  p.fMaxX = p.fMaxY = p.fMaxZ = FLT_MAX;
  p.uBoneLimit = 12;
  return p;
}

ShadedMesh::ShadedMesh() = default;

ShadedMesh::~ShadedMesh() { Release(); }

// Leaves the file name, the sprite sets, the version and the parent and top links alone, so that
// Create can refill a mesh in its place in the tree. Children are owned and go with their vector.
// The frame count returns to 1, not 0, which keeps frame 0 valid.
void ShadedMesh::ClearGeometry() {
  uFaceCount = uVertexCount = 0;
  vIndices.clear();
  vEdges.clear();
  vVertexToCorner.clear();
  vCentre.Set(0, 0, 0);
  box = TAabb({0, 0, 0}, {0, 0, 0});
  fRadius = fCentreRadius = 0.0f;
  uFlags = 0;
  std::memset(szName, 0, sizeof szName);
  vFaces.clear();
  vUvs.clear();
  vLightNormalCorners.clear();
  vLightNormals.clear();
  vAllLightNormalValues.clear();
  pFaceGroups.reset();
  vSmoothing.clear();
  vAttributes.clear();
  vFrameTransforms.clear();
  uChildCount = 0;
  vChildren.clear();
  vChildAttachment.clear();
  uFrameCount = 1;
  uCurrentFrame = 0;
  vAllPositions.clear();
  vAllFaceNormals.clear();
  uReserved = 0;
  vFaceTextures.clear();
  vSlots.clear();
  uSlotCount = 0;
  vTextureNames.clear();
  uFaceTextureCount = 0;
  vCoverage.clear();
  vAllVertexNormals.clear();
  pDeviceData.reset();
  pPatch.reset();
  pKeyTracks.reset();
  pSkin.reset();
  std::memset(szPackName, 0, sizeof szPackName);
  pGridData.reset();
  pSections.reset();
  vAttributeBones.clear();
  vSounds.clear();
}

void ShadedMesh::Release() {
  pSpriteSet.reset();
  pShadowSpriteSet.reset();
  sFileName.clear();
  bTexturesLoaded = false;
  ClearGeometry();
}

// Case-sensitive, and the first test wins: a name holding both marks counts as kLod.
uint32_t ShadedMesh::ClassifyName(const char* name) {
  if (std::strstr(name, "_LOD")) return meshflag::kLod;
  if (std::strstr(name, "_INTERNAL")) return meshflag::kInternal;
  return meshflag::kOrdinary;
}

// Clearing first and copying at most kNameSize - 1 characters keeps the last byte zero, so a
// longer name is cut but still terminated. Null gives an empty name.
void ShadedMesh::SetName(const char* name) {
  std::memset(szName, 0, sizeof szName);
  std::strncpy(szName, name ? name : "", kNameSize - 1);
}

// Positions are held for all frames in a row: 100 vertices in 3 frames take 300 entries, and a
// frame count of 0 is taken as 1. The flags are derived afresh from the name as stored, so a mark
// beyond the cut is not seen and flags raised earlier are lost.
bool ShadedMesh::Create(const char* name, uint32_t vertexCount, uint32_t faceCount, uint32_t slotCount,
                        uint32_t faceTextureCount, uint32_t uvCount, uint32_t frameCount) {
  ShadedMesh* parent = pParent;
  ShadedMesh* top = pTop;
  ClearGeometry();
  pParent = parent;
  pTop = top;
  if (frameCount == 0) frameCount = 1;
  iVersion = kMeshVersion;
  SetName(name);
  uFlags = ClassifyName(szName);
  uVertexCount = vertexCount;
  uFaceCount = faceCount;
  uFrameCount = frameCount;
  vAllPositions.assign(size_t(vertexCount) * frameCount, TVector3(0, 0, 0));
  vIndices.assign(size_t(faceCount) * 3, 0);
  vFaces.assign(faceCount, MeshFace());
  vUvs.assign(uvCount, MeshUv{0, 0});
  uSlotCount = slotCount;
  vSlots.resize(slotCount);
  uFaceTextureCount = faceTextureCount;
  vFaceTextures.assign(faceTextureCount, nullptr);
  return true;
}

// Fills indices and texture coordinates only; positions stay at the origin for the caller to set.
// With n = 3 there are 9 vertices, 8 faces and coordinates at 0, 0.5 and 1. The slots take
// ownership of the textures, so one texture must not appear twice in the list.
bool ShadedMesh::CreateGrid(uint32_t n, CTexture* const* textures, uint32_t textureCount) {
  if (n < 2) return false;
  Create("Grid", n * n, 2 * (n - 1) * (n - 1), textureCount, textureCount, n * n, 1);
  for (uint32_t i = 0; i < textureCount; ++i) {
    SetTexture(i, textures ? textures[i] : nullptr);
    vFaceTextures[i] = textures ? textures[i] : nullptr;
  }
  for (uint32_t j = 0; j < n; ++j)
    for (uint32_t i = 0; i < n; ++i) vUvs[i + n * j] = MeshUv{float(i) / float(n - 1), float(j) / float(n - 1)};
  uint32_t f = 0;
  for (uint32_t j = 0; j + 1 < n; ++j)
    for (uint32_t i = 0; i + 1 < n; ++i) {
      // d is the vertex at the cell's right on row j. For n = 3 the first cell has d = 1 and gives
      // (0, 3, 1) and (3, 4, 1), which share the edge 1–3 and wind the same way. Coordinates are
      // laid out like vertices, so one number serves for both.
      uint32_t d = i + 1 + n * j;
      const uint32_t tri[2][3] = {{d - 1, d + n - 1, d}, {d + n - 1, d + n, d}};
      for (const auto& t : tri) {
        MeshFace& face = vFaces[f];
        face.iTexture = 0;
        for (int k = 0; k < 3; ++k) {
          vIndices[f * 3 + k] = uint16_t(t[k]);
          face.corners[k].uUv = t[k];
        }
        ++f;
      }
    }
  return true;
}

// The three arrays must grow together, since the returned index is used in each of them. Per-frame
// transforms start as uFrameCount copies of t, so the frame count has to be set beforehand. A NaN
// is only logged; the attribute is still added.
int ShadedMesh::AddAttribute(const TTransform& t, int32_t type, const void* data, uint32_t length, bool withFrames,
                             int32_t boneIndex) {
  uFlags |= meshflag::kAttributeBones;
  const float* v = &t.rot.rows[0].x;
  bool bad = false;
  for (int i = 0; i < 9; ++i) bad |= std::isnan(v[i]);
  bad |= std::isnan(t.origin.x) || std::isnan(t.origin.y) || std::isnan(t.origin.z);
  if (bad) DebugPrintf("Bad Orientation!\n");
  MeshAttribute& a = vAttributes.emplace_back();
  a.transform = t;
  a.iType = type;
  if (length > 0) a.SetData(data, length);
  vFrameTransforms.emplace_back();
  if (withFrames) vFrameTransforms.back().assign(uFrameCount, t);
  vAttributeBones.push_back(boneIndex);
  return int(vAttributes.size() - 1);
}

int ShadedMesh::FindAttributeByType(int32_t type) const {
  for (size_t i = 0; i < vAttributes.size(); ++i)
    if (vAttributes[i].iType == type) return int(i);
  return -1;
}

void ShadedMesh::CollectAttributesByType(int32_t type, std::vector<int>& out) const {
  out.clear();
  for (size_t i = 0; i < vAttributes.size(); ++i)
    if (vAttributes[i].iType == type) out.push_back(int(i));
}

// Compares the whole text, ignoring case. The lengths are matched first because strncasecmp alone
// would accept a longer marker that merely begins with the wanted text.
int ShadedMesh::FindAttributeByName(const char* text) const {
  std::string_view want(text);
  for (size_t i = 0; i < vAttributes.size(); ++i) {
    if (vAttributes[i].iType != meshattr::kTextMarker) continue;
    std::string_view have = vAttributes[i].GetText();
    if (have.size() == want.size() && strncasecmp(have.data(), want.data(), want.size()) == 0) return int(i);
  }
  return -1;
}

// Tries each start position: "gun" is found in "LeftGun01" at 4. Adding to p instead of
// subtracting the lengths avoids unsigned wrap when the marker is shorter than the wanted text. An
// empty text matches the first marker.
int ShadedMesh::FindAttributeContaining(const char* text) const {
  std::string_view want(text);
  for (size_t i = 0; i < vAttributes.size(); ++i) {
    if (vAttributes[i].iType != meshattr::kTextMarker) continue;
    std::string_view have = vAttributes[i].GetText();
    for (size_t p = 0; p + want.size() <= have.size(); ++p)
      if (strncasecmp(have.data() + p, want.data(), want.size()) == 0) return int(i);
  }
  return -1;
}

int32_t ShadedMesh::GetAttributeBone(int attribute) const {
  return attribute >= 0 && size_t(attribute) < vAttributeBones.size() ? vAttributeBones[size_t(attribute)] : -1;
}

// A frame out of range is ignored and the current one kept, so uCurrentFrame stays below
// uFrameCount.
void ShadedMesh::SetFrame(uint32_t n) {
  if (n >= uFrameCount) return;
  uCurrentFrame = n;
}

TVector3 ShadedMesh::GetPackedVertexNormal(uint32_t vertex) const {
  const uint16_t* p = GetPackedVertexNormals();
  return p && vertex < uVertexCount ? GetTableNormal(p[vertex]) : TVector3(0, 0, 1);
}

// Takes ownership even on failure: a texture for a slot that does not exist is deleted. Setting
// the texture already there must do nothing, as reset would destroy it and keep the pointer.
// Replacing one destroys the old texture, so face textures that borrowed it need setting again.
void ShadedMesh::SetTexture(uint32_t slot, CTexture* texture) {
  if (slot >= vSlots.size()) {
    delete texture;
    return;
  }
  if (vSlots[slot].get() != texture) vSlots[slot].reset(texture);
}

void ShadedMesh::SetFaceTexture(uint32_t n, CTexture* texture) {
  if (n < pTop->vFaceTextures.size()) pTop->vFaceTextures[n] = texture;
}

void ShadedMesh::CopySlotsToFaceTextures() {
  for (size_t i = 0; i < vFaceTextures.size(); ++i) vFaceTextures[i] = i < vSlots.size() ? vSlots[i].get() : nullptr;
}

CTexture* ShadedMesh::GetSlotTexture(uint32_t slot) const {
  return slot < pTop->vSlots.size() ? pTop->vSlots[slot].get() : nullptr;
}

CTexture* ShadedMesh::GetFaceTexture(uint32_t n) const {
  return n < pTop->vFaceTextures.size() ? pTop->vFaceTextures[n] : nullptr;
}

// Hands the texture over to the caller. Nothing is returned, so the caller must fetch the pointer
// with GetSlotTexture first. Face textures borrowing it are cleared, and the slot itself remains,
// empty.
void ShadedMesh::DetachTexture(uint32_t slot) {
  ShadedMesh* top = pTop;
  if (slot >= top->vSlots.size() || !top->vSlots[slot]) return;
  CTexture* t = top->vSlots[slot].get();
  TextureBitmap* b = t->GetBitmap();
  if (!b || (!b->HasPixels() && !b->pDeviceTexture)) t->Load(nullptr, true);
  for (CTexture*& f : top->vFaceTextures)
    if (f == t) f = nullptr;
  // The caller that detaches keeps the texture alive.
  (void)top->vSlots[slot].release();
}

// Deletes nothing: each slot gives up its texture, which the caller must already hold. The slot
// count does not change during the loop.
void ShadedMesh::ReleaseTextures() {
  for (uint32_t i = 0; i < pTop->vSlots.size(); ++i) DetachTexture(i);
}

// Appends to out without clearing it: the frames of the first matching animation, then the face
// texture's own slot. The loop stops at the stored frame count or the end of the data, whichever
// comes first, so a count of 10 over three stored words gives three frames.
void ShadedMesh::PreloadTextureAnimation(uint32_t faceTexture, std::vector<CTexture*>& out) {
  auto resident = [&](CTexture* t) {
    if (!t) return;
    TextureBitmap* b = t->GetBitmap();
    if (!b || (!b->HasPixels() && !b->pDeviceTexture)) t->Load(nullptr, true);
    out.push_back(t);
  };
  for (const MeshAttribute& a : vAttributes) {
    if (a.iType != meshattr::kTextureAnimation || a.GetDataLength() < meshattr::kTexAnimFramesAt) continue;
    if (a.GetDataWord(meshattr::kTexAnimFaceTextureAt) != faceTexture) continue;
    uint32_t frames = a.GetDataWord(meshattr::kTexAnimFrameCountAt);
    for (uint32_t k = 0; k < frames && meshattr::kTexAnimFramesAt + 4ull * (k + 1) <= a.GetDataLength(); ++k)
      resident(GetSlotTexture(a.GetDataWord(meshattr::kTexAnimFramesAt + 4 * size_t(k))));
    break;
  }
  resident(GetSlotTexture(faceTexture));
}

int ShadedMesh::GetChildIndex() const {
  if (!pParent) return -1;
  for (size_t i = 0; i < pParent->vChildren.size(); ++i)
    if (pParent->vChildren[i].get() == this) return int(i);
  return -1;
}

void ShadedMesh::GetUvAt(uint32_t face, float s, float t, float& u, float& v) const {
  u = v = 0.0f;
  if (face >= uFaceCount) return;
  const MeshCorner* c = vFaces[face].corners;
  for (int k = 0; k < 3; ++k)
    if (c[k].uUv >= vUvs.size()) return;
  const MeshUv &a = vUvs[c[0].uUv], &b = vUvs[c[1].uUv], &d = vUvs[c[2].uUv];
  // Steps along edge a–b by s, then towards the matching point on d–b by t / (1 - s), which comes
  // to a + s(b - a) + t(d - a). For s = 0.5 and t = 0.25, f is 0.5 over a span of half d - a,
  // hence a quarter of it. At s = 1 the span is zero and the division must be avoided.
  float wu = a.u + s * (b.u - a.u), wv = a.v + s * (b.v - a.v);
  float f = s == 1.0f ? 0.0f : t / (1.0f - s);
  u = wu + f * (d.u + s * (b.u - d.u) - wu);
  v = wv + f * (d.v + s * (b.v - d.v) - wv);
}

void ShadedMesh::SetPatchData(std::unique_ptr<PatchMeshData> patch) {
  pPatch = std::move(patch);
  if (pPatch) uFlags |= meshflag::kPatch;
}

// The flag follows the pointer both ways, so null removes the table and its flag together.
void ShadedMesh::SetSectionTable(std::unique_ptr<MeshSectionTable> table) {
  pSections = std::move(table);
  if (pSections)
    uFlags |= meshflag::kSections;
  else
    uFlags &= ~meshflag::kSections;
}

void ShadedMesh::SetExtraGridData(std::unique_ptr<MeshGridData> data) { pGridData = std::move(data); }

void ShadedMesh::SetKeyTracks(std::unique_ptr<KeyTrackSet> tracks) {
  pKeyTracks = std::move(tracks);
  if (pKeyTracks)
    uFlags |= meshflag::kKeyTracks;
  else
    uFlags &= ~meshflag::kKeyTracks;
}

void ShadedMesh::SetSkinData(std::unique_ptr<SkinData> skin) {
  pSkin = std::move(skin);
  if (pSkin)
    uFlags |= meshflag::kSkin;
  else
    uFlags &= ~meshflag::kSkin;
}

// A bounding-box attribute with six floats, minimum then maximum, overrides the geometry and is
// also stored in box. Otherwise the box spans the points of all frames and the patch control
// vertices, whose hull encloses the patch surface; that result is only returned, and ComputeBounds
// stores it.
TAabb ShadedMesh::GetBoundingBox() {
  int a = FindAttributeByType(meshattr::kBoundingBox);
  if (a >= 0 && vAttributes[size_t(a)].GetDataLength() >= 24) {
    const MeshAttribute& at = vAttributes[size_t(a)];
    float f[6];
    for (int i = 0; i < 6; ++i) {
      uint32_t w = at.GetDataWord(size_t(i) * 4);
      std::memcpy(&f[i], &w, 4);
    }
    box = TAabb({f[0], f[1], f[2]}, {f[3], f[4], f[5]});
    return box;
  }
  bool any = false;
  TAabb b({0, 0, 0}, {0, 0, 0});
  auto add = [&](const TVector3& p) {
    // Starting from the first point keeps the origin out: a mesh from x = 10 to 20 must not get a
    // box from 0.
    if (!any) b = TAabb(p, p), any = true;
    else b.AddPoint(p);
  };
  for (const TVector3& p : vAllPositions) add(p);
  if (pPatch)
    for (const PatchControlVertex& c : pPatch->vControl) add(c.position);
  return b;
}

// The centre is the mean of the points, not the middle of the box: x = 0, 0 and 9 give centre 3,
// fRadius 9 from the origin and fCentreRadius 6. Set key tracks beforehand, since a single matrix
// track scales the latter.
void ShadedMesh::ComputeBounds() {
  box = GetBoundingBox();
  double sx = 0, sy = 0, sz = 0;
  size_t n = 0;
  auto each = [&](auto&& fn) {
    for (const TVector3& p : vAllPositions) fn(p);
    if (pPatch)
      for (const PatchControlVertex& c : pPatch->vControl) fn(c.position);
  };
  each([&](const TVector3& p) { sx += p.x, sy += p.y, sz += p.z, ++n; });
  vCentre = n ? TVector3(float(sx / double(n)), float(sy / double(n)), float(sz / double(n))) : TVector3(0, 0, 0);
  float r0 = 0, r1 = 0;
  each([&](const TVector3& p) {
    r0 = std::max(r0, p.LengthSquared());
    r1 = std::max(r1, (p - vCentre).LengthSquared());
  });
  fRadius = std::sqrt(r0);
  fCentreRadius = std::sqrt(r1);
  if (pKeyTracks && pKeyTracks->vTracks.size() == 1 && pKeyTracks->vTracks[0].HasMatrixKeys()) {
    float m = 0.0f;
    for (const MatrixKey& k : pKeyTracks->vTracks[0].vMatrixKeys)
      for (const TVector3& row : k.mMatrix.rows) m = std::max({m, std::fabs(row.x), std::fabs(row.y), std::fabs(row.z)});
    fCentreRadius *= m;
  }
}

// With local set the box grows from the origin and so contains it; otherwise it starts at the
// first moved vertex. Patch control vertices are not counted.
TAabb ShadedMesh::GetTransformedBounds(const TTransform& transform, bool local) const {
  TAabb b({0, 0, 0}, {0, 0, 0});
  if (uVertexCount == 0 || vAllPositions.empty()) return b;
  TVector3 first;
  if (local)
    first.Set(0, 0, 0);
  else
    transform.InverseTransformPoint(first, vAllPositions[0]);
  b = TAabb(first, first);
  for (const TVector3& p : vAllPositions) {
    TVector3 q;
    b.AddPoint(transform.InverseTransformPoint(q, p));
  }
  return b;
}

namespace {
// Points are row vectors, so the translation sits in row 3; MulVector leaves that row out because
// directions do not shift.
TVector3 MulPoint(const TVector3& p, const TMatrix4& m) {
  return {p.x * m.At(0, 0) + p.y * m.At(1, 0) + p.z * m.At(2, 0) + m.At(3, 0),
          p.x * m.At(0, 1) + p.y * m.At(1, 1) + p.z * m.At(2, 1) + m.At(3, 1),
          p.x * m.At(0, 2) + p.y * m.At(1, 2) + p.z * m.At(2, 2) + m.At(3, 2)};
}
TVector3 MulVector(const TVector3& v, const TMatrix4& m) {
  return {v.x * m.At(0, 0) + v.y * m.At(1, 0) + v.z * m.At(2, 0), v.x * m.At(0, 1) + v.y * m.At(1, 1) + v.z * m.At(2, 1),
          v.x * m.At(0, 2) + v.y * m.At(1, 2) + v.z * m.At(2, 2)};
}
void Requantize(std::vector<uint16_t>& packed, const TMatrix4& m) {
  for (uint16_t& n : packed) n = QuantizeNormal(MulVector(GetTableNormal(n), m));
}
}  // namespace

void ShadedMesh::ApplyTransform(const TTransform& transform) {
  TMatrix4 m, used;
  transform.ToMatrix4(m);
  float d = m.Determinant();
  // The mesh moves into the transform's own space, by the inverse: with origin (10, 0, 0) and no
  // rotation, a vertex at x = 12 lands at 2. A determinant close to zero would blow up the
  // division, so the matrix is then used as it stands.
  if (d > 5e-7f || d < -5e-6f) {
    m.Adjugate(used);
    for (float& e : used.m) e /= d;
  } else {
    used = m;
  }
  for (TVector3& p : vAllPositions) p = MulPoint(p, used);
  // A pure shift leaves normals as they are, so they skip the rounding to the table.
  bool identityRotation = transform.rot.rows[0] == TVector3(1, 0, 0) && transform.rot.rows[1] == TVector3(0, 1, 0) &&
                          transform.rot.rows[2] == TVector3(0, 0, 1);
  if (!identityRotation) {
    Requantize(vAllLightNormalValues, used);
    Requantize(vAllVertexNormals, used);
    for (TVector3& n : vAllFaceNormals) {
      n = MulVector(n, used);
      n = GetTableNormal(QuantizeNormal(n));
    }
  }
  auto moveTransform = [&](TTransform& t) {
    TMatrix4 a, r;
    t.ToMatrix4(a);
    // The attribute's own matrix comes first and the mesh's move second; the other order would
    // turn the move by the attribute's rotation.
    a.Multiply(r, used);
    for (int row = 0; row < 3; ++row) t.rot.rows[row].Set(r.At(row, 0), r.At(row, 1), r.At(row, 2));
    t.origin.Set(r.At(3, 0), r.At(3, 1), r.At(3, 2));
  };
  for (size_t i = 0; i < vAttributes.size(); ++i) {
    MeshAttribute& a = vAttributes[i];
    moveTransform(a.transform);
    if (i < vFrameTransforms.size())
      for (TTransform& t : vFrameTransforms[i]) moveTransform(t);
    // GetBoundingBox prefers this stored box to the vertices, so its corners have to shift too,
    // before the bounds are computed below.
    if (a.iType == meshattr::kBoundingBox && a.GetDataLength() >= 24) {
      const float o[3] = {transform.origin.x, transform.origin.y, transform.origin.z};
      for (int k = 0; k < 6; ++k) {
        uint32_t w = a.GetDataWord(size_t(k) * 4);
        float f;
        std::memcpy(&f, &w, 4);
        f -= o[k % 3];
        std::memcpy(&w, &f, 4);
        a.SetDataWord(size_t(k) * 4, w);
      }
    }
  }
  if (pPatch)
    for (PatchControlVertex& c : pPatch->vControl) c.position = MulPoint(c.position, used);
  ComputeBounds();
}
