// Reads arbitrary bytes as a mesh's attach-effect block, then updates,
// draws and bounds whatever effects it yields.
#include <cstdint>
#include <vector>

#include "effects/world/attach/AttachCarrier.h"
#include "effects/world/attach/AttachObject.h"
#include "effects/world/attach/AttachStandIns.h"
#include "scene/render/RenderManager.h"

namespace {
class CNullRasterizer : public CRasterizerInterface {
public:
  CNullRasterizer() {
    surface.uWidth = 640;
    surface.uHeight = 480;
  }
  SurfaceDesc* GetSurfaceDesc() override { return &surface; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  bool IsInScene() override { return true; }
  SurfaceDesc surface;
};

class CInstance : public IAttachMeshInstance {
public:
  CInstance() {
    at.SetIdentity();
    at.origin.Set(10, 0, 0);
  }
  const ShadedMesh* GetMesh() override { return nullptr; }
  TTransform GetAttributeTransform(int) override { return at; }
  CXFormNode* GetAttributeNode(int) override { return nullptr; }
  TTransform GetAttributeLocalTransform(int) override { return at; }
  int GetTextureSlotCount() override { return 0; }
  CTexture* GetTexture(int) override { return nullptr; }
  const TVector3* GetWorldPositionSource() override { return &at.origin; }
  TTransform at;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CNullRasterizer raster;
  static CRenderManager rm;
  static bool ready = [] {
    CameraView camera;
    camera.near = 1.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    return true;
  }();
  (void)ready;
  // A copy of exactly the input, so reads past it are caught.
  std::vector<uint8_t> block(data, data + size);
  CInstance instance;
  CAttachEffectCarrier carrier;
  LoadAttachBlock(&carrier, &instance, 0, block.data(), block.size(), "fuzz", carrier.vEffects);
  rm.BeginScene(nullptr, nullptr, true);
  for (int i = 0; i < 3; ++i) {
    carrier.UpdateEffects(0.033f);
    carrier.DrawEffects(&rm);
  }
  TAabb box{{0, 0, 0}, {1, 1, 1}};
  carrier.GrowBounds(box);
  rm.EndScene();
  return 0;
}
