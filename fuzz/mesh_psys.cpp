// Checks arbitrary bytes as a particle-system definition stored in a mesh
// (attribute 64); what passes is built and run for a few frames.
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/ParticleFrames.h"
#include "support/NullSceneRasterizer.h"
#include "effects/particles/MeshPsys.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "scene/render/RenderManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CNullSceneRasterizer raster;
  static CRenderManager rm;
  static bool ready = [] {
    CameraView camera;
    camera.near = 1.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    GetParticleManager().SetFrameContext(&rm, &rm.GetCamera(), 0.033f);
    return true;
  }();
  (void)ready;
  // An exact-size copy, so reading past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  const ParticleSystemDef* def = ReadMeshParticleSystem(bytes.data(), bytes.size());
  if (!def) return 0;
  if (def->GetMaxParticlesLow() > 48 || def->GetMaxParticlesLow() < -48) return 0;
  RunParticleFrames(def, rm);
  return 0;
}
