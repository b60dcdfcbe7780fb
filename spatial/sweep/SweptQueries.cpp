/*
 * Sweeps a sphere, a group of spheres or a polyhedral hull from a start to an end and records the
 * contact in hit, with t as the fraction of the path. The single sphere is reduced to its centre
 * path against shapes grown by the radius, while moves shorter than the radius are judged mainly
 * by where they end. A triangle is split into face, edges and corners, and the earliest contact
 * wins. The group runs the single-sphere tests on its items, skipping those whose stored bounds
 * miss the target. The hull compares signed distances at its two poses.
 */
#include "spatial/sweep/SweptQueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/DebugLog.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/SphereTree.h"

using namespace vclip;

namespace {
TVector3 UnitOr(const TVector3& v) {
  TVector3 u = v;
  u.Normalize();
  return u;
}
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
}  // namespace

// ---------------------------------------------------------------- BeamInfo

TAabb& BeamInfo::GetBounds(TAabb& out) const {
  out.SetFromPoints(vStart, vEnd);
  float g = fRadius + 0.1f;
  return out.Expand(TVector3(g, g, g));
}

// Growing the box by the radius turns the sweep into a ray test. The grown box keeps square
// corners, so a sphere passing just off a corner can still count as a hit.
bool BeamInfo::IntersectBox(const TAabb& box) {
  TAabb grown = box;
  grown.Expand(TVector3(fRadius, fRadius, fRadius));
  return RayInfo::IntersectBox(grown);
}

bool BeamInfo::IntersectSphere(const TVector3& c, float rho) {
  const float R = rho + fRadius;
  const TVector3 D = vEnd - vStart;
  TVector3 n;
  // A move no longer than the radius counts only if the spheres overlap at its end. The entry time
  // is clamped because the path may already start inside the grown sphere.
  if (fRadius * fRadius >= D.LengthSquared()) {
    if ((vEnd - c).LengthSquared() >= R * R) return false;
    float t = Clamp01(SegmentSphereEntry(vStart, vEnd, c, R));
    TVector3 p = vStart + D * t;
    n = p - c;
    n.Normalize();
    hit.t = t;
    hit.normal = n;
    hit.point = c + n * rho;
    return true;
  }
  RayInfo ray(vStart, vEnd);
  ray.uFlags = uFlags;
  ray.hit = hit;
  if (!ray.IntersectSphere(c, R)) return false;
  hit = ray.hit;
  // The ray's contact lies on the sphere of radius R, so the point is pulled back to the target's
  // own surface at rho.
  if (uFlags & IntersectionFlags::ComputeDetail) hit.point = c + hit.normal * rho;
  return true;
}

bool BeamInfo::TestVertex(const TVector3& q, IntersectionHit& out) {
  const TVector3 D = vEnd - vStart;
  const float r = fRadius;
  if (D.LengthSquared() >= r * r) {
    RayInfo ray(vStart, vEnd);
    ray.uFlags = IntersectionFlags::ComputeDetail;
    if (!ray.IntersectSphere(q, r)) return false;
    out = ray.hit;
    out.point = q;
    return true;
  }
  if ((vEnd - q).LengthSquared() >= r * r) return false;
  float t = Clamp01(SegmentSphereEntry(vStart, vEnd, q, r));
  out.t = t;
  out.point = q;
  out.normal = UnitOr(vStart + D * t - q);
  return true;
}

