#pragma once
// What collision objects need of mesh instances and of the render manager,
// which live in the scene layer above. The scene layer fills these hooks at
// start-up; each may stay empty, and objects then behave as if they had no
// visual instance (nothing drawn, no triangle test, no spheres from a mesh).
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CMeshInstance;
class CRenderManager;
class GenericIntersection;
class ShadedMesh;

// A collision sphere in the mesh's own coordinates.
struct CollisionSphere {
  TVector3 centre;
  float fRadius;
};

struct CollisionHooks {
  // A new instance of the mesh placed at the transform; the two values are
  // the instance's starting timing values.
  CMeshInstance* (*pfnCreateInstance)(ShadedMesh* mesh, const TTransform& at, float first, float second,
                                      uint32_t flag) = nullptr;
  void (*pfnDeleteInstance)(CMeshInstance* instance) = nullptr;
  void (*pfnGetTimingValues)(const CMeshInstance* instance, float& first, float& second) = nullptr;
  void (*pfnSetLocalTransform)(CMeshInstance* instance, const TTransform& at) = nullptr;
  // The mesh's bounding radius times the instance's world scale.
  float (*pfnGetWorldRadius)(const CMeshInstance* instance) = nullptr;
  // The instance's triangle test for a ray query.
  bool (*pfnIntersectRay)(CMeshInstance* instance, GenericIntersection* ray) = nullptr;
  // Appends the mesh's collision-sphere entries.
  void (*pfnCollectCollisionSpheres)(const ShadedMesh* mesh, std::vector<CollisionSphere>& out) = nullptr;
  void (*pfnDrawInstance)(CRenderManager* rm, CMeshInstance* instance) = nullptr;
  int32_t (*pfnGetSceneCount)(CRenderManager* rm) = nullptr;
  void (*pfnDrawLine)(CRenderManager* rm, const TVector3& a, const TVector3& b, uint32_t argb) = nullptr;
};

CollisionHooks& GetCollisionHooks();

// Thin callers that do nothing when their hook is empty.
CMeshInstance* CreateMeshInstance(ShadedMesh* mesh, const TTransform& at, float first, float second, uint32_t flag);
void DeleteMeshInstance(CMeshInstance* instance);
void PlaceMeshInstance(CMeshInstance* instance, const TTransform& at);
void DrawDebugLine(CRenderManager* rm, const TVector3& a, const TVector3& b, uint32_t argb);
