/*
 * Cuts the faces of a mesh instance to a projector's volume and keeps the pieces as a textured
 * layer on that instance. Attach binds an empty layer to its instance, Project then appends the
 * clipped polygons, and InsertIntoWorld optionally files the layer in the octree, where Render
 * stamps the scene count that WasDrawn compares. Layers can also come from a shared ring that
 * hands out the oldest slot again, and GetFade derives a layer's age from its place there. The
 * instance and the layer point at each other, so both links have to be undone together.
 */
#include "scene/decal/MeshLayer.h"

#include <algorithm>
#include <memory>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureFlags.h"
#include "spatial/convex/ConvexVolume.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/SphereTree.h"

CMeshLayer::CMeshLayer() { uObjectFlags = kInitialFlags; }

CMeshLayer::~CMeshLayer() { Clear(); }

// Undoes the layer's side only; the instance's list is left to the caller. With no current octree
// there is nothing to remove from, so just the flag is dropped.
void CMeshLayer::Detach() {
  if (uObjectFlags & ObjectFlags::InOctree) {
    if (COctree* tree = COctree::GetCurrent())
      tree->Remove(this);
    else
      uObjectFlags &= ~ObjectFlags::InOctree;
  }
  pMeshInstance = nullptr;
  pTexture = nullptr;
  vFaces.clear();
  vVertices.clear();
  iFrameNumber = 0;
}

void CMeshLayer::Clear() {
  // Must precede Detach, which nulls pMeshInstance and would leave the layer in the instance's
  // list.
  if (pMeshInstance) pMeshInstance->RemoveLayer(this);
  Detach();
}

void CMeshLayer::Attach(CMeshInstance* instance, int32_t tag, CTexture* texture, float mixFactor,
                        float projectionWidth) {
  Clear();
  pMeshInstance = instance;
  iTag = tag;
  pTexture = texture;
  fMixFactor = mixFactor;
  fProjectionWidth = projectionWidth;
  // The blend bits are changed in the texture itself, so they affect its other users and stay
  // after Detach.
  if (texture) texture->uMaterial = (texture->uMaterial & ~texmat::kBlendMask) | kTextureBlend;
  if (instance) instance->AddLayer(this);
}

void CMeshLayer::AddVertex(const MeshLayerVertex& v) { vVertices.push_back(v); }
void CMeshLayer::AddFace(const MeshLayerFace& f) { vFaces.push_back(f); }

namespace {
uint8_t Channel(uint32_t nearColor, uint32_t farColor, int shift, float z) {
  const float a = float((nearColor >> shift) & 0xff), b = float((farColor >> shift) & 0xff);
  const float v = a + (b - a) * z;
  // Written as a negated test so that NaN also gives 0. In range the result is truncated: 200 to
  // 100 at z 0.25 gives 175.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : uint8_t(v);
}
}  // namespace

void CMeshLayer::Project(const CameraView& camera, uint32_t nearColor, uint32_t farColor,
                         const std::vector<uint32_t>& candidates) {
  CMeshInstance* inst = pMeshInstance;
  const CConvexVolume* volume = camera.GetFrustum();
  if (!inst || !inst->pMesh || !volume || !inst->GetVertexFetch()) return;
  const ShadedMesh* mesh = inst->pMesh;
  const TTransform& world = inst->GetWorldTransform();
  TMatrix4 toWorld, screen, m;
  world.ToMatrix4(toWorld);
  camera.GetScreenMatrix(screen);
  toWorld.Multiply(m, screen);

  // Scratch kept across calls: the clipper appends to the polygon.
  static std::vector<ClipPlane> planes;
  // Being static, these allow one Project call at a time.
  static std::vector<TVector3> polygon;
  planes.clear();
  for (const VolumePlane& p : volume->GetPlanes()) {
    TVector3 n, q;
    world.InverseTransformVector(n, p.normal);
    world.InverseTransformPoint(q, p.point);
    // The planes move into mesh space, so vertices are clipped untransformed. The last term makes
    // the plane pass through q: normal (1, 0, 0) and q (5, 0, 0) give −5.
    planes.push_back({n.x, n.y, n.z, -n.Dot(q)});
  }
  TVector3 eye;
  world.InverseTransformPoint(eye, camera.view.origin);
  CVertexFetchInterface* fetch = inst->GetVertexFetch();

  for (uint32_t face : candidates) {
    if (face >= mesh->uFaceCount) continue;
    TVector3 a, b, c;
    fetch->GetPosition(mesh->GetFaceVertex(face, 0), a);
    fetch->GetPosition(mesh->GetFaceVertex(face, 1), b);
    fetch->GetPosition(mesh->GetFaceVertex(face, 2), c);
    // Keeps faces turned to one side of the eye: a (0,0,0), b (1,0,0), c (0,1,0) passes from z =
    // −5 (product −5) but not from z = 5. Zero-area triangles give 0 and drop out before their
    // frame is inverted.
    if (!((a - eye).Dot(Cross(c - a, b - a)) < 0.0f)) continue;
    TMatrix frame;
    TriangleFrameInverse(frame, a, b, c);
    polygon.assign({a, b, c});
    const std::vector<int>& kept = ClipPolygonToPlanes(polygon, planes);
    if (kept.size() < 3) continue;
    const int32_t first = int32_t(vVertices.size());
    for (int index : kept) {
      const TVector3& P = polygon[size_t(index)];
      float h[4];
      TransformPointHomogeneous(h, m, P);
      if (h[3] != 0.0f) h[0] /= h[3], h[1] /= h[3], h[2] /= h[3];
      // Position relative to corner a, expressed through the triangle's frame; a itself gets (0,
      // 0).
      const TVector3 d = P - a;
      MeshLayerVertex v;
      v.fTriU = d.x * frame.rows[0].x + d.y * frame.rows[1].x + d.z * frame.rows[2].x;
      v.fTriV = d.x * frame.rows[0].y + d.y * frame.rows[1].y + d.z * frame.rows[2].y;
      v.fTexU = h[0];
      v.fTexV = 1.0f - h[1];
      v.fDepth = h[2];
      v.uColor = (uint32_t(Channel(nearColor, farColor, 24, h[2])) << 24) |
                 (uint32_t(Channel(nearColor, farColor, 16, h[2])) << 16) |
                 (uint32_t(Channel(nearColor, farColor, 8, h[2])) << 8) | Channel(nearColor, farColor, 0, h[2]);
      AddVertex(v);
    }
    // The vertex range is half open: a quad stored after one triangle has first 3 and end 7.
    AddFace({int32_t(face), first, int32_t(vVertices.size())});
  }
}

