// Whatever mesh body the reader accepts becomes an instance: its skin,
// children, levels of detail, light attributes, clip table, texture
// animations and sections are taken up, it is animated a step and drawn
// through the software path. None of that may read outside what the file
// holds.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"

namespace {
class CNullRasterizer : public CRasterizerInterface {
public:
  CNullRasterizer() {
    surface.uWidth = 64;
    surface.uHeight = 48;
  }
  SurfaceDesc* GetSurfaceDesc() override { return &surface; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  SurfaceDesc surface;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShadedMesh mesh;
  if (!mesh.ReadBody(data, size)) return 0;
  if (mesh.uFaceCount > 20000 || mesh.uVertexCount > 20000) return 0;
  CLightManager lights(nullptr);
  lights.ResetToDefault();
  CMeshInstance inst;
  if (!inst.InitFromMesh(&mesh, true, false, true, 0.1f, 1.0f, nullptr, true, nullptr)) return 0;
  inst.CreateAttributeLights(&lights, true);
  inst.CreateSectionObjects(nullptr);
  inst.AdvanceOperations(0.1f);
  inst.InvalidateAll();
  TAabb box;
  inst.GetWorldBounds(box, true);
  for (uint32_t f = 0; f < mesh.uFaceCount && f < 8; ++f) inst.FindSectionObject(f);
  for (int a = 0; a < static_cast<int>(inst.vTextureAnimations.size()); ++a) inst.SetTextureAnimationFrame(a, 1, true);

  CNullRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.view.origin.Set(-10, 0, 0);
  rm.Attach(&raster, camera, nullptr, &lights, CRenderManager::kSortTranslucent);
  rm.BeginScene(nullptr, nullptr, true);
  rm.DrawMesh(&inst);
  rm.FlushSortedPrimitives();
  rm.EndScene();
  return 0;
}
