// The world's scene pass: camera, fog and lights to the render manager, the
// visible objects from the octree, the sky in the far tenth of the depth
// range, the static level meshes, the effects, the sorted translucent
// geometry, and the engine's scene debug keys.
#include "world/WorldRendering.h"

#include <algorithm>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/PlatformWindow.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/LightManager.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "spatial/convex/CameraFrustum.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "scene/shadow/ShadowManager.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"

namespace {
CameraView* gSceneCamera = nullptr;
// The visible set of the pass, copied out of the octree's shared result
// vector, which drawing may reuse (lights, sections). Keeps its memory.
std::vector<CBoundedObject*> gVisibleObjects;

bool Held(int key) { return (plat::GetAsyncKeyState(key) & plat::kKeyDownBit) != 0; }
bool CtrlShift() { return Held(plat::VKey::Control) && Held(plat::VKey::Shift); }
// Relies on the function keys having consecutive codes: FKey(11) is F1 + 10.
int FKey(int n) { return plat::VKey::F1 + n - 1; }

struct LightDataKey {
  int iKey;
  const char* pTitle;
  float fSpacing;
};
constexpr LightDataKey kLightDataKeys[] = {
    {4, "Doing light calc at 0.16 meter resolution ...", 0.16f},
    {5, "Doing light calc at .5 meter resolution...", 0.5f},
    {6, "Doing light calc at 1 meter resolution...", 1.0f},
    {7, "Doing light calc at 2 meter resolution ...", 2.0f},
};
}  // namespace

WorldSceneDebugState& GetWorldSceneDebugState() {
  static WorldSceneDebugState state;
  return state;
}

CameraView* GetSceneCamera() { return gSceneCamera; }
void ClearSceneCamera() { gSceneCamera = nullptr; }

void CGameWorld::ClearActiveFaceCounts() {
  for (CMeshInstance* inst : GetPartialRenderList())
    for (int32_t& count : inst->vActiveFaceCounts) count = 0;
}

void CGameWorld::RenderScene(CRenderManager* M, void** L) {
  if (!M) return;
  WorldSceneDebugState& debug = GetWorldSceneDebugState();
  // A locked back buffer must be given back before the scene draws.
  CRasterizerInterface* current = M->GetRasterizer();
  if (L && *L && current && current->GetRenderMode() == 0) {
    current->UnlockBackBuffer();
    *L = nullptr;
  }
  M->SetLightManager(GetLightManager());
  M->SetFog(GetFog());
  // The pass works on a copy of the current camera, so RenderSky can change the far distance
  // without touching the world's own.
  M->GetCamera().Assign(GetCurrentCamera()->view);
  gSceneCamera = &M->GetCamera();
  // EndScene is called only for a scene that began; this return skips it.
  if (!M->BeginScene(nullptr, nullptr, true)) return;
  // The queries below need the frustum, so it is built when the camera copy has none.
  if (!gSceneCamera->GetFrustum()) BuildFrustum(*gSceneCamera, gSceneCamera->orthographic);

  CRasterizerInterface* R = M->GetRasterizer();
  if (R) {
    R->SetDrawEnable(true);
    R->SetCulling(true);
  }

  COctree* tree = GetOctree();
  const TVector3 eye = gSceneCamera->view.origin;
  const CConvexVolume* frustum = gSceneCamera->GetFrustum();
  constexpr uint32_t include = ObjectFlags::Renderable;
  if (tree) {
    // Emptied first so that a mode that runs no query, such as 1 or 3 without a frustum, draws
    // nothing left from an earlier pass.
    tree->SharedResults().clear();
    // Mode 1 narrows by frustum and by visibility data, falling back to the frustum alone while no
    // data is loaded; 2 uses visibility from the eye, 3 the frustum; any other value asks for all
    // renderable objects in the tree.
    switch (iVisibilityMode) {
      case 1:
        if (frustum && bVisibilityLoaded)
          tree->QueryVolumeVisible(eye, *frustum, nullptr, include, 5);
        else if (frustum)
          tree->QueryVolume(*frustum, nullptr, include, 5);
        break;
      case 2:
        tree->QueryAllVisible(eye, nullptr, include);
        break;
      case 3:
        if (frustum) tree->QueryVolume(*frustum, nullptr, include, 4);
        break;
      default:
        tree->QueryAll(nullptr, include);
        break;
    }
  }

  if (R) {
    M->Clear(true, false, TColor(0xFF000000u));
    R->SetAuxiliaryState(true);
    M->SetTranslucencySorting(true);
    R->SetZWrite(true);
    R->SetCulling(true);
    M->EnableDepthTest(true);
    ClearActiveFaceCounts();
    if (tree) {
      // Drawing may query the tree again (lights, sections): walk a copy of
      // the range the visibility query left.
      gVisibleObjects.assign(tree->SharedResults().begin(), tree->SharedResults().end());
      for (CBoundedObject* object : gVisibleObjects) object->Render(M);
    }
    // The sky's depth range of 0.9 to 1.0 lets the depth test keep it behind nearer objects
    // already drawn.
    RenderSky(M);
    RenderStaticMeshes(M);
    if (CWorldPart* effects = GetEffectManager()) effects->Draw(M);
    DrawSceneExtras(M);
    M->SetTranslucencySorting(false);
    // The translucent faces collected while sorting was on go out last, over the solid geometry
    // they blend with.
    M->FlushSortedPrimitives();

    if (g_bEngineDebugging) {
      if (CtrlShift() && Held('S')) debug.bShadowDebugView ^= 1;
      if (debug.bShadowDebugView && pShadowManager) pShadowManager->DrawDebug();
      if (CtrlShift() && Held(FKey(10)) && tree) M->DrawDebugOctree(*tree, 0, TColor(0xFFFFFFFFu));
      if (CtrlShift() && Held(FKey(9))) {
        if (CLightManager* lights = GetLightManager()) lights->DrawDebug(M);
        if (pShadowManager) pShadowManager->DrawDebug();
      }
    }
  }
  M->EndScene();
}

