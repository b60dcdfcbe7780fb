// Reads arbitrary bytes as a mesh's attach-effect block, then updates,
// draws and bounds whatever effects it yields.
#include <cstdint>
#include <vector>

#include "support/NullSceneRasterizer.h"
#include "effects/world/attach/AttachObject.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"
#include "world/interfaces/AttachObjectCarrier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CNullSceneRasterizer raster;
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
  // An instance with no mesh: every effect sits at its place.
  static CMeshInstance instance;
  static bool placed = [] {
    TTransform at = TTransform::Identity();
    at.origin.Set(10, 0, 0);
    instance.SetLocalTransform(at, true);
    return true;
  }();
  (void)placed;
  CAttachObjectCarrier carrier;
  std::vector<CAttachObject*> effects;
  LoadAttachBlock(&carrier, &instance, 0, block.data(), block.size(), "fuzz", effects);
  for (CAttachObject* e : effects) carrier.AddEffect(e);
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
