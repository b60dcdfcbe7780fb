#include "scene/instance/MeshInstance.h"
#include "scene/render/Fog.h"

// The mesh's own box moved to where the instance stands: the fog band test
// asks only whether the object reaches into the band, not its exact shape.
bool GetMeshInstanceWorldBox(CMeshInstance* instance, TAabb& out) {
  if (!instance || !instance->pMesh) return false;
  out = instance->pMesh->box;
  out.Translate(instance->GetWorldTransform().origin);
  return true;
}
