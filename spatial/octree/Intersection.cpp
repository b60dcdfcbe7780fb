/*
 * Tests a segment against boxes, triangles, parallelograms and spheres, and walks sphere trees for
 * queries of every kind. The walk goes through the virtual IntersectSphere, so each query brings
 * its own shape to it. Results are passed in the shared hit record, which a failed polygon test
 * may already have partly overwritten, so it is to be read only after a test returns true.
 */
#include "spatial/octree/Intersection.h"

#include <cmath>
#include <vector>

#include "spatial/octree/SphereTree.h"

namespace {
struct CTreePair {
  const SphereTreeNode* pBody;
  SphereTreeNode* pWorld;
};
// The walk's work list persists between walks so it never reallocates once
// it has grown; walks run on the main thread and never nest.
std::vector<CTreePair>& WorkList() {
  static std::vector<CTreePair> list;
  return list;
}

float Det3(const TVector3& c0, const TVector3& c1, const TVector3& c2) {
  // Columns c0, c1, c2.
  return c0.x * (c1.y * c2.z - c2.y * c1.z) - c1.x * (c0.y * c2.z - c2.y * c0.z) + c2.x * (c0.y * c1.z - c1.y * c0.z);
}
}  // namespace

TAabb& GenericIntersection::GetBounds(TAabb& out) const {
  out = TAabb({0, 0, 0}, {0, 0, 0});
  return out;
}

TVector3& GenericIntersection::GetDirection(TVector3& out) const { return out.Set(0, 0, 0); }

// Walks both trees in step, pairing children by index, and keeps the leaf hit with the smallest t.
// Inner nodes are tested with Coarse alone, which spares them the contact computation; leaves get
// the caller's flags, and these are restored on every way out.
bool GenericIntersection::IntersectSphereTree(SphereTreeInstance& inst) {
  std::vector<CTreePair>& work = WorkList();
  work.clear();
  if (!inst.pBodyTree || !inst.pWorldTree) {
    hit.t = FLT_MAX;
    return false;
  }
  work.push_back({inst.pBodyTree, inst.pWorldTree});
  const uint32_t savedFlags = uFlags;
  IntersectionHit best;
  best.t = FLT_MAX;
  bool any = false;
  for (size_t i = 0; i < work.size(); ++i) {
    // A copy, because the push_back below may move the list's storage.
    CTreePair pair = work[i];
    if (pair.pWorld->uFrameStamp != inst.uFrameStamp) {
      inst.transform.TransformPoint(pair.pWorld->centre, pair.pBody->centre);
      pair.pWorld->uFrameStamp = inst.uFrameStamp;
    }
    bool inner = pair.pBody->uChildCount > 0;
    uFlags = inner ? IntersectionFlags::Coarse : savedFlags;
    if (!IntersectSphere(pair.pWorld->centre, pair.pWorld->radius)) continue;
    if (uFlags & IntersectionFlags::FirstLeafHit) {
      uFlags = savedFlags;
      return true;
    }
    if (inner) {
      uint32_t n = pair.pBody->uChildCount;
      if (pair.pWorld->uChildCount < n) n = pair.pWorld->uChildCount;
      for (uint32_t c = 0; c < n; ++c) work.push_back({&pair.pBody->pChildren[c], &pair.pWorld->pChildren[c]});
    } else {
      any = true;
      if (hit.t < best.t) best = hit;
    }
  }
  uFlags = savedFlags;
  hit = best;
  return any;
}

TAabb& RayInfo::GetBounds(TAabb& out) const {
  out.SetFromPoints(vStart, vEnd);
  out.Expand(TVector3(0.1f, 0.1f, 0.1f));
  return out;
}

TVector3& RayInfo::GetDirection(TVector3& out) const { return vEnd.Subtract(out, vStart); }

bool RayInfo::IntersectBox(const TAabb& b) {
  const TVector3& s = vStart;
  const TVector3& e = vEnd;
  for (int a = 0; a < 3; ++a) {
    if (s[a] < b.min[a] && e[a] < b.min[a]) return false;
    if (s[a] > b.max[a] && e[a] > b.max[a]) return false;
  }
  // A segment wholly inside reports its start and leaves the normal as it was.
  if (PointInBox(b, s) && PointInBox(b, e)) {
    hit.t = 0.0f;
    hit.point = s;
    return true;
  }
  TVector3 d = e - s;
  // A segment can enter through one face and leave through another, so the search ends at two hits
  // and keeps the smaller t. With x bounds 0 and 1 and a segment from x = -1 to 3, the maximum
  // face gives 0.5, the minimum face 0.25, and 0.25 wins.
  int found = 0;
  float bestT = 0.0f;
  int bestAxis = 0;
  bool bestMax = false;
  // Maximum faces first, then minimum faces.
  for (int pass = 0; pass < 2 && found < 2; ++pass) {
    bool isMax = pass == 0;
    for (int a = 0; a < 3 && found < 2; ++a) {
      if (std::fabs(d[a]) < 1e-5f) continue;
      float face = isMax ? b.max[a] : b.min[a];
      float t = (face - s[a]) / d[a];
      if (t < 0.0f || t > 1.0f) continue;
      TVector3 p = s + d * t;
      int a1 = (a + 1) % 3, a2 = (a + 2) % 3;
      if (p[a1] < b.min[a1] || p[a1] > b.max[a1] || p[a2] < b.min[a2] || p[a2] > b.max[a2]) continue;
      if (found == 0 || t < bestT) {
        bestT = t;
        bestAxis = a;
        bestMax = isMax;
      }
      ++found;
    }
  }
  if (found == 0) return false;
  hit.t = bestT;
  hit.point = s + d * bestT;
  hit.normal.Set(0, 0, 0);
  hit.normal[bestAxis] = bestMax ? -1.0f : 1.0f;
  return true;
}

