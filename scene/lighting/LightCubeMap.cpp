/*
 * Draws the lights of one fading selection as glow sprites into the six faces of a cube texture
 * around the camera. Init binds the renderer and creates the selection record; until it has run,
 * Update returns at once. Update lets the light manager bring the record up to date for the camera
 * position and hands it to Render when the lights or the texture's state call for it. Render
 * replaces the renderer's camera and target while it draws, then puts the camera back and releases
 * the target.
 */
#include "scene/lighting/LightCubeMap.h"

#include <algorithm>
#include <cmath>

#include "core/math/CameraView.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

namespace {
constexpr uint32_t kGlowTextureFlag = 0x100000;
constexpr float kQuarterTurn = 1.5707964f;

uint8_t ToByte(float v) {
  float x = v * 255.0f;
  // The negated test sends NaN to 0 along with negatives, so the cast sees only values it can
  // hold; the fraction is cut, so 0.5 gives 127.
  if (!(x > 0.0f)) return 0;
  return x >= 255.0f ? 255 : static_cast<uint8_t>(x);
}
}  // namespace

CLightCubeMap::CLightCubeMap() = default;
CLightCubeMap::~CLightCubeMap() = default;

void CLightCubeMap::Init(CRenderManager* renderManager, COctree* database, CTexture* glowTexture) {
  pRenderManager = renderManager;
  pDatabase = database;
  pGlowTexture = glowTexture;
  if (pGlowTexture) pGlowTexture->uFlags |= kGlowTextureFlag;
  pSelection = std::make_unique<LightSelection>();
  // One unit of weight per second: going from 0 to 1 takes a second.
  pSelection->fFadeRate = 1.0f;
  pSelection->vLastPosition.Set(0, 0, 0);
  pSelection->fLastTime = 0.0f;
}

TMatrix& CLightCubeMap::GetFaceRotation(TMatrix& out, int face) {
  static const TVector3 kForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const TVector3 kUp[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  // A face number outside 0 to 5 uses the nearest valid face. Faces 2 and 3 look along y, so their
  // up vector is on z; with y as up the cross product would be zero.
  const int k = std::clamp(face, 0, 5);
  out.rows[0] = kForward[k];
  out.rows[1] = Cross(kForward[k], kUp[k]);
  out.rows[2] = kUp[k];
  return out;
}

void CLightCubeMap::Update() {
  if (!pRenderManager || !pSelection) return;
  CLightManager* lights = pRenderManager->GetLightManager();
  CRasterizerInterface* rast = pRenderManager->GetRasterizer();
  if (!rast) return;
  const TVector3 position = pRenderManager->GetCamera().view.origin;
  // Runs before the texture state is read, so the record follows the camera even when nothing is
  // drawn.
  bool changed = lights && lights->SelectLights(*pSelection, position, GetMeshGameTime(), ObjectFlags::CastsShadows, 1u);
  int state = rast->GetCustomTextureState(0);
  // State 2 skips drawing even if the lights changed, state 0 skips it only when they did not, and
  // other states draw.
  if (state == 2 || (state == 0 && !changed)) return;
  Render(0, position, *pSelection, true);
}

void CLightCubeMap::Render(int cubeTexture, const TVector3& position, const LightSelection& selection,
                           bool clearDepth) {
  CRasterizerInterface* rast = pRenderManager ? pRenderManager->GetRasterizer() : nullptr;
  if (!rast) return;
  // A copy, since SetCamera is called for each face before this view is put back.
  const CameraView saved(pRenderManager->GetCamera());
  CameraView camera;
  camera.view.origin = position;
  camera.near = saved.near;
  camera.SetAspect(1.0f);
  camera.SetFov(kQuarterTurn);
  for (int k = 0; k < 6; ++k) {
    // A refused target ends the loop but still reaches the restoring calls below; a scene that
    // cannot begin skips just its own face.
    if (!rast->SetRenderTarget(nullptr, cubeTexture, k, true)) break;
    GetFaceRotation(camera.view.rot, k);
    pRenderManager->SetCamera(camera, nullptr);
    if (!pRenderManager->BeginScene(nullptr, nullptr, true)) continue;
    pRenderManager->Clear(clearDepth, true, TColor(0xFF000000u));
    for (const LightSelectionRecord& r : selection.vRecords) {
      CLight* light = r.pLight;
      if (!r.bPresent || r.fWeight == 0.0f || !light || light->iType == kLightAmbient) continue;
      const TTransform& lw = light->GetWorldTransform();
      TVector3 glow;
      if (light->iType == kLightDirectional) {
        glow = position - lw.rot.rows[0] * kGlowDistance;
      } else {
        TVector3 u = position - lw.origin;
        float len = u.Length();
        if (len != 0.0f) u = u * (1.0f / len);
        // u runs from the light to the viewer, so subtracting it moves towards the light. With the
        // viewer at the origin and a light at (0, 0, 50), u is (0, 0, -1) and the sprite sits at
        // (0, 0, 10): distance does not count.
        glow = position - u * kGlowDistance;
      }
      const TVector3& c = light->colour;
      const float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
      const float largest = std::max({ax, ay, az});
      // White at full weight gives (1 + 0.25 * 2) * 4.5 + 0.5 = 7.25; the 0.5 keeps faint lights
      // from shrinking to nothing.
      const float size = (largest + 0.25f * (ax + ay + az - largest)) * r.fWeight * 4.5f + 0.5f;
      const TColor colour(ToByte(r.fWeight * c.x), ToByte(r.fWeight * c.y), ToByte(r.fWeight * c.z), 255);
      pRenderManager->DrawSprite(glow, size, pGlowTexture, colour);
      pRenderManager->DrawSprite(glow, size, pGlowTexture, colour);
    }
    pRenderManager->FlushSortedPrimitives();
    pRenderManager->EndScene();
  }
  rast->SetRenderTarget(nullptr, -1, -1, false);
  pRenderManager->SetCamera(saved, nullptr);
}
