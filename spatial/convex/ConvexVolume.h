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

// The box test reads the planes and the silhouette edges side by side, four
// or eight lanes to a group: the planes first, then the edges, each written
// as a plane whose coefficient for the axis it does not use is 0 (adding an
// exact 0 leaves the edge's value as it is; a box reaching to infinity
// would meet 0 · ∞ there, so such boxes take the rule step by step). A sum
// over the nearest corner above nearLimit rejects the box; a sum over the
// farthest corner not below farLimit keeps it from being inside. Both
// limits are −offset: a float sum rounds to 0 only when it is exactly 0 (no
// flush to zero is ever set), so s + offset > 0 exactly when s > −offset,
// and the same for ≥. Edges and unused lanes have NaN as farLimit (they
// never decide "inside"); unused lanes also as nearLimit.
struct alignas(16) VolumeLaneQuad {
  float nx[4], ny[4], nz[4];
  float nearLimit[4], farLimit[4];
};
static_assert(sizeof(VolumeLaneQuad) == 80 && std::is_trivially_copyable_v<VolumeLaneQuad>);

struct alignas(32) VolumeLaneGroup {
  float nx[8], ny[8], nz[8];
  float nearLimit[8], farLimit[8];
};
static_assert(sizeof(VolumeLaneGroup) == 160 && std::is_trivially_copyable_v<VolumeLaneGroup>);

// Edges in the eight-lane form once the plane groups are full: a·u + b·v
// compared with limit = −c, where u and v are picked out of the box's
// min.x, min.y, min.z, max.x, min.z, max.x, max.y, max.z by index (the
// corner the edge's negFlags select). Unused lanes: a = b = 0, limit NaN.
struct alignas(32) VolumeEdgeGroup {
  float a[8], b[8], limit[8];
  int32_t u[8], v[8];
};
static_assert(sizeof(VolumeEdgeGroup) == 160 && std::is_trivially_copyable_v<VolumeEdgeGroup>);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Processors with 256-bit vectors and lane permutes run the box test eight
// lanes at a time in a function of its own (compiled for them alone, chosen
// at run time).
#define CONVEX_WIDE_LANES 1
#endif

// True when this processor (and its operating system) can run the eight-lane
// box test; decided once.
bool HasWideVolumeLanes();

class CConvexVolume {
 public:
  // Six planes and eight corners with the near plane; five and five (sides
  // through the eye, far plane) without.
  static std::unique_ptr<CConvexVolume> FromLens(const CameraView& view, bool withNearPlane);
  // The same volume built into this one, keeping its storage: a camera that
  // rebuilds its frustum every frame allocates only the first time.
  void RebuildFromLens(const CameraView& view, bool withNearPlane);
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
  // other direct edit of bounds, planes or projections call Pack.
  void UpdatePlanes();
  // Three 2D hulls of the points. With stopAtFlat an axis pair whose hull
  // is degenerate ends the build (the camera builders); without, only that
  // projection stays empty.
  void BuildProjections(const TVector3* points, int count, bool stopAtFlat = true);
  // Drops the silhouette edges, leaving only the bounds and plane tests.
  void ClearProjections();
  // Lays out the lanes ClassifyBox reads (with a copy of the bounds).
  void Pack();
  // The box test runs eight lanes at a time where HasWideVolumeLanes(), four
  // otherwise; false keeps this volume to four (to compare the two forms).
  void UseWideLanes(bool allow);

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

  // The box test step by step as the rule states it, for the rare boxes
  // the lanes do not take and processors without SSE.
  int ClassifyBoxByRule(const TAabb& box) const;
  // The same verdicts from the lanes.
  int ClassifyBoxFourLanes(const TAabb& box) const;
#if defined(CONVEX_WIDE_LANES)
  __attribute__((target("avx2"))) int ClassifyBoxWide(const TAabb& box) const;
#endif

  // Lanes as described at VolumeLaneQuad. Edges that lie on a face of the
  // bounds are left out: no box that passes the bounds test is beyond them.
  std::vector<VolumeLaneQuad> laneQuads;  // every lane
  uint32_t planeQuads = 0;                // quads holding at least one plane
  // The eight-lane form: the planes (and edges in their spare lanes), then
  // the other edges.
  std::vector<VolumeLaneGroup> wideGroups;
  std::vector<VolumeEdgeGroup> wideEdgeGroups;
  bool allowWide = true;
  bool wideLanes = false;
  // Projection scratch kept between builds.
  std::vector<float> uvScratch;
  std::vector<int> hullScratch;
  alignas(16) float boundsLo[4] = {};  // bounds.min, bounds.max (fourth entry unused)
  alignas(16) float boundsHi[4] = {};
  // The bounds test of the eight-lane form compares the box's min.x, min.y,
  // min.z, max.x, min.z, −max.x, −max.y, −max.z with these: every lane ≤
  // boundsPass when the box overlaps the bounds (bounds.min < box.max is
  // −box.max ≤ −(the next float above bounds.min)), every lane ≤ boundsCover
  // when it contains them.
  alignas(32) float boundsPass[8] = {};
  alignas(32) float boundsCover[8] = {};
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

// Only the choice of form is inline: either form is a function of its own,
// and the octree walk pays one direct call per box.
inline int CConvexVolume::ClassifyBox(const TAabb& box) const {
#if defined(CONVEX_WIDE_LANES)
  if (wideLanes) return ClassifyBoxWide(box);
#endif
  return ClassifyBoxFourLanes(box);
}
