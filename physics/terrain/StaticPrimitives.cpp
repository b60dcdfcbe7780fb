/*
 * Sets up and tests the fixed pieces of the world that rays and moving bodies can strike. Init
 * ties a piece to its mesh instance, surface material, flags, box and owner; until it has run,
 * polygon and patch tests report a miss. Intersect then answers queries in three ways: a polygon
 * fetches its face's world corners, a patch goes through the shared terrain collision cache, and
 * an obstacle hands over its sphere tree. A struck piece passes OnCollision to its owner through
 * collisionInfo.pForward. The free functions turn a place on a face into a texel, which alpha
 * queries use.
 */
#include "physics/terrain/StaticPrimitives.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "physics/terrain/TerrainCollisionCache.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshSection.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/rigid/SurfaceMaterial.h"

namespace {
constexpr uint32_t kSeeThroughTexture = texflag::kHasTransparent | texflag::kHasPartialAlpha;
// Texture bits that shape a polygon's flags.
constexpr uint32_t kTexNotDrawnA = 0x400, kTexNotDrawnB = 0x800000, kTexTwoSided = 0x800;
constexpr uint32_t kTexNoCollide = 0x1000, kTexMarker = 0x4000, kTexAlphaPasses = 0x2000;
constexpr uint32_t kTexSecondNoShadow = 0x10000;
// Object bits of the primitives beyond the named ones.
constexpr uint32_t kObjShadowBit = 0x10000000, kObjMarked = 0x8000000, kObjOwned = 0x40000000;
constexpr uint32_t kObjPatch = 0x20000000;
// A texel stops an alpha query only when its alpha is above this: 64 lets the ray through, 65
// stops it.
constexpr uint8_t kAlphaLimit = 64;

bool OwnerHas(const CBoundedObject* owner, uint32_t bit) { return owner && (owner->uObjectFlags & bit) != 0; }

// Faces are read from the mesh itself, but textures and the loaded flag are asked of its top mesh.
// The first request for an existing texture while that flag is clear loads the textures, hence the
// cast on a const mesh. A null mesh, a face past the end or a negative texture index gives null.
CTexture* FaceTexture(const ShadedMesh* mesh, uint32_t face) {
  if (!mesh || face >= mesh->uFaceCount) return nullptr;
  const int32_t ti = mesh->vFaces[face].iTexture;
  CTexture* t = ti >= 0 ? mesh->GetTop()->GetFaceTexture(static_cast<uint32_t>(ti)) : nullptr;
  if (t && !mesh->GetTop()->bTexturesLoaded) const_cast<ShadedMesh*>(mesh->GetTop())->LoadTextures(true);
  return t;
}
}  // namespace

// ---------------------------------------------------------------- CStaticCollisionPrimative

CStaticCollisionPrimative::CStaticCollisionPrimative() {
  uObjectFlags = 0;
  collisionInfo.iKind = CollisionKind::StaticPrimitive;
  collisionInfo.pObject = this;
  collisionInfo.pMaterial = &GetSurfaceMaterial(0);
}

CStaticCollisionPrimative::~CStaticCollisionPrimative() { pMeshInstance = nullptr; }

bool CStaticCollisionPrimative::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  CCollisionObject* owner = collisionInfo.pForward;
  if (owner && owner->HasFlag(ObjectFlags::ColliderObject)) return owner->OnCollision(partner, hit);
  return false;
}

void CStaticCollisionPrimative::SetOwner(CBoundedObject* owner) {
  pOwner = owner;
  collisionInfo.pForward = dynamic_cast<CCollisionObject*>(owner);
}

void CStaticCollisionPrimative::SetMaterialFromTexture(const CTexture* texture) {
  // The top byte of the texture flags picks the material: 0x05000800 gives 5. Without a texture,
  // material 0 is used.
  collisionInfo.pMaterial = &GetSurfaceMaterial(texture ? texture->uFlags >> 24 : 0);
}

// ---------------------------------------------------------------- CTerrainPolygon

