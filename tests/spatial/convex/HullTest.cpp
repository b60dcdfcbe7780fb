/*
 * Checks 2D and 3D hull building and the clipping of polygons by planes. The 2D cases compare
 * exact index lists, while successful 3D hulls go through ExpectValidHull, which tests properties
 * of the surface, because a flat face can be split into triangles in more than one way. Clipping
 * appends its new points to the caller's vertex array and returns indices into it, so the array is
 * refilled before the last cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/PlatformRandom.h"
#include "spatial/convex/ConvexVolume.h"

namespace {

// The operands are c - a, then b - a, so a triangle that runs clockwise seen from outside gets an
// outward normal. For a = (0,0,0), b = (0,1,0), c = (1,0,0) the result is (0,0,1).
TVector3 Normal(const TVector3* P, const HullTriangle& t) { return Cross(P[t.c] - P[t.a], P[t.b] - P[t.a]); }

// Closed, consistently wound, and nothing in front of any face.
void ExpectValidHull(const TVector3* P, int n, const std::vector<HullTriangle>& tris, float tol) {
  std::map<std::pair<int, int>, int> directed;
  for (const HullTriangle& t : tris) {
    ++directed[{t.a, t.b}];
    ++directed[{t.b, t.c}];
    ++directed[{t.c, t.a}];
    TVector3 nrm = Normal(P, t);
    // Stops at a zero-area triangle, whose normal could not be normalized for the distance check
    // below.
    ASSERT_GT(nrm.Length(), 0.0f);
    nrm.Normalize();
    for (int i = 0; i < n; ++i) EXPECT_LE(nrm.Dot(P[i] - P[t.a]), tol);
  }
  // In a closed surface each edge belongs to two triangles that run along it in opposite
  // directions. A count of 2 means flipped winding or overlap, and a missing reverse means a hole.
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
  }
}

}  // namespace

TEST(ConvexHull2D, SquareAndCollinear) {
  struct Case {
    const char* what;
    std::vector<float> pts;
    std::vector<int> expected;
  } cases[] = {
      // Clockwise from the pivot (lowest y, then lowest x), pivot repeated.
      {"square", {1, 1, 0, 0, 1, 0, 0, 1}, {1, 3, 0, 2, 1}},
      {"midpoint of a side dropped", {0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 1}, {0, 3, 2, 1, 0}},
      {"same ray keeps the farther", {0, 0, 1, 1, 2, 2, 2, 0, 0, 2}, {0, 4, 2, 3, 0}},
      {"duplicate of the pivot ignored", {0, 0, 0, 0, 1, 0, 0, 1}, {0, 3, 2, 0}},
      {"collinear gives nothing", {0, 0, 1, 1, 2, 2}, {}},
      {"two points give nothing", {0, 0, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    // The leftover 99 shows that the output is replaced, and that degenerate input empties it,
    // unlike the 3D hull, which leaves its output alone.
    std::vector<int> out = {99};
    ConvexHull2D(c.pts.data(), int(c.pts.size() / 2), out);
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

TEST(ConvexHull3D, CubeGivesTwelveClockwiseTriangles) {
  TVector3 P[8];
  // Bits 0, 1 and 2 of k choose x, y and z, so k = 5 is the corner (1, 0, 1).
  for (int k = 0; k < 8; ++k) P[k].Set((k & 1) ? 1.f : 0.f, (k & 2) ? 1.f : 0.f, (k & 4) ? 1.f : 0.f);
  std::vector<HullTriangle> tris;
  ASSERT_TRUE(ConvexHull3D(P, 8, tris));
  EXPECT_EQ(tris.size(), 12u);
  const TVector3 centre(0.5f, 0.5f, 0.5f);
  for (const HullTriangle& t : tris) EXPECT_GT(Normal(P, t).Dot(P[t.a] - centre), 0.0f);  // outward
  ExpectValidHull(P, 8, tris, 0.0f);
}

TEST(ConvexHull3D, DegenerateInputLeavesOutputAlone) {
  const TVector3 flat[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
  const TVector3 line[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  const TVector3 same[4] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  // A marker triangle: after five refusals it must still be the sole entry.
  std::vector<HullTriangle> out = {{1, 2, 3}};
  EXPECT_FALSE(ConvexHull3D(flat, 4, out));
  EXPECT_FALSE(ConvexHull3D(flat, 5, out));
  EXPECT_FALSE(ConvexHull3D(line, 4, out));
  EXPECT_FALSE(ConvexHull3D(same, 4, out));
  EXPECT_FALSE(ConvexHull3D(flat, 3, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].a, 1);
}

TEST(ConvexHull3D, RandomCloudsAndInteriorPoints) {
  // A fixed seed keeps the clouds the same from run to run.
  plat::SRand(11);
  for (int n : {5, 30, 300}) {
    std::vector<TVector3> P(static_cast<size_t>(n));
    for (auto& p : P)
      p.Set(plat::Rand() / 32767.0f - 0.5f, plat::Rand() / 32767.0f - 0.5f, plat::Rand() / 32767.0f - 0.5f);
    std::vector<HullTriangle> tris;
    ASSERT_TRUE(ConvexHull3D(P.data(), n, tris));
    ExpectValidHull(P.data(), n, tris, 1e-5f);
    std::set<int> verts;
    for (const auto& t : tris) verts.insert({t.a, t.b, t.c});
    // Every triangle has three edges and each is shared by two, so E = 3F/2. A cube gives 8 - 18 +
    // 12 = 2.
    EXPECT_EQ(int(verts.size()) - int(tris.size() * 3 / 2) + int(tris.size()), 2);  // Euler: V − E + F
  }
  // A lattice: many points on every face plane, which must see nothing.
  std::vector<TVector3> L;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) L.push_back({float(x), float(y), float(z)});
  std::vector<HullTriangle> lattice;
  ASSERT_TRUE(ConvexHull3D(L.data(), int(L.size()), lattice));
  ExpectValidHull(L.data(), int(L.size()), lattice, 0.0f);
  // The eight inner points, with all coordinates 1 or 2, must not be hull vertices.
  for (const auto& t : lattice)
    for (int i : {t.a, t.b, t.c}) {
      const TVector3& p = L[size_t(i)];
      EXPECT_TRUE(p.x == 0 || p.x == 3 || p.y == 0 || p.y == 3 || p.z == 0 || p.z == 3);
    }

  // Points on a sphere all end up on the hull.
  std::vector<TVector3> S;
  // Steps of 30 degrees give 12 * 5 = 60 points. The poles are left out of the loop, where they
  // would repeat 12 times, and added once each afterwards.
  for (int i = 0; i < 12; ++i)
    for (int j = 1; j < 6; ++j) {
      float th = i * 0.5235988f, ph = j * 0.5235988f;
      S.push_back({std::sin(ph) * std::cos(th), std::sin(ph) * std::sin(th), std::cos(ph)});
    }
  S.push_back({0, 0, 1});
  S.push_back({0, 0, -1});
  std::vector<HullTriangle> tris;
  ASSERT_TRUE(ConvexHull3D(S.data(), int(S.size()), tris));
  std::set<int> verts;
  for (const auto& t : tris) verts.insert({t.a, t.b, t.c});
  EXPECT_EQ(verts.size(), S.size());
  ExpectValidHull(S.data(), int(S.size()), tris, 1e-5f);
}

TEST(ClipPolygon, ThroughAVertexAndAlternation) {
  std::vector<TVector3> V = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Passes through vertex 0: a value of exactly 0 is outside.
  std::vector<ClipPlane> planes = {{1, -1, 0, 0}};
  // Negative values are kept: vertex 1 gives 1 and goes, vertex 2 gives -1 and stays. The edges
  // from 2 to 0 and from 1 to 2 are cut, adding points 3 and 4.
  std::vector<int> r = ClipPolygonToPlanes(V, planes);
  ASSERT_EQ(r, (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(V[3], TVector3(0, 0, 0));
  EXPECT_EQ(V[4], TVector3(0.5f, 0.5f, 0));

  // No planes: every vertex; a second plane cutting the rest away: empty, and
  // every later plane keeps it empty.
  std::vector<TVector3> W = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  EXPECT_EQ(ClipPolygonToPlanes(W, {}), (std::vector<int>{0, 1, 2, 3}));
  // The first plane keeps x < 1 and the second x > 3, so nothing survives for the third.
  std::vector<ClipPlane> cut = {{1, 0, 0, -1}, {-1, 0, 0, 3}, {0, 1, 0, -1}};
  EXPECT_TRUE(ClipPolygonToPlanes(W, cut).empty());

  // Two planes in turn: the square cut to x < 1, y < 1.
  W = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  std::vector<ClipPlane> corner = {{1, 0, 0, -1}, {0, 1, 0, -1}};
  const std::vector<int>& q = ClipPolygonToPlanes(W, corner);
  ASSERT_EQ(q.size(), 4u);
  // Comparing the extent leaves the test independent of which index the result starts with.
  TAabb b(W[size_t(q[0])], W[size_t(q[0])]);
  for (int i : q) b.AddPoint(W[size_t(i)]);
  EXPECT_EQ(b.min, TVector3(0, 0, 0));
  EXPECT_EQ(b.max, TVector3(1, 1, 0));
}
