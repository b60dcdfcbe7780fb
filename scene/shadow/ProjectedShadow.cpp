// One pooled shadow: its light camera, the silhouette drawn into its texture
// and the decal layers that carry it onto the receivers.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/DebugLog.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/shadow/ShadowManager.h"
#include "scene/texture/Texture.h"
#include "spatial/convex/CameraFrustum.h"
#include "spatial/octree/BoundedObject.h"

namespace {
constexpr uint32_t kReceiverMask = ObjectFlags::RecShadows | ObjectFlags::StaticTerrain;
constexpr float kNoRelight = 10000000.0f;

// Truncates instead of rounding: 0.5 becomes 127.5 and then 127. The first test is negated so that
// NaN also gives 0 and never reaches the cast.
uint32_t ToByte(float v) {
  float x = v * 255.0f;
  if (!(x > 0.0f)) return 0;
  return x >= 255.0f ? 255u : static_cast<uint32_t>(x);
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float Manhattan(const TVector3& a, const TVector3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

// Null at any missing link, so the constructor and destructor can run without a render manager or
// rasterizer.
CRasterizerInterface* Rasterizer(const CShadowManager* m) {
  CRenderManager* rm = m ? m->GetRenderManager() : nullptr;
  return rm ? rm->GetRasterizer() : nullptr;
}
}  // namespace

// The texture copies the pixel layout of the rasterizer's surface. Two bytes with 5-6-5 masks and
// no alpha are used when there is no rasterizer, no description or a pixel size of 0.
CProjectedShadow::CProjectedShadow(CShadowManager* manager, int size, float weight)
    : pManager(manager), fWeight(weight), iSize(size) {
  uint32_t bpp = 2, r = 0xF800, g = 0x07E0, b = 0x001F, a = 0;
  if (CRasterizerInterface* rast = Rasterizer(manager))
    if (SurfaceDesc* d = rast->GetSurfaceDesc(); d && d->uBytesPerPixel) {
      bpp = d->uBytesPerPixel;
      r = d->uRedMask;
      g = d->uGreenMask;
      b = d->uBlueMask;
      a = d->uAlphaMask;
    }
  pTexture = new CTexture();
  const uint32_t s = static_cast<uint32_t>(size);
  pTexture->CreateFromPixels(nullptr, bpp, s, s, r, g, b, a, texflag::kReleased, "Shadow Texture", false);
  // Clears bits 18 to 20 and sets 16, 17 and 21; the other flags stay as CreateFromPixels left
  // them.
  pTexture->uFlags = (pTexture->uFlags & 0xFFE3FFFFu) | 0x230000u;
}

// The device texture is released while pTexture still exists, and the layers showing the texture
// go before the texture itself. pManager is read here, so the manager must still be alive.
CProjectedShadow::~CProjectedShadow() {
  if (pTexture) {
    CRasterizerInterface* rast = Rasterizer(pManager);
    if (rast && pTexture->GetBitmap() && pTexture->GetBitmap()->pDeviceTexture) rast->ReleaseTexture(pTexture, false);
  }
  for (CMeshLayer* layer : vLayers) DeleteMeshLayer(layer);
  delete pTexture;
  lightCamera.ReleaseFrustum();
}

CMeshInstance* CProjectedShadow::GetCasterInstance() const { return pCaster ? pCaster->pMeshInstance : nullptr; }

void CProjectedShadow::Assign(CBoundedObject* caster, CLight* light) {
  pCaster = caster;
  pLight = light;
  bProjected = false;
  // The same value ComputeColour gives at a fade of 0, so a new pair starts here and brightens as
  // time passes fAssignTime.
  uColour = 0xFF000000u;
  for (CMeshLayer* layer : vLayers) ClearMeshLayer(layer);
  fAssignTime = GetMeshGameTime();
}

// iSize is left alone, since TradeTextures swaps the sizes itself. Existing layers are switched at
// once so that none keeps showing the texture handed to the other shadow.
void CProjectedShadow::SetTexture(CTexture* texture) {
  pTexture = texture;
  bDirty = 1;
  for (CMeshLayer* layer : vLayers) SetMeshLayerTexture(layer, texture);
}

// The camera stands two radii from the caster on the light's side, however far away the light is.
// The clip planes then bracket the caster: radius 3 with depth factor 1 gives D 6, near 3 and far
// 9. A null light or a type not listed leaves camera as it was passed in.
void CProjectedShadow::SetupLightCamera(CameraView& camera, CLight* light, const TTransform& caster, float radius,
                                        float depthFactor) const {
  if (!light) return;
  const float D = 2.0f * radius;
  const TVector3& at = caster.origin;
  const TTransform& lw = light->GetWorldTransform();
  switch (light->iType) {
    case kLightDirectional:
      camera.view.origin = at - lw.rot.rows[0] * D;
      break;
    case kLightPoint:
    case kLightSpot: {
      TVector3 u = at - lw.origin;
      float len = u.Length();
      // A light exactly at the caster's origin would divide by zero; Update returns before it gets
      // to that case.
      if (len != 0.0f) u = u * (1.0f / len);
      camera.view.origin = at - u * D;
      break;
    }
    default:
      return;
  }
  camera.SetOrthographic();
  // The caster's up axis is the camera's up, unless the light looks along
  // it (a sun straight overhead): then its forward axis takes that place.
  TVector3 up = caster.rot.rows[2];
  TVector3 look = at - camera.view.origin;
  const float lookLength = look.Length();
  // Scaling by both lengths saves normalising the vectors. 0.999 is the cosine of about 2.6
  // degrees, and fabs catches a light looking up the axis as well as down it.
  if (lookLength > 0.0f && std::fabs(look.Dot(up)) > 0.999f * lookLength * up.Length()) up = caster.rot.rows[0];
  camera.view.LookAtWithUp(at, up);
  camera.SetFovFromHalfWidth(radius, D);
  camera.SetOrthographicSize(D);
  camera.near = D - radius > 0.01f ? D - radius : 0.01f;
  camera.far = camera.near + 2.0f * radius * depthFactor;
  camera.SetAspect(1.0f);
}

// Decides separately whether to redraw the silhouette, rebuild the layers or only recolour them.
// Moves are measured against poses kept from earlier work, not against the previous frame, so slow
// drift adds up until it crosses a threshold.
void CProjectedShadow::Update() {
  CMeshInstance* I = GetCasterInstance();
  if (!I || !I->pMesh || !pLight) return;
  const TTransform world = I->GetWorldTransform();
  const float r = I->pMesh->fRadius * I->GetWorldScale();
  // With equal origins there is no direction to look along. The negated radius test also turns
  // away NaN.
  if (pLight->GetWorldTransform().origin == world.origin || !(r > 0.0f)) return;

  CameraView fresh;
  SetupLightCamera(fresh, pLight, world, r, I->fShadowDepthFactor);
  const float span = 2.0f * r;
  // The limit is one percent of the caster's diameter: radius 5 gives a span of 10, so the summed
  // axis moves must exceed 0.1.
  const bool reproject = !bProjected || Manhattan(world.origin, projectionCaster.origin) / span > 0.01f ||
                         Manhattan(fresh.view.origin, lightCamera.view.origin) / span > 0.01f;

  TTransform oldCamera, before, now;
  // Both results are the caster as seen from a light camera, the kept one and the fresh one, so
  // the silhouette is judged by their relative pose and not by world movement.
  lightCamera.view.Compose(oldCamera, cameraMotion);
  oldCamera.GetRelative(before, projectionCaster);
  fresh.view.GetRelative(now, world);
  const TVector3 dt = now.origin - before.origin;
  const float ax = std::fabs(dt.x), ay = std::fabs(dt.y), az = std::fabs(dt.z);
  const float largest = std::max({ax, ay, az});
  // A cheap length estimate, the largest axis plus a quarter of the other two: (0.04, 0.02, 0)
  // gives 0.045 before the scaling.
  const float translation = (largest + 0.25f * (ax + ay + az - largest)) * fresh.tanHalfFov;
  float rotation = 0.0f;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      rotation = std::max(rotation, std::fabs(now.rot.rows[row][col] - before.rot.rows[row][col]));

  bool animated = false;
  if (const AnimationClip* clip = I->operations.GetCurrentClip()) {
    const float t = I->operations.GetClipTime();
    const bool keyed = clip->FindChild(AnimationClip::kVertexFrames, 0) || clip->FindChild(AnimationClip::kKeyTrackRange, 0);
    // Time running on past the end of such a clip does not count as animation; a change of clip
    // still does.
    const bool finished = (clip->iTimeMode == AnimationClip::kClamp || clip->iType == AnimationClip::kGroupHeader) &&
                          t > clip->fLength;
    if (clip != pLastClip || (keyed && std::fabs(t - fLastClipTime) > 0.01f && !finished)) animated = true;
    pLastClip = clip;
    fLastClipTime = t;
  }

  bool redraw = translation > 0.01f || bDirty || rotation > 0.05f || animated;
  // Taken before RenderCaster, which swaps the camera and fog that ComputeColour reads.
  const uint32_t colour = ComputeColour();
  const bool recoloured = colour != uColour;

  if (reproject) {
    lightCamera = fresh;
    bProjected = true;
    // The recorded offset belongs to the camera just replaced, so it is reset and the silhouette
    // is drawn again from the new one.
    if (!cameraMotion.IsIdentity()) {
      cameraMotion.SetIdentity();
      redraw = true;
    }
  } else if (redraw) {
    // lightCamera must stay put because the existing layers were projected from it. Only the
    // offset to the fresh camera is kept, and the next Update composes the two for its comparison.
    lightCamera.view.GetRelative(cameraMotion, fresh.view);
  }
  // An instance with its own pShadowTexture needs no drawing; ProjectOntoReceivers uses that
  // texture instead.
  if (!I->pShadowTexture && redraw) {
    projectionCaster = world;
    RenderCaster();
    bDirty = 0;
  }
  if (reproject) {
    // Set first, because ProjectOntoReceivers builds the layers with uColour.
    uColour = colour;
    ProjectOntoReceivers();
  } else if (recoloured) {
    RecolourLayers(uColour, colour);
    uColour = colour;
  }
}

// Borrows the render manager's camera, fog and render target and the instance's relight range, and
// puts them back even if BeginScene fails. Later shadows rely on this, as their ComputeColour
// reads the same camera and fog.
CTexture* CProjectedShadow::RenderCaster() {
  CRenderManager* rm = pManager ? pManager->GetRenderManager() : nullptr;
  CMeshInstance* I = GetCasterInstance();
  CRasterizerInterface* rast = rm ? rm->GetRasterizer() : nullptr;
  if (!rm || !I || !rast || !pTexture) return nullptr;
  if (!pTexture->GetBitmap() || !pTexture->GetBitmap()->pDeviceTexture) {
    DebugPrintf("Loading Device Texture for Shadow...\n");
    rast->PrepareTexture(pTexture);
  }
  if (!rast->SetRenderTarget(pTexture, -1, -1, true)) return nullptr;

  const CameraView savedCamera(rm->GetCamera());
  CFog* savedFog = rm->GetFog();
  CFog white;
  FogSettings fs;
  // Constant white fog with a visibility of 0.01 covers the mesh's own shading, leaving a white
  // shape on the black clear colour.
  fs.bConstantFog = true;
  fs.fZeroVisibilityDistance = 0.01f;
  fs.insideColor = TColor(0xFFFFFFFFu);
  fs.outsideColor = TColor(0xFFFFFFFFu);
  white.SetSettings(fs);
  rm->SetCamera(lightCamera, nullptr);
  rm->SetFog(&white);

  // The relight range is put back exactly as it was, fractions and all.
  const bool savedEnabled = I->bRelightRangeEnabled != 0;
  const float savedLarge = I->fRelightLarge, savedSmall = I->fRelightSmall;
  I->SetRelightRange(true, kNoRelight, kNoRelight, false, true);

  if (rm->BeginScene(nullptr, nullptr, true)) {
    rm->Clear(true, true, TColor(0xFF000000u));
    I->SetSilhouette(true, true);
    pCaster->Hook(reinterpret_cast<void*>(1));
    rm->DrawMesh(I);
    // Flushed before the silhouette mode ends, so that sorted primitives are drawn in it too.
    rm->FlushSortedPrimitives();
    I->SetSilhouette(false, true);
    pCaster->Hook(nullptr);
    rm->EndScene();
  }

  I->SetRelightRange(savedEnabled, savedLarge, savedSmall, false, true);
  rm->SetFog(savedFog);
  rm->SetCamera(savedCamera, nullptr);
  rast->SetRenderTarget(nullptr, -1, -1, false);
  return pTexture;
}

// The frustum is built just for this call and released after it, while lightCamera itself is kept
// for Update's comparisons.
void CProjectedShadow::ProjectOntoReceivers() {
  CMeshInstance* I = GetCasterInstance();
  if (!I || !pManager) return;
  BuildFrustum(lightCamera, true);
  lightCamera.UpdateProjection();
  BuildShadowLayers(lightCamera, pManager->GetDatabase(), kReceiverMask, I->pShadowTexture ? I->pShadowTexture : pTexture,
                    uColour, 0xFF000000u, 1.0f, vLayers, I->GetRoot());
  lightCamera.ReleaseFrustum();
}

uint32_t CProjectedShadow::ComputeColour() const {
  CMeshInstance* I = GetCasterInstance();
  CRenderManager* rm = pManager ? pManager->GetRenderManager() : nullptr;
  if (!I || !pLight) return 0xFF000000u;
  const TVector3 p = I->GetWorldTransform().origin;
  const CFog* fog = rm ? rm->GetFog() : nullptr;
  float e = 1.0f, f = 1.0f;
  if (fog && fog->bEnabled) {
    if (!fog->settings.bConstantFog) e = Clamp01((fog->settings.fEndElevation - p.z) * fog->fElevationScale);
    float a = ApproxVectorLength(p - rm->GetCamera().view.origin) * fog->fDistanceScale * e;
    // fCameraOffset is a lower bound on the fog amount, so even a caster at the camera is dimmed
    // by it.
    a = std::max(a, fog->fCameraOffset);
    f = 1.0f - Clamp01(a);
  }
  TVector3 ambient(0, 0, 0);
  if (const LightSelection* sel = I->GetLightSelection())
    for (const LightSelectionRecord& r : sel->vRecords)
      if (r.pLight && r.pLight->iType == kLightAmbient) {
        ambient = r.pLight->colour;
        break;
      }
  const float fade = Clamp01((GetMeshGameTime() - fAssignTime) * pManager->fFadeRate);
  const TVector3 v = (pLight->colour - ambient * 0.3f) * (f * fWeight * I->GetOpacity() * fade);
  return 0xFF000000u | ToByte(v.x) << 16 | ToByte(v.y) << 8 | ToByte(v.z);
}

void CProjectedShadow::RecolourLayers(uint32_t, uint32_t newColour) {
  for (CMeshLayer* layer : vLayers) RecolourMeshLayer(layer, newColour);
}