bool BeamInfo::TestEdge(const TVector3& a, const TVector3& b, IntersectionHit& out) {
  const TVector3 D = vEnd - vStart;
  const float r = fRadius;
  TVector3 closest;
  ClosestPointOnSegment(closest, a, b, vStart);
  // Already touching at the start: the contact is at t = 0, whatever the direction of travel.
  if ((closest - vStart).LengthSquared() <= r * r) {
    out.t = 0.0f;
    out.point = closest;
    out.u = ClosestPointParamOnLine(a, b, closest);
    out.normal = UnitOr(vStart - closest);
    return true;
  }
  const TVector3 E = b - a;
  if (D.Length() < r) {
    // The edge point nearest the end position stands in for the whole edge, and t is when the
    // centre comes within r of that point.
    TVector3 pe;
    ClosestPointOnSegment(pe, a, b, vEnd);
    if ((pe - vEnd).LengthSquared() > r * r) return false;
    float t = Clamp01(SegmentSphereEntry(vStart, vEnd, pe, r));
    float u = ClosestPointParamOnLine(a, b, pe);
    if (u < 0.0f || u > 1.0f) return false;
    out.t = t;
    out.u = u;
    out.point = pe;
    out.normal = UnitOr(vStart + D * t - pe);
    return true;
  }
  TVector3 dxe = Cross(D, E);
  // A path parallel to the edge keeps its distance from the edge's line, so only a corner could be
  // met, and IntersectPolygon tests those separately. A zero-length edge also leaves here, before
  // the division by ee.
  if (dxe.IsZero()) return false;
  // Centre path against the infinite cylinder of radius r about the edge.
  float ee = E.LengthSquared();
  TVector3 m = vStart - a;
  // Removing the parts along the edge leaves a quadratic in t for the distance to its line. For an
  // edge on the x axis, r = 1, and a centre going from z = 5 to z = -5, qa = 100, qb = -100 and qc
  // = 24, so disc = 400 and t = (100 - 20) / 200 = 0.4, where z is 1.
  TVector3 dPerp = D - E * (Dot(D, E) / ee);
  TVector3 mPerp = m - E * (Dot(m, E) / ee);
  float qa = dPerp.LengthSquared();
  float qb = 2.0f * Dot(dPerp, mPerp);
  float qc = mPerp.LengthSquared() - r * r;
  float disc = qb * qb - 4.0f * qa * qc;
  if (qa == 0.0f || disc < 0.0f) return false;
  float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
  if (t < 0.0f || t > 1.0f) return false;
  TVector3 centre = vStart + D * t;
  float u = ClosestPointParamOnLine(a, b, centre);
  // Beyond the ends of the edge the cylinder is not part of the shape; the corner tests cover that
  // region.
  if (u < 0.0f || u > 1.0f) return false;
  TVector3 p = a + E * u;
  out.t = t;
  out.u = u;
  out.point = p;
  out.normal = UnitOr(centre - p);
  return true;
}

bool BeamInfo::TestFace(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                        IntersectionHit& out) {
  const float r = fRadius;
  const TVector3 D = vEnd - vStart;
  // The coarse mode looks only at the start position: within r of the plane is enough, unless
  // CoarseNeedsInside also asks for the centre to project into the triangle.
  if (uFlags & IntersectionFlags::Coarse) {
    if (std::fabs(Dot(n, vStart - t0)) <= r &&
        (!(uFlags & IntersectionFlags::CoarseNeedsInside) || PointInTriangle(vStart, t0, t1, t2, n))) {
      out.t = 0.0f;
      out.point = vStart;
      out.normal = n;
      return true;
    }
    return false;
  }
  if (D.Length() < r) {
    float dE = Dot(n, vEnd - t0);
    if (std::fabs(dE) > r || !PointInTriangle(vEnd, t0, t1, t2, n)) return false;
    float dS = Dot(n, vStart - t0);
    float t;
    // dS and dE are the signed plane distances at start and end, with |dE| <= r already known.
    // Coming from beyond r on either side, t is when the distance reaches r: with r = 1, dS = 1.2
    // and dE = 0.6, it is 0.2 / 0.6, about 0.33. Neither division can be by 0, as dS lies outside
    // the band that holds dE. A start inside the band gives 0, or 1 if it is in front and not
    // approaching.
    if (dS > r)
      t = (dS - r) / (dS - dE);
    else if (-r <= dS && dS > 0.0f && dS <= dE)
      t = 1.0f;
    else if (-r <= dS && dS <= r)
      t = 0.0f;
    else
      t = (dS + r) / (dS - dE);
    t = Clamp01(t);
    out.t = t;
    out.normal = n;
    out.point = vStart + D * t - n * r;
    return true;
  }
  // The point of the sphere that meets the front of the face first is the centre moved by -n·r, so
  // that point's path is cast as a ray. With r = 1, a centre going from 5 to -5 above the plane
  // becomes 4 to -6 and meets it at t = 0.4.
  TVector3 shift = n * r;
  RayInfo ray(vStart - shift, vEnd - shift);
  if (!ray.IntersectPolygon(t0, t1, t2, n, false, nullptr)) return false;
  out = ray.hit;
  return true;
}