CTerrainPolygon::CTerrainPolygon() = default;

CTexture* CTerrainPolygon::GetFaceTexture() const {
  return pMeshInstance && iFaceIndex >= 0 ? FaceTexture(pMeshInstance->pMesh, static_cast<uint32_t>(iFaceIndex))
                                          : nullptr;
}

void CTerrainPolygon::Init(CMeshInstance* instance, int32_t face, CBoundedObject* owner) {
  // The instance and face are stored first because GetFaceTexture and GetTriangle below read them
  // from the object. The instance must not be null.
  pMeshInstance = instance;
  iFaceIndex = face;
  auWords[0] = auWords[1] = 0;
  const CTexture* tex = GetFaceTexture();
  SetMaterialFromTexture(tex);
  const uint32_t tf = tex ? tex->uFlags : 0;
  const bool seeThrough = (tf & kSeeThroughTexture) != 0;
  if (seeThrough)
    uObjectFlags &= ~(ObjectFlags::StaticOccluder | ObjectFlags::BackfaceCull);
  else
    uObjectFlags |= ObjectFlags::StaticOccluder | ObjectFlags::BackfaceCull;
  SetCollisionFlags(true, false, false, false, true, false);
  SetRenderFlags(!instance->vActiveFaceCounts.empty(), true, !OwnerHas(owner, ObjectFlags::CastsShadows),
                 !seeThrough && (!owner || OwnerHas(owner, ObjectFlags::RecShadows)), false);
  if (OwnerHas(owner, ObjectFlags::ForegroundObject)) uObjectFlags &= ~kObjShadowBit;
  // The texture's bits come after the general setters so that they have the last word: a face can
  // still be hidden, made two-sided or taken out of collision here.
  if (tf & (kTexNotDrawnA | kTexNotDrawnB)) uObjectFlags &= ~ObjectFlags::Renderable;
  if (tf & kTexTwoSided) uObjectFlags &= ~ObjectFlags::BackfaceCull;
  if (tf & kTexNoCollide) uObjectFlags &= ~ObjectFlags::ColliderObject;
  if (tf & kTexMarker) uObjectFlags |= kObjMarked;
  if (tex && (tex->uMaterial & kTexSecondNoShadow))
    uObjectFlags &= ~(kObjShadowBit | ObjectFlags::ForegroundObject | ObjectFlags::CastsShadows);
  // Tested only now, after the no-collide bit may have cleared the collider flag, so such a face
  // does not get this one.
  if (uObjectFlags & ObjectFlags::ColliderObject) uObjectFlags |= ObjectFlags::NoCamaraPass;
  uObjectFlags |= ObjectFlags::StaticTerrain;
  // Only an owner passed in sets this bit; a section object found further down becomes the owner
  // without changing the flags.
  if (owner) uObjectFlags |= kObjOwned;
  TVector3 t0, t1, t2, n;
  if (GetTriangle(t0, t1, t2, n)) box.SetFromTriangle(t0, t1, t2);
  if (!owner && face >= 0) owner = instance->FindSectionObject(static_cast<uint32_t>(face));
  SetOwner(owner);
}

bool CTerrainPolygon::GetTriangle(TVector3& t0, TVector3& t1, TVector3& t2, TVector3& normal) const {
  CMeshInstance* inst = pMeshInstance;
  if (!inst || !inst->pMesh || iFaceIndex < 0 || static_cast<uint32_t>(iFaceIndex) >= inst->pMesh->uFaceCount)
    return false;
  const ShadedMesh* mesh = inst->pMesh;
  const uint32_t f = static_cast<uint32_t>(iFaceIndex);
  const uint32_t a = mesh->GetFaceVertex(f, 0), b = mesh->GetFaceVertex(f, 1), c = mesh->GetFaceVertex(f, 2);
  if (inst->pWorldPositions) {
    t0 = inst->pWorldPositions[a];
    t1 = inst->pWorldPositions[b];
    t2 = inst->pWorldPositions[c];
  } else {
    const TTransform& w = inst->GetWorldTransform();
    const TVector3* p = mesh->GetPositions();
    w.TransformPoint(t0, p[a]);
    w.TransformPoint(t1, p[b]);
    w.TransformPoint(t2, p[c]);
  }
  if (inst->pWorldFaceNormals) {
    normal = inst->pWorldFaceNormals[f];
  } else {
    // The edge to the third corner comes first, which fixes the facing: corners (0,0,0), (1,0,0),
    // (0,1,0) give the normal (0,0,-1).
    normal = Cross(t2 - t0, t1 - t0);
    normal.Normalize();
  }
  return true;
}

