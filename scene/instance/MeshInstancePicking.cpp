// Exact ray picking against an instance's triangles at its current morph
// frame and pose, and the small instance links that picking, lighting and
// shadows share.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Intersection.h"

namespace {
// Not owned: whoever sets it must reset it before that instance is destroyed.
CMeshInstance* gRaySkip = nullptr;

// An instance without a mesh is not a LOD child, so a pure holder still takes part in picking.
bool IsLodChild(const CMeshInstance* i) { return i->pMesh && (i->pMesh->uFlags & meshflag::kLod); }

// The texel alpha under triangle coordinates (a, b) of the face, from the
// texture itself: the corner colours play no part in what a ray sees through.
uint32_t TexelAlpha(ShadedMesh* mesh, CTexture* texture, uint32_t face, float a, float b) {
  TextureBitmap* bm = texture->GetBitmap();
  // Pixels are loaded on demand, and the bitmap is fetched again afterwards because loading may
  // replace it. A texture that still has none counts as opaque.
  if (bm && !bm->HasPixels()) texture->Load(nullptr, true);
  if (!texture->GetBitmap() || !texture->GetBitmap()->HasPixels()) return 255;
  float u, v;
  mesh->GetUvAt(face, a, b, u, v);
  return texture->GetTexel(u, v, 0) >> 24;
}
}  // namespace

// Expects the ray in mesh space and the morph frame already selected, as IntersectRay does. The
// query's hit is overwritten even on a miss, with t = FLT_MAX.
bool CMeshInstance::IntersectFaces(GenericIntersection& query, int32_t* hitFace) {
  if (hitFace) *hitFace = -1;
  IntersectionHit best;
  best.t = FLT_MAX;
  if (!pMesh) {
    query.hit = best;
    return false;
  }
  const bool alphaWanted = (query.uFlags & IntersectionFlags::TexelAlpha) != 0;
  ShadedMesh* mesh = pMesh;
  ShadedMesh* top = mesh->GetTop();
  const TVector3* positions = mesh->GetPositions();
  const TVector3* normals = mesh->GetFaceNormals();
  const bool skinned = pSkeletonNodes && pVertexFetch;
  for (uint32_t i = 0; i < mesh->uFaceCount; ++i) {
    const int32_t slot = mesh->vFaces[i].iTexture;
    CTexture* texture = slot >= 0 ? GetTexture(static_cast<uint32_t>(slot)) : nullptr;
    // Blended faces can be hit from behind as well; the others go through the one-sided test.
    const bool twoSided = texture && (texture->uFlags & texflag::kBlendOn);
    const bool alphaTested = alphaWanted && texture && (texture->uFlags & texflag::kTransparency);
    const uint32_t i0 = mesh->GetFaceVertex(i, 0), i1 = mesh->GetFaceVertex(i, 1), i2 = mesh->GetFaceVertex(i, 2);
    TVector3 a, b, c, n;
    if (skinned) {
      pVertexFetch->GetPosition(i0, a);
      pVertexFetch->GetPosition(i1, b);
      pVertexFetch->GetPosition(i2, c);
      // Stored face normals don't follow the bones, so a skinned face gets its normal from the
      // posed corners. The order matters: a = (0,0,0), b = (1,0,0), c = (0,1,0) gives (0,0,-1).
      n = Cross(c - a, b - a);
      float len = n.Length();
      // A degenerate triangle keeps its unnormalised normal.
      if (len != 0.0f) n = n * (1.0f / len);
    } else {
      a = positions[i0];
      b = positions[i1];
      c = positions[i2];
      if (normals)
        n = normals[i];
      else
        n = Cross(c - a, b - a);
    }
    const bool hit = twoSided ? query.IntersectPolygon2Sided(a, b, c, n, false, nullptr)
                              : query.IntersectPolygon(a, b, c, n, false, nullptr);
    // On equal distance the earlier face stays.
    if (!hit || !(query.hit.t < best.t)) continue;
    // This test must precede the update of best: a see-through texel, alpha 127 or less, then
    // leaves a farther face free to win.
    if (alphaTested && TexelAlpha(top, texture, i, query.hit.u, query.hit.v) < 128) continue;
    best = query.hit;
    if (hitFace) *hitFace = static_cast<int32_t>(i);
  }
  query.hit = best;
  return best.t != FLT_MAX;
}

