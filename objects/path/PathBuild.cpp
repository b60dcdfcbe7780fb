// Deriving a path graph from the walkable polygons of a level: link points
// where two walkable polygons share an edge (lifted clear of the ground),
// optionally centres and grid samples, joined pairwise inside each polygon
// wherever a stack of swept spheres passes unhindered.
#include <cmath>
#include <vector>

#include "core/DebugLog.h"
#include "objects/path/PathGraph.h"
#include "objects/path/PathPolygons.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/SphereTree.h"
#include "spatial/sweep/SweptQueries.h"

namespace {
PathPolygonReader gReader = nullptr;

constexpr uint32_t kTerrainColliders = ObjectFlags::StaticTerrain | ObjectFlags::ColliderObject;

// The object is kept beside its polygon so that a neighbour found by a box query can be matched to
// its entry by pointer.
struct Walkable {
  CBoundedObject* pObject;
  PathPolygon poly;
};

float DistanceToLine(const TVector3& a, const TVector3& b, const TVector3& p) {
  TVector3 closest;
  ClosestPointOnLine(closest, a, b, p);
  return (closest - p).Length();
}

// The limit applies to the squared distance, so points less than 0.01 apart count as one.
void AddUnique(std::vector<TVector3>& points, const TVector3& p) {
  for (const TVector3& q : points)
    if ((q - p).LengthSquared() < 0.0001f) return;
  points.push_back(p);
}

// Points along the overlaps of t's edges with u's, at the fractions the
// points-per-edge value gives.
void AddSharedEdgePoints(const Walkable& t, const Walkable& u, const PathBuildParams& params,
                         std::vector<TVector3>& points) {
  // Points go at fractions k / (p + 1) of an overlap: 3 gives 1/4, 1/2 and 3/4, and zero or less
  // gives the midpoint alone. A value between 0 and 1 leaves the range empty, so no points are
  // made.
  float p = params.fPointsPerEdge;
  int kFirst = 0, kLast = -1;
  if (p <= 0.0f) {
    p = 1.0f;
    kFirst = kLast = 1;
  } else if (p >= 1.0f) {
    kLast = static_cast<int>(p);
  }
  if (kLast < kFirst) return;
  // A sphere resting on a slope has its centre radius / normal.z straight above the plane, and the
  // larger of the two values clears both polygons. A radius of 0.5 with normals of 1 and 0.5 lifts
  // by 1.0 + 0.1. Taking the maximum also gives the same height when t and u change places.
  const float lift = std::fmax(params.fRadius / t.poly.normal.z, params.fRadius / u.poly.normal.z) + 0.1f;
  for (int i = 0; i < 3; ++i) {
    const TVector3& a = t.poly.corners[i];
    const TVector3& b = t.poly.corners[(i + 1) % 3];
    TVector3 dir = b - a;
    const float len = dir.Length();
    if (len == 0.0f) continue;
    dir.DivideInPlace(len);
    for (int j = 0; j < 3; ++j) {
      const TVector3& c = u.poly.corners[j];
      const TVector3& d = u.poly.corners[(j + 1) % 3];
      if (DistanceToLine(a, b, c) > 0.01f || DistanceToLine(a, b, d) > 0.01f) continue;
      // Both ends of u's edge become distances from a along t's edge, in either order since u's
      // edge may run the other way. The overlap is then clipped to t's edge: with len 4 and ends
      // at 6 and 1, it runs from 1 to 4.
      float sc = (c - a).Dot(dir), sd = (d - a).Dot(dir);
      float lo = std::fmax(0.0f, std::fmin(sc, sd)), hi = std::fmin(len, std::fmax(sc, sd));
      // Edges on one line that do not meet give a negative length and drop out here, as do
      // overlaps too short to use.
      if (hi - lo < 0.1f) continue;
      for (int k = kFirst; k <= kLast; ++k) {
        float s = lo + (hi - lo) * (static_cast<float>(k) / (p + 1.0f));
        TVector3 q = a + dir * s;
        q.z += lift;
        AddUnique(points, q);
      }
    }
  }
}

// Sweeps one sphere per test from a to b, each a radius higher than the last: base height 0.5,
// radius 0.5 and three tests put the centres at 0.5, 1.0 and 1.5 above the points. A test count of
// 0 answers true.
bool ClearBetween(const TVector3& a, const TVector3& b, const PathBuildParams& params) {
  for (uint32_t i = 0; i < params.uTestCount; ++i) {
    float h = params.fBaseHeight + static_cast<float>(i) * params.fRadius;
    BeamInfo beam(TVector3(a.x, a.y, a.z + h), TVector3(b.x, b.y, b.z + h), params.fRadius);
    if (params.pOctree->IntersectNearest(beam, nullptr, kTerrainColliders)) return false;
  }
  return true;
}
}  // namespace

