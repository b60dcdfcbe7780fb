// Closest-feature distance between two 20-vertex hulls, warm (each step
// starts from the last pair, bodies moving slightly) and cold, side by side
// with an independent library on the same pairs; and a swept sphere against
// 10,000 triangles through the octree.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"
#include "spatial/vclip/VClipFixture.h"

#ifdef SARVOK_HAVE_FCL
#include <fcl/fcl.h>
#endif


namespace {
// Test data shared by the benchmarks of hull distance: 64 pairs of hulls, each with 256 poses of
// the second hull relative to the first. The fixed seed gives the same shapes and paths on every
// run of the same build.
struct CPairs {
  std::vector<Polyhedron*> a, b;
  std::vector<std::vector<VClipTransform>> paths;  // per pair, a slowly moving pose
  CPairs() {
    std::mt19937 rng(77);
    for (int i = 0; i < 64; ++i) {
      a.push_back(MakeRandomHull(rng, 20, 1.0f));
      b.push_back(MakeRandomHull(rng, 20, 1.0f));
      VClipTransform base = RandomTransform(rng, 1.0f);
      // Moves the second hull along x to put distance between the two, since both are made around
      // their own origins with size 1.
      base.t.x += 4.0f;
      std::vector<VClipTransform> path;
      for (int s = 0; s < 256; ++s) {
        // Each pose is computed from base and not from the pose before, so rounding errors do not
        // build up along the path. The last step, s = 255, has turned by 0.51 radians and moved by
        // 0.765 along y.
        VClipTransform x = base;
        float ang = 0.002f * static_cast<float>(s);
        x.t.y += 0.003f * static_cast<float>(s);
        VClipTransform turn;
        // Only the four elements of a rotation about z are written; the rest of turn, including
        // its translation, stays as the default constructor leaves it and must amount to identity.
        turn.R.m[0][0] = std::cos(ang);
        turn.R.m[0][1] = -std::sin(ang);
        turn.R.m[1][0] = std::sin(ang);
        turn.R.m[1][1] = std::cos(ang);
        // x is both result and operand, so Compose has to cope with its output overlapping an
        // input.
        VClipTransform::Compose(x, x, turn);
        path.push_back(x);
      }
      paths.push_back(path);
    }
  }
};
CPairs& Pairs() {
  // Built on the first call, which each benchmark makes before its loop, so the construction is
  // not timed.
  static CPairs pairs;
  return pairs;
}
}  // namespace

static void BM_VClip_Warm(benchmark::State& state) {
  CPairs& p = Pairs();
  // One remembered feature pair per hull pair, kept across iterations. Since the loop visits all
  // 64 pairs before returning to one, a single shared pair of pointers would name features of the
  // wrong hulls.
  std::vector<const Feature*> f1(p.a.size()), f2(p.a.size());
  for (size_t i = 0; i < p.a.size(); ++i) {
    f1[i] = &p.a[i]->vertices.front();
    f2[i] = &p.b[i]->vertices.front();
  }
  size_t step = 0;
  for (auto _ : state) {
    size_t i = step % p.a.size();
    // Pairs advance on every step and poses once per 64 steps: step 130 uses pair 2 at pose 2.
    // After pose 255 the mask wraps to pose 0, so once in 16,384 steps a pair makes a larger jump.
    const VClipTransform& x21 = p.paths[i][(step / p.a.size()) & 255];
    VClipTransform x12;
    // The query takes both directions of the transform; deriving one here costs the same in the
    // warm and cold loops.
    VClipTransform::Invert(x12, x21);
    TVector3 c1, c2;
    benchmark::DoNotOptimize(VClipClosestFeatures(*p.a[i], *p.b[i], x12, x21, f1[i], f2[i], c1, c2));
    ++step;
  }
}
BENCHMARK(BM_VClip_Warm);

static void BM_VClip_Cold(benchmark::State& state) {
  CPairs& p = Pairs();
  size_t step = 0;
  for (auto _ : state) {
    size_t i = step % p.a.size();
    const VClipTransform& x21 = p.paths[i][(step / p.a.size()) & 255];
    VClipTransform x12;
    VClipTransform::Invert(x12, x21);
    // Declared inside the loop, so each query starts again from the first vertices and nothing
    // found earlier helps it.
    const Feature* f1 = &p.a[i]->vertices.front();
    const Feature* f2 = &p.b[i]->vertices.front();
    TVector3 c1, c2;
    benchmark::DoNotOptimize(VClipClosestFeatures(*p.a[i], *p.b[i], x12, x21, f1, f2, c1, c2));
    ++step;
  }
}
BENCHMARK(BM_VClip_Cold);