bool CTerrainPolygon::Intersect(GenericIntersection* query) {
  CMeshInstance* inst = pMeshInstance;
  if (!inst || !inst->pDrawnInstance) return false;
  if ((query->uFlags & IntersectionFlags::MeshTriangles) && inst->pDrawnInstance != inst) return false;
  TVector3 t0, t1, t2, n;
  if (!GetTriangle(t0, t1, t2, n)) return false;
  const bool alphaQuery = (query->uFlags & IntersectionFlags::TexelAlpha) != 0;
  bool hit;
  // An alpha query tests both sides even on a face that culls its back; the texel decides
  // afterwards whether it was struck.
  if (HasFlag(ObjectFlags::BackfaceCull) && !alphaQuery)
    hit = query->IntersectPolygon(t0, t1, t2, n, false, &box);
  else
    hit = query->IntersectPolygon2Sided(t0, t1, t2, n, false, &box);
  if (!hit || !alphaQuery) return hit;
  const CTexture* tex = GetFaceTexture();
  // A face without a texture counts as solid. GetFaceTexelAlpha also returns 255 when no texel can
  // be read, so an unreadable texture stops the ray too.
  if (!tex || ((tex->uFlags & kTexAlphaPasses) && (query->uFlags & 0x100))) return true;
  return GetFaceTexelAlpha(inst, static_cast<uint32_t>(iFaceIndex), query->hit.u, query->hit.v) > kAlphaLimit;
}

// Draws nothing itself: it appends the face to the active list of its face group in the mesh
// instance. That works only when the instance has active counts and the mesh has face groups.
void CTerrainPolygon::Render(CRenderManager* rm) {
  CMeshInstance* inst = pMeshInstance;
  if (!inst || iFaceIndex < 0) return;
  if (inst->vActiveFaceCounts.empty() || !inst->pMesh->pFaceGroups) {
    DebugPrintf("Error! Trying to partial render a non-partial render mesh!\n");
  } else {
    const MeshFaceGroups& g = *inst->pMesh->pFaceGroups;
    const uint32_t f = static_cast<uint32_t>(iFaceIndex);
    const uint32_t group = f < g.vFaceGroup.size() ? g.vFaceGroup[f] : ~0u;
    // The list is written by index, so the count must stay below the group's face total: a group
    // of 3 faces accepts counts 0, 1 and 2, and a fourth add is refused. A face with no group gets
    // ~0u and fails the first test.
    if (group < inst->vActiveFaceCounts.size() && group < g.vGroupFaceCount.size() &&
        static_cast<uint32_t>(inst->vActiveFaceCounts[group]) < g.vGroupFaceCount[group]) {
      inst->vActiveFaceLists[group][inst->vActiveFaceCounts[group]++] = iFaceIndex;
    } else {
      DebugPrintf("Error - Adding active face twice in partial render!\n");
    }
  }
  if (rm)
    for (CRenderLink* l = pLinkChain; l; l = l->pNext) l->iStamp = static_cast<int32_t>(rm->uSceneCount);
}

CHalfEdgePolyhedron* CTerrainPolygon::GetPolyhedron() {
  if (!pMeshInstance) return nullptr;
  if (!pMeshInstance->GetCollisionPolyhedron()) pMeshInstance->BuildCollisionPolyhedron();
  return pMeshInstance->GetCollisionPolyhedron();
}

