#include "spatial/convex/ConvexVolume.h"

#include <cmath>
#include <iterator>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/math/CameraView.h"
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

void CConvexVolume::Clear() {
  bounds = TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  planes.clear();
  for (auto& p : projections) p.clear();
  laneQuads.clear();
  wideGroups.clear();
  wideEdgeGroups.clear();
  planeQuads = 0;
  wideLanes = false;
}

void CConvexVolume::ClearProjections() {
  for (auto& p : projections) p.clear();
  Pack();
}

namespace {

// An edge along a coordinate axis (a or b exactly 0) has a value that moves
// with one box coordinate only, and monotonically: a·u is ±0 and b·v never
// decreases with v when b > 0. The corner the edge takes has the box's
// smallest v when b > 0, which a box passing the bounds test holds at or
// below the bounds' largest v, and its largest v otherwise, which lies above
// the bounds' smallest. So when the edge's value at that face of the bounds
// is not above 0, no box that gets this far is rejected by it. Such edges
// are the rule, not the exception: the hull's extreme points are the
// bounds' own.
bool EdgeImpliedByBounds(const HullEdge2D& e, float uMin, float uMax, float vMin, float vMax) {
  if (e.a == 0.0f) {
    const float bv = e.b * (e.b > 0.0f ? vMax : vMin);
    return !(bv + e.c > 0.0f);
  }
  if (e.b == 0.0f) {
    const float au = e.a * (e.a > 0.0f ? uMax : uMin);
    return !(au + e.c > 0.0f);
  }
  return false;
}

// Lane k of the groups (four or eight lanes each) from lane(k).
template <class Group, class LaneAt>
void FillLaneGroups(std::vector<Group>& groups, const LaneAt& lane) {
  constexpr size_t kWidth = sizeof(Group::nx) / sizeof(float);
  for (size_t k = 0; k < groups.size() * kWidth; ++k) {
    Group& g = groups[k / kWidth];
    const auto& l = lane(k);
    g.nx[k % kWidth] = l.nx;
    g.ny[k % kWidth] = l.ny;
    g.nz[k % kWidth] = l.nz;
    g.nearLimit[k % kWidth] = l.nearLimit;
    g.farLimit[k % kWidth] = l.farLimit;
  }
}

}  // namespace