#ifdef SARVOK_HAVE_FCL
namespace {
// Converts a hull to FCL's convex shape. The faces go into one flat list, each as its vertex count
// followed by that many vertex indices, so a triangle takes four integers.
std::shared_ptr<fcl::Convexd> ToFcl(const Polyhedron& p) {
  auto verts = std::make_shared<std::vector<fcl::Vector3d>>();
  // Vertices are identified by address, so p must stay in place during the conversion; a vertex's
  // position in this list is its index in verts.
  std::vector<const Vertex*> order;
  for (const Vertex& v : p.vertices) {
    order.push_back(&v);
    verts->emplace_back(v.coords.x, v.coords.y, v.coords.z);
  }
  auto faces = std::make_shared<std::vector<int>>();
  for (const Face& f : p.faces) {
    faces->push_back(static_cast<int>(f.cone.size()));
    for (const FaceConeEntry& e : f.cone) {
      // Picks the end at which the edge starts when walking around this face: the tail if the face
      // is on the edge's left, otherwise the head. Each edge thus gives one corner, in a
      // consistent order around the face.
      const Vertex* v = e.pNeighbour->pLeft == &f ? e.pNeighbour->pTail : e.pNeighbour->pHead;
      faces->push_back(static_cast<int>(std::find(order.begin(), order.end(), v) - order.begin()));
    }
  }
  return std::make_shared<fcl::Convexd>(verts, static_cast<int>(p.faces.size()), faces);
}
}  // namespace

static void BM_Reference_Distance(benchmark::State& state) {
  CPairs& p = Pairs();
  std::vector<std::unique_ptr<fcl::CollisionObjectd>> oa, ob;
  for (size_t i = 0; i < p.a.size(); ++i) {
    oa.push_back(std::make_unique<fcl::CollisionObjectd>(ToFcl(*p.a[i])));
    ob.push_back(std::make_unique<fcl::CollisionObjectd>(ToFcl(*p.b[i])));
  }
  fcl::DistanceRequestd request;
  request.gjk_solver_type = fcl::GJKSolverType::GST_LIBCCD;
  size_t step = 0;
  for (auto _ : state) {
    size_t i = step % p.a.size();
    const VClipTransform& x21 = p.paths[i][(step / p.a.size()) & 255];
    fcl::Transform3d tb = fcl::Transform3d::Identity();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) tb.linear()(r, c) = x21.R.m[r][c];
    // The first object keeps its identity pose and the second takes x21, so x21 maps the second
    // hull's coordinates into the first's.
    tb.translation() = fcl::Vector3d(x21.t.x, x21.t.y, x21.t.z);
    ob[i]->setTransform(tb);
    // A fresh result for each query: FCL keeps the smaller distance already stored in one, so
    // reuse would carry over an earlier pair's answer.
    fcl::DistanceResultd result;
    benchmark::DoNotOptimize(fcl::distance(oa[i].get(), ob[i].get(), request, result));
    ++step;
  }
}
BENCHMARK(BM_Reference_Distance);
#endif

namespace {
// A triangle kept in the octree, tested by the query's polygon test.
class CTriangleObject : public CBoundedObject {
public:
  CTriangleObject(const TVector3& a, const TVector3& b, const TVector3& c) : t0(a), t1(b), t2(c) {
    // With a = (0, 0, 0), b = (1, 0, 0) and c = (0, 1, 0) the normal is (0, 0, -1). It needs a
    // triangle with area, as collinear corners give a zero cross product.
    n = Cross(c - a, b - a);
    n.Normalize();
    box.SetFromTriangle(a, b, c);
  }
  bool Intersect(GenericIntersection* q) override { return q->IntersectPolygon2Sided(t0, t1, t2, n, false, &box); }
  TVector3 t0, t1, t2, n;
};
}  // namespace

static void BM_SweptSphereThroughOctree(benchmark::State& state) {
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(200, 200, 200)));
  std::mt19937 rng(5);
  // Corners stray at most 1 from a centre between 2 and 198, so every triangle lies inside the
  // root box of 0 to 200.
  std::uniform_real_distribution<float> pos(2.0f, 198.0f), off(-1.0f, 1.0f);
  std::vector<std::unique_ptr<CTriangleObject>> tris;
  for (int i = 0; i < 10000; ++i) {
    TVector3 c(pos(rng), pos(rng), pos(rng));
    tris.push_back(std::make_unique<CTriangleObject>(c, c + TVector3(off(rng), off(rng), off(rng)),
                                                     c + TVector3(off(rng), off(rng), off(rng))));
    // The tree receives a plain pointer while tris keeps ownership; the object stays at its
    // address when the vector grows.
    tree.InsertLimited(tris.back().get(), COctree::kDefaultMaxDepth);
  }
  std::vector<std::pair<TVector3, TVector3>> paths;
  for (int i = 0; i < 256; ++i) {
    TVector3 s(pos(rng), pos(rng), pos(rng));
    paths.emplace_back(s, s + TVector3(off(rng), off(rng), off(rng)) * 3.0f);
  }
  size_t i = 0;
  long before = gBenchAllocations;
  for (auto _ : state) {
    // The mask works as a modulo because there are exactly 256 paths.
    auto& p = paths[i++ & 255];
    BeamInfo beam(p.first, p.second, 0.5f);
    CBoundedObject* hit = nullptr;
    benchmark::DoNotOptimize(tree.IntersectNearest(beam, &hit, 0));
  }
  state.counters["queries/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/query"] = double(gBenchAllocations - before) / double(state.iterations());
}
BENCHMARK(BM_SweptSphereThroughOctree);
