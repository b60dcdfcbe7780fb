/*
 * Poses the bones of a skinned instance and blends its vertices from them. UpdateSkinTransform
 * derives a bone's model transform from its parent's, then the skin transform that SkinPosition
 * and SkinPositions weight per vertex; SkinNormal works from the model transform instead. The two
 * vertex sources answer the same questions, the rigid one straight from the mesh and the blended
 * one through these functions.
 */
#include "scene/instance/SkeletonNode.h"

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/NormalTable.h"
#include "scene/mesh/SkinData.h"

namespace {
// Returned by reference when a node has no bind pose, so it has to outlive the call.
const TTransform kIdentity = TTransform::Identity();
}

CSkeletonNodeInstance::CSkeletonNodeInstance() = default;

const char* CSkeletonNodeInstance::GetName() const {
  if (!pOwner || !pOwner->pMesh || !pOwner->pMesh->pSkin || iBoneIndex < 0) return nullptr;
  const SkinData& s = *pOwner->pMesh->pSkin;
  return size_t(iBoneIndex) < s.vBones.size() ? s.vBones[size_t(iBoneIndex)].szName : nullptr;
}

// Only the link changes; bone transforms already worked out are not refreshed here.
void CSkeletonNodeInstance::SetOwner(CMeshInstance* owner, int32_t boneIndex) {
  pOwner = owner;
  iBoneIndex = boneIndex;
}

const TTransform& CSkeletonNodeInstance::GetInverseBindPose() const {
  if (!pOwner || !pOwner->pMesh || !pOwner->pMesh->pSkin || iBoneIndex < 0) return kIdentity;
  const SkinData& s = *pOwner->pMesh->pSkin;
  return size_t(iBoneIndex) < s.vInverseBind.size() ? s.vInverseBind[size_t(iBoneIndex)] : kIdentity;
}

void CSkeletonNodeInstance::UpdateSkinTransform() {
  const TTransform& L = GetLocalTransform();
  TTransform local;
  tBaseLocal.Compose(local, L);
  // local is both input and output here, so Compose must cope with writing over its own operand.
  if (wOffsetFlags) local.Compose(local, tOffset);
  int32_t parent = -1;
  // Bone 0 is always taken as a root: its parent entry is never looked up.
  if (pOwner && pOwner->pMesh && pOwner->pMesh->pSkin && iBoneIndex > 0)
    parent = pOwner->pMesh->pSkin->vBones[size_t(iBoneIndex)].iParent;
  if (parent >= 0 && pOwner->pSkeletonNodes) {
    CSkeletonNodeInstance& p = pOwner->pSkeletonNodes[parent];
    // The parent's transform is requested rather than read from its field, so the hierarchy must
    // contain no loop, and a parent number must lie within the node array.
    p.GetBoneModel().Compose(tBoneModel, local);
  } else {
    tBoneModel = local;
  }
  // The inverse bind pose acts first, taking a mesh-space vertex into the bone's space, and the
  // pose brings it out again. For a bone bound at x = 2 and now at x = 5, a vertex at 3 becomes 1,
  // then 6.
  tBoneModel.Compose(tSkin, GetInverseBindPose());
  wWorldFlags |= kSkinValid;
}

// The sum is not divided by the total weight, so a vertex's weights must add up to 1. With weight
// 0.25 on a bone shifted by 4 along x and 0.75 on an unmoved one, x = 1 becomes 0.25 × 5 + 0.75 ×
// 1 = 2.
TVector3& SkinPosition(TVector3& out, const SkinData& skin, uint32_t v, CSkeletonNodeInstance* nodes,
                       const TVector3* positions) {
  const uint32_t first = skin.vWeightStart[v], end = skin.vWeightStart[v + 1];
  const TVector3 p = positions[v];
  if (first == end || !nodes) return out = p;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (uint32_t k = first; k < end; ++k) {
    const SkinWeight& w = skin.vWeights[k];
    const TTransform& s = nodes[w.uBone].GetSkin();
    const TVector3 &r0 = s.rot.rows[0], &r1 = s.rot.rows[1], &r2 = s.rot.rows[2];
    x += w.fWeight * (s.origin.x + p.x * r0.x + p.y * r1.x + p.z * r2.x);
    y += w.fWeight * (s.origin.y + p.x * r0.y + p.y * r1.y + p.z * r2.y);
    z += w.fWeight * (s.origin.z + p.x * r0.z + p.y * r1.z + p.z * r2.z);
  }
  return out.Set(x, y, z);
}

