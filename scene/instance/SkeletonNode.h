#pragma once
// The bones of a skinned instance and the two ways an instance reads its
// vertices. Each bone is a node of the transform hierarchy under the
// instance (or under its parent bone) that plays the key track of its name;
// its skin transform carries a bind-pose model-space point to where the
// current pose puts it, still in the mesh's model space (the instance's own
// world transform places skinned and rigid vertices alike).
#include <cstdint>

#include "core/math/Matrix.h"
#include "scene/xform/XFormNode.h"

class CMeshInstance;
class SkinData;

class CSkeletonNodeInstance : public CXFormNode {
public:
  CSkeletonNodeInstance();
  ~CSkeletonNodeInstance() override = default;
  const char* GetName() const override;

  void SetOwner(CMeshInstance* owner, int32_t boneIndex);
  const TTransform& GetInverseBindPose() const;
  // boneModel and skin for the current pose; the parent bone first when its
  // skin is stale.
  void UpdateSkinTransform();
  const TTransform& GetSkin() {
    if (!(wWorldFlags & kSkinValid)) UpdateSkinTransform();
    return tSkin;
  }
  const TTransform& GetBoneModel() {
    if (!(wWorldFlags & kSkinValid)) UpdateSkinTransform();
    return tBoneModel;
  }

  CMeshInstance* pOwner = nullptr;
  TTransform tBoneModel = TTransform::Identity();
  int32_t iBoneIndex = -1;
  TTransform tSkin = TTransform::Identity();
};

// Skinned position of vertex v: the weighted sum of its bones' skin
// transforms applied to positions[v]; the stored position for a rigid one.
TVector3& SkinPosition(TVector3& out, const SkinData& skin, uint32_t v, CSkeletonNodeInstance* nodes,
                       const TVector3* positions);
// Every vertex at once: the bones' skin transforms are brought up to date
// and gathered into skins (one per bone) first, so the loop reads one packed
// array. out may not alias positions.
void SkinPositions(const SkinData& skin, CSkeletonNodeInstance* nodes, const TVector3* positions, uint32_t count,
                   TTransform* skins, TVector3* out);
// Skinned normal: the weights' bone-frame normals turned by their bones and
// summed, divided by the sum's approximate length (weights not applied).
TVector3& SkinNormal(TVector3& out, const SkinData& skin, uint32_t v, CSkeletonNodeInstance* nodes,
                     const uint16_t* packedNormals);

class CVertexFetchInterface {
public:
  explicit CVertexFetchInterface(CMeshInstance* instance) : pInstance(instance) {}
  virtual ~CVertexFetchInterface() = default;
  virtual TVector3& GetPosition(uint32_t v, TVector3& out) = 0;
  // The normal of render vertex c (a light-normal entry of the mesh).
  virtual TVector3& GetCornerNormal(uint32_t c, TVector3& out) = 0;
  virtual TVector3& GetVertexNormal(uint32_t v, TVector3& out) = 0;

protected:
  CMeshInstance* pInstance;
};

class CRigidVertexFetchInterface : public CVertexFetchInterface {
public:
  using CVertexFetchInterface::CVertexFetchInterface;
  TVector3& GetPosition(uint32_t v, TVector3& out) override;
  TVector3& GetCornerNormal(uint32_t c, TVector3& out) override;
  TVector3& GetVertexNormal(uint32_t v, TVector3& out) override;
};

class CBlendedVertexFetchInterface : public CVertexFetchInterface {
public:
  using CVertexFetchInterface::CVertexFetchInterface;
  TVector3& GetPosition(uint32_t v, TVector3& out) override;
  TVector3& GetCornerNormal(uint32_t c, TVector3& out) override;
  TVector3& GetVertexNormal(uint32_t v, TVector3& out) override;
};
