// The fighter as the front-end screens show it: alone, lit by its own
// lights and drawn into a rectangle of the screen.
#include <cfloat>
#include <cmath>
#include <strings.h>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/shadow/ShadowManager.h"
#include "world/GameWorld.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kBlend = 0.07f;
constexpr float kCameraDistance = 15.0f;
constexpr float kFarDistance = 20.0f;
constexpr uint32_t kKeyLightFlags = 5;
constexpr uint32_t kFillLightFlags = 1;

TTransform Turned(const TVector3& from, const TVector3& to) {
  TTransform t = TTransform::Identity();
  t.origin = from;
  t.LookAt(to, true);
  return t;
}

// The body must not be null; one without a clip table gives a null clip.
const AnimationClip* Clip(CMeshInstance* body, const std::string& name) {
  return body->pClipTable ? body->pClipTable->FindClip(name.c_str()) : nullptr;
}

// A weapon without an idle clip of its own (the "No Weapon" entry names
// "_THIS_IS_JUNK_") idles as the fighter does.
std::string IdleName(const CSarvokWeaponInfo* weapon) {
  if (!weapon || weapon->sIdleAnimationName.empty() || strcasecmp(weapon->sIdleAnimationName.c_str(), "_THIS_IS_JUNK_") == 0)
    return "Fidle";
  return weapon->sIdleAnimationName;
}
}  // namespace

void CSarvokAvatar::AddPreviewLights() {
  CMeshInstance* body = pMeshInstance;
  if (!body) return;
  std::vector<LightEntry>& list = body->GetAttachedLights();
  // The entries hold raw pointers, and the assignments below destroy the lights of an earlier
  // call, so the list is emptied first.
  list.clear();
  // Only the direction between the two points matters: the key light shines along (1, 1, -1) and
  // the fill along (-1, -1, -1), both from above and from opposite sides.
  pPreviewLights[0] = std::make_unique<CDirectionalLight>(
      TVector3(0.75f, 0.75f, 0.75f), Turned({-10000, -10000, 10000}, {-9999, -9999, 9999}), kKeyLightFlags, FLT_MAX,
      FLT_MAX, FLT_MAX, FLT_MAX);
  pPreviewLights[1] = std::make_unique<CDirectionalLight>(
      TVector3(0.25f, 0.25f, 0.25f), Turned({10000, 10000, 10000}, {9999, 9999, 9999}), kFillLightFlags, FLT_MAX,
      FLT_MAX, FLT_MAX, FLT_MAX);
  TAabb around;
  around.SetAroundPoint(TVector3(0, 0, 0), 10000.0f);
  pPreviewLights[2] = std::make_unique<CAmbientLight>(TVector3(0.5f, 0.5f, 0.5f), around, 0u, 0.0f);
  for (auto& light : pPreviewLights) {
    LightEntry e;
    // The avatar keeps ownership, so pPreviewLights must stay alive as long as the body's list
    // refers to them.
    e.pLight = light.get();
    list.push_back(e);
  }
}

void CSarvokAvatar::PlayPreviewAnimation(bool turning, bool showAttack) {
  bPreviewTurning = turning;
  // Stopping the turn snaps back to the rest heading, while starting it continues from the current
  // one.
  if (!turning) fPreviewHeading = kPreviewRestHeading;
  CMeshInstance* body = pMeshInstance;
  if (!body) return;
  const CSarvokWeaponInfo* weapon = GetWeaponInfo();
  if (weapon && showAttack && !weapon->vAttacks.empty()) {
    // With five or more attacks the draw picks index 3 or 4, both of which exist; with fewer the
    // first attack is shown.
    const size_t n = weapon->vAttacks.size();
    // Which attack a screen shows is cosmetic: the draw must not move the
    // game's own sequence.
    const WeaponAttack& attack =
        n >= 5 ? weapon->vAttacks[static_cast<size_t>(3 + plat::CosmeticRand() % 2)] : weapon->vAttacks[0];
    PlayAnimationThen(Clip(body, attack.sAnimation), 0.0f, kBlend, 1.0f,
                                Clip(body, IdleName(weapon)), 0.0f, kBlend, 1.0f);
    return;
  }
  const AnimationClip* idle = Clip(body, IdleName(weapon));
  // An idle that is already playing is left alone, so repeated calls do not restart it from its
  // beginning.
  if (idle && idle != body->operations.GetCurrentClip()) body->PlayAnimation(idle, 0.0f, 0.0f, true, nullptr, 1.0f);
}

