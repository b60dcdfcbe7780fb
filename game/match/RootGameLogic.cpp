#include "game/match/RootGameLogic.h"

#include "scene/render/RenderManager.h"
#include "spatial/convex/CameraFrustum.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

void CRootGameLogic::Render(CRenderManager* renderManager, void** frameLockSlot) {
  CGameWorld* world = GetGameWorld();
  if (!world || !renderManager) return;
  // The frustum is built from this frame's camera, not the last one's: the
  // scene pass takes the camera's placement but keeps the volume it finds.
  CameraView& camera = renderManager->GetCamera();
  camera.Assign(world->GetCurrentCamera()->view);
  BuildFrustum(camera, camera.orthographic);
  world->RenderScene(renderManager, frameLockSlot);
}