void CConvexVolume::Pack() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float lo[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
  const float hi[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
  for (int i = 0; i < 3; ++i) {
    boundsLo[i] = lo[i];
    boundsHi[i] = hi[i];
  }
  boundsLo[3] = boundsHi[3] = 0;
  const float inf = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    boundsPass[i] = hi[i];
    // Nothing is above +inf or NaN, so no box overlaps such a bound.
    boundsPass[5 + i] = lo[i] < inf ? -std::nextafter(lo[i], inf) : nan;
    boundsCover[i] = lo[i];
    boundsCover[5 + i] = -hi[i];
  }
  // Lanes 3 and 4 repeat max.x and min.z: they only have to pass.
  boundsPass[3] = boundsPass[4] = boundsCover[3] = boundsCover[4] = inf;

  struct Lane {
    float nx, ny, nz, nearLimit, farLimit;
    int projection;  // of an edge, −1 for a plane
    const HullEdge2D* edge;
  };
  // A camera's volume is repacked every frame: its few lanes are gathered
  // on the stack.
  const size_t most = planes.size() + projections[0].size() + projections[1].size() + projections[2].size();
  Lane local[48];
  std::vector<Lane> heap;
  Lane* lanes = local;
  if (most > std::size(local)) {
    heap.resize(most);
    lanes = heap.data();
  }
  size_t laneCount = 0;
  for (const VolumePlane& p : planes)
    lanes[laneCount++] = Lane{p.normal.x, p.normal.y, p.normal.z, -p.offset, -p.offset, -1, nullptr};
  // Edge i of projection p reads u = axis p and v = axis (p + 1) mod 3.
  for (int p = 0; p < 3; ++p) {
    const int q = p == 2 ? 0 : p + 1;
    for (const HullEdge2D& e : projections[p]) {
      if (EdgeImpliedByBounds(e, lo[p], hi[p], lo[q], hi[q])) continue;
      float coeff[3] = {0, 0, 0};
      coeff[p] = e.a;
      coeff[q] = e.b;
      lanes[laneCount++] = Lane{coeff[0], coeff[1], coeff[2], -e.c, nan, p, &e};
    }
  }
  const Lane unused{0, 0, 0, nan, nan, -1, nullptr};
  auto lane = [&](size_t k) -> const Lane& { return k < laneCount ? lanes[k] : unused; };

  const size_t planeCount = planes.size();
  planeQuads = uint32_t((planeCount + 3) / 4);
  laneQuads.resize((laneCount + 3) / 4);
  FillLaneGroups(laneQuads, lane);
  wideGroups.resize((planeCount + 7) / 8);
  FillLaneGroups(wideGroups, lane);
  // Where min and max of each axis sit among the box's eight corner values.
  static const int32_t kMinIndex[3] = {0, 1, 2}, kMaxIndex[3] = {3, 6, 7};
  const size_t first = wideGroups.size() * 8;
  wideEdgeGroups.resize(laneCount > first ? (laneCount - first + 7) / 8 : 0);
  for (size_t k = 0; k < wideEdgeGroups.size() * 8; ++k) {
    VolumeEdgeGroup& g = wideEdgeGroups[k / 8];
    const Lane& l = lane(first + k);
    const size_t i = k % 8;
    if (l.edge) {
      const int p = l.projection, q = p == 2 ? 0 : p + 1;
      g.a[i] = l.edge->a;
      g.b[i] = l.edge->b;
      g.limit[i] = l.nearLimit;
      g.u[i] = (l.edge->negFlags & 1) ? kMaxIndex[p] : kMinIndex[p];
      g.v[i] = (l.edge->negFlags & 2) ? kMaxIndex[q] : kMinIndex[q];
    } else {
      g.a[i] = g.b[i] = 0;
      g.limit[i] = nan;
      g.u[i] = g.v[i] = 0;
    }
  }
  wideLanes = allowWide && HasWideVolumeLanes();
}

void CConvexVolume::UseWideLanes(bool allow) {
  allowWide = allow;
  wideLanes = allowWide && HasWideVolumeLanes();
}

void CConvexVolume::UpdatePlanes() {
  for (VolumePlane& p : planes) {
    p.normal = p.sourceNormal;
    p.offset = -p.sourceNormal.Dot(p.point);
    // A component of exactly 0 counts as not positive.
    p.posFlags = (p.normal.x > 0.0f ? 1u : 0u) | (p.normal.y > 0.0f ? 2u : 0u) | (p.normal.z > 0.0f ? 4u : 0u);
    p.negFlags = ~p.posFlags & 7u;
  }
  Pack();
}

void CConvexVolume::BuildProjections(const TVector3* points, int count, bool stopAtFlat) {
  if (!points || count < 0) count = 0;
  std::vector<float>& uv = uvScratch;
  std::vector<int>& hull = hullScratch;
  uv.resize(size_t(count) * 2);
  for (int i = 0; i < 3; ++i) {
    int j = i == 2 ? 0 : i + 1;
    for (int k = 0; k < count; ++k) {
      uv[size_t(k) * 2] = points[k][i];
      uv[size_t(k) * 2 + 1] = points[k][j];
    }
    ConvexHull2D(uv.data(), count, hull);
    if (hull.size() < 3) {
      if (stopAtFlat) break;
      continue;
    }
    std::vector<HullEdge2D>& edges = projections[i];
    for (size_t k = 0; k + 1 < hull.size(); ++k) {
      const float* P = &uv[size_t(hull[k]) * 2];
      const float* Q = &uv[size_t(hull[k + 1]) * 2];
      HullEdge2D e;
      e.a = -(Q[1] - P[1]);
      e.b = Q[0] - P[0];
      e.c = -(e.a * P[0] + e.b * P[1]);
      e.posFlags = (e.a > 0.0f ? 1u : 0u) | (e.b > 0.0f ? 2u : 0u);
      e.negFlags = ~e.posFlags & 3u;
      edges.push_back(e);
    }
  }
  Pack();
}