bool BeamInfo::IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                                bool, const TAabb*) {
  IntersectionHit best;
  best.t = FLT_MAX;
  IntersectionHit cand;
  // The comparisons are strict, so on equal times the face is kept over an edge and an edge over a
  // corner.
  if (TestFace(t0, t1, t2, n, cand) && cand.t < best.t) best = cand;
  const TVector3* corners[3] = {&t0, &t1, &t2};
  for (int k = 0; k < 3; ++k) {
    if (TestEdge(*corners[k], *corners[(k + 1) % 3], cand) && cand.t < best.t) {
      // The edge parameter becomes triangle coordinates, where u runs from t0 to t1 and v from t0
      // to t2. On the third edge, from t2 back to t0, f = 0.25 gives u = 0 and v = 0.75.
      float f = cand.u;
      best = cand;
      if (k == 0) {
        best.u = f;
        best.v = 0.0f;
      } else if (k == 1) {
        best.u = 1.0f - f;
        best.v = f;
      } else {
        best.u = 0.0f;
        best.v = 1.0f - f;
      }
    }
  }
  static const float kCornerUV[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int k = 0; k < 3; ++k) {
    if (TestVertex(*corners[k], cand) && cand.t < best.t) {
      best = cand;
      best.u = kCornerUV[k][0];
      best.v = kCornerUV[k][1];
    }
  }
  if (best.t == FLT_MAX) return false;
  hit = best;
  return true;
}

bool BeamInfo::IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                                      bool parallelogram, const TAabb* box) {
  // The normal is turned to the side the sweep starts on; a start exactly on the plane uses -n.
  if (Dot(n, vStart - t0) > 0.0f) return IntersectPolygon(t0, t1, t2, n, parallelogram, box);
  return IntersectPolygon(t0, t1, t2, -n, parallelogram, box);
}

// ---------------------------------------------------------------- BeamArrayInfo

void BeamArrayInfo::SetItemCount(size_t n) {
  // Both arrays are resized together, but new bounds mean nothing until the items are filled in
  // and UpdateItemBounds has run. The same holds after moving an item, since NearestItem culls by
  // these boxes.
  vItems.resize(n);
  vItemBounds.resize(n);
}

void BeamArrayInfo::UpdateItemBounds() {
  vItemBounds.resize(vItems.size());
  for (size_t i = 0; i < vItems.size(); ++i) vItems[i].GetBounds(vItemBounds[i]);
}

TAabb& BeamArrayInfo::GetBounds(TAabb& out) const {
  if (vItemBounds.empty()) return GenericIntersection::GetBounds(out);
  out = vItemBounds[0];
  for (size_t i = 1; i < vItemBounds.size(); ++i) out.Union(vItemBounds[i]);
  return out;
}

TVector3& BeamArrayInfo::GetDirection(TVector3& out) const {
  if (vItems.empty()) return out.Set(0, 0, 0);
  return vItems[0].GetDirection(out);
}

namespace {
TAabb TriangleBox(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TAabb* given) {
  if (given) return *given;
  TAabb box;
  return box.SetFromTriangle(t0, t1, t2);
}
}  // namespace

template <typename Test>
bool BeamArrayInfo::NearestItem(const TAabb& primitiveBox, Test&& test) {
  int best = -1;
  float bestT = FLT_MAX;
  for (size_t i = 0; i < vItems.size(); ++i) {
    // An item without a stored box is tested rather than skipped.
    if (i < vItemBounds.size() && !BoxesMeet(vItemBounds[i], primitiveBox)) continue;
    BeamInfo& item = vItems[i];
    item.uFlags = uFlags;
    // Resetting t keeps a hit from an earlier query from competing with this one.
    item.hit.t = FLT_MAX;
    // On equal times the lower index stays.
    if (test(item) && item.hit.t < bestT) {
      bestT = item.hit.t;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) return false;
  hit = vItems[static_cast<size_t>(best)].hit;
  return true;
}

bool BeamArrayInfo::IntersectBox(const TAabb& box) {
  return NearestItem(box, [&](BeamInfo& b) { return b.IntersectBox(box); });
}

bool BeamArrayInfo::IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                                     bool, const TAabb* triangleBox) {
  const TAabb box = TriangleBox(t0, t1, t2, triangleBox);
  return NearestItem(box, [&](BeamInfo& b) { return b.IntersectPolygon(t0, t1, t2, n, false, nullptr); });
}

