// Compiles arbitrary text as a particle-system definition, writes its
// template back and compiles that, then runs a small system built from it
// for a few frames, drawing into a render manager.
#include <cstdint>
#include <string>

#include "support/ParticleFrames.h"
#include "support/NullSceneRasterizer.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "scene/render/RenderManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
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
  std::string text(reinterpret_cast<const char*>(data), size);
  CParticleManager& manager = GetParticleManager();
  const ParticleSystemDef* def = manager.LoadPsys(text.c_str());
  std::string written;
  WritePsysFile(def, written);
  FreePsysDefinition(manager.LoadPsys(written.c_str()));
  // Small budgets only: the work of a frame grows with the particle count.
  if (def->GetMaxParticlesLow() <= 48) {
    RunParticleFrames(def, rm);
  }
  FreePsysDefinition(def);
  return 0;
}