// The weights u and v belong to the second and third corner, the first taking the rest. With
// corner u values 0.2, 0.6 and 0.2 and weights 0.5 and 0.25, tu is 0.2 + 0.5 * 0.4 + 0.25 * 0 =
// 0.4.
bool GetFaceTexel(CMeshInstance* instance, uint32_t face, float u, float v, uint32_t& out) {
  const ShadedMesh* mesh = instance ? instance->pMesh : nullptr;
  if (!mesh || face >= mesh->vFaces.size()) return false;
  CTexture* t = FaceTexture(mesh, face);
  if (!t || !t->GetBitmap()) return false;
  const MeshCorner* c = mesh->vFaces[face].corners;
  for (int k = 0; k < 3; ++k)
    if (c[k].uUv >= mesh->vUvs.size()) return false;
  const MeshUv &a = mesh->vUvs[c[0].uUv], &b = mesh->vUvs[c[1].uUv], &d = mesh->vUvs[c[2].uUv];
  const float tu = a.u + u * (b.u - a.u) + v * (d.u - a.u);
  const float tv = a.v + u * (b.v - a.v) + v * (d.v - a.v);
  out = t->GetTexel(tu, tv, 0);
  return true;
}

uint8_t GetFaceTexelAlpha(CMeshInstance* instance, uint32_t face, float u, float v) {
  uint32_t texel = 0;
  return GetFaceTexel(instance, face, u, v, texel) ? static_cast<uint8_t>(texel >> 24) : 255;
}

bool GetTerrainTexelColor(const CBoundedObject* object, const TVector3& point, uint32_t& out) {
  const auto* polygon = dynamic_cast<const CTerrainPolygon*>(object);
  // A patch is also a CTerrainPolygon, but its iFaceIndex is a patch number, which would pick an
  // unrelated mesh face.
  if (!polygon || dynamic_cast<const CTerrainPatch*>(object) || polygon->iFaceIndex < 0) return false;
  TVector3 t0, t1, t2, normal;
  if (!polygon->GetTriangle(t0, t1, t2, normal)) return false;
  // The point's weights of the second and third corner, in the face's plane.
  const TVector3 e1 = t1 - t0, e2 = t2 - t0, d = point - t0;
  // Least-squares solution for the two weights; an offset along the normal drops out. With t0 at
  // the origin, t1 (2,0,0), t2 (0,4,0) and the point (1,1,5): a 4, b 0, c 16, p 2, q 4, det 64, so
  // u is 32/64 = 0.5 and v is 16/64 = 0.25.
  const float a = e1.Dot(e1), b = e1.Dot(e2), c = e2.Dot(e2);
  const float p = d.Dot(e1), q = d.Dot(e2);
  const float det = a * c - b * b;
  if (!(std::fabs(det) > 1e-12f)) return false;
  float u = (c * p - b * q) / det, v = (a * q - b * p) / det;
  // A contact just off the face's edge reads the nearest texel inside.
  u = std::clamp(u, 0.0f, 1.0f);
  // The bound for v depends on the clamped u, so u goes first: 0.7 and 0.6 become 0.7 and 0.3,
  // which keeps the weights inside the triangle.
  v = std::clamp(v, 0.0f, 1.0f - u);
  return GetFaceTexel(polygon->pMeshInstance, static_cast<uint32_t>(polygon->iFaceIndex), u, v, out);
}

// ---------------------------------------------------------------- CTerrainPatch

