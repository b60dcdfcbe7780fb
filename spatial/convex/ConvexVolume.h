#pragma once
// A convex region bounded by planes (the volume is where every plane's value
// is ≤ 0), built from a camera view (the frustum the octree's volume queries
// test node boxes against) or from a half-edge polyhedron. Besides the
// planes it keeps the 2D hulls of its corners projected onto the (x, y),
// (y, z) and (z, x) planes: they reject boxes that lie beside the volume's
// silhouette, which no single plane can.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/math/Vector.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

struct CameraView;
class CHalfEdgePolyhedron;

struct VolumePlane {
  uint32_t posFlags;  // TAabb::GetCorner selector of the corner with the largest normal·p
  uint32_t negFlags;  // selector of the corner with the smallest normal·p
  TVector3 normal;    // points out of the volume
  float offset;       // d in normal·p + d
  TVector3 point;     // a point on the plane
  TVector3 sourceNormal;
};

// One directed edge of a projected hull: a·u + b·v + c = 0, positive outside.
struct HullEdge2D {
  uint32_t posFlags;  // bit 1 when a > 0, bit 2 when b > 0
  uint32_t negFlags;  // bit 1 when a ≤ 0, bit 2 when b ≤ 0: index of the box's nearest 2D corner
  float a, b, c;
};
static_assert(sizeof(HullEdge2D) == 20 && std::is_trivially_copyable_v<HullEdge2D>);
static_assert(std::is_trivially_copyable_v<VolumePlane>);

// Four planes side by side, so the box test runs four lanes at a time.
// Unused lanes hold a never-rejecting, always-inside entry.
typedef float VolumeLanes __attribute__((vector_size(16)));
typedef int32_t VolumeMask __attribute__((vector_size(16)));

// minps and maxps are exactly "a < b ? a : b" and "a < b ? b : a", but the
// compiler will not pick them for the vector ternary on its own.
inline VolumeLanes LanesMin(VolumeLanes a, VolumeLanes b) {
#if defined(__SSE__)
  return _mm_min_ps(a, b);
#else
  return a < b ? a : b;
#endif
}
inline VolumeLanes LanesMax(VolumeLanes a, VolumeLanes b) {
#if defined(__SSE__)
  return _mm_max_ps(b, a);
#else
  return a < b ? b : a;
#endif
}
inline bool AnyLane(VolumeLanes mask) {
#if defined(__SSE__)
  return _mm_movemask_ps(mask) != 0;
#else
  VolumeMask m = (VolumeMask)mask;
  return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}

struct alignas(16) PackedPlanes {
  VolumeLanes nx, ny, nz, d;
};

class CConvexVolume {
 public:
  // Six planes and eight corners with the near plane; five and five (sides
  // through the eye, far plane) without.
  static std::unique_ptr<CConvexVolume> FromLens(const CameraView& view, bool withNearPlane);
  // One plane per face (unnormalised), corners = the polyhedron's vertices.
  static std::unique_ptr<CConvexVolume> FromPolyhedron(const CHalfEdgePolyhedron& poly);

  // −1 outside, 0 intersecting, 1 inside. Meaningful only with unit plane
  // normals, which camera volumes have.
  int ClassifySphere(const TVector3& centre, float radius) const;
  // −1 outside, 0 intersecting or undecided, 1 inside.
  inline int ClassifyBox(const TAabb& box) const;

  // A volume may also be put together by hand: set bounds, push planes with
  // sourceNormal and point, then UpdatePlanes (and BuildProjections when the
  // corners are known). Both refresh the lanes ClassifyBox reads; after any
  // other direct edit of planes or projections call Pack.
  void UpdatePlanes();
  // Three 2D hulls of the points. With stopAtFlat an axis pair whose hull
  // is degenerate ends the build (the camera builders); without, only that
  // projection stays empty.
  void BuildProjections(const TVector3* points, int count, bool stopAtFlat = true);
  // Drops the silhouette edges, leaving only the bounds and plane tests.
  void ClearProjections();
  void Pack();

  const TAabb& GetBounds() const { return bounds; }
  uint32_t GetPlaneCount() const { return uint32_t(planes.size()); }
  const std::vector<VolumePlane>& GetPlanes() const { return planes; }
  // 0: (x, y), 1: (y, z), 2: (z, x); any may be empty.
  const std::vector<HullEdge2D>& GetProjection(int i) const { return projections[i]; }

  TAabb bounds{};                          // around all corner points
  std::vector<VolumePlane> planes;         // the volume is where every value is ≤ 0
  std::vector<HullEdge2D> projections[3];  // (x, y), (y, z), (z, x)

 private:
  void Clear();
  void BuildFarFrustum(const CameraView& view);
  void BuildFullFrustum(const CameraView& view);

  std::vector<PackedPlanes> packedPlanes;
  // The 2D edges of all three projections as planes with one zero
  // coefficient: a·u + b·v + c over the box's corners is the same value.
  std::vector<PackedPlanes> packedEdges;
};