void CMeshLayer::InsertIntoWorld(COctree* database, const TAabb& bounds) {
  if (!database) return;
  // Taken out before box changes, so that the tree files the layer anew under the projector's
  // bounds.
  if (uObjectFlags & ObjectFlags::InOctree) database->Remove(this);
  box = bounds;
  database->Insert(this, 3);
}

void CMeshLayer::Render(CRenderManager* rm) {
  if (rm) iFrameNumber = int32_t(rm->uSceneCount);
}

bool CMeshLayer::WasDrawn(const CRenderManager* rm) const {
  if (!(uObjectFlags & ObjectFlags::InOctree)) return true;
  return rm && iFrameNumber == int32_t(rm->uSceneCount);
}

uint8_t CMeshLayer::GetFade() const {
  if (!pMeshInstance) return 0;
  const float opacity = pMeshInstance->GetOpacity();
  float f = 1.0f;
  if (iPoolIndex >= 0) {
    const int32_t n = GetDecalRingNext(), k = iPoolIndex;
    // Newer layers are stronger and the next one to be reused is at 0, so its reuse does not show.
    // With next 5, slot 4 gives 0.99, slot 5 gives 0 and slot 6 gives 0.01. The step assumes 100
    // slots, so it depends on kDecalRingSize.
    f = k < n ? 1.0f - 0.01f * float(n - k) : 0.01f * float(k - n);
  }
  const float alpha = opacity * f * 255.0f;
  if (!(alpha > 0.0f)) return 0;
  return alpha >= 255.0f ? 255 : uint8_t(alpha);
}

// ---------------------------------------------------------------- the ring

namespace {
struct CDecalRing {
  std::vector<std::unique_ptr<CMeshLayer>> vLayers;
  int32_t iNext = 0;
};
CDecalRing& Ring() {
  static CDecalRing ring;
  return ring;
}
}  // namespace

CMeshLayer* GetPooledLayer() {
  CDecalRing& r = Ring();
  if (r.vLayers.empty()) {
    r.vLayers.reserve(kDecalRingSize);
    for (int32_t i = 0; i < kDecalRingSize; ++i) r.vLayers.push_back(std::make_unique<CMeshLayer>());
  }
  CMeshLayer* layer = r.vLayers[size_t(r.iNext % kDecalRingSize)].get();
  // Takes the layer off whatever instance still wears it; the ring keeps ownership of the pointer
  // it returns.
  layer->Clear();
  layer->iPoolIndex = r.iNext;
  r.iNext = (r.iNext + 1) % kDecalRingSize;
  return layer;
}

int32_t GetDecalRingNext() { return Ring().iNext; }

// ---------------------------------------------------------------- the instance's side

void DetachMeshLayer(CMeshLayer* layer, CMeshInstance* instance) {
  if (!layer) return;
  // Detaching first nulls pMeshInstance, so the destructor run by the delete does not call back
  // into this instance.
  if (layer->pMeshInstance == instance) layer->Detach();
  if (layer->bOwnedByInstance) delete layer;
}

namespace {
TerrainFaceLookup gTerrainFaceLookup = nullptr;
}

void SetTerrainPolygonFaceLookup(TerrainFaceLookup lookup) { gTerrainFaceLookup = lookup; }

// −1 means no terrain polygon, also for a null object or before a lookup is set.
int64_t GetTerrainPolygonFace(CBoundedObject* object) {
  return gTerrainFaceLookup && object ? gTerrainFaceLookup(object) : -1;
}
