// The action-layer stack, the world step and the frame.
#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/input/ControlInterface.h"
#include "world/GameActionLayer.h"
#include "world/GameWorld.h"
#include "device/cursor/SoftwareCursor.h"
#include "world/camera/GenericCam.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "world/WorldServices.h"
#include "platform/input/KeyState.h"

bool CGameActionLayer::BlocksInputBelow() { return false; }
bool CGameActionLayer::BlocksUpdateBelow() { return false; }
void CGameActionLayer::Render(CRenderManager*, void**) {}

// The back of vLayers is the top of the stack: Tick walks from there down, Render from the front
// up. A null layer is ignored.
void CGameWorld::PushLayer(CGameActionLayer* layer) {
  if (!layer) return;
  vLayers.push_back(layer);
  layer->OnAdded(true);
  DebugPrintf("Adding Layer\n");
}

void CGameWorld::InsertLayerAtBottom(CGameActionLayer* layer) {
  if (!layer) return;
  vLayers.insert(vLayers.begin(), layer);
  layer->OnAdded(true);
  DebugPrintf("Adding Layer\n");
}

// Only marks the layer; Tick erases it when its walk next reaches it, so a layer can call this
// from its own handler and still finish running.
void CGameWorld::RemoveCurrentLayer() {
  if (iCurrentLayer >= 0 && iCurrentLayer < static_cast<int>(vLayers.size()))
    vLayers[iCurrentLayer]->MarkForDeletion();
}

int CGameWorld::RemoveAllLayers() {
  // The on-screen message layer outlives every screen.
  for (CGameActionLayer* l : vLayers)
    if (l != pMessageLayer) l->MarkForDeletion();
  return static_cast<int>(vLayers.size());
}

bool CGameWorld::BringCurrentLayerToTop() {
  int count = static_cast<int>(vLayers.size());
  // With three layers, index 2 is already the top and nothing moves; an empty stack or an index
  // out of range also gives false.
  if (iCurrentLayer < 0 || iCurrentLayer >= count - 1) return false;
  CGameActionLayer* l = vLayers[iCurrentLayer];
  vLayers.erase(vLayers.begin() + iCurrentLayer);
  DebugPrintf("Bringing Layer Into Focus\n");
  --iCurrentLayer;
  vLayers.push_back(l);
  return true;
}

void CGameWorld::OnMouseButton(int button, bool down, int32_t x, int32_t y) {
  if (button != 0 && button != 1) return;
  mouse.iCursorX = x;
  mouse.iCursorY = y;
  if (button == 0) {
    mouse.bLeftHeld = down ? 1 : 0;
    if (!down) mouse.bLeftReleased = 1;
  } else {
    mouse.bRightHeld = down ? 1 : 0;
    // A new right press forgets a release not yet acted on.
    mouse.bRightReleased = down ? 0 : 1;
  }
}

// Only the direction is kept, so several notches before the flags are read count as one.
void CGameWorld::OnMouseWheel(int delta) {
  if (delta > 0) mouse.bWheelUp = 1;
  if (delta < 0) mouse.bWheelDown = 1;
}

void CGameWorld::EraseLayer(size_t index) {
  // The world owns its layers. The entry leaves the vector before the delete, and pMessageLayer is
  // cleared, so neither still points at the layer while its destructor runs.
  CGameActionLayer* l = vLayers[index];
  vLayers.erase(vLayers.begin() + static_cast<std::ptrdiff_t>(index));
  if (l == pMessageLayer) pMessageLayer = nullptr;
  delete l;
}

namespace {

// Each event is handled with the modifier keys of the input that made it:
// a quick burst of keys is over before the step that handles it.
template <typename Handler>
void HandleStepEvents(const std::vector<InputEvent>& events, const CControlInterface* input,
                      const Handler& handler) {
  // Walked by index because the modifiers are looked up by an event's position in the same list.
  for (size_t i = 0; i < events.size(); ++i) {
    const int modifiers = input ? input->GetEventModifiers(i) : -1;
    if (modifiers < 0) {
      handler(events[i]);
      continue;
    }
    plat::CHandledInput handled(static_cast<uint8_t>(modifiers));
    handler(events[i]);
  }
}

}  // namespace

