// Static vertex lighting of a 50,000-vertex level with 32 lights (done once
// per level load: reported, not held to a target), and ray picking among
// 1,000 instances through the octree against a brute-force loop over the
// same instances.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/lighting/StaticLightsFile.h"
#include "scene/mesh/MeshWriter.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

namespace {
// A flat grid of w × h vertices, one unit apart, two faces per cell.
MeshDescription Grid(const char* name, int w, int h) {
  MeshDescription d;
  d.sName = name;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.AddVertex(float(x), float(y), 0.0f);
  uint32_t u = d.AddUv(0, 0);
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      // Indices are 16 bits wide, so w * h must not exceed 65,536. For w = 25, cell (3, 2) gives a
      // = 53, its right neighbour b = 54, c = 78 in the next row and e = 79 diagonally opposite.
      uint16_t a = uint16_t(y * w + x), b = uint16_t(a + 1), c = uint16_t(a + w), e = uint16_t(c + 1);
      // Both faces share the diagonal from a to e and wind the same way, clockwise seen from +z,
      // so their normals agree. One uv entry serves all corners.
      d.AddFace(a, e, b, -1, u, u, u);
      d.AddFace(a, c, e, -1, u, u, u);
    }
  d.bSmoothing = true;
  return d;
}

float Random01() { return float(plat::Rand()) / 32767.0f; }

// A level of 50 instances of one grid mesh, lit by 32 point lights. The tree and the light manager
// are handed plain pointers, while the vectors at the end own the objects.
struct CLitLevel {
  static constexpr int kMeshes = 50;  // 50 grids of 25 × 40 = 50,000 vertices
  CLitLevel() : lights(&tree) {
    plat::SRand(7);
    tree.CreateRoot(TAabb(TVector3(-512, -512, -512), TVector3(512, 512, 512)));
    BuildMesh(Grid("ground", 25, 40), mesh);
    for (int i = 0; i < kMeshes; ++i) {
      TMatrix4 m;
      TTransform t = TTransform::Identity();
      // Ten columns by five rows: i = 37 goes to (210, 135, 0). A grid measures 24 by 39 units, so
      // the spacing of 30 by 45 leaves gaps between neighbours.
      t.origin.Set(float(i % 10) * 30.0f, float(i / 10) * 45.0f, 0.0f);
      t.ToMatrix4(m);
      auto inst = std::make_unique<CMeshInstance>();
      inst->InitFromMesh(&mesh, false, false, true, 0.5f, 1.5f, &m, true, nullptr);
      auto o = std::make_unique<CBoundedObject>();
      o->pMeshInstance = inst.get();
      o->uObjectFlags = ObjectFlags::StaticTerrain;
      inst->GetWorldBounds(o->box, true);
      // The grid is flat, so its box would have no height; this gives it a little.
      o->box.max.z += 0.01f;
      tree.Insert(o.get());
      instances.push_back(std::move(inst));
      objects.push_back(std::move(o));
    }
    for (int i = 0; i < 32; ++i) {
      // Scatters the lights over the 294 by 219 units the grids cover, between 2 and 12 above
      // them.
      TVector3 at(Random01() * 300.0f, Random01() * 225.0f, 2.0f + Random01() * 10.0f);
      auto l = std::make_unique<CPointLight>(TVector3(Random01(), Random01(), Random01()), at,
                                             lightflag::kOn | lightflag::kExplicitRanges, 40.0f, 10.0f, 2);
      lights.AddLight(l.get());
      owned.push_back(std::move(l));
    }
  }
  // Members are destroyed in reverse order, which frees the objects and lights before the tree and
  // the manager. Removing them here first keeps those two from holding pointers to freed memory.
  ~CLitLevel() {
    for (auto& o : objects) tree.Remove(o.get());
    for (auto& l : owned) lights.RemoveLight(l.get());
  }
  COctree tree;
  CLightManager lights;
  ShadedMesh mesh;
  std::vector<std::unique_ptr<CMeshInstance>> instances;
  std::vector<std::unique_ptr<CBoundedObject>> objects;
  std::vector<std::unique_ptr<CLight>> owned;
};

void BM_StaticVertexLighting(benchmark::State& state) {
  CLitLevel level;
  // Declared outside the loop, so the same vector is passed to every build.
  std::vector<uint8_t> image;
  for (auto _ : state) {
    BuildStaticLightsImage(&level.tree, &level.lights, image);
    benchmark::DoNotOptimize(image.data());
  }
  // The shared mesh is counted once per instance: 1,000 vertices times 50.
  state.counters["vertices"] = double(level.mesh.uVertexCount) * CLitLevel::kMeshes;
  state.counters["render_vertices"] = double(level.mesh.vLightNormals.size()) * CLitLevel::kMeshes;
  state.counters["lights"] = 32;
}
BENCHMARK(BM_StaticVertexLighting)->Unit(benchmark::kMillisecond);