// The planar hull of n (x, y) pairs (points[2i], points[2i + 1]) as indices,
// clockwise, beginning and ending with the pivot (lowest y, then lowest x),
// so consecutive pairs give every edge once. Collinear points are dropped.
// Fewer than 3 distinct directions give an empty list.
void ConvexHull2D(const float* points, int n, std::vector<int>& out);

struct HullTriangle {
  uint16_t a, b, c;
};
static_assert(sizeof(HullTriangle) == 6);

// Incremental 3D hull; appends triangles whose outward normal is
// (P[c] − P[a]) × (P[b] − P[a]) (clockwise seen from outside). False, with
// out untouched, for fewer than 4 points, more than 65,536 points, or points
// that are all coincident, collinear or coplanar.
bool ConvexHull3D(const TVector3* points, int n, std::vector<HullTriangle>& out);

// A plane stored as normal and offset: inside where normal·p + offset < 0.
struct ClipPlane {
  float nx, ny, nz, d;
};
static_assert(sizeof(ClipPlane) == 16);

// Sutherland–Hodgman clipping of the polygon V (all of V, in order) against
// the planes. New vertices are appended to V; the returned indices are valid
// until the next call (static work storage: main thread only).
const std::vector<int>& ClipPolygonToPlanes(std::vector<TVector3>& vertices, const std::vector<ClipPlane>& planes);

// ---- hot path --------------------------------------------------------------

// The corner a selector flag picks is the one that minimises (or
// maximises) each product, so the min and max of the two products give the
// same values without branches; the sums keep the order n.x·x + n.y·y +
// n.z·z + d, so results are identical to testing the selected corners.
// Every plane (and every edge of a projection) is evaluated before the
// verdict: a few multiplies are cheaper than mispredicted exits.
inline int CConvexVolume::ClassifyBox(const TAabb& box) const {
  // box.Overlaps(bounds) and box.Contains(bounds), without branches.
  const TAabb& v = bounds;
  const bool overlaps = (v.min.x < box.max.x) & (v.max.x >= box.min.x) & (v.min.y < box.max.y) &
                        (v.max.y >= box.min.y) & (v.min.z < box.max.z) & (v.max.z >= box.min.z);
  if (!overlaps) return -1;
  const bool contains = (box.min.x <= v.min.x) & (box.min.y <= v.min.y) & (box.min.z <= v.min.z) &
                        (box.max.x >= v.max.x) & (box.max.y >= v.max.y) & (box.max.z >= v.max.z);
  // The planes are cheap next to a mispredicted exit, so they are tested
  // for every box and the first verdicts are combined without branches.
  const VolumeLanes x0 = {box.min.x, box.min.x, box.min.x, box.min.x};
  const VolumeLanes y0 = {box.min.y, box.min.y, box.min.y, box.min.y};
  const VolumeLanes z0 = {box.min.z, box.min.z, box.min.z, box.min.z};
  const VolumeLanes x1 = {box.max.x, box.max.x, box.max.x, box.max.x};
  const VolumeLanes y1 = {box.max.y, box.max.y, box.max.y, box.max.y};
  const VolumeLanes z1 = {box.max.z, box.max.z, box.max.z, box.max.z};
  const VolumeLanes zero = {0, 0, 0, 0};
  VolumeLanes outsideLanes = zero, notInsideLanes = zero;
  for (const PackedPlanes& p : packedPlanes) {
    const VolumeLanes ax = p.nx * x0, bx = p.nx * x1;
    const VolumeLanes ay = p.ny * y0, by = p.ny * y1;
    const VolumeLanes az = p.nz * z0, bz = p.nz * z1;
    const VolumeLanes nearValue = LanesMin(ax, bx) + LanesMin(ay, by) + LanesMin(az, bz) + p.d;
    const VolumeLanes farValue = LanesMax(ax, bx) + LanesMax(ay, by) + LanesMax(az, bz) + p.d;
    outsideLanes = (VolumeLanes)((VolumeMask)outsideLanes | (nearValue > zero));
    notInsideLanes = (VolumeLanes)((VolumeMask)notInsideLanes | (farValue >= zero));
  }
  const bool outside = (!contains) & AnyLane(outsideLanes);
  const bool inside = !AnyLane(notInsideLanes);
  // Arithmetic rather than a chain of selects, which would branch on
  // verdicts that are as good as random along an octree walk.
  if (outside | contains | inside) return int(inside & !outside & !contains) - int(outside);

  VolumeLanes rejected = zero;
  for (const PackedPlanes& e : packedEdges) {
    const VolumeLanes ax = e.nx * x0, bx = e.nx * x1;
    const VolumeLanes ay = e.ny * y0, by = e.ny * y1;
    const VolumeLanes az = e.nz * z0, bz = e.nz * z1;
    const VolumeLanes value = LanesMin(ax, bx) + LanesMin(ay, by) + LanesMin(az, bz) + e.d;
    rejected = (VolumeLanes)((VolumeMask)rejected | (value > zero));
  }
  return AnyLane(rejected) ? -1 : 0;
}
