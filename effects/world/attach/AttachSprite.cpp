/*
 * Draws a sprite at a marker of the mesh instance, tinted between an off and an on colour by the
 * effect's strength. The orientation from the record picks a sprite placed relative to the camera,
 * a beam along the marker's third axis or a flat quad in the marker's plane. Draw and GetBounds
 * switch on the same value and must stay in step; other values draw nothing and leave an empty box
 * at the origin.
 */
#include <algorithm>
#include <cmath>

#include "core/math/Checked.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureFlags.h"

bool CAttachSprite::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                         const uint8_t* r, size_t size) {
  if (!CAttachObject::Init(carrier, instance, attribute, r, size)) return false;
  iTexture = LoadI32(r + 24);
  fHalfWidth = LoadF32(r + 28);
  fHalfHeight = LoadF32(r + 32);
  fDepthOffset = LoadF32(r + 36);
  uColorOff = LoadU32(r + 40);
  uColorOn = LoadU32(r + 44);
  iOrientation = LoadI32(r + 48);
  return true;
}

namespace {
// Works on each byte alone: off 100, on 200 and strength 0.5 give 150, while strength 2 gives 300,
// held at 255.
uint32_t MixColour(uint32_t off, uint32_t on, float s) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int a = static_cast<int>((off >> shift) & 0xFF), b = static_cast<int>((on >> shift) & 0xFF);
    // An unbounded strength times no difference is NaN: the channel stays off.
    const float v = static_cast<float>(a) + std::trunc(static_cast<float>(b - a) * s);
    const int c = std::clamp(SaturatingCast<int>(v, a), 0, 255);
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}
}  // namespace

void CAttachSprite::Draw(CRenderManager* rm) {
  if (!rm || !pInstance) return;
  float s = Strength();
  if (!(s > 0.0f)) return;
  TColor colour(MixColour(uColorOff, uColorOn, s));
  if (colour.a == 0) return;
  CTexture* texture = nullptr;
  // Beyond the mesh's slots the instance answers none.
  if (iTexture >= 0) texture = pInstance->GetTexture(static_cast<uint32_t>(iTexture));
  if (texture) texture->SetBlendMode(texmat::kBlend300, texture->uMaterial & 0xFFu, texture->uAlphaRef, true);
  switch (iOrientation) {
    case 0: {
      TVector3 at = MarkerPosition();
      // Shifts the sprite against the camera's first axis by the depth offset, so the shift
      // follows the view and not the marker.
      at -= rm->GetCamera().view.rot.rows[0] * fDepthOffset;
      rm->DrawStretchedSprite(at, TVector3(0, fHalfWidth, 0), TVector3(0, 0, fHalfHeight), texture, colour);
      break;
    }
    case 1: {
      TTransform t = MarkerTransform();
      TVector3 up = t.rot.rows[2] * fHalfHeight;
      rm->DrawBeam(t.origin + up, t.origin - up, fHalfWidth, texture, 0.0f, colour, 0.0f, 1.0f, 1.0f, colour);
      break;
    }
    case 2: {
      TTransform t = MarkerTransform();
      rm->DrawBillboard(t.origin, t.rot.rows[1] * fHalfWidth, t.rot.rows[2] * -fHalfHeight, texture, 0.0f, 0.0f,
                        1.0f, 1.0f, colour);
      break;
    }
    default:
      break;
  }
}

TAabb CAttachSprite::GetBounds(TAabb& out) {
  out = TAabb{{0, 0, 0}, {0, 0, 0}};
  if (!pInstance) return out;
  switch (iOrientation) {
    case 0: {
      // The larger half size serves both directions: 3 by 4 gives a radius of 4.
      float h = fHalfWidth > fHalfHeight ? fHalfWidth : fHalfHeight;
      out.SetAroundPoint(MarkerPosition(), h);
      break;
    }
    case 1: {
      TTransform t = MarkerTransform();
      TVector3 up = t.rot.rows[2] * fHalfHeight;
      out.SetFromPoints(t.origin + up, t.origin - up);
      // Growing each axis by the half width covers the beam whichever way its width faces.
      out.Expand(TVector3(fHalfWidth, fHalfWidth, fHalfWidth));
      break;
    }
    case 2: {
      TTransform t = MarkerTransform();
      TVector3 a = t.rot.rows[1] * fHalfWidth, b = t.rot.rows[2] * -fHalfHeight;
      // One diagonal is not enough for a tilted quad: with a = (1, 1) and b = (-1, 1) these two
      // corners are (0, 2) and (0, -2), a box of no width, and the other two widen it to x from -2
      // to 2.
      out.SetFromPoints(t.origin + a + b, t.origin - a - b);
      out.AddPoint(t.origin + a - b);
      out.AddPoint(t.origin - a + b);
      break;
    }
    default:
      break;
  }
  return out;
}