bool CMeshInstance::IntersectRay(RayInfo& query, CMeshInstance** hitInstance, int32_t* hitFace) {
  if (hitInstance) *hitInstance = nullptr;
  if (hitFace) *hitFace = -1;
  RayInfo local(query.vStart, query.vEnd);
  local.uFlags = query.uFlags;
  local.hit = query.hit;
  const TTransform& w = GetWorldTransform();
  w.InverseTransformPoint(local.vStart, query.vStart);
  w.InverseTransformPoint(local.vEnd, query.vEnd);
  bool result = false;
  if (pMesh) {
    // The frame is state of the mesh, not of the instance, so it is selected before each test; a
    // negative morph frame counts as 0.
    pMesh->SetFrame(static_cast<uint32_t>(std::max(iMorphFrame, 0)));
    int32_t face = -1;
    if (IntersectFaces(local, &face)) {
      // t is copied unconverted, because hits of different instances are compared by it below.
      // Point and normal do need the way back to world space.
      query.hit.t = local.hit.t;
      query.hit.u = local.hit.u;
      query.hit.v = local.hit.v;
      w.TransformPoint(query.hit.point, local.hit.point);
      w.TransformVector(query.hit.normal, local.hit.normal);
      if (hitInstance) *hitInstance = this;
      if (hitFace) *hitFace = face;
      result = true;
    }
  }
  if (vChildInstances.empty()) return result;
  const IntersectionHit before = query.hit;
  // When this mesh is missed, best starts from the caller's own hit, and a child must be nearer
  // than that. With an own hit at 0.6 and children at 0.4 and 0.5, the result is 0.4.
  IntersectionHit best = query.hit;
  for (const MeshChildEntry& e : vChildInstances) {
    CMeshInstance* child = e.pInstance;
    // LOD children are other versions of their owner's shape, so the ray skips them.
    if (!child || IsLodChild(child)) continue;
    RayInfo copy(query.vStart, query.vEnd);
    copy.uFlags = query.uFlags;
    copy.hit = before;
    CMeshInstance* childHit = nullptr;
    int32_t childFace = -1;
    if (child->IntersectRay(copy, &childHit, &childFace) && copy.hit.t < best.t) {
      best = copy.hit;
      result = true;
      if (hitInstance) *hitInstance = childHit;
      if (hitFace) *hitFace = childFace;
    }
  }
  query.hit = best;
  return result;
}

// Climbs through any number of nested LOD children, while GetDrawnInstance goes up one owner at
// most.
CMeshInstance* CMeshInstance::GetRepresentative() {
  CMeshInstance* i = this;
  while (IsLodChild(i) && i->pOwner) i = i->pOwner;
  return i->pRepresentative;
}

CMeshInstance* CMeshInstance::GetDrawnInstance() {
  return IsLodChild(this) && pOwner ? pOwner->pDrawnInstance : pDrawnInstance;
}

// Chooses the same holder as GetDrawnInstance, so a link set through a LOD child is read back
// through its owner too.
void CMeshInstance::SetDrawnInstance(CMeshInstance* instance) {
  (IsLodChild(this) && pOwner ? pOwner : this)->pDrawnInstance = instance;
}

// The recursive form reaches LOD children as well, unlike the ray test.
void CMeshInstance::SetSilhouette(bool on, bool recursive) {
  bSilhouette = on ? 1 : 0;
  if (!recursive) return;
  for (const MeshChildEntry& e : vChildInstances)
    if (e.pInstance) e.pInstance->SetSilhouette(on, true);
}

void SetRaySkipInstance(CMeshInstance* instance) { gRaySkip = instance; }
CMeshInstance* GetRaySkipInstance() { return gRaySkip; }