// Fetches each bone's skin transform once up front, which spares the vertex loop a call per
// weight. skins must have room for every bone and nodes must not be null. Each position is copied
// before its result is written, so out may be the same array as positions.
void SkinPositions(const SkinData& skin, CSkeletonNodeInstance* nodes, const TVector3* positions, uint32_t count,
                   TTransform* skins, TVector3* out) {
  const uint32_t bones = skin.GetBoneCount();
  for (uint32_t b = 0; b < bones; ++b) skins[b] = nodes[b].GetSkin();
  const uint16_t* start = skin.vWeightStart.data();
  const SkinWeight* weights = skin.vWeights.data();
  for (uint32_t v = 0; v < count; ++v) {
    const TVector3 p = positions[v];
    const uint32_t first = start[v], end = start[v + 1];
    if (first == end) {
      out[v] = p;
      continue;
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (uint32_t k = first; k < end; ++k) {
      const SkinWeight& w = weights[k];
      const TTransform& s = skins[w.uBone];
      const float wt = w.fWeight;
      x += wt * (s.origin.x + p.x * s.rot.rows[0].x + p.y * s.rot.rows[1].x + p.z * s.rot.rows[2].x);
      y += wt * (s.origin.y + p.x * s.rot.rows[0].y + p.y * s.rot.rows[1].y + p.z * s.rot.rows[2].y);
      z += wt * (s.origin.z + p.x * s.rot.rows[0].z + p.y * s.rot.rows[1].z + p.z * s.rot.rows[2].z);
    }
    out[v].Set(x, y, z);
  }
}

TVector3& SkinNormal(TVector3& out, const SkinData& skin, uint32_t v, CSkeletonNodeInstance* nodes,
                     const uint16_t* packedNormals) {
  const uint32_t first = skin.vWeightStart[v], end = skin.vWeightStart[v + 1];
  if (first == end || !nodes) return out = packedNormals ? GetTableNormal(packedNormals[v]) : TVector3(0, 0, 1);
  TVector3 sum(0, 0, 0), turned;
  for (uint32_t k = first; k < end; ++k) {
    const SkinWeight& w = skin.vWeights[k];
    // Each weight carries its own normal in its bone's space, hence the model transform and no
    // inverse bind pose. fWeight is not applied, so a normal's length decides its share.
    sum += nodes[w.uBone].GetBoneModel().TransformVector(turned, w.normal);
  }
  float len = ApproxVectorLength(sum);
  // A sum that cancels out stays a zero vector instead of being divided by zero. Otherwise the
  // length is approximate, and so is the unit length of the result.
  if (len == 0.0f) len = 1.0f;
  return out.Set(sum.x / len, sum.y / len, sum.z / len);
}

// ---------------------------------------------------------------- vertex sources

TVector3& CRigidVertexFetchInterface::GetPosition(uint32_t v, TVector3& out) {
  const ShadedMesh* m = pInstance->pMesh;
  return out = v < m->uVertexCount ? m->GetPositions()[v] : TVector3(0, 0, 0);
}

TVector3& CRigidVertexFetchInterface::GetCornerNormal(uint32_t c, TVector3& out) {
  // The index counts light normals, not vertices.
  const uint16_t* p = pInstance->pMesh->GetPackedLightNormals();
  return out = p && c < pInstance->pMesh->vLightNormals.size() ? GetTableNormal(p[c]) : TVector3(0, 0, 1);
}

TVector3& CRigidVertexFetchInterface::GetVertexNormal(uint32_t v, TVector3& out) {
  return out = pInstance->pMesh->GetPackedVertexNormal(v);
}

// This source needs a mesh with skin data, which it dereferences untested; missing nodes only lead
// to the unposed position.
TVector3& CBlendedVertexFetchInterface::GetPosition(uint32_t v, TVector3& out) {
  const ShadedMesh* m = pInstance->pMesh;
  if (v >= m->uVertexCount) return out.Set(0, 0, 0);
  return SkinPosition(out, *m->pSkin, v, pInstance->pSkeletonNodes, m->GetPositions());
}

TVector3& CBlendedVertexFetchInterface::GetCornerNormal(uint32_t c, TVector3& out) {
  const ShadedMesh* m = pInstance->pMesh;
  if (c >= m->vLightNormals.size()) return out.Set(0, 0, 1);
  // Light normals that share a vertex get the same skinned normal here, while the rigid source
  // reads a separate one for each.
  return GetVertexNormal(m->vLightNormals[c].uVertex, out);
}

TVector3& CBlendedVertexFetchInterface::GetVertexNormal(uint32_t v, TVector3& out) {
  const ShadedMesh* m = pInstance->pMesh;
  if (v >= m->uVertexCount) return out.Set(0, 0, 1);
  return SkinNormal(out, *m->pSkin, v, pInstance->pSkeletonNodes, m->GetPackedVertexNormals());
}