void CConvexVolume::BuildFarFrustum(const CameraView& view) {
  TVector3 c[4];
  for (int i = 0; i < 4; ++i) {
    TVector3 local;
    view.GetFarCorner(local, i);
    view.view.TransformPoint(c[i], local);
  }
  const TVector3& eye = view.view.origin;
  bounds = TAabb(c[0], c[0]);
  for (int i = 1; i < 4; ++i) bounds.AddPoint(c[i]);
  bounds.AddPoint(eye);

  // c0..c3 are top-left, top-right, bottom-left, bottom-right, so each of
  // these normals points out of the frustum.
  TVector3 side[4] = {Cross(c[0] - eye, c[2] - eye), Cross(c[1] - eye, c[0] - eye), Cross(c[3] - eye, c[1] - eye),
                      Cross(c[2] - eye, c[3] - eye)};
  planes.resize(5);
  for (int i = 0; i < 4; ++i) {
    side[i].Normalize();
    planes[i].sourceNormal = side[i];
    planes[i].point = eye;
  }
  planes[4].sourceNormal = view.view.rot.rows[0];
  planes[4].point = c[0];
  UpdatePlanes();

  TVector3 pts[5] = {c[0], c[1], c[2], c[3], eye};
  BuildProjections(pts, 5, true);
}

