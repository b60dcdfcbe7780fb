/*
 * Builds the heading rotation and measures the upright column a mesh tree fills, which can then be
 * used to widen a bounding box.
 */
#include "objects/creature/CreatureShape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"

TMatrix CreatureYawMatrix(float h) {
  TMatrix m;
  const float c = std::cos(h), s = std::sin(h);
  m.Set(c, s, 0, -s, c, 0, 0, 0, 1);
  return m;
}

namespace {
// Works on squared distances so that one root at the end is enough. toBody maps this instance's
// vertices to the body frame, and each child gets it composed with its own local transform.
void GrowColumn(CMeshInstance* instance, const TTransform& toBody, float& radiusSq, float& low, float& high) {
  ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  if (!mesh) return;
  const TVector3* p = mesh->GetPositions();
  for (uint32_t i = 0; p && i < mesh->uVertexCount; ++i) {
    TVector3 q;
    toBody.TransformPoint(q, p[i]);
    radiusSq = std::max(radiusSq, q.x * q.x + q.y * q.y);
    low = std::min(low, q.z);
    high = std::max(high, q.z);
  }
  for (const MeshChildEntry& child : instance->GetChildren()) {
    if (!child.pInstance) continue;
    TTransform next;
    toBody.Compose(next, child.pInstance->GetLocalTransform());
    GrowColumn(child.pInstance, next, radiusSq, low, high);
  }
}
}  // namespace

bool MeasureCreatureColumn(CMeshInstance* root, float& radius, float& low, float& high) {
  float radiusSq = 0.0f, lo = FLT_MAX, hi = -FLT_MAX;
  GrowColumn(root, TTransform::Identity(), radiusSq, lo, hi);
  // The span starts inverted, so it is still inverted only if no vertex was seen; a single vertex
  // gives lo equal to hi and counts.
  if (lo > hi) return false;
  radius = std::sqrt(radiusSq);
  low = lo;
  high = hi;
  return true;
}

// Sides already further out stay: x from -0.3 to 0.8 with half-width 0.5 becomes -0.5 to 0.8.
void WidenBoxToColumn(TAabb& box, float halfWidth, float low, float high) {
  const float h = halfWidth;
  box.min.Set(std::min(box.min.x, -h), std::min(box.min.y, -h), std::min(box.min.z, low));
  box.max.Set(std::max(box.max.x, h), std::max(box.max.y, h), std::max(box.max.z, high));
}
