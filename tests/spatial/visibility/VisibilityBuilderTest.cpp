/*
 * Runs the visibility builder over small octree scenes, with and without a wall across the floor,
 * and checks which points end up seeing which. The estimate functions are checked first as plain
 * arithmetic. Later tests drive single stages (one pair test, optimization, pruning) on nodes
 * whose flags and lists are set by hand. Several tests seed the random generator first so that
 * their sampling repeats. Two helper classes take the place of an occluder and of the progress
 * output, to show what the builder did.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VisibilityTestHelpers.h"
#include "platform/PlatformRandom.h"
#include "spatial/visibility/VisibilityBuilder.h"
#include "spatial/visibility/VisibilityDebug.h"
#include "support/VisibilityScene.h"

namespace {
// Counts the rays that reach it; a box over the whole level.
class CCountingOccluder : public CBoundedObject {
public:
  // Reporting no hit keeps this occluder from blocking anything, so the count is its only effect.
  bool Intersect(GenericIntersection*) override {
    ++iCalls;
    return false;
  }
  int iCalls = 0;
};

class CRecordingDebug : public CVisibilityDebugSilent {
public:
  void ReportProgress(double made, double expected, int a, int b) override {
    dLastMade = made;
    dLastExpected = expected;
    iChunkA = a;
    iChunkB = b;
    ++iProgressCalls;
  }
  void ReportOptimizeComplete(int64_t before, int64_t after) override {
    iBefore = before;
    iAfter = after;
  }
  double dLastMade = 0, dLastExpected = 0;
  int iChunkA = -1, iChunkB = -1, iProgressCalls = 0;
  int64_t iBefore = -1, iAfter = -1;
};

// The left points all have x of 28 or less and the right ones 36 or more, leaving the middle of
// the 64-wide level between them.
const TVector3 kLeft[] = {{10, 10, 5}, {20, 50, 40}, {4, 60, 62}, {28, 30, 12}};
const TVector3 kRight[] = {{54, 10, 5}, {40, 50, 40}, {60, 60, 62}, {36, 30, 12}};
}  // namespace

TEST(VisibilityEstimate, WorkAndHoursInDouble) {
  const double w[] = {0, 26, 1386, 87658, 5678314, 368934762};
  // From depth 2 on the table follows 65 times the previous value minus 38 * 8^(d-1): for depth 2,
  // 65 * 26 - 38 * 8 = 1386.
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(VisibilityWorkEstimate(d), w[d]) << d;
  // Past 32 bits from depth 6 on, still exact.
  EXPECT_EQ(VisibilityWorkEstimate(6), 65.0 * 368934762.0 - 38.0 * 32768.0);
  EXPECT_GT(VisibilityWorkEstimate(10), 1e15);
  // Nothing made yet divides by 1; halfway leaves as long again.
  EXPECT_DOUBLE_EQ(VisibilityHoursRemaining(3600, 0, 10), 9.0);
  // The divisor is the calls made plus one: 7200 * 200 / 100 is 14400 seconds in all, so 7200
  // seconds, or 2 hours, remain.
  EXPECT_NEAR(VisibilityHoursRemaining(7200, 99, 200), (7200.0 * 200 / 100 - 7200) / 3600, 1e-12);
  const double big = VisibilityWorkEstimate(7);
  EXPECT_NEAR(VisibilityHoursRemaining(36000, big / 2, big), 10.0, 1e-6);
  char title[160];
  FormatVisibilityProgressTitle(title, sizeof(title), 2, 5, 10, VisibilityWorkEstimate(6), 1.5);
  // The leading 25 is the chunk pair 2 and 5 written side by side.
  EXPECT_STREQ(title, "25 - Calls made: 10 out of 23979514346. 1.500000 Hours Remaining");
}

TEST(VisibilityBuilder, WallSeparatesTheTwoSidesOfTheFloor) {
  plat::SRand(1);
  CVisibilityScene scene(true);
  CRecordingDebug debug;
  CVisibilityBuilder b;
  b.Init(&scene.tree, &debug, &scene.faces);
  // Chunk numbers 8 and 8 select the whole tree; 0 to 7 name a pair of the root's octants.
  b.Run(3, 9, 0, 8, 8);
  b.Shutdown();
  EXPECT_EQ(b.GetCallsExpected(), 87658.0);
  EXPECT_EQ(debug.dLastExpected, 87658.0);
  EXPECT_EQ(debug.iChunkA, 8);
  EXPECT_GT(debug.iBefore, debug.iAfter);
  EXPECT_EQ(debug.iAfter, b.GetEntries());
  for (const TVector3& l : kLeft) {
    for (const TVector3& r : kRight) {
      EXPECT_FALSE(Sees(scene.tree, l, r)) << l.x << "," << l.y << "," << l.z << " -> " << r.x << "," << r.y;
      EXPECT_FALSE(Sees(scene.tree, r, l));
    }
    for (const TVector3& o : kLeft) EXPECT_TRUE(Sees(scene.tree, l, o));
  }
  for (const TVector3& r : kRight)
    for (const TVector3& o : kRight) EXPECT_TRUE(Sees(scene.tree, r, o));
  EXPECT_TRUE(ListsNameLiveNodes(scene.tree));
  std::vector<COctreeNode*> listed;
  scene.tree.CollectNodes(listed, NodeFlags::HasVisList);
  ASSERT_FALSE(listed.empty());
  for (COctreeNode* n : listed) {
    ASSERT_NE(n->pVisList, nullptr);
    // Both form bits are masked, so a list still in list form, or with both bits set, fails.
    EXPECT_EQ(n->pVisList->uWord & (COctreeVisList::kListForm | COctreeVisList::kArrayForm),
              COctreeVisList::kArrayForm);
    EXPECT_GT(n->pVisList->Count(), 0u);
  }
}

TEST(VisibilityBuilder, OpenFloorSeesEverywhere) {
  plat::SRand(1);
  CVisibilityScene scene(false);
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  b.Run(2, 9, 0, 8, 8);
  for (const TVector3& l : kLeft)
    for (const TVector3& r : kRight) EXPECT_TRUE(Sees(scene.tree, l, r));
  EXPECT_TRUE(ListsNameLiveNodes(scene.tree));
}

TEST(VisibilityBuilder, ExpectedCallsForWholeTreeAndChunk) {
  CVisibilityScene scene(true);
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  b.Run(1, 4, 0, 8, 8);
  EXPECT_EQ(b.GetCallsExpected(), 26.0);
  b.Run(2, 4, 0, 0, 4);
  // Eight octants make 8 * 9 / 2 = 36 unordered pairs, counting each with itself, and a chunk is
  // expected to take an equal share: 1386 / 36 = 38.5.
  EXPECT_EQ(b.GetCallsExpected(), 1386.0 / 36.0);
  // Across the wall: decided at level 1, credited with the whole subtree.
  EXPECT_EQ(b.GetCallsMade(), VisibilityWorkEstimate(1));
  EXPECT_FALSE(Sees(scene.tree, kLeft[0], kRight[0]));
}

TEST(VisibilityBuilder, HiddenNodeIsDecidedWithoutRays) {
  CVisibilityScene scene(false);
  CCountingOccluder counter;
  counter.box = TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64));
  counter.uObjectFlags = ObjectFlags::StaticOccluder;
  scene.tree.Insert(&counter);
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  b.ClassifyNodes();
  COctreeNode* root = scene.tree.GetRoot();
  COctreeNode* a = root->pChildren[0] ? root->pChildren[0] : root->CreateChild(0);
  COctreeNode* h = root->pChildren[7] ? root->pChildren[7] : root->CreateChild(7);
  // The flags are set after ClassifyNodes so that the classification cannot overwrite them.
  a->uFlags |= NodeFlags::Open;
  h->uFlags = (h->uFlags & ~NodeFlags::Open) | NodeFlags::Hidden;
  b.TestPair(a, h, 1);
  EXPECT_EQ(counter.iCalls, 0);
  EXPECT_TRUE(a->pVisList == nullptr || !a->pVisList->Contains(h));
  // counter is declared after scene and so is destroyed first; left in the tree, it would be a
  // dangling pointer while the scene is torn down.
  scene.tree.Remove(&counter);
}

TEST(VisibilityBuilder, ClearRayThroughEmptyHullIsVisibleWithoutRefining) {
  plat::SRand(3);
  CVisibilityScene scene(false);
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  // Two upper octants of the root: nothing between them, the floor far below.
  b.Run(4, 9, 0, 1, 3);
  // Three of the four levels remain below the first pair, so a pair settled there is credited with
  // the depth 3 estimate, 87658.
  EXPECT_EQ(b.GetCallsMade(), VisibilityWorkEstimate(3));
  COctreeNode* a = scene.tree.GetRoot()->pChildren[1];
  COctreeNode* c = scene.tree.GetRoot()->pChildren[3];
  ASSERT_TRUE(a && c && a->pVisList && c->pVisList);
  EXPECT_TRUE(a->pVisList->Contains(c));
  EXPECT_TRUE(c->pVisList->Contains(a));
  // A child here would mean that the pair had been split further.
  for (COctreeNode* n : {a, c})
    for (COctreeNode* child : n->pChildren) EXPECT_EQ(child, nullptr);
}

TEST(VisibilityBuilder, NoRaysStillSamplesTwoAndOne) {
  plat::SRand(1);
  CVisibilityScene scene(true);
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  b.Run(1, 0, 0, 0, 4);
  EXPECT_EQ(b.GetLastRandomSamples(), 2);
  EXPECT_EQ(b.GetLastSurfaceSamples(), 1);
}

TEST(VisibilityBuilder, OptimizationMovesEightChildEntriesToTheParent) {
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64)));
  COctreeNode* root = tree.GetRoot();
  root->ClearVisLists();
  COctreeNode* n = root->CreateChild(0);
  COctreeNode* x = root->CreateChild(7);
  auto open = [](COctreeNode* node) {
    node->uFlags |= NodeFlags::Open | NodeFlags::HasVisList;
    node->pVisList = new COctreeVisList;
    node->pVisList->uWord = COctreeVisList::kListForm;
  };
  open(n);
  open(x);
  COctreeNode* other = root->CreateChild(3);
  open(other);
  for (int o = 0; o < 8; ++o) {
    COctreeNode* c = n->CreateChild(o);
    open(c);
    c->pVisList->AddIfOpen(x);
    x->pVisList->AddIfOpen(c);
  }
  // One child also sees a node that the others do not: it stays.
  n->pChildren[2]->pVisList->AddIfOpen(other);
  std::vector<COctreeNode*> all;
  tree.CollectNodes(all, 0);
  for (COctreeNode* node : all) node->uVisitStamp = 0;

  CVisibilityBuilder b;
  b.Init(&tree, nullptr, nullptr);
  b.Optimize(n);
  ASSERT_EQ(n->pVisList->Count(), 1u);
  EXPECT_EQ(n->pVisList->Get(0), x);
  ASSERT_EQ(x->pVisList->Count(), 1u);
  EXPECT_EQ(x->pVisList->Get(0), n);
  // Sixteen entries go, eight in the children and eight in x, and two come in their place. No Run
  // came before, so the count starts at zero and ends at -14.
  EXPECT_EQ(b.GetEntries(), 2 - 16);
  for (int o = 0; o < 8; ++o) EXPECT_EQ(n->pChildren[o]->pVisList->Count(), o == 2 ? 1u : 0u) << o;
}

TEST(VisibilityBuilder, PruningKeepsNamedNodesAndDropsEmptyOnes) {
  CVisibilityScene scene(false);
  COctreeNode* root = scene.tree.GetRoot();
  // High above the floor: no occluder meets these boxes.
  COctreeNode* up = root->pChildren[1] ? root->pChildren[1] : root->CreateChild(1);
  COctreeNode* named = up->pChildren[1] ? up->pChildren[1] : up->CreateChild(1);
  COctreeNode* loose = up->pChildren[3] ? up->pChildren[3] : up->CreateChild(3);
  COctreeNode* viewer = up->pChildren[5] ? up->pChildren[5] : up->CreateChild(5);
  (void)loose;
  viewer->uFlags |= NodeFlags::Open | NodeFlags::HasVisList;
  viewer->pVisList = new COctreeVisList;
  named->uFlags |= NodeFlags::Open;
  // Being listed by viewer is what saves named; loose has no such entry.
  viewer->pVisList->AddIfOpen(named);
  // A child's id is its parent's id * 8 + octant + 1, so octant 3 under id 2 has id 20. It is
  // worked out before Prune because the node itself is gone afterwards.
  const uint32_t namedId = named->GetId(), looseId = up->GetId() * 8 + 3 + 1;
  CVisibilityBuilder b;
  b.Init(&scene.tree, nullptr, &scene.faces);
  b.Prune();
  EXPECT_EQ(scene.tree.GetNodeById(namedId, false), named);
  EXPECT_EQ(scene.tree.GetNodeById(looseId, false), nullptr);
  EXPECT_TRUE(ListsNameLiveNodes(scene.tree));
}