void CGameWorld::Tick(float seconds) {
  fTickTime = 0.0f;
  CStopwatch::ResetMode();
  stepTimer.Calibrate();
  stepTimer.Start();
  if (pSoftwareCursor) pSoftwareCursor->Update();
  const WorldServices& services = GetWorldServices();
  if (services.pfnClearTooltip) services.pfnClearTooltip();
  fStep = seconds;
  // A zero step gives an inverse of zero rather than a division by zero; 0.02 s gives 50.
  fInverseStep = seconds != 0.0f ? 1.0f / seconds : 0.0f;
  ReportNetworkUse(seconds);
  if (services.pfnParticleDebugKeys) services.pfnParticleDebugKeys(seconds);
  vStepEvents.clear();
  if (pInput) {
    pInput->Poll();
    pInput->GetEvents(vStepEvents);
  }
  bModal = 0;

  // The walk starts one past the top and goes down, so a layer pushed by a handler lands above the
  // index and first runs in the next step.
  iCurrentLayer = static_cast<int>(vLayers.size());
  bool inputBlocked = false;
  bool updateBlocked = false;
  while (iCurrentLayer > 0) {
    --iCurrentLayer;
    if (iCurrentLayer >= static_cast<int>(vLayers.size())) continue;
    CGameActionLayer* layer = vLayers[iCurrentLayer];
    if (layer->IsDead()) {
      // Erasing shifts only the layers above, which the walk has passed, so the next decrement
      // still lands on the layer below.
      EraseLayer(static_cast<size_t>(iCurrentLayer));
      DebugPrintf("Erasing Layer\n");
      continue;
    }
    for (const InputEvent& e : vStepEvents) CheckDebugKeySequences(e);
    if (!layer->bActive) continue;
    if (!inputBlocked) {
      HandleStepEvents(vStepEvents, pInput, [layer](const InputEvent& e) { layer->HandleInput(e); });
      layer->bInputSkipped = 0;
      inputBlocked = layer->BlocksInputBelow();
    } else {
      layer->bInputSkipped = 1;
    }
    // Input and updates are blocked separately, and once blocked they stay so for the rest of the
    // walk. An inactive layer never gets this far, so it cannot block those below it.
    if (!updateBlocked) {
      layer->Update(seconds);
      updateBlocked = layer->BlocksUpdateBelow();
    }
  }

  // The camera gets the events even when a layer has blocked input below it.
  if (iCurrentCamera >= 0 && iCurrentCamera < static_cast<int>(vCameras.size()))
    HandleStepEvents(vStepEvents, pInput,
                     [camera = vCameras[iCurrentCamera]](const InputEvent& e) { camera->HandleInput(e); });
  if (pCloudLayers) pCloudLayers->Update(seconds);
  if (pSoundMan) {
    CGenericCam* cam = GetCurrentCamera();
    pSoundMan->SetListener(seconds, cam->view.view, cam->view.orthographic);
    pSoundMan->PollCapture();
  }
  if (pInput) pInput->EndFrame();
  fTickTime += static_cast<float>(stepTimer.Stop());
}

void CGameWorld::Render(CRenderManager* renderManager, float seconds) {
  fRenderTime = 0.0f;
  fTickTime = 0.0f;
  bSteppedInFrame = 0;
  CStopwatch::ResetMode();
  frameTimer.Calibrate();
  frameTimer.Start();
  void* lockSlot = nullptr;
  // The size is read afresh each turn because the step below can erase or add layers, which would
  // invalidate iterators.
  for (size_t i = 0; i < vLayers.size(); ++i) {
    CGameActionLayer* layer = vLayers[i];
    if (layer->IsDead() || !layer->bActive) continue;
    layer->Render(renderManager, &lockSlot);
    if (bTickNow) {
      // The timer is stopped around the step, so render time leaves the step out; Tick keeps its
      // own total in fTickTime.
      fRenderTime += static_cast<float>(frameTimer.Stop());
      // The engine's own step: the game world's repeated step is only for
      // the frame tick.
      if (seconds > 0.0f) {
        CGameWorld::Tick(seconds);
        bSteppedInFrame = 1;
      }
      // The request is cleared even when the step was skipped for a zero or negative time.
      bTickNow = 0;
      frameTimer.Start();
    }
  }
  PostRender(renderManager, &lockSlot);
  if (pSoftwareCursor) RenderOverlay(renderManager, &lockSlot);
  if (CRasterizerInterface* r = renderManager ? renderManager->GetRasterizer() : nullptr) {
    SurfaceDesc* d = r->GetSurfaceDesc();
    if (d && d->pPixels) {
      lockSlot = nullptr;
      r->UnlockBackBuffer();
    }
    r->EndFrame();
  }
  fRenderTime += static_cast<float>(frameTimer.Stop());
}