class CPickable : public CBoundedObject {
public:
  // Passes the query on to the registered ray hook, so RegisterMeshInstanceCollisionHooks must
  // have run before the tree is queried; CPickScene's constructor sees to that.
  bool Intersect(GenericIntersection* q) override { return GetCollisionHooks().pfnIntersectRay(pMeshInstance, q); }
};

struct CPickScene {
  static constexpr int kInstances = 1000;
  CPickScene() {
    RegisterMeshInstanceCollisionHooks();
    // The fixed seed gives both pick benchmarks the same rays, so their times and hit rates can be
    // compared.
    plat::SRand(11);
    tree.CreateRoot(TAabb(TVector3(-256, -256, -256), TVector3(256, 256, 256)));
    BuildMesh(Grid("tile", 16, 16), mesh);  // 15 units square in cells of 20
    for (int i = 0; i < kInstances; ++i) {
      TMatrix4 m;
      TTransform t = TTransform::Identity();
      // A 10 by 10 by 10 lattice filled along x, then y, then z: i = 345 is cell (5, 4, 3) with
      // origin (0, -20, -40).
      t.origin.Set(float(i % 10) * 20.0f - 100.0f, float((i / 10) % 10) * 20.0f - 100.0f, float(i / 100) * 20.0f - 100.0f);
      t.ToMatrix4(m);
      auto inst = std::make_unique<CMeshInstance>();
      inst->InitFromMesh(&mesh, false, false, false, 0, 0, &m, true, nullptr);
      auto o = std::make_unique<CPickable>();
      o->pMeshInstance = inst.get();
      inst->GetWorldBounds(o->box, true);
      // Pads the flat tile on both sides, so its box has some thickness around the plane.
      o->box.min.z -= 0.01f;
      o->box.max.z += 0.01f;
      tree.Insert(o.get());
      instances.push_back(std::move(inst));
      objects.push_back(std::move(o));
    }
    for (int i = 0; i < 256; ++i) {
      // Rays start above the top layer and end below the bottom one, drifting at most 5 units
      // sideways, so each crosses the height of all ten layers. The gaps between tiles let some
      // rays slip through a layer.
      TVector3 s(Random01() * 200 - 100, Random01() * 200 - 100, 150.0f);
      TVector3 e(s.x + Random01() * 10 - 5, s.y + Random01() * 10 - 5, -150.0f);
      rays.emplace_back(s, e);
    }
  }
  ~CPickScene() {
    // The objects are destroyed before the tree, so they are taken out of it while both still
    // exist.
    for (auto& o : objects) tree.Remove(o.get());
  }
  COctree tree;
  ShadedMesh mesh;
  std::vector<std::unique_ptr<CMeshInstance>> instances;
  std::vector<std::unique_ptr<CPickable>> objects;
  std::vector<std::pair<TVector3, TVector3>> rays;
};

void BM_PickThroughOctree(benchmark::State& state) {
  CPickScene scene;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = scene.rays[i++ % scene.rays.size()];
    RayInfo ray(r.first, r.second);
    // Asks for a test against the mesh's triangles, to match what the brute-force loop looks for.
    ray.uFlags |= IntersectionFlags::MeshTriangles;
    CBoundedObject* hit = nullptr;
    hits += scene.tree.IntersectRay(ray, &hit, 0, true, 1.0f, 0);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PickThroughOctree);

// The baseline: tests every instance with no spatial culling and keeps the nearest hit.
void BM_PickBruteForce(benchmark::State& state) {
  CPickScene scene;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& r = scene.rays[i++ % scene.rays.size()];
    float best = FLT_MAX;
    CMeshInstance* bestInst = nullptr;
    for (auto& inst : scene.instances) {
      // Rebuilt for each instance because the test writes its hit into the ray; a shared one would
      // carry the last hit into the next test.
      RayInfo ray(r.first, r.second);
      // hit.t is read only after a reported hit. The strict comparison keeps the earlier instance
      // when two are equally near.
      if (inst->IntersectRay(ray, nullptr, nullptr) && ray.hit.t < best) {
        best = ray.hit.t;
        bestInst = inst.get();
      }
    }
    hits += bestInst != nullptr;
    benchmark::DoNotOptimize(bestInst);
  }
  // Should agree closely with the octree's rate. The runs may stop at different points in the
  // cycle of 256 rays, so small differences are normal.
  state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PickBruteForce);
}  // namespace