bool RayInfo::IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                               bool parallelogram, const TAabb*) {
  float d0 = Dot(n, vStart - t0);
  float d1 = Dot(n, vEnd - t0);
  // Only motion against the normal counts. This also rules out a zero divisor below; distances 3
  // and -1 give t = 3 / 4.
  if (d0 == d1 || d1 > d0) return false;
  float t = d0 / (d0 - d1);
  TVector3 d = vEnd - vStart;
  hit.point = vStart + d * t;
  hit.t = t;
  hit.normal = n;
  if (t < 0.0f || t > 1.0f) return false;
  // The axis with the largest normal component is dropped, so the triangle keeps its largest
  // projection for the 2D solve.
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  int ia, ib;
  if (az >= ax && az >= ay) {
    ia = 0;
    ib = 1;
  } else if (ax >= ay && ax >= az) {
    ia = 1;
    ib = 2;
  } else {
    ia = 0;
    ib = 2;
  }
  TVector3 p = hit.point - t0, e1 = t1 - t0, e2 = t2 - t0;
  float det = e1[ia] * e2[ib] - e1[ib] * e2[ia];
  if (det == 0.0f) return false;
  float u = (e2[ib] * p[ia] - p[ib] * e2[ia]) / det;
  float v = (p[ib] * e1[ia] - e1[ib] * p[ia]) / det;
  hit.u = u;
  hit.v = v;
  if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f) return true;
  // u = 0.7, v = 0.6 lies outside the triangle but inside the parallelogram.
  return parallelogram && u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

bool RayInfo::IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                                     bool parallelogram, const TAabb*) {
  TVector3 d = vEnd - vStart;
  // Cramer's rule on d * t + c1 * u + c2 * v = rhs, which sets the point on the segment equal to
  // the point on the plane.
  TVector3 c1 = t0 - t1, c2 = t0 - t2, rhs = t0 - vStart;
  float det = Det3(d, c1, c2);
  if (det == 0.0f) return false;
  float t = Det3(rhs, c1, c2) / det;
  float u = Det3(d, rhs, c2) / det;
  float v = Det3(d, c1, rhs) / det;
  hit.t = t;
  hit.u = u;
  hit.v = v;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return false;
  if (u + v > 1.0f && !parallelogram) return false;
  hit.point = vStart + d * t;
  hit.normal = Dot(d, n) < 0.0f ? n : -n;
  return true;
}

bool RayInfo::IntersectSphere(const TVector3& c, float r) {
  TVector3 d = vEnd - vStart;
  float dd = d.LengthSquared();
  float r2 = r * r;
  if (dd >= 0.001f) {
    float sRaw = Dot(d, c - vStart) / dd;
    float s = sRaw < 0.0f ? 0.0f : (sRaw > 1.0f ? 1.0f : sRaw);
    TVector3 q = vStart + d * s;
    if ((c - q).LengthSquared() > r2) return false;
    if ((uFlags & IntersectionFlags::ComputeDetail) == 0) return true;
    float dist2 = (c - q).LengthSquared();
    // The entry formula needs the nearest point of the whole line, not the one clamped to the
    // segment.
    if (s != sRaw) {
      s = sRaw;
      dist2 = (c - (vStart + d * s)).LengthSquared();
    }
    float h = r2 - dist2;
    // Steps back from the nearest point by half the chord. From x = 0 to 10 with the centre at x =
    // 5 on the line and radius 1, s = 0.5 and the step is sqrt(1 / 100) = 0.1, so t = 0.4. A
    // negative t means the segment starts inside the sphere, and the start is reported.
    float t = s - std::sqrt((h > 0.0f ? h : 0.0f) / dd);
    TVector3 p = vStart + d * t;
    hit.normal = p - c;
    hit.normal.Normalize();
    if (t >= 0.0f) {
      hit.t = t;
      hit.point = p;
    } else {
      hit.t = 0.0f;
      hit.point = vStart;
    }
    return true;
  }
  if ((vStart - c).LengthSquared() > r2) return false;
  if ((uFlags & IntersectionFlags::ComputeDetail) == 0) return true;
  hit.t = 0.0f;
  hit.point = vStart;
  hit.normal = vStart - c;
  hit.normal.Normalize();
  return true;
}
