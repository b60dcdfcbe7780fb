// Layers for every mesh a projector's volume reaches: paint splats from the
// ring, projected shadows into their own lists.
#include <cmath>

#include "platform/PlatformRandom.h"
#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/convex/CameraFrustum.h"
#include "spatial/convex/ConvexVolume.h"
#include "spatial/octree/Octree.h"

namespace {
// An entry's position in vStarted is its slot: the same number picks its face list in vCandidates
// and, with an ownList, its layer there.
struct CStartedLayer {
  CMeshInstance* pInstance;
  CMeshLayer* pLayer;
  std::vector<uint32_t>* pCandidates;
};

// Kept between calls so that a warm build allocates nothing.
struct CBuildScratch {
  std::vector<CBoundedObject*> vFound;
  std::vector<CMeshInstance*> vStack;
  std::vector<CStartedLayer> vStarted;
  std::vector<std::vector<uint32_t>> vCandidates;
};
CBuildScratch& Scratch() {
  static CBuildScratch s;
  return s;
}
}  // namespace

void BuildMeshLayers(const CameraView& camera, COctree* database, uint32_t includeMask, CTexture* texture,
                     uint32_t nearColor, uint32_t farColor, float mixFactor, std::vector<CMeshLayer*>* ownList,
                     bool insert, CMeshInstance* excluded) {
  CBuildScratch& s = Scratch();
  s.vStarted.clear();
  s.vFound.clear();
  // Full width of the view at the far plane: a perspective fov of 90 degrees with far 100 gives 2
  // × tan(45°) × 100 = 200.
  const float width = camera.orthographic ? camera.orthoWidth : 2.0f * std::tan(camera.fov * 0.5f) * camera.far;
  const CConvexVolume* volume = camera.GetFrustum();
  if (database && volume) database->QueryVolume(*volume, &s.vFound, includeMask, 20);

  for (CBoundedObject* object : s.vFound) {
    CMeshInstance* root = object->pMeshInstance;
    if (!root || (excluded && root->GetRoot() == excluded)) continue;
    // 0 or more names the single terrain polygon this object stands for; −1 makes the whole mesh
    // and its children take part.
    const int64_t terrainFace = GetTerrainPolygonFace(object);
    s.vStack.assign(1, root);
    while (!s.vStack.empty()) {
      CMeshInstance* inst = s.vStack.back();
      s.vStack.pop_back();
      CStartedLayer* started = nullptr;
      // Found objects that lead to the same instance share one layer, since a second Attach would
      // put another on it. The pointer goes stale at the next push_back into vStarted.
      for (CStartedLayer& e : s.vStarted)
        if (e.pInstance == inst) started = &e;
      if (!started) {
        const size_t slot = s.vStarted.size();
        CMeshLayer* layer;
        if (ownList) {
          if (ownList->size() <= slot) ownList->push_back(new CMeshLayer);
          layer = (*ownList)[slot];
        } else {
          layer = GetPooledLayer();
        }
        layer->Attach(inst, -1, texture, mixFactor, width);
        if (s.vCandidates.size() <= slot) s.vCandidates.resize(slot + 1);
        s.vCandidates[slot].clear();
        s.vStarted.push_back({inst, layer, nullptr});
        started = &s.vStarted.back();
      }
      std::vector<uint32_t>& candidates = s.vCandidates[size_t(started - s.vStarted.data())];
      if (!inst->pMesh) continue;
      if (terrainFace >= 0) {
        if (terrainFace < int64_t(inst->pMesh->uFaceCount)) candidates.push_back(uint32_t(terrainFace));
      } else if (candidates.empty()) {
        for (uint32_t f = 0; f < inst->pMesh->uFaceCount; ++f) candidates.push_back(f);
        for (const MeshChildEntry& c : inst->GetChildren())
          if (c.pInstance && !c.pInstance->bNoShadow && c.pInstance->GetOpacity() > 0.0f) s.vStack.push_back(c.pInstance);
      }
    }
  }

  // Projection waits for the whole search because terrain faces are gathered one object at a time.
  // volume is not null inside the loop: without it nothing is found and vStarted stays empty.
  for (size_t k = 0; k < s.vStarted.size(); ++k) {
    CStartedLayer& e = s.vStarted[k];
    e.pLayer->Project(camera, nearColor, farColor, s.vCandidates[k]);
    if (insert && !e.pInstance->GetLayers().empty()) e.pLayer->InsertIntoWorld(database, volume->GetBounds());
  }
  if (ownList) {
    // After a build with 5 layers, one that starts 3 deletes slots 3 and 4.
    for (size_t k = s.vStarted.size(); k < ownList->size(); ++k) delete (*ownList)[k];
    ownList->resize(s.vStarted.size());
  }
}

void ProjectDecal(COctree* database, const TVector3& point, const TVector3& normal, const TVector3& direction,
                  CTexture* texture, float width, float depth, float angle, uint32_t color, float mixFactor) {
  TVector3 side = Cross(normal, direction);
  side.Normalize();  // a zero side stays as it is
  TVector3 v = direction;
  // Turns a direction closer to the normal than angle back to exactly angle, in the plane of the
  // two. With unit vectors and 60 degrees (cosine 0.5), a dot product of 0.9 becomes 0.5.
  if (v.Dot(normal) > std::cos(angle)) v = std::sin(angle) * Cross(side, normal) + std::cos(angle) * normal;
  CameraView camera;
  camera.view.rot.rows[0] = v;
  camera.view.rot.rows[1] = side;
  camera.view.rot.SetUpAxis(Cross(v, side));
  camera.view.rot.RotateAboutX(float(plat::Rand()) / float(plat::RandMax) * 6.28318531f);
  // Starts half the depth before the point: with depth 10 the far plane lies 5 beyond it.
  camera.view.origin = point - v * (depth * 0.5f);
  camera.far = depth;
  camera.SetOrthographic();
  camera.SetOrthographicSize(width);
  BuildFrustum(camera, true);
  camera.UpdateProjection();
  // The same color at both ends makes the tint independent of depth; the null list takes layers
  // from the ring.
  BuildMeshLayers(camera, database, ObjectFlags::ColliderObject, texture, color, color, mixFactor, nullptr, true,
                  nullptr);
}
