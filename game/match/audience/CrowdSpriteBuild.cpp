// Build mode of the crowd sprite cache: the spectator drawn through the
// render manager and the device into a render target, one view per
// direction and used frame, read back colour-keyed and packed.
#include <cmath>

#include "core/DebugLog.h"
#include "game/match/audience/CrowdBake.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpritePacker.h"
#include "platform/PlatformClock.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/OffscreenDraw.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

namespace {

// The pitch is 20 degrees and the turn 30 degrees, both in radians; twelve turns make the full
// circle.
constexpr float kPitch = 0.349066f;
constexpr float kTurn = 0.523598f;
constexpr float kCameraDistance = 10.0f;
constexpr float kSpriteNear = 0.01f;
constexpr float kSpriteFar = 20.0f;
constexpr uint32_t kClearColour = 0xFF000000u;
// The two levels add up to 1, so a surface facing the sun squarely gets full light and one turned
// away keeps the ambient share.
constexpr float kAmbientLevel = 0.45f;
constexpr float kDirectionalLevel = 0.55f;

TVector3 TurnAboutZ(const TVector3& v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The sun of the bake: from high above, leaning a little towards +y.
TTransform SunPlacement() {
  const TVector3 from(1000.0f, 950.0f, 2000.0f), to(1000.0f, 950.05f, 1999.0f);
  TTransform t = TTransform::Identity();
  t.origin = from;
  t.LookAtWithUp(to, TVector3(0, 0, 1));
  return t;
}

}  // namespace

// Builds the pitched axes for direction 0 and then turns all three about z, which keeps the pitch
// the same in every direction. Direction 0 stands at centre + (0, -9.40, 3.42); direction 3,
// turned by 90 degrees, at centre + (9.40, 0, 3.42). The rows are forward, left and up, and the
// camera backs away along forward, so centre stays in the middle of the view.
TTransform PlaceDirectionCamera(int d, const TVector3& centre) {
  TVector3 forward(0, std::cos(kPitch), -std::sin(kPitch));
  TVector3 left(-1, 0, 0);
  TVector3 up(0, std::sin(kPitch), std::cos(kPitch));
  float a = float(d) * kTurn;
  TTransform camera;
  camera.rot.rows[0] = TurnAboutZ(forward, a);
  camera.rot.rows[1] = TurnAboutZ(left, a);
  camera.rot.rows[2] = TurnAboutZ(up, a);
  camera.origin = centre - camera.rot.rows[0] * kCameraDistance;
  return camera;
}

bool CCrowdSpriteCache::InitBuild(CRenderManager* renderManager, int typeCount, const TVector3& centre) {
  // Must come before the new render manager is stored: the old targets are released through the
  // rasterizer of the old one.
  ReleaseBuildTargets();
  pRenderManager = renderManager;
  vCentre = centre;
  MakePageTextures(typeCount, nullptr);
  CRasterizerInterface* rast = renderManager ? renderManager->GetRasterizer() : nullptr;
  if (!rast) {
    DebugPrintf("Crowd sprites: no rasterizer to build the sprite sets with.\n");
    return false;
  }
  // The targets take the screen's own pixel layout, as the device's
  // render-to-texture surfaces do.
  uint32_t bpp = 2, r = 0xF800, g = 0x07E0, b = 0x001F, a = 0;
  // The defaults above describe a 16-bit 5-6-5 layout without alpha; they stand when the
  // rasterizer gives no surface description or one with no pixel size.
  if (SurfaceDesc* desc = rast->GetSurfaceDesc(); desc && desc->uBytesPerPixel) {
    bpp = desc->uBytesPerPixel;
    r = desc->uRedMask, g = desc->uGreenMask, b = desc->uBlueMask, a = desc->uAlphaMask;
  }
  for (size_t i = 0; i < vTextures.size(); ++i) {
    auto target = std::make_unique<CTexture>();
    target->CreateFromPixels(nullptr, bpp, kSpriteTargetSize, kSpriteTargetSize, r, g, b, a, texflag::kReleased,
                             "Sprite Texture", false);
    vRenderTargets.push_back(std::move(target));
  }
  spriteCamera = CameraView();
  spriteCamera.SetOrthographic();
  spriteCamera.near = kSpriteNear;
  spriteCamera.far = kSpriteFar;
  spriteCamera.view = TTransform::Identity();
  // A starting view only; RenderDirection sets the camera for its direction before each draw.
  spriteCamera.view.origin.Set(1001.0f, 1001.0f, 1001.0f);
  spriteCamera.view.LookAtWithUp(TVector3(1002.0f, 1001.0f, 1001.0f), TVector3(0, 0, 1));
  spriteCamera.SetOrthographicSize(float(kSpriteTargetSize) * kSpriteTexelWorldSize);
  spriteCamera.SetAspect(1.0f);
  // With no crowd types there are no targets, and that counts as success; RenderDirection then
  // returns false. Otherwise only the first target is prepared, since it is the one
  // RenderDirection draws into.
  if (vRenderTargets.empty()) return true;
  if (!rast->PrepareTexture(vRenderTargets[0].get())) {
    DebugPrintf("Crowd sprites: the device gives no render target for the sprites.\n");
    return false;
  }
  return true;
}

// Gives device copies back before the textures are destroyed, and clears the render manager last
// because the rasterizer is reached through it. Calling it again, or before any build, finds no
// targets and does nothing.
void CCrowdSpriteCache::ReleaseBuildTargets() {
  CRasterizerInterface* rast = pRenderManager ? pRenderManager->GetRasterizer() : nullptr;
  for (auto& target : vRenderTargets)
    if (rast && target->GetBitmap() && target->GetBitmap()->pDeviceTexture) rast->ReleaseTexture(target.get(), false);
  vRenderTargets.clear();
  pRenderManager = nullptr;
}

// Null unless the scratch has pixels of four bytes, as the cast to 32-bit words needs. The pointer
// leads into the bitmap's own memory, so it is for use before the scratch is next changed.
const uint32_t* CCrowdSpriteCache::GetScratchPixels() const {
  CTexture* scratch = GetScratchTexture();
  TextureBitmap* bitmap = scratch ? scratch->GetBitmap() : nullptr;
  if (!bitmap || !bitmap->HasPixels() || bitmap->uBytesPerPixel != 4) return nullptr;
  return reinterpret_cast<const uint32_t*>(bitmap->GetMipData(0));
}

void CCrowdSpriteCache::ClearScratch() {
  if (CTexture* scratch = GetScratchTexture()) {
    std::vector<uint32_t> blank(size_t(kCrowdPageSize) * kCrowdPageSize, 0);
    scratch->SetPixels(blank.data());
  }
}

bool CCrowdSpriteCache::RenderDirection(CMeshInstance& model, int d) {
  // A copy that fails leaves the scratch as it was: blank it, so a view
  // never stands in for another.
  ClearScratch();
  if (!pRenderManager || !pRenderManager->GetRasterizer() || vRenderTargets.empty()) return false;
  TTransform place = TTransform::Identity();
  // The model stands at the same centre the camera aims at; moving one without the other would
  // shift the sprite in its view.
  place.origin = vCentre;
  model.SetLocalTransform(place, true);
  // Distance fading is switched off and opacity set to full because a mesh spectator is set up
  // with opacity 0.
  model.SetFadeDistances(false, 0.0f, 0.0f, true);
  model.SetOpacity(1.0f, true);
  spriteCamera.view = PlaceDirectionCamera(d, vCentre);
  spriteCamera.SetOrthographicSize(float(kSpriteTargetSize) * kSpriteTexelWorldSize);
  spriteCamera.SetAspect(1.0f);
  if (!DrawMeshOffscreen(*pRenderManager, model, spriteCamera, vRenderTargets[0].get(), GetScratchTexture(),
                         kClearColour)) {
    DebugPrintf("Crowd sprites: the sprite render target cannot be made current.\n");
    return false;
  }
  return true;
}

// Lights the scene, then poses, draws and packs frame by frame, and puts the lighting back at the
// end. Each view goes through the one scratch image, so it has to be packed before the next
// direction is drawn.
void CCrowdSpriteCache::RenderSpriteSet(CrowdSpriteSet& set, CCrowdSpritePacker& packer, CMeshInstance& model,
                                        const ReactionTable& reactions, float keyInterval) {
  CLightManager* lights = pRenderManager ? pRenderManager->GetLightManager() : nullptr;
  CAmbientLight ambient(TVector3(kAmbientLevel, kAmbientLevel, kAmbientLevel),
                        TAabb(vCentre - TVector3(100, 100, 100), vCentre + TVector3(100, 100, 100)), lightflag::kOn,
                        0.0f);
  CDirectionalLight sun(TVector3(kDirectionalLevel, kDirectionalLevel, kDirectionalLevel), SunPlacement(),
                        lightflag::kOn, 0, 0, 0, 0);
  if (lights) {
    // Comes before the two lights are added, so that clearing the flags does not touch them.
    lights->ClearActiveFlags();
    lights->AddLight(&ambient);
    lights->AddLight(&sun);
  }

  const uint32_t frames = set.uFrameCount;
  // One clamped clip spans the whole set, so a frame is reached by its time. With 40 frames and an
  // interval of 0.1 the rate is 10 frames a second and the length 4 seconds; frame 25 is posed at
  // 2.5. An interval that is not positive gives rate 0, and the loop below then leaves the model's
  // pose alone.
  const AnimationClip pose = AnimationClip::Make(
      "crowdbake", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, int32_t(frames),
      keyInterval > 0.0f ? 1.0f / keyInterval : 0.0f, float(frames) * keyInterval, -1);
  for (uint32_t i = 0; i < frames; ++i) {
    if (keyInterval > 0.0f) model.PlayAnimation(&pose, float(i) * keyInterval, 0.0f, true, nullptr, 1.0f);
    if (!IsFrameUsedByReactions(model, reactions, int(i))) {
      // Unused frames are still entered for each direction, so the set has a record for every pair
      // of direction and frame.
      for (int d = 0; d < kCrowdDirections; ++d) packer.PackUnusedFrame(set, d, i);
      continue;
    }
    for (int d = 0; d < kCrowdDirections; ++d) {
      // The result is not needed here: a failed draw leaves the scratch blank, so an empty view is
      // packed rather than the previous direction's.
      RenderDirection(model, d);
      if (const uint32_t* view = GetScratchPixels())
        packer.PackSprite(set, view, kCrowdPageSize, kCrowdPageSize, d, i);
      plat::SleepMs(0);
    }
  }
  // Stores the world's +x axis as each direction's camera sees it, using the same placement as the
  // drawing so that vectors and sprites agree.
  for (int d = 0; d < kCrowdDirections; ++d)
    PlaceDirectionCamera(d, vCentre).InverseTransformVector(set.aDirections[d], TVector3(1, 0, 0));

  if (lights) {
    // Both lights are locals of this function, so the manager must let go of them before it
    // returns. An early return added above would have to do the same and also restore the flags.
    lights->RemoveLight(&sun);
    lights->RemoveLight(&ambient);
    lights->SetActiveFlags();
  }
}
