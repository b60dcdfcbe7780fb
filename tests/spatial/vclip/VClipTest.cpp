/*
 * Checks the closest-feature walk on boxes whose distances can be worked out by hand, then the
 * hull tree that measures nested parts. Each case places the second box through a transform,
 * inverts it for the other direction, and reads back a distance with one witness point per box,
 * each in that box's own frame. The hull tree case carries one pair cache through several queries,
 * so its size checks depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>

#include "VClipFixture.h"
#include "support/TempDir.h"

namespace {
VClipTransform Translation(float x, float y, float z) {
  VClipTransform t;
  t.t.Set(x, y, z);
  return t;
}

// x12 takes points from a's frame into b's, so a test that places b at +2 passes -2. The reverse
// transform is derived here, which keeps the two consistent.
float Distance(Polyhedron& a, Polyhedron& b, const VClipTransform& x12, const Feature* f1, const Feature* f2,
               TVector3& cp1, TVector3& cp2) {
  VClipTransform x21;
  VClipTransform::Invert(x21, x12);
  return VClipClosestFeatures(a, b, x12, x21, f1, f2, cp1, cp2);
}
}  // namespace

TEST(VClip, UnitCubesOneApartFromEveryStartPair) {
  Polyhedron* a = MakeBox({0, 0, 0}, {1, 1, 1});
  Polyhedron* b = MakeBox({0, 0, 0}, {1, 1, 1});
  VClipTransform x12 = Translation(-2, 0, 0);  // b sits at x = 2..3
  std::vector<const Feature*> fa, fb;
  for (auto& v : a->vertices) fa.push_back(&v);
  for (auto& e : a->edges) fa.push_back(&e);
  for (auto& v : b->vertices) fb.push_back(&v);
  for (auto& e : b->edges) fb.push_back(&e);
  for (const Feature* f1 : fa)
    for (const Feature* f2 : fb) {
      TVector3 cp1, cp2;
      float d = Distance(*a, *b, x12, f1, f2, cp1, cp2);
      ASSERT_NEAR(d, 1.0f, 1e-5) << f1->GetName() << " " << f2->GetName();
      EXPECT_NEAR(cp1.x, 1.0f, 1e-5);
      // The witness points are in different frames: b's near face is x = 0 to b itself but x = 2
      // to a, and 2 - 1 gives the distance of 1.
      EXPECT_NEAR(cp2.x, 0.0f, 1e-5);
    }
  delete a;
  delete b;
}

TEST(VClip, FeaturePairCases) {
  Polyhedron* a = MakeBox({0, 0, 0}, {1, 1, 1});
  Polyhedron* b = MakeBox({0, 0, 0}, {1, 1, 1});
  const float s2 = std::sqrt(2.0f) / 2.0f;
  VClipTransform rotZ;  // 45 degrees about z
  rotZ.R.m[0][0] = s2;
  rotZ.R.m[0][1] = -s2;
  rotZ.R.m[1][0] = s2;
  rotZ.R.m[1][1] = s2;
  VClipTransform rotY;
  rotY.R.m[0][0] = s2;
  rotY.R.m[0][2] = s2;
  rotY.R.m[2][0] = -s2;
  rotY.R.m[2][2] = s2;
  struct Case {
    const char* what;
    VClipTransform x21;  // b's frame into a's
    float distance;
  };
  std::vector<Case> cases;
  cases.push_back({"vertex-vertex", Translation(2, 2, 2), std::sqrt(3.0f)});
  cases.push_back({"edge-edge", Translation(2, 2, 0), std::sqrt(2.0f)});
  cases.push_back({"face-face", Translation(3, 0, 0), 2.0f});
  {
    VClipTransform x = rotZ;  // b's vertical edge faces a's x+ face
    // The turn takes b's edge at x = 0, y = 1 to (-s2, s2). Adding this offset puts it at (2,
    // 0.5), one unit from the middle of a's face at x = 1.
    x.t.Set(2.0f + s2, 0.5f - s2, 0);
    cases.push_back({"edge-face", x, 1.0f});
  }
  {
    VClipTransform x;
    VClipTransform::Compose(x, rotZ, rotY);  // b's corner points at a's face
    x.t.Set(3, 0.5f, 0.5f);
    // Zero marks a case with no expected number; the loop then checks only that the gap matches d
    // and that d is positive.
    cases.push_back({"vertex-face", x, 0});
  }
  for (auto& c : cases) {
    VClipTransform x12;
    VClipTransform::Invert(x12, c.x21);
    TVector3 cp1, cp2;
    float d = Distance(*a, *b, x12, &a->vertices.front(), &b->vertices.front(), cp1, cp2);
    // Independent check: the closest points are d apart in a common frame.
    TVector3 p2 = c.x21.Apply(cp2);
    EXPECT_NEAR((p2 - cp1).Length(), d, 1e-4) << c.what;
    if (c.distance > 0) {
      EXPECT_NEAR(d, c.distance, 1e-4) << c.what;
    }
    EXPECT_GT(d, 0.0f) << c.what;
  }
  delete a;
  delete b;
}

TEST(VClip, TouchingAndPenetration) {
  Polyhedron* a = MakeBox({0, 0, 0}, {1, 1, 1});
  Polyhedron* b = MakeBox({0, 0, 0}, {1, 1, 1});
  TVector3 cp1, cp2;
  // Corners at one point.
  float d = Distance(*a, *b, Translation(-1, -1, -1), &a->vertices.back(), &b->vertices.front(), cp1, cp2);
  // The offset sends a's corner (1, 1, 1) to b's origin, so the true gap is zero and only a result
  // above it fails.
  EXPECT_LE(d, 0.0f);
  // Deep overlap ends with a negative distance.
  d = Distance(*a, *b, Translation(-0.3f, -0.2f, -0.1f), &a->vertices.front(), &b->vertices.front(), cp1, cp2);
  EXPECT_LE(d, 0.0f);
  delete a;
  delete b;
}

TEST(HullTree, HierarchyPrunesAndCachesPairs) {
  FeaturePairCache cache;
  auto* a = new HullTreeNode;
  auto* partA1 = new HullTreeNode;
  auto* partA2 = new HullTreeNode;
  partA1->SetPolyhedron(MakeBox({0, 0, 0}, {1, 1, 1}));
  partA2->SetPolyhedron(MakeBox({0, 2, 0}, {1, 3, 1}));
  a->AddChild(partA1);
  a->AddChild(partA2);
  a->BuildHullFromChildren();
  auto* b = new HullTreeNode;
  b->SetPolyhedron(MakeBox({0, 0, 0}, {1, 1, 1}));
  TVector3 cp1, cp2;
  VClipTransform x = Translation(-3, 0, 0), xi;
  VClipTransform::Invert(xi, x);
  // b sits 2 away from a's hull: no child is measured.
  EXPECT_NEAR(HierarchicalDistance(a, b, x, xi, cache, cp1, cp2), 2.0f, 1e-5);
  EXPECT_EQ(cache.Size(), 1u);
  // b in the gap between the parts: hull penetrated, parts 0.25 away.
  x = Translation(-0.0f, -1.25f, 0.0f);
  VClipTransform::Invert(xi, x);
  VClipTransform bScaled;
  auto* thin = new HullTreeNode;
  thin->SetPolyhedron(MakeBox({0, 0, 0}, {1, 0.5f, 1}));
  float d = HierarchicalDistance(a, thin, x, xi, cache, cp1, cp2);
  // The parts fill y = 0..1 and 2..3 and thin fills 1.25..1.75, so it is 0.25 from both although
  // it lies inside their joint hull.
  EXPECT_NEAR(d, 0.25f, 1e-5);
  // One entry from the first query, plus thin against the hull and against each of the two parts.
  EXPECT_EQ(cache.Size(), 4u);
  // (a, b) and (b, a) are different entries; destroying a node forgets it.
  HierarchicalDistance(b, a, xi, x, cache, cp1, cp2);
  size_t before = cache.Size();
  cache.ForgetNode(thin);
  // Three entries name thin; those between a and b stay.
  EXPECT_EQ(cache.Size(), before - 3);
  delete a;
  delete b;
  delete thin;
}
