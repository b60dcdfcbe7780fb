#pragma once
// Queries of moving volumes: a sphere swept from one centre to another, a
// set of such spheres moving together, and a convex hull tree moving from
// one pose to another. Each answers the primitive tests of the base query
// and writes the common hit record.
#include <vector>

#include "spatial/octree/Intersection.h"
#include "spatial/vclip/HullTree.h"

class BeamInfo : public RayInfo {
public:
  BeamInfo() { uKind = IntersectionKind::SweptSphere; }
  BeamInfo(const TVector3& start, const TVector3& end, float r) : RayInfo(start, end), fRadius(r) {
    uKind = IntersectionKind::SweptSphere;
  }

  TAabb& GetBounds(TAabb& out) const override;
  bool IntersectBox(const TAabb& box) override;
  bool IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                        bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                              bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectSphere(const TVector3& centre, float radius) override;
  bool IntersectPolyhedron(vclip::HullTreeNode*, const TTransform&) override { return false; }

  // The sphere against one point, one segment and one face; each writes a
  // candidate record and reports a hit.
  bool TestVertex(const TVector3& q, IntersectionHit& out);
  bool TestEdge(const TVector3& a, const TVector3& b, IntersectionHit& out);
  bool TestFace(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n, IntersectionHit& out);

  float fRadius = 0.0f;
};

class BeamArrayInfo : public GenericIntersection {
public:
  BeamArrayInfo() { uKind = IntersectionKind::SweptSphereArray; }

  // Items and their boxes; the owner keeps both current.
  void SetItemCount(size_t n);
  void UpdateItemBounds();

  TAabb& GetBounds(TAabb& out) const override;
  TVector3& GetDirection(TVector3& out) const override;
  bool IntersectBox(const TAabb& box) override;
  bool IntersectPolygon(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                        bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectPolygon2Sided(const TVector3& t0, const TVector3& t1, const TVector3& t2, const TVector3& n,
                              bool parallelogram, const TAabb* triangleBox) override;
  bool IntersectSphere(const TVector3& centre, float radius) override;
  bool IntersectPolyhedron(vclip::HullTreeNode*, const TTransform&) override { return false; }

  std::vector<BeamInfo> vItems;
  std::vector<TAabb> vItemBounds;

private:
  template <typename Test>
  bool NearestItem(const TAabb& primitiveBox, Test&& test);
};

class CPolyhedronInfo : public GenericIntersection {
public:
  CPolyhedronInfo() { uKind = IntersectionKind::MovingPolyhedron; }

  TAabb& GetBounds(TAabb& out) const override;
  TVector3& GetDirection(TVector3& out) const override;
  bool IntersectBox(const TAabb&) override { return false; }
  bool IntersectPolygon(const TVector3&, const TVector3&, const TVector3&, const TVector3&, bool,
                        const TAabb*) override {
    return false;
  }
  bool IntersectPolygon2Sided(const TVector3&, const TVector3&, const TVector3&, const TVector3&, bool,
                              const TAabb*) override {
    return false;
  }
  bool IntersectSphere(const TVector3&, float) override { return false; }
  bool IntersectPolyhedron(vclip::HullTreeNode* other, const TTransform& otherTransform) override;

  vclip::HullTreeNode* pHull = nullptr;
  TTransform startTransform = TTransform::Identity();
  TTransform endTransform = TTransform::Identity();
};

// The engine's row-vector placement as the column-vector transform V-Clip
// uses: the same rotation transposed, the same origin.
vclip::VClipTransform ToVClipTransform(const TTransform& t);
