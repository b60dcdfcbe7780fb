/*
 * Borrows the render manager for one picture: the target is switched first, the old state is read
 * and replaced, and all of it is put back before the copy.
 */
#include "scene/render/OffscreenDraw.h"

#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"

bool DrawMeshOffscreen(CRenderManager& rm, CMeshInstance& model, const CameraView& camera, CTexture* target,
                       CTexture* copy, uint32_t clearColour) {
  CRasterizerInterface* rast = rm.GetRasterizer();
  if (!rast || !rast->SetRenderTarget(target, -1, -1, true)) return false;
  const CameraView saved = rm.GetCamera();
  CFog* fog = rm.GetFog();
  const bool hardware = rast->UseHardwareTnL();
  rast->SetSoftwareVertexProcessing(true);
  rm.SetFog(nullptr);
  rm.SetCamera(camera, nullptr);
  if (rm.BeginScene(nullptr, nullptr, true)) {
    rm.Clear(true, true, TColor(clearColour));
    rm.DrawMesh(&model);
    // Whatever was deferred has to go out while the target is current; the next BeginScene would
    // empty the list.
    rm.FlushSortedPrimitives();
  }
  // Runs even when BeginScene refused, because it also gives the manager its default rasterizer
  // back.
  rm.EndScene();
  // The screen first: the view takes its viewport from the current target.
  rast->SetRenderTarget(nullptr, -1, -1, false);
  rast->SetSoftwareVertexProcessing(!hardware);
  rm.SetFog(fog);
  rm.SetCamera(saved, nullptr);
  rast->CopyTextureColorKeyed(target, copy);
  return true;
}
