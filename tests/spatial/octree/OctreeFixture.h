/*
 * Builds the inputs of the octree tests: boxes, objects with a box and flags, a box-shaped convex
 * volume and a seeded random scene. The caller owns each object and the tree is handed a raw
 * pointer. An object's box and flags are set before it is inserted, because they decide where it
 * goes and which queries return it.
 */
#pragma once
#include <memory>
#include <random>
#include <vector>

#include "spatial/convex/ConvexVolume.h"
#include "spatial/octree/Octree.h"

inline TAabb Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return TAabb(TVector3(x0, y0, z0), TVector3(x1, y1, z1));
}

inline std::unique_ptr<CBoundedObject> MakeObject(const TAabb& b, uint32_t flags = 0) {
  auto o = std::make_unique<CBoundedObject>();
  o->box = b;
  o->uObjectFlags = flags;
  return o;
}

// An axis-aligned box as a convex volume: six planes, outward normals.
inline CConvexVolume BoxVolume(const TAabb& b) {
  CConvexVolume v;
  v.bounds = b;
  const TVector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const TVector3 p[6] = {b.max, b.min, b.max, b.min, b.max, b.min};
  for (int i = 0; i < 6; ++i) {
    VolumePlane pl{};
    pl.sourceNormal = n[i];
    pl.point = p[i];
    v.planes.push_back(pl);
  }
  v.UpdatePlanes();
  return v;
}

// A few thousand random boxes of mixed size in a 1000-unit world.
struct CRandomScene {
  // Members are destroyed in reverse order, so the objects go first, while the tree they are
  // linked into still exists.
  COctree tree;
  std::vector<std::unique_ptr<CBoundedObject>> objects;
  explicit CRandomScene(int count, uint32_t seed = 7) {
    tree.CreateRoot(Box(0, 0, 0, 1000, 1000, 1000));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(0.0f, 990.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
      // About one object in twenty is 50 to 250 units wide and the rest 0.2 to 8.2, which fills
      // both shallow and deep nodes.
      float size = unit(rng) < 0.05f ? 50.0f + 200.0f * unit(rng) : 0.2f + 8.0f * unit(rng);
      TVector3 mn(pos(rng), pos(rng), pos(rng));
      TAabb b(mn, TVector3(std::min(mn.x + size, 1000.f), std::min(mn.y + size, 1000.f), std::min(mn.z + size, 1000.f)));
      uint32_t flags = (i % 3 == 0 ? ObjectFlags::Renderable : 0) | (i % 5 == 0 ? ObjectFlags::ColliderObject : 0);
      objects.push_back(MakeObject(b, flags));
      tree.Insert(objects.back().get());
    }
  }
};