void CGameWorld::RenderSky(CRenderManager* M) {
  CMeshInstance* sky = GetSky();
  if (!M || !sky || M->GetCamera().orthographic) return;
  WorldSceneDebugState& debug = GetWorldSceneDebugState();
  CameraView& camera = M->GetCamera();
  // Far distance and viewport box are saved here and put back at the end, as the static meshes are
  // drawn with this same camera next.
  const float keptFar = camera.far;
  float box[6];
  std::copy(M->aViewport, M->aViewport + 6, box);
  // Far enough to span the sky's whole sphere plus a margin: a radius of 5000 gives 2 * 5000 +
  // 1200 = 11200, and a missing mesh gives 1200.
  camera.far = 2.0f * (sky->pMesh ? sky->pMesh->GetRadius() : 0.0f) + 1200.0f;
  // Only entries 2 and 5, the depth range, differ from the saved box.
  float skyBox[6] = {box[0], box[1], 0.9f, box[3], box[4], 1.0f};
  M->SetCamera(camera, skyBox);
  CRasterizerInterface* R = M->GetRasterizer();
  // Wireframe goes off only if the debug view had it on, so that the restore below brings back the
  // same state.
  if (debug.bWireframeView && R) R->SetWireframe(false);
  if (R) {
    // The sky's translucent faces go out at once, behind everything.
    M->SetTranslucencySorting(false);
    M->DrawMesh(sky);
    // Back on for the static meshes, whose translucent faces must join the sorted list.
    M->SetTranslucencySorting(true);
  }
  if (debug.bWireframeView && R) R->SetWireframe(true);
  camera.far = keptFar;
  M->SetCamera(camera, box);
}

void CGameWorld::RenderStaticMeshes(CRenderManager* M) {
  if (!M) return;
  WorldSceneDebugState& debug = GetWorldSceneDebugState();
  if (g_bEngineDebugging) {
    // The pressed bit, not the down bit, is tested so that holding the keys does not flip the view
    // each frame.
    const bool pressed = (plat::GetAsyncKeyState(FKey(11)) & plat::kKeyPressedBit) != 0;
    if (pressed && CtrlShift()) {
      debug.bWireframeView ^= 1;
      if (CRasterizerInterface* R = M->GetRasterizer()) R->SetWireframe(debug.bWireframeView != 0);
    }
  }
  // Static meshes bypass the octree query: each one is submitted in every pass.
  for (CMeshInstance* inst : GetStaticMeshes()) M->DrawMesh(inst);
  if (g_bEngineDebugging)
    for (const LightDataKey& k : kLightDataKeys)
      if (CtrlShift() && Held(FKey(k.iKey))) {
        // The title is set first so that it shows while the light data is worked out.
        plat::SetWindowTitle(k.pTitle);
        GenerateLightData(k.fSpacing);
      }
}
