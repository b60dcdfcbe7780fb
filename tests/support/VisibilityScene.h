#pragma once
// Synthetic levels for the visibility computation: a floor of upward-facing
// terrain triangles (one-sided, as level polygons are) and, optionally, a
// wall across the middle of the level built from overlapping thin boxes, so
// no ray slips through a seam. Shared by the tests, the visjob tool and the
// benchmark.
#include <algorithm>
#include <memory>
#include <vector>

#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "spatial/visibility/VisibilityOccluders.h"

// One terrain triangle; its front faces where (c - a) x (b - a) points.
class CVisTestTriangle : public CBoundedObject {
public:
  CVisTestTriangle(const TVector3& a, const TVector3& b, const TVector3& c) : t0(a), t1(b), t2(c) {
    ComputeTriangleNormal(normal, a, b, c);
    normal.Normalize();
    box.SetFromTriangle(a, b, c);
    uObjectFlags = ObjectFlags::StaticOccluder | ObjectFlags::StaticTerrain | ObjectFlags::BackfaceCull;
  }
  bool Intersect(GenericIntersection* q) override { return q->IntersectPolygon(t0, t1, t2, normal, false, &box); }

  TVector3 t0, t1, t2, normal;
};

// Reports the corners of the scene's triangles; boxes are occluders only.
class CVisTestFaces : public CVisibilityOccluderFaces {
public:
  bool GetFace(const CBoundedObject* o, TVector3& a, TVector3& b, TVector3& c) override {
    auto* t = dynamic_cast<const CVisTestTriangle*>(o);
    if (!t) return false;
    a = t->t0;
    b = t->t1;
    c = t->t2;
    return true;
  }
};

struct CVisibilityScene {
  static constexpr float kSize = 64.0f;
  static constexpr float kFloorZ = 1.0f;
  static constexpr float kWallX = 32.0f;
  static constexpr float kWallHalfThickness = 0.05f;

  COctree tree;
  CVisTestFaces faces;
  std::vector<std::unique_ptr<CBoundedObject>> objects;

  explicit CVisibilityScene(bool withWall, float floorTile = 8.0f) {
    tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(kSize, kSize, kSize)));
    for (float x = 0; x < kSize; x += floorTile) {
      for (float y = 0; y < kSize; y += floorTile) {
        TVector3 p00(x, y, kFloorZ), p10(x + floorTile, y, kFloorZ), p01(x, y + floorTile, kFloorZ),
            p11(x + floorTile, y + floorTile, kFloorZ);
        // Corners ordered so that (c - a) x (b - a) points up.
        Add(std::make_unique<CVisTestTriangle>(p00, p01, p10));
        Add(std::make_unique<CVisTestTriangle>(p11, p10, p01));
      }
    }
    if (withWall) {
      const float tile = 8.0f, overlap = 0.01f;
      for (float y = 0; y < kSize; y += tile) {
        for (float z = 0; z < kSize; z += tile) {
          auto o = std::make_unique<CBoundedObject>();
          o->box = TAabb(TVector3(kWallX - kWallHalfThickness, std::max(0.0f, y - overlap), std::max(0.0f, z - overlap)),
                         TVector3(kWallX + kWallHalfThickness, std::min(kSize, y + tile + overlap),
                                  std::min(kSize, z + tile + overlap)));
          o->uObjectFlags = ObjectFlags::StaticOccluder;
          Add(std::move(o));
        }
      }
    }
  }

  void Add(std::unique_ptr<CBoundedObject> o) {
    tree.Insert(o.get());
    objects.push_back(std::move(o));
  }

  ~CVisibilityScene() {
    for (auto& o : objects) tree.Remove(o.get());
  }
};
