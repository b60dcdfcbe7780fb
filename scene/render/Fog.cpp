/*
 * Computes how much of a point is hidden by fog from two parts: a height factor that falls from 1
 * at the start elevation to 0 at the end elevation, and the depth along the camera's forward axis.
 * SetSettings turns the distances into reciprocal scales and switches the fog on. UpdateForCamera
 * must then run for each new camera, because the scene colour and the fog factor read the camera
 * values it stores. Until the fog is enabled, points count as clear and the scene colour is opaque
 * black.
 */
#include "scene/render/Fog.h"

#include <algorithm>
#include <cmath>

#include "core/math/CameraView.h"
#include "core/text/DefinitionReaders.h"

void FogSettings::Read(const char* text) {
  bConstantFog = ParseBool(text, "constantFog");
  fStartElevation = ParseFloat(text, "fogStartElevation");
  fEndElevation = ParseFloat(text, "fogEndElevation");
  fZeroVisibilityDistance = ParseFloat(text, "zeroVisibilityDistance");
  fOffsetCoefficient = ParseFloat(text, "offsetCoefficient");
  fOffsetCoefficientBG = ParseFloat(text, "offsetCoefficientBG");
  ParseColor(insideColor, text, "insideFogColor");
  ParseColor(outsideColor, text, "outsideFogColor");
}

void CFog::SetSettings(const FogSettings& s) {
  bEnabled = true;
  settings = s;
  // Without a positive distance the large scale stands in for a division by zero and makes the fog
  // close in almost at once.
  fDistanceScale = s.fZeroVisibilityDistance > 0.0f ? 1.0f / s.fZeroVisibilityDistance : 100000.0f;
  if (!s.bConstantFog)
    fElevationScale = s.fEndElevation != s.fStartElevation ? 1.0f / (s.fEndElevation - s.fStartElevation) : 100000.0f;
}

float CFog::GetElevationFactor(float z) const {
  if (settings.bConstantFog) return 1.0f;
  // With start 0 and end 100 the scale is 0.01, so a height of 25 gives 0.75.
  return std::clamp((settings.fEndElevation - z) * fElevationScale, 0.0f, 1.0f);
}

void CFog::UpdateForCamera(const CameraView& camera) {
  if (!bEnabled) return;
  vCameraPosition = camera.view.origin;
  vCameraForward = camera.view.rot.rows[0];
  fCameraFactor = GetElevationFactor(vCameraPosition.z);
  fCameraOffset = fCameraFactor * settings.fOffsetCoefficient;
}

uint32_t CFog::GetSceneColour() const {
  if (!bEnabled) return 0xFF000000u;
  const TColor& in = settings.insideColor;
  const TColor& out = settings.outsideColor;
  // The cast truncates towards the outside colour: from 200 outside to 100 inside, a factor of
  // 0.25 gives 175.
  auto mix = [this](int o, int i) { return o + static_cast<int>(fCameraFactor * static_cast<float>(i - o)); };
  int r = std::clamp(mix(out.r, in.r), 0, 255);
  int g = std::clamp(mix(out.g, in.g), 0, 255);
  int b = std::clamp(mix(out.b, in.b), 0, 255);
  int a = mix(out.a, in.a);
  a = a < 0 ? 0 : std::min(a, 255);
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

float CFog::GetFogFactor(const TVector3& p) const {
  if (!bEnabled) return 1.0f;
  float amount = GetElevationFactor(p.z) * Dot(p - vCameraPosition, vCameraForward) * fDistanceScale;
  // The camera's own offset is a lower limit, so even points beside or behind the camera get that
  // much fog.
  if (amount < fCameraOffset) amount = fCameraOffset;
  return 1.0f - std::clamp(amount, 0.0f, 1.0f);
}

bool CFog::BoxOverlapsBand(const TAabb& box) const {
  float lo = std::min(settings.fStartElevation, settings.fEndElevation);
  float hi = std::max(settings.fStartElevation, settings.fEndElevation);
  return box.min.z < hi && box.max.z > lo;
}

bool CFog::OverlapsFog(CMeshInstance* instance) const {
  if (!bEnabled || settings.bConstantFog) return false;
  TAabb box;
  if (!GetMeshInstanceWorldBox(instance, box)) return false;
  return BoxOverlapsBand(box);
}
