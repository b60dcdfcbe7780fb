// Random convex pairs in random poses: every walk ends, and where an
// independent library is available the distances agree with it.
#include <gtest/gtest.h>

#include <cmath>

#include "VClipFixture.h"

#ifdef SARVOK_HAVE_FCL
#include <fcl/fcl.h>

namespace {
std::shared_ptr<fcl::Convexd> ToFcl(const Polyhedron& p) {
  auto verts = std::make_shared<std::vector<fcl::Vector3d>>();
  std::map<const Vertex*, int> index;
  for (const Vertex& v : p.vertices) {
    index[&v] = static_cast<int>(verts->size());
    verts->emplace_back(v.coords.x, v.coords.y, v.coords.z);
  }
  auto faces = std::make_shared<std::vector<int>>();
  for (const Face& f : p.faces) {
    faces->push_back(static_cast<int>(f.cone.size()));
    for (const FaceConeEntry& e : f.cone) {
      const Edge* edge = e.pNeighbour;
      faces->push_back(index[edge->pLeft == &f ? edge->pTail : edge->pHead]);
    }
  }
  return std::make_shared<fcl::Convexd>(verts, static_cast<int>(p.faces.size()), faces);
}

double FclDistance(const Polyhedron& a, const Polyhedron& b, const VClipTransform& x21) {
  fcl::Transform3d tb = fcl::Transform3d::Identity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) tb.linear()(r, c) = x21.R.m[r][c];
  tb.translation() = fcl::Vector3d(x21.t.x, x21.t.y, x21.t.z);
  fcl::CollisionObjectd oa(ToFcl(a), fcl::Transform3d::Identity());
  fcl::CollisionObjectd ob(ToFcl(b), tb);
  fcl::DistanceRequestd request;
  request.gjk_solver_type = fcl::GJKSolverType::GST_LIBCCD;
  request.distance_tolerance = 1e-7;
  fcl::DistanceResultd result;
  fcl::distance(&oa, &ob, request, result);
  return result.min_distance;
}
}  // namespace
#endif

TEST(VClipProperty, RandomConvexPairsTerminateAndAgree) {
  std::mt19937 rng(12345);
  int separated = 0, compared = 0, agreed = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Polyhedron* a = MakeRandomHull(rng, 20, 1.0f);
    Polyhedron* b = MakeRandomHull(rng, 20, 1.0f);
    ASSERT_EQ(a->Check(), 0);
    ASSERT_EQ(b->Check(), 0);
    const Feature* f1 = &a->vertices.front();
    const Feature* f2 = &b->vertices.front();
    for (int pose = 0; pose < 10; ++pose) {
      VClipTransform x21 = RandomTransform(rng, 6.0f), x12;
      VClipTransform::Invert(x12, x21);
      TVector3 cp1, cp2;
      testing::internal::CaptureStderr();
      float d = VClipClosestFeatures(*a, *b, x12, x21, f1, f2, cp1, cp2);
      std::string err = testing::internal::GetCapturedStderr();
      ASSERT_EQ(err.find("cycle"), std::string::npos) << "trial " << trial;
      if (d <= 0.0f) continue;
      ++separated;
      TVector3 gap = x21.Apply(cp2) - cp1;
      ASSERT_NEAR(gap.Length(), d, 1e-4) << "trial " << trial;
      // An exact certificate: the witness points lie on their polyhedra
      // (so d is at least reached) and the slab between them separates the
      // two (so nothing is nearer).
      for (const Face& f : a->faces) ASSERT_LE(f.plane.Value(cp1), 1e-4f) << "trial " << trial;
      for (const Face& f : b->faces) ASSERT_LE(f.plane.Value(cp2), 1e-4f) << "trial " << trial;
      TVector3 n = gap * (1.0f / gap.Length());
      for (const Vertex& v : a->vertices) ASSERT_LE(Dot(v.coords - cp1, n), 1e-4f) << "trial " << trial;
      TVector3 cp2a = x21.Apply(cp2);
      for (const Vertex& v : b->vertices) ASSERT_GE(Dot(x21.Apply(v.coords) - cp2a, n), -1e-4f) << "trial " << trial;
#ifdef SARVOK_HAVE_FCL
      // The reference's iterative solver stops early on some pairs; where it
      // disagrees, the certificate above has already shown which is exact.
      double ref = FclDistance(*a, *b, x21);
      ++compared;
      if (std::fabs(d - ref) <= 1e-4) ++agreed;
      EXPECT_LE(d, ref + 1e-4) << "trial " << trial << " pose " << pose;
#endif
    }
    delete a;
    delete b;
  }
  EXPECT_GT(separated, 1000);
  EXPECT_GE(agreed, compared * 95 / 100);
}