bool BeamArrayInfo::IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2,
                                           const TVector3& n, bool, const TAabb* triangleBox) {
  const TAabb box = TriangleBox(t0, t1, t2, triangleBox);
  return NearestItem(box, [&](BeamInfo& b) { return b.IntersectPolygon2Sided(t0, t1, t2, n, false, nullptr); });
}

bool BeamArrayInfo::IntersectSphere(const TVector3& c, float r) {
  TAabb box;
  box.SetAroundPoint(c, r);
  return NearestItem(box, [&](BeamInfo& b) { return b.IntersectSphere(c, r); });
}

// ---------------------------------------------------------------- CPolyhedronInfo

VClipTransform ToVClipTransform(const TTransform& t) {
  VClipTransform v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) v.R.m[r][c] = t.rot.rows[c][r];
  v.t = t.origin;
  return v;
}

TAabb& CPolyhedronInfo::GetBounds(TAabb& out) const { return out.SetAroundPoint(endTransform.origin, 100.0f); }

TVector3& CPolyhedronInfo::GetDirection(TVector3& out) const {
  out = endTransform.origin - startTransform.origin;
  return out;
}

bool CPolyhedronInfo::IntersectPolyhedron(vclip::HullTreeNode* other, const TTransform& otherTransform) {
  if (!pHull || !other || !pHull->polyhedron || !other->polyhedron) return false;
  FeaturePairCache& cache = FeaturePairCache::Global();
  VClipTransform otherWorld = ToVClipTransform(otherTransform), otherInv;
  VClipTransform::Invert(otherInv, otherWorld);
  // Measures one pose of this hull against the fixed other one. Each closest point comes back in
  // its own hull's frame, so each is taken to world space by its own transform.
  auto measure = [&](const TTransform& mine, TVector3& w1, TVector3& w2) {
    VClipTransform mineWorld = ToVClipTransform(mine), x, xInv;
    VClipTransform::Compose(x, otherInv, mineWorld);  // this body's frame into the other's
    VClipTransform::Invert(xInv, x);
    TVector3 c1, c2;
    float d = HierarchicalDistance(pHull, other, x, xInv, cache, c1, c2);
    w1 = mineWorld.Apply(c1);
    w2 = otherWorld.Apply(c2);
    return d;
  };
  TVector3 w1, w2;
  float d = measure(endTransform, w1, w2);
  DebugPrintf("Dist: %f\n", static_cast<double>(d));
  // Only the end pose decides: a negative distance means overlap there, and a sweep that ends
  // clear reports nothing.
  if (d >= 0.0f) return false;
  // Read before the start pose is measured, because that call uses the same cache for the same two
  // hulls and may leave another pair.
  FeaturePair pair = cache.GetFeatures(pHull, other);
  TVector3 normal(0, 0, 1);
  // A face of the other hull gives the normal first, then one of this hull, reversed. Without a
  // face the line between the closest points is used, and (0, 0, 1) remains if they coincide.
  if (pair.f2 && pair.f2->iType == FeatureType::Face) {
    normal = otherWorld.R.Apply(static_cast<const Face*>(pair.f2)->plane.normal);
  } else if (pair.f1 && pair.f1->iType == FeatureType::Face) {
    normal = -ToVClipTransform(endTransform).R.Apply(static_cast<const Face*>(pair.f1)->plane.normal);
  } else {
    TVector3 diff = w1 - w2;
    if (!diff.IsZero()) normal = UnitOr(diff);
  }
  hit.normal = -normal;
  hit.point = w2;
  float depth = ApproxVectorLength(w1 - w2);
  TVector3 s1, s2;
  float dStart = measure(startTransform, s1, s2);
  if (dStart <= 0.0f || dStart == depth)
    hit.t = 0.0f;
  else
    hit.t = Clamp01(dStart / (dStart + depth));
  return true;
}