void CSarvokAvatar::UpdatePreview(float dt) {
  if (CMeshInstance* body = pMeshInstance) {
    const PendingClip& next = pendingClip;
    // The follow-up stays queued, so it replays each time it finishes.
    if (next.pClip && body->operations.IsClipFinished())
      body->PlayAnimation(next.pClip, next.fStart, next.fBlend, true, nullptr, next.fSpeed);
    // Advancing after the switch gives a newly started clip its time in the same call.
    body->AdvanceOperations(dt);
  }
  if (bPreviewTurning) {
    fPreviewHeading += kPreviewTurnRate * dt;
    // One subtraction is enough as long as a single step turns less than a full circle.
    if (fPreviewHeading > kTwoPi) fPreviewHeading -= kTwoPi;
  }
}

void CSarvokAvatar::RenderPreview(CRenderManager* rm, bool* backBufferLocked, const int rect[4]) {
  CMeshInstance* body = pMeshInstance;
  CRasterizerInterface* raster = rm ? rm->GetRasterizer() : nullptr;
  if (!body || !raster) return;
  if (backBufferLocked && *backBufferLocked) {
    raster->UnlockBackBuffer();
    *backBufferLocked = false;
  }
  // This runs before the camera is overwritten below, so the shadows update with the view that was
  // set before.
  if (CGameWorld* world = GetGameWorld())
    if (CShadowManager* shadows = world->GetShadowManager()) shadows->Update();
  CameraView& view = rm->GetCamera();
  view.Assign(CameraView());
  const SurfaceDesc* target = raster->GetSurfaceDesc();
  const int W = target ? static_cast<int>(target->uWidth) : 0;
  const int H = target ? static_cast<int>(target->uHeight) : 0;
  // The edges are inclusive: 0 to 99 is 100 pixels.
  const int w = rect[2] - rect[0] + 1, h = rect[3] - rect[1] + 1;
  // An empty or inverted rectangle has no scale to draw at.
  if (w <= 0 || h <= 0) return;
  // The offset from the surface's centre to the rectangle's centre, in whole pixels: on a width of
  // 800, a rectangle from 500 to 699 gives 599 - 400 = 199.
  const float dx = std::trunc((rect[0] + rect[2]) * 0.5f) - std::trunc(W * 0.5f);
  const float dy = std::trunc((rect[1] + rect[3]) * 0.5f) - std::trunc(H * 0.5f);
  view.SetOrthographic();
  view.far = kFarDistance;
  TAabb bounds;
  body->GetWorldBounds(bounds, true);
  const TVector3 extent = bounds.max - bounds.min;
  // Scales the body's box diagonal to the rectangle's height. With a diagonal of 2, a surface 800
  // wide and a rectangle 400 high, the view is 4 across, or 200 pixels per unit, and the diagonal
  // covers 400 pixels.
  view.SetOrthographicSize(extent.Length() * static_cast<float>(W) / static_cast<float>(h));
  const TVector3 c = bounds.min + extent * 0.5f;
  const float heading = fPreviewHeading;
  view.view = TTransform::Identity();
  // The camera circles the body's centre at a horizontal distance of 15 and about 5.7 above it.
  view.view.origin = c + TVector3(kCameraDistance * std::sin(heading), kCameraDistance * std::cos(heading),
                                  kCameraDistance * std::sin(kPi / 8.0f));
  view.view.LookAt(TVector3(c.x, c.y - 0.1f, c.z - 0.04f), true);
  // An empty scene is run with the new camera first, so that ProjectionScale below is read for
  // this view and not for the previous one.
  if (rm->BeginScene(nullptr, nullptr, true)) rm->EndScene();
  const float s = rm->ProjectionScale(1.0f);
  // Dividing pixels by pixels per unit gives the world distance to slide the camera: 199 pixels at
  // a scale of 200 is 0.995. Moving it after LookAt keeps its direction, so the orthographic
  // picture shifts without turning. The test avoids dividing by zero.
  if (s > 0.0f) view.view.origin = view.view.origin + (view.view.rot.rows[1] * dx + view.view.rot.rows[2] * dy) * (1.0f / s);
  // The second scene picks up the shifted camera and is the one that draws.
  if (!rm->BeginScene(nullptr, nullptr, true)) return;
  raster->Clear(true, false, 0xFF000000u);
  raster->SetZEnable(true, 0);
  rm->SetTranslucencySorting(true);
  rm->DrawMesh(body);
  // Sorted translucent parts are queued by DrawMesh and must be flushed before the scene ends.
  rm->FlushSortedPrimitives(0);
  rm->EndScene();
}
