/*
 * Builds, copies, measures and frees trees of bounding spheres, and answers small questions about
 * lines, segments and triangles. A node owns its children as one array, so copying and freeing
 * recurse from parent to child. The geometric functions keep no state. The two matrix builders at
 * the end treat vectors as rows and share one inversion helper.
 */
#include "spatial/octree/SphereTree.h"

#include <cfloat>
#include <cmath>

namespace {
// The adjugate is divided only outside an asymmetric band about zero; inside
// it the undivided adjugate is what callers get.
TMatrix& InverseOrAdjugate(TMatrix& out, const TMatrix& m) {
  float det = m.Determinant();
  TMatrix adj;
  m.Adjugate(adj);
  if (det > 5e-7f || det < -5e-6f) {
    for (auto& r : adj.rows) r *= 1.0f / det;
  }
  out = adj;
  return out;
}
}  // namespace

void SphereTreeNode::AllocChildren(uint32_t n) {
  FreeChildren();
  uChildCount = n;
  pChildren = n ? new SphereTreeNode[n] : nullptr;
}

// Reads direct children only, so a tree must be fitted from the leaves up. Spheres of radius 1 at
// x = 0 and x = 4 give a 6 × 2 × 2 box: centre x = 2, radius about 3.32.
void SphereTreeNode::FitToChildren() {
  if (uChildCount == 0) return;
  TAabb b;
  for (uint32_t i = 0; i < uChildCount; ++i) {
    const SphereTreeNode& c = pChildren[i];
    TAabb cb;
    cb.SetAroundPoint(c.centre, c.radius);
    if (i == 0)
      b = cb;
    else
      b.Union(cb);
  }
  centre = b.GetCentre();
  radius = 0.5f * (b.max - b.min).Length();
}

SphereTreeNode* SphereTreeNode::Clone(const TTransform* transform, SphereTreeNode* dest) const {
  SphereTreeNode* d = dest ? dest : new SphereTreeNode;
  if (transform)
    transform->TransformPoint(d->centre, centre);
  else
    d->centre = centre;
  // The radius is copied unscaled, so the transform must be rigid for the copy to enclose the same
  // shape.
  d->radius = radius;
  d->AllocChildren(uChildCount);
  for (uint32_t i = 0; i < uChildCount; ++i) pChildren[i].Clone(transform, &d->pChildren[i]);
  return d;
}

// Only leaf spheres count; an inner node's own, looser sphere is ignored.
TAabb& SphereTreeNode::GetBounds(TAabb& out) const {
  if (uChildCount == 0) return out.SetAroundPoint(centre, radius);
  pChildren[0].GetBounds(out);
  for (uint32_t i = 1; i < uChildCount; ++i) {
    TAabb cb;
    pChildren[i].GetBounds(cb);
    out.Union(cb);
  }
  return out;
}

void SphereTreeNode::FreeChildren() {
  delete[] pChildren;
  pChildren = nullptr;
  uChildCount = 0;
}

float ClosestPointParamOnLine(const TVector3& a, const TVector3& b, const TVector3& p) {
  TVector3 ab = b - a;
  float l2 = ab.LengthSquared();
  if (l2 == 0.0f) return 0.0f;
  return Dot(ab, p - a) / l2;
}

float ProjectionParam(const TVector3& u, const TVector3& v) {
  float l2 = u.LengthSquared();
  if (l2 == 0.0f) return 0.0f;
  return Dot(u, v) / l2;
}

TVector3& ClosestPointOnLine(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& p) {
  float t = ClosestPointParamOnLine(a, b, p);
  out = a + (b - a) * t;
  return out;
}

TVector3& ClosestPointOnSegment(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& p) {
  // When a equals b this product is zero, so the line division below is never reached.
  if (Dot(p - a, b - a) <= 0.0f) return out = a;
  if (Dot(p - b, a - b) <= 0.0f) return out = b;
  return ClosestPointOnLine(out, a, b, p);
}

float SegmentSphereEntry(const TVector3& s, const TVector3& e, const TVector3& c, float r) {
  TVector3 d = e - s;
  float dd = d.LengthSquared();
  if (dd == 0.0f) return (s - c).LengthSquared() <= r * r ? 0.0f : FLT_MAX;
  float t = Dot(d, c - s) / dd;
  // t is the point of closest approach; h is the squared half-chord there, negative when the line
  // misses.
  float h = r * r - (s + d * t - c).LengthSquared();
  if (h < 0.0f) return FLT_MAX;
  float entry = t - std::sqrt(h / dd);
  if (entry > 1.0f) entry = 1.0f;
  if (entry < 0.0f) entry = 0.0f;
  return entry;
}

float AngleBetweenVectors(const TVector3& u, const TVector3& v) {
  float l = u.Length() * v.Length();
  if (l == 0.0f) return 0.0f;
  float c = Dot(u, v) / l;
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return std::acos(c);
}

bool PointInTriangle(const TVector3& p, const TVector3& t0, const TVector3& t1, const TVector3& t2,
                     const TVector3& n) {
  // Moving p along n changes none of these products, so a point off the plane is judged by its
  // projection.
  float s0 = Dot(Cross(t1 - t0, p - t0), n);
  float s1 = Dot(Cross(t2 - t1, p - t1), n);
  float s2 = Dot(Cross(t0 - t2, p - t2), n);
  return (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
}

float Determinant2x2(float a, float b, float c, float d) { return a * d - b * c; }

TMatrix& TriangleFrameInverse(TMatrix& out, const TVector3& t0, const TVector3& t1, const TVector3& t2) {
  TMatrix m;
  m.rows[0] = t1 - t0;
  m.rows[1] = t2 - t0;
  // The determinant is this row's squared length. Perpendicular edges of 0.02 give 0.0004² =
  // 1.6e-7, inside the band, so such a small triangle gets the undivided adjugate.
  m.rows[2] = Cross(m.rows[0], m.rows[1]);
  return InverseOrAdjugate(out, m);
}

TMatrix& TriangleUVToWorldMatrix(TMatrix& out, const TVector3 corners[3], const float uvs[3][2]) {
  TMatrix tex;
  for (int i = 0; i < 3; ++i) tex.rows[i].Set(uvs[i][0], uvs[i][1], 1.0f);
  TMatrix inv;
  InverseOrAdjugate(inv, tex);
  TMatrix pos;
  for (int i = 0; i < 3; ++i) pos.rows[i] = corners[i];
  // tex × out must equal pos row by row, hence the inverse stands on the left.
  out = inv * pos;
  return out;
}
