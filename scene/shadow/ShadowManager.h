#pragma once
// Projected shadows of foreground objects onto the level's static meshes.
// Each frame the manager picks the casters near the camera, ranks them by
// apparent size and binds, for each shadow-casting light of a caster, one
// pooled shadow: a square texture holding the caster's white silhouette as
// seen from the light, and decal layers that project it darkened onto the
// receiving meshes. Silhouettes are redrawn and layers rebuilt only when
// the caster, its pose, its animation, the light or the camera moved enough.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/CameraView.h"
#include "core/math/Matrix.h"

class CBoundedObject;
class CLight;
class CMeshInstance;
class CMeshLayer;
class COctree;
class CRenderManager;
class CShadowManager;
class CTexture;
struct AnimationClip;

class CProjectedShadow {
public:
  CProjectedShadow(CShadowManager* manager, int size, float weight);
  ~CProjectedShadow();
  CProjectedShadow(const CProjectedShadow&) = delete;
  CProjectedShadow& operator=(const CProjectedShadow&) = delete;

  // Binds the pair (both may be null: the shadow is free and draws nothing).
  void Assign(CBoundedObject* caster, CLight* light);
  // Takes over another shadow's texture (the caller keeps the ownership
  // straight); the silhouette must be drawn again.
  void SetTexture(CTexture* texture);
  void Update();
  void SetupLightCamera(CameraView& camera, CLight* light, const TTransform& caster, float radius,
                        float depthFactor) const;
  // The texture, or null when it could not be made the render target.
  CTexture* RenderCaster();
  void ProjectOntoReceivers();
  uint32_t ComputeColour() const;
  void RecolourLayers(uint32_t oldColour, uint32_t newColour);

  CMeshInstance* GetCasterInstance() const;
  int GetSize() const { return iSize; }

  CShadowManager* pManager;
  float fWeight;
  CTexture* pTexture = nullptr;  // owned
  int iSize;
  uint32_t uColour = 0xFFFFFFFFu;
  std::vector<CMeshLayer*> vLayers;  // owned, one per receiving mesh
  const AnimationClip* pLastClip = nullptr;
  float fLastClipTime = 0.0f;
  TTransform projectionCaster = TTransform::Identity();
  CBoundedObject* pCaster = nullptr;
  CameraView lightCamera;
  TTransform cameraMotion = TTransform::Identity();
  CLight* pLight = nullptr;
  float fAssignTime = 0.0f;
  uint8_t bDirty = 1;
  // Set by Assign: the first update projects whatever the positions say.
  bool bProjected = false;
};

class CShadowManager {
public:
  // How many shadow textures of each size class (1 << class texels square).
  static constexpr int kSizeClasses = 9;

  CShadowManager() = default;
  ~CShadowManager() { Clear(); }
  CShadowManager(const CShadowManager&) = delete;
  CShadowManager& operator=(const CShadowManager&) = delete;

  void Init(CRenderManager* renderManager, COctree* database, const std::vector<int>& countsPerClass, float range);
  void Clear();
  void Update();
  void CollectCasters(std::vector<CBoundedObject*>& out);
  bool ClaimExisting(size_t slot, CBoundedObject* caster, CLight* light);
  void DrawDebug();

  CRenderManager* GetRenderManager() const { return pRenderManager; }
  COctree* GetDatabase() const { return pDatabase; }
  const std::vector<CProjectedShadow*>& GetPool() const { return vPool; }
  // The shadow distance of the current camera.
  float GetShadowDistance() const;

  CRenderManager* pRenderManager = nullptr;
  COctree* pDatabase = nullptr;
  std::vector<CProjectedShadow*> vPool;
  float fRange = 400.0f;
  float fFadeRate = 1.0f;

private:
  struct Assignment {
    size_t uSlot;
    CBoundedObject* pCaster;
    CLight* pLight;
    float fWeight;
  };
  // Reused every frame so that a frame allocates nothing once warm.
  std::vector<CBoundedObject*> vCasters;
  std::vector<CBoundedObject*> vCandidates;
  std::vector<std::pair<float, CBoundedObject*>> vRanked;
  std::vector<Assignment> vAssignments;
};

// The sort key of a caster seen from the reference point: the box's half
// size over its approximate distance (0 at distance 0). Larger keys first.
float ShadowCasterKey(const CBoundedObject* caster, const TVector3& reference);
bool CompareShadowCasters(const std::pair<float, CBoundedObject*>& a, const std::pair<float, CBoundedObject*>& b);
