// Where the mesh's markers are as this instance places them: a marker
// hangs from a bone on a skinned instance, otherwise from the instance, and
// follows the morph frame when the mesh stores a transform per frame.
#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/mesh/SkinData.h"

CXFormNode* CMeshInstance::GetAttributeNode(int i) {
  const int32_t bone = pMesh ? pMesh->GetAttributeBone(i) : -1;
  if (bone >= 0 && pSkeletonNodes && pMesh->pSkin && static_cast<uint32_t>(bone) < pMesh->pSkin->GetBoneCount())
    return &pSkeletonNodes[bone];
  return this;
}

bool CMeshInstance::GetAttributeTransform(int i, TTransform& out) {
  if (!pMesh || i < 0 || static_cast<size_t>(i) >= pMesh->vAttributes.size()) return false;
  const size_t a = static_cast<size_t>(i);
  const TTransform* local = &pMesh->vAttributes[a].transform;
  if (iMorphFrame != 0 && a < pMesh->vFrameTransforms.size()) {
    const std::vector<TTransform>& frames = pMesh->vFrameTransforms[a];
    if (static_cast<size_t>(iMorphFrame) < frames.size()) local = &frames[static_cast<size_t>(iMorphFrame)];
  }
  GetAttributeNode(i)->GetWorldTransform().Compose(out, *local);
  return true;
}

bool CMeshInstance::GetAttributePosition(int i, TVector3& out) {
  TTransform t;
  if (!GetAttributeTransform(i, t)) return false;
  out = t.origin;
  return true;
}