void SetPathPolygonReader(PathPolygonReader reader) { gReader = reader; }
PathPolygonReader GetPathPolygonReader() { return gReader; }

// Adds to whatever the graph already holds; nothing is cleared first. Each polygon is linked only
// within itself.
void C3DPath::BuildFromPolygons(PathBuildParams params) {
  if (!params.pOctree) {
    DebugPrintf("C3DPath: no octree to build a path graph from.\n");
    return;
  }
  if (!gReader) DebugPrintf("C3DPath: no terrain polygon reader registered; no polygons to build from.\n");

  std::vector<CBoundedObject*> candidates;
  params.pOctree->QueryAll(&candidates, kTerrainColliders);
  std::vector<Walkable> walkable;
  for (CBoundedObject* object : candidates) {
    Walkable w{object, {}};
    if (!gReader || !gReader(object, w.poly)) continue;
    if (w.poly.normal.z < params.fMinNormalZ) continue;
    if (w.poly.uMaterialClass & kPathExcludedMaterialClass) continue;
    walkable.push_back(w);
  }

  // A spacing of zero would keep the grid loops below from advancing.
  const bool grid = params.bAddGrid && params.fGridSpacingX > 0.0f && params.fGridSpacingY > 0.0f;
  if (params.bAddGrid && !grid) DebugPrintf("C3DPath: grid spacing must be positive; no grid points added.\n");
  // Squared reach for centre and grid points: a spacing of 2 by 2 gives 1.3 * 8 = 10.4, about 3.2
  // units, which takes in the diagonal neighbour at 2.8 but not the point two cells away at 4.
  const float neighbour2 =
      1.3f * (params.fGridSpacingX * params.fGridSpacingX + params.fGridSpacingY * params.fGridSpacingY);

  std::vector<CBoundedObject*> near;
  std::vector<TVector3> points;
  for (size_t ti = 0; ti < walkable.size(); ++ti) {
    const Walkable& t = walkable[ti];
    DebugPrintf("Processing poly %d out of %d.\n", static_cast<int>(ti), static_cast<int>(walkable.size()));
    points.clear();
    TAabb around = t.pObject->box;
    around.min -= TVector3(1.0f, 1.0f, 1.0f);
    around.max += TVector3(1.0f, 1.0f, 1.0f);
    params.pOctree->QueryBox(around, &near, kTerrainColliders, 0);
    for (CBoundedObject* object : near) {
      if (object == t.pObject) continue;
      for (const Walkable& u : walkable)
        if (u.pObject == object) {
          AddSharedEdgePoints(t, u, params, points);
          break;
        }
    }
    // Points below this index lie on shared edges and are joined at any distance; a pair with a
    // centre or grid point in it must also be within neighbour2.
    const size_t edgePoints = points.size();
    if (params.bAddCentres)
      points.push_back((t.poly.corners[0] + t.poly.corners[1] + t.poly.corners[2]) * (1.0f / 3.0f));
    if (grid) {
      const TAabb& b = t.pObject->box;
      // Rounding up to a multiple of the spacing puts every polygon on the same world grid: a
      // minimum of 3.2 with spacing 2 starts at 4.
      for (float x = std::ceil(b.min.x / params.fGridSpacingX) * params.fGridSpacingX; x <= b.max.x;
           x += params.fGridSpacingX)
        for (float y = std::ceil(b.min.y / params.fGridSpacingY) * params.fGridSpacingY; y <= b.max.y;
             y += params.fGridSpacingY) {
          RayInfo ray(TVector3(x, y, b.max.z + 1.0f), TVector3(x, y, b.min.z - 1.0f));
          if (ray.IntersectPolygon(t.poly.corners[0], t.poly.corners[1], t.poly.corners[2], t.poly.normal, false,
                                   nullptr))
            points.push_back(ray.hit.point);
        }
    }
    for (size_t i = 0; i < points.size(); ++i)
      for (size_t j = i + 1; j < points.size(); ++j) {
        const bool added = i >= edgePoints || j >= edgePoints;
        if (added && (points[i] - points[j]).LengthSquared() >= neighbour2) continue;
        // The 0.01 tolerance merges a shared-edge point with the node a neighbouring polygon made
        // at the same place, which is what connects the polygons.
        if (ClearBetween(points[i], points[j], params)) AddLink(points[i], points[j], "", 0.01f);
      }
  }
  DebugPrintf("Graph Contains %d nodes and %d edges.\n", static_cast<int>(vNodes.size()),
              static_cast<int>(vEdges.size()));
}
