#pragma once
// Query objects: every geometric test of the spatial database is dispatched
// through one. A query knows its own shape and offers one test per primitive
// kind; a bounded object calls the test that matches its geometry, and the
// query writes the contact into its hit record.
#include <cfloat>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

struct SphereTreeNode;
namespace vclip {
class HullTreeNode;
}

// Closed: a point on a face is inside.
inline bool PointInBox(const TAabb& b, const TVector3& p) {
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
}

struct IntersectionHit {
  TVector3 point{0, 0, 0};
  // Fraction of the query's motion at the hit; FLT_MAX means no hit.
  float t = FLT_MAX;
  float u = 0.0f;
  float v = 0.0f;
  TVector3 normal{0, 0, 0};
};

// A body's sphere tree with its world-space copy, refreshed lazily once per
// frame stamp where a walk reaches.
struct SphereTreeInstance {
  SphereTreeNode* pBodyTree = nullptr;
  TTransform transform{};
  uint32_t uFrameStamp = 0;
  SphereTreeNode* pWorldTree = nullptr;
};

namespace IntersectionKind {
constexpr uint32_t Base = 0;
constexpr uint32_t Segment = 1;
constexpr uint32_t SweptSphere = 2;
constexpr uint32_t SweptSphereArray = 4;
constexpr uint32_t MovingPolyhedron = 5;
}  // namespace IntersectionKind

namespace IntersectionFlags {
constexpr uint32_t ComputeDetail = 0x1;
constexpr uint32_t Coarse = 0x8;
constexpr uint32_t FirstLeafHit = 0x10;
constexpr uint32_t MeshTriangles = 0x20;
constexpr uint32_t CoarseNeedsInside = 0x40;
constexpr uint32_t TexelAlpha = 0x80;
}  // namespace IntersectionFlags

class GenericIntersection {
public:
  GenericIntersection() = default;
  virtual ~GenericIntersection() = default;

  virtual TAabb& GetBounds(TAabb& out) const;
  virtual TVector3& GetDirection(TVector3& out) const;
  virtual bool IntersectBox(const TAabb& box) = 0;
  // One-sided triangle (or the parallelogram T0 + u(T1-T0) + v(T2-T0)).
  virtual bool IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                                bool parallelogram, const TAabb* triangleBox) = 0;
  virtual bool IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2,
                                      const TVector3& n, bool parallelogram, const TAabb* triangleBox) = 0;
  virtual bool IntersectSphere(const TVector3& centre, float radius) = 0;
  // The same breadth-first walk for every query kind.
  virtual bool IntersectSphereTree(SphereTreeInstance& tree);
  virtual bool IntersectPolyhedron(vclip::HullTreeNode* hull, const TTransform& transform) = 0;

  uint32_t uKind = IntersectionKind::Base;
  uint32_t uFlags = IntersectionFlags::ComputeDetail;
  IntersectionHit hit;
};

// The segment from S to E; t runs from 0 at S to 1 at E.
class RayInfo : public GenericIntersection {
public:
  RayInfo() { uKind = IntersectionKind::Segment; }
  RayInfo(const TVector3& start, const TVector3& end) : vStart(start), vEnd(end) { uKind = IntersectionKind::Segment; }

  TAabb& GetBounds(TAabb& out) const override;
  TVector3& GetDirection(TVector3& out) const override;
  bool IntersectBox(const TAabb& box) override;
  bool IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                        bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                              bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectSphere(const TVector3& centre, float radius) override;
  bool IntersectPolyhedron(vclip::HullTreeNode*, const TTransform&) override { return false; }

  TVector3 vStart{0, 0, 0};
  TVector3 vEnd{0, 0, 0};
};