void CConvexVolume::BuildFullFrustum(const CameraView& view) {
  static const TAabb unit(TVector3(0, 0, 0), TVector3(1, 1, 1));
  TVector3 byIndex[8];
  for (unsigned k = 0; k < 8; ++k) {
    TVector3 uvw, local;
    unit.GetCorner(uvw, k);
    view.GetFrustumPoint(local, uvw);
    view.view.TransformPoint(byIndex[k], local);
  }
  static const int order[8] = {7, 5, 3, 1, 6, 4, 2, 0};
  TVector3 corners[8];
  for (int k = 0; k < 8; ++k) corners[k] = byIndex[order[k]];
  bounds = TAabb(corners[0], corners[0]);
  for (int k = 1; k < 8; ++k) bounds.AddPoint(corners[k]);

  TVector3 normals[6];
  const TMatrix& r = view.view.rot;
  if (view.orthographic) {
    normals[0] = r.rows[1];
    normals[1] = r.rows[2];
    normals[2] = -r.rows[2];
    normals[3] = -r.rows[1];
    normals[4] = r.rows[0];
    normals[5] = -r.rows[0];
  } else {
    // The horizontal half-angle serves the top and bottom sides as well: the
    // volume is looser than the lens vertically, never tighter.
    float s = view.sinHalfFov, c = view.cosHalfFov;
    const TVector3 local[6] = {{-s, c, 0}, {-s, 0, c}, {-s, 0, -c}, {-s, -c, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int k = 0; k < 6; ++k) view.view.TransformVector(normals[k], local[k]);
  }
  static const int pointIndex[6] = {7, 5, 3, 1, 7, 6};
  planes.resize(6);
  for (int k = 0; k < 6; ++k) {
    planes[k].sourceNormal = normals[k];
    planes[k].point = byIndex[pointIndex[k]];
  }
  UpdatePlanes();
  BuildProjections(corners, 8, true);
}

std::unique_ptr<CConvexVolume> CConvexVolume::FromLens(const CameraView& view, bool withNearPlane) {
  auto v = std::make_unique<CConvexVolume>();
  v->RebuildFromLens(view, withNearPlane);
  return v;
}

void CConvexVolume::RebuildFromLens(const CameraView& view, bool withNearPlane) {
  Clear();
  if (withNearPlane)
    BuildFullFrustum(view);
  else
    BuildFarFrustum(view);
}

std::unique_ptr<CConvexVolume> CConvexVolume::FromPolyhedron(const CHalfEdgePolyhedron& poly) {
  auto v = std::make_unique<CConvexVolume>();
  v->Clear();
  if (poly.vertices.empty()) {
    v->Pack();
    return v;
  }
  std::vector<TVector3> pts(poly.vertices.size());
  for (size_t k = 0; k < pts.size(); ++k) pts[k] = poly.vertices[k].position;
  v->bounds = TAabb(pts[0], pts[0]);
  for (const TVector3& p : pts) v->bounds.AddPoint(p);
  v->planes.reserve(poly.faces.size());
  for (const HalfEdgeFace& f : poly.faces) {
    const HalfEdgeVertex* a = poly.GetFaceVertex(f, 0);
    const HalfEdgeVertex* b = poly.GetFaceVertex(f, 1);
    const HalfEdgeVertex* c = poly.GetFaceVertex(f, 2);
    if (!a || !b || !c) continue;
    VolumePlane p{};
    p.point = a->position;
    p.sourceNormal = Cross(b->position - a->position, c->position - a->position);
    v->planes.push_back(p);
  }
  v->UpdatePlanes();
  v->BuildProjections(pts.data(), int(pts.size()), false);
  return v;
}

int CConvexVolume::ClassifyBoxByRule(const TAabb& box) const {
  if (!box.Overlaps(bounds)) return -1;
  if (box.Contains(bounds)) return 0;
  bool inside = true;
  for (const VolumePlane& p : planes) {
    TVector3 c;
    if (p.normal.Dot(box.GetCorner(c, p.negFlags)) + p.offset > 0) return -1;
    if (p.normal.Dot(box.GetCorner(c, p.posFlags)) + p.offset >= 0) inside = false;
  }
  if (inside) return 1;
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    const int j = i == 2 ? 0 : i + 1;
    const float cu[4] = {lo[i], hi[i], lo[i], hi[i]}, cv[4] = {lo[j], lo[j], hi[j], hi[j]};
    for (const HullEdge2D& e : projections[i])
      if (e.a * cu[e.negFlags] + e.b * cv[e.negFlags] + e.c > 0) return -1;
  }
  return 0;
}

#if defined(__SSE__)

