/*
 * Evaluates a point on a bicubic patch by weighting its sixteen control positions with the
 * Bernstein values of u and v.
 */
#include "scene/mesh/PatchMeshData.h"

namespace {
void Bernstein(float t, float out[4]) {
  const float s = 1.0f - t;
  out[0] = s * s * s;
  out[1] = 3.0f * t * s * s;
  out[2] = 3.0f * t * t * s;
  out[3] = t * t * t;
}
bool IsEnd(float t) { return t == 0.0f || t == 1.0f; }
}  // namespace

TVector3 PatchMeshData::EvaluatePoint(uint32_t patch, float u, float v) const {
  if (patch >= vPatches.size() || (vPatches[patch].uFlags & 1u)) return TVector3(0, 0, 0);
  // Corners are read straight from the grid: u = 1, v = 0 gives control vertex (3, 0).
  if (IsEnd(u) && IsEnd(v)) return GetControlVertex(patch, uint32_t(3.0f * u), uint32_t(3.0f * v)).position;
  float bu[4], bv[4];
  Bernstein(u, bu);
  Bernstein(v, bv);
  TVector3 p(0, 0, 0);
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) p += GetControlVertex(patch, i, j).position * (bu[i] * bv[j]);
  return p;
}
