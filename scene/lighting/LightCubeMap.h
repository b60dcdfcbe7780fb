#pragma once
// The cube texture of the lights around the viewer: whenever the lights near
// the camera change, the six faces of custom texture 0 are drawn from the
// camera position with each selected light as a glow sprite in its
// direction. The device samples it when it draws meshes with the matching
// shaders; this only fills it.
#include <memory>

#include "core/math/Matrix.h"

class COctree;
class CRenderManager;
class CTexture;
struct LightSelection;

class CLightCubeMap {
public:
  static constexpr float kGlowDistance = 10.0f;

  CLightCubeMap();
  ~CLightCubeMap();
  CLightCubeMap(const CLightCubeMap&) = delete;
  CLightCubeMap& operator=(const CLightCubeMap&) = delete;

  // Binds the map; the glow texture (a shared resource) is marked for the
  // device's additive glow.
  void Init(CRenderManager* renderManager, COctree* database, CTexture* glowTexture);
  // Redraws the cube when its lights changed or it was never drawn into.
  void Update();
  void Render(int cubeTexture, const TVector3& position, const LightSelection& selection, bool clearDepth);
  static TMatrix& GetFaceRotation(TMatrix& out, int face);

  CRenderManager* GetRenderManager() const { return pRenderManager; }
  LightSelection* GetSelection() const { return pSelection.get(); }

  CRenderManager* pRenderManager = nullptr;
  COctree* pDatabase = nullptr;
  CTexture* pGlowTexture = nullptr;
  std::unique_ptr<LightSelection> pSelection;
};