// The corner a selector flag picks is the one that minimises (or
// maximises) each product, so the min and max of the two products give the
// same values without branches; the sums keep the order n.x·x + n.y·y +
// n.z·z, so results are identical to testing the selected corners. A plane
// that rejects the box cannot also find it inside (the near sum never
// exceeds the far one), so the order "outside by a plane, inside, outside by
// an edge" is the same as "inside, else outside by any lane".
int CConvexVolume::ClassifyBoxFourLanes(const TAabb& box) const {
  const float* b = &box.min.x;
  const __m128 lo = _mm_loadu_ps(b);         // min.x min.y min.z max.x
  const __m128 upper = _mm_loadu_ps(b + 2);  // min.z max.x max.y max.z
  const __m128 hi = _mm_shuffle_ps(upper, upper, _MM_SHUFFLE(3, 3, 2, 1));
  const __m128 vlo = _mm_load_ps(boundsLo), vhi = _mm_load_ps(boundsHi);
  // box.Overlaps(bounds) and box.Contains(bounds), three lanes each. Boxes
  // outside the bounds are common and skip everything else.
  const int overlaps = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(vlo, hi), _mm_cmple_ps(lo, vhi))) & 7;
  const int contains = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(lo, vlo), _mm_cmple_ps(vhi, hi))) & 7;
  const __m128 minusInf = _mm_set1_ps(-std::numeric_limits<float>::infinity());
  const __m128 plusInf = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const int unbounded = _mm_movemask_ps(_mm_or_ps(_mm_cmpeq_ps(lo, minusInf), _mm_cmpeq_ps(hi, plusInf))) & 7;
  if (overlaps != 7) return -1;
  if ((contains == 7) | (unbounded != 0)) return ClassifyBoxByRule(box);

  const __m128 x0 = _mm_shuffle_ps(lo, lo, 0x00), y0 = _mm_shuffle_ps(lo, lo, 0x55);
  const __m128 z0 = _mm_shuffle_ps(lo, lo, 0xAA), x1 = _mm_shuffle_ps(lo, lo, 0xFF);
  const __m128 y1 = _mm_shuffle_ps(upper, upper, 0xAA), z1 = _mm_shuffle_ps(upper, upper, 0xFF);
  __m128 outside = _mm_setzero_ps(), notInside = _mm_setzero_ps();
  const VolumeLaneQuad* g = laneQuads.data();
  const VolumeLaneQuad* const planeEnd = g + planeQuads;
  const VolumeLaneQuad* const end = g + laneQuads.size();
  for (; g < planeEnd; ++g) {
    // minps/maxps are exactly "a < b ? a : b" and "a > b ? a : b".
    __m128 n = _mm_load_ps(g->nx);
    __m128 s = _mm_mul_ps(n, x0), t = _mm_mul_ps(n, x1);
    __m128 nearSum = _mm_min_ps(s, t), farSum = _mm_max_ps(s, t);
    n = _mm_load_ps(g->ny);
    s = _mm_mul_ps(n, y0);
    t = _mm_mul_ps(n, y1);
    nearSum = _mm_add_ps(nearSum, _mm_min_ps(s, t));
    farSum = _mm_add_ps(farSum, _mm_max_ps(s, t));
    n = _mm_load_ps(g->nz);
    s = _mm_mul_ps(n, z0);
    t = _mm_mul_ps(n, z1);
    nearSum = _mm_add_ps(nearSum, _mm_min_ps(s, t));
    farSum = _mm_add_ps(farSum, _mm_max_ps(s, t));
    outside = _mm_or_ps(outside, _mm_cmpgt_ps(nearSum, _mm_load_ps(g->nearLimit)));
    notInside = _mm_or_ps(notInside, _mm_cmpge_ps(farSum, _mm_load_ps(g->farLimit)));
  }
  // Four lanes at a time the edges cost more than a mispredicted branch, so
  // they are left to the boxes the planes leave undecided.
  const int inside = _mm_movemask_ps(notInside) == 0;
  if (_mm_movemask_ps(outside) | inside) return inside ? 1 : -1;
  for (; g < end; ++g) {
    __m128 n = _mm_load_ps(g->nx);
    __m128 nearSum = _mm_min_ps(_mm_mul_ps(n, x0), _mm_mul_ps(n, x1));
    n = _mm_load_ps(g->ny);
    nearSum = _mm_add_ps(nearSum, _mm_min_ps(_mm_mul_ps(n, y0), _mm_mul_ps(n, y1)));
    n = _mm_load_ps(g->nz);
    nearSum = _mm_add_ps(nearSum, _mm_min_ps(_mm_mul_ps(n, z0), _mm_mul_ps(n, z1)));
    outside = _mm_or_ps(outside, _mm_cmpgt_ps(nearSum, _mm_load_ps(g->nearLimit)));
  }
  return -int(_mm_movemask_ps(outside) != 0);
}

#else

int CConvexVolume::ClassifyBoxFourLanes(const TAabb& box) const { return ClassifyBoxByRule(box); }

#endif

int CConvexVolume::ClassifySphere(const TVector3& centre, float radius) const {
  bool intersects = false;
  for (const VolumePlane& p : planes) {
    float dist = p.normal.Dot(centre) + p.offset;
    if (dist > radius) return -1;
    if (dist > -radius) intersects = true;
  }
  return intersects ? 0 : 1;
}