void CTerrainPatch::Init(CMeshInstance* instance, CPatchCollisionSource* source, int32_t patch,
                         CBoundedObject* owner) {
  pMeshInstance = instance;
  pSource = source;
  iFaceIndex = patch;
  // An unowned patch belongs to the patch object drawing it, so that what
  // strikes it finds the object the scene shows.
  if (!owner && instance && patch >= 0) owner = instance->FindPatchForFace(static_cast<uint32_t>(patch));
  auWords[0] = auWords[1] = 0;
  const uint32_t p = static_cast<uint32_t>(patch);
  const CTexture* tex = source ? source->GetPatchTexture(p) : nullptr;
  SetMaterialFromTexture(tex);
  const uint32_t tf = tex ? tex->uFlags : 0;
  // Transparency comes from the patch's alpha layer here, not from the texture bits a polygon
  // looks at.
  const bool seeThrough = source && source->HasAlphaLayer(p);
  if (seeThrough)
    uObjectFlags &= ~(ObjectFlags::StaticOccluder | ObjectFlags::BackfaceCull);
  else
    uObjectFlags |= ObjectFlags::StaticOccluder | ObjectFlags::BackfaceCull;
  SetCollisionFlags(true, false, false, false, true, false);
  SetRenderFlags(!instance->vActiveFaceCounts.empty(), true, !OwnerHas(owner, ObjectFlags::CastsShadows), !seeThrough,
                 false);
  if (OwnerHas(owner, ObjectFlags::ForegroundObject)) uObjectFlags &= ~kObjShadowBit;
  if (tf & kTexNotDrawnA) uObjectFlags &= ~ObjectFlags::Renderable;
  if (tf & kTexTwoSided) uObjectFlags &= ~ObjectFlags::BackfaceCull;
  if (tf & kTexNoCollide) uObjectFlags &= ~ObjectFlags::ColliderObject;
  if (tf & kTexMarker) uObjectFlags |= kObjMarked;
  if (uObjectFlags & ObjectFlags::ColliderObject) uObjectFlags |= ObjectFlags::StaticTerrain | ObjectFlags::NoCamaraPass;
  uObjectFlags |= kObjPatch;
  if (owner) uObjectFlags |= kObjOwned;
  if (source) box = source->GetPatchBounds(p);
  SetOwner(owner);
}

bool CTerrainPatch::Intersect(GenericIntersection* query) {
  if (!pSource || iFaceIndex < 0) return false;
  CTerrainCollisionCache& cache = CTerrainCollisionCache::Get();
  // Lookup builds the mesh if needed and may return null, which the cache's Intersect takes as a
  // miss. The entry is used at once, because a later lookup may recycle it.
  return cache.Intersect(cache.Lookup(pSource, static_cast<uint32_t>(iFaceIndex)), query);
}

// ---------------------------------------------------------------- CStaticObstacle

CStaticObstacle::~CStaticObstacle() {
  // treeInstance.pWorldTree is the same pointer as pSphereTree, so only two trees are freed.
  delete treeInstance.pBodyTree;
  delete pSphereTree;
}

void CStaticObstacle::Init(const SphereTreeNode& tree, const TTransform& transform, CMeshInstance* instance,
                           CBoundedObject* owner) {
  const CTexture* first = instance && instance->pMesh ? instance->pMesh->GetTop()->GetSlotTexture(0) : nullptr;
  SetMaterialFromTexture(first);
  // Earlier trees are freed so that Init can be called again; the tree passed in must therefore
  // not be one of them.
  delete treeInstance.pBodyTree;
  delete pSphereTree;
  treeInstance.pBodyTree = tree.Clone(nullptr, nullptr);
  pSphereTree = tree.Clone(&transform, nullptr);
  treeInstance.transform = transform;
  treeInstance.pWorldTree = pSphereTree;
  pSphereTree->GetBounds(box);
  if (instance) {
    TAabb ib;
    box.Union(instance->GetWorldBounds(ib, true));
    pMeshInstance = instance;
  }
  SetCollisionFlags(true, false, false, false, true, false);
  const bool alone = owner == nullptr;
  SetRenderFlags(alone, alone, alone, alone, false);
  uObjectFlags |= 0x120000u;
  SetOwner(owner);
}

// A mesh-triangle query also skips an obstacle with no instance at all; other queries go straight
// to the sphere tree.
bool CStaticObstacle::Intersect(GenericIntersection* query) {
  if ((query->uFlags & IntersectionFlags::MeshTriangles) &&
      !(pMeshInstance && pMeshInstance->pDrawnInstance == pMeshInstance))
    return false;
  return query->IntersectSphereTree(treeInstance);
}
