#pragma once
// Small stand-ins for the static world the movers strike: one-sided
// triangles and quads of kind 1 with a surface material, kept in an octree.
#include <cmath>
#include <memory>
#include <vector>

#include "spatial/collision/CollisionObject.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/SurfaceMaterial.h"

class CTestTriangle : public CCollisionObject {
public:
  // The face looks along n (unit).
  CTestTriangle(const TVector3& a, const TVector3& b, const TVector3& c, const TVector3& n) : t0(a), t1(b), t2(c), vN(n) {
    info.iKind = CollisionKind::StaticPrimitive;
    info.pObject = this;
    info.pMaterial = &GetSurfaceMaterial(0);
    box.SetFromTriangle(a, b, c);
  }
  bool Intersect(GenericIntersection* q) override { return q->IntersectPolygon(t0, t1, t2, vN, false, &box); }
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &info; }
  bool OnCollision(CollisionInfo*, const IntersectionHit&) override {
    ++iTold;
    return false;
  }

  TVector3 t0, t1, t2, vN;
  CollisionInfo info;
  int iTold = 0;
};

// A plane through origin with unit normal n and in-plane axes u, v, cut into
// cells × cells squares of side `cell`, each two triangles, all in the
// octree.
struct CTestGround {
  std::vector<std::unique_ptr<CTestTriangle>> vTriangles;

  void Build(COctree& tree, const TVector3& origin, const TVector3& u, const TVector3& v, float cell, int cells) {
    const TVector3 n = [&] {
      TVector3 c = Cross(u, v);
      c.Normalize();
      return c;
    }();
    const float half = 0.5f * cell * static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        TVector3 p = origin + u * (cell * static_cast<float>(i) - half) + v * (cell * static_cast<float>(j) - half);
        TVector3 pu = p + u * cell, pv = p + v * cell, puv = p + u * cell + v * cell;
        vTriangles.push_back(std::make_unique<CTestTriangle>(p, pu, puv, n));
        vTriangles.push_back(std::make_unique<CTestTriangle>(p, puv, pv, n));
      }
    }
    for (auto& t : vTriangles) tree.Insert(t.get());
  }
};
