/*
 * Checks the octree from insertion to query. The placement tests use a few hand-placed boxes and
 * read the result from each object's own node list or from the node count. The query tests fill a
 * random scene and compare the tree's answer with a plain loop over all objects. Trees are
 * declared before the objects put into them, so the objects are destroyed first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "OctreeFixture.h"
#include "spatial/octree/Intersection.h"

namespace {
// Reads the nodes from the object's side of the link. The set is empty for an object without a
// node list, as a SingleNode object is.
std::set<COctreeNode*> Nodes(const CBoundedObject& o) {
  std::set<COctreeNode*> s;
  if (o.pNodeList)
    for (auto& m : *o.pNodeList) s.insert(m.pNode);
  return s;
}
// Needs an object with at least one node, since it dereferences the first element. The set is
// ordered by address, so for an object in several nodes the answer is meaningful only if they
// share one depth.
int DepthOf(const CBoundedObject& o) { return (*Nodes(o).begin())->GetDepth(); }
}  // namespace

TEST(Octree, InsertionDepthFollowsSize) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  // The box is 32 wide, and a depth-1 cell of the 64-unit root is 64 / 2 = 32. It crosses the
  // planes at 32, yet it is not pushed up to the root for that.
  auto cell = MakeObject(Box(1, 1, 1, 33, 33, 33));  // one depth-1 cell in size
  auto point = MakeObject(Box(10, 10, 10, 10, 10, 10));
  auto wide = MakeObject(Box(0, 0, 0, 64, 64, 80));  // pokes out of the root
  ASSERT_TRUE(tree.Insert(cell.get()));
  ASSERT_TRUE(tree.Insert(point.get()));
  ASSERT_TRUE(tree.Insert(wide.get()));
  EXPECT_EQ(DepthOf(*cell), 1);
  // Below the straddle level nothing is created, so the point stops at 3.
  EXPECT_EQ(DepthOf(*point), 3);
  EXPECT_EQ(Nodes(*point).size(), 1u);
  EXPECT_EQ(*Nodes(*wide).begin(), tree.GetRoot());
  EXPECT_TRUE(cell->uObjectFlags & ObjectFlags::InOctree);

  // An object over five or more octants of a depth-3 node stays there.
  auto straddler = MakeObject(Box(3, 3, 3, 5, 5, 5));
  // At 2 units wide it would fit a depth-5 cell (64 / 32 = 2), but it is centred on (4, 4, 4), the
  // middle of the depth-3 cell from 0 to 8, and so reaches into all eight children.
  tree.Insert(straddler.get());
  EXPECT_EQ(DepthOf(*straddler), 3);
}

TEST(Octree, NodeIdsAndLookup) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 8, 8, 8));
  // With false the lookup creates nothing, so an id whose node does not exist yet gives null.
  EXPECT_EQ(tree.GetNodeById(8, false), nullptr);
  // The children of node n have the ids 8n + 1 to 8n + 8. Id 65 is 8 × 8 + 1, the first child of
  // node 8, and 8 is 8 × 0 + 8, the last child of the root. With true the missing nodes on that
  // path are made, which is why node 8 is found below without creating it.
  COctreeNode* n65 = tree.GetNodeById(65, true);
  ASSERT_NE(n65, nullptr);
  EXPECT_EQ(n65->GetId(), 65u);
  EXPECT_EQ(n65->GetDepth(), 2);
  COctreeNode* n8 = tree.GetNodeById(8, false);
  ASSERT_NE(n8, nullptr);
  EXPECT_EQ(n8, tree.GetRoot()->pChildren[7]);
  EXPECT_EQ(n65, n8->pChildren[0]);
  EXPECT_EQ(n8->box.min.x, 4.0f);
  EXPECT_EQ(tree.GetNodeById(0, false), tree.GetRoot());
}

TEST(Octree, RemovePrunesEmptyChainAndMoveRelocates) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  // The two objects lie in opposite octants and share only the root, so the removal of one can
  // free its whole branch without touching the other.
  auto keep = MakeObject(Box(40, 40, 40, 41, 41, 41));
  auto lone = MakeObject(Box(2, 2, 2, 2.5f, 2.5f, 2.5f));
  tree.Insert(keep.get());
  tree.Insert(lone.get());
  int before = tree.CountNodes(0);
  tree.Remove(lone.get());
  EXPECT_FALSE(lone->uObjectFlags & ObjectFlags::InOctree);
  EXPECT_EQ(tree.CountNodes(0), before - 3);  // its chain of three nodes below the root
  lone->box = Box(50, 10, 10, 50.5f, 10.5f, 10.5f);
  tree.Insert(lone.get());
  // The box is overwritten before Move is called, so the former place cannot be worked out from
  // the box and has to come from what was recorded at insertion.
  lone->box = Box(10, 50, 10, 10.5f, 50.5f, 10.5f);
  tree.Move(lone.get());
  // With no output vector the hits are read through the returned reference, here before the next
  // query runs.
  auto& hits = tree.QueryBox(Box(10, 50, 10, 11, 51, 11), nullptr, 0, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], lone.get());
  // The old place is queried too: a Move that only added the new links would pass the check above.
  EXPECT_TRUE(tree.QueryBox(Box(50, 10, 10, 51, 11, 11), nullptr, 0, 0).empty());
}

TEST(Octree, DestroyedObjectLeavesTheTree) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  {
    auto o = MakeObject(Box(1, 1, 1, 2, 2, 2));
    tree.Insert(o.get());
  }
  // The object unlinks itself when it is destroyed. Otherwise the tree would still hold a dangling
  // pointer and count it here.
  EXPECT_EQ(tree.QueryAll(nullptr, 0), 0u);
}

TEST(Octree, NonFiniteBoxIsRefused) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  auto o = MakeObject(Box(1, 1, 1, NAN, 2, 2));
  EXPECT_FALSE(tree.Insert(o.get()));
  // The refusal comes before any node is created, so only the root is left.
  EXPECT_EQ(tree.CountNodes(0), 1);
  EXPECT_EQ(tree.QueryAll(nullptr, 0), 0u);
}

TEST(Octree, SingleNodeObjectsAreFoundByBoxOnRemoval) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  // The box straddles the centre planes at 32, where an ordinary object could be linked into
  // several nodes.
  auto o = MakeObject(Box(30, 30, 30, 34, 34, 34), ObjectFlags::SingleNode | ObjectFlags::Renderable);
  tree.Insert(o.get());
  // Nothing on the object records where it is stored, so its box must be the same at Remove as it
  // was at Insert.
  EXPECT_EQ(o->pNodeList, nullptr);
  EXPECT_EQ(tree.QueryBox(Box(31, 31, 31, 32, 32, 32), nullptr, 0, 0).size(), 1u);
  tree.Remove(o.get());
  EXPECT_EQ(tree.QueryAll(nullptr, 0), 0u);
  EXPECT_EQ(tree.QueryAll(nullptr, ObjectFlags::Renderable), 0u);
}

TEST(Octree, StampsSurviveANewRoot) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  auto o = MakeObject(Box(1, 1, 1, 2, 2, 2));
  tree.Insert(o.get());
  // These queries advance the counter and leave a stamp on the object. If CreateRoot started the
  // counter again, a later query could draw that same stamp and skip the object as already
  // reported.
  tree.QueryAll(nullptr, 0);
  tree.QueryAll(nullptr, 0);
  tree.Remove(o.get());
  // A new root must not hand out a stamp the object already carries.
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  tree.Insert(o.get());
  EXPECT_EQ(tree.QueryBox(Box(0, 0, 0, 3, 3, 3), nullptr, 0, 0).size(), 1u);
}

// An object may be linked into several nodes, so the comparison covers both completeness and
// duplicates. Query boxes start as low as -20 and can end beyond 1000, so some reach outside the
// root.
TEST(OctreeQuery, BoxQueriesMatchBruteForce) {
  CRandomScene scene(3000);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20.0f, 1000.0f), size(0.0f, 120.0f);
  struct Masks {
    uint32_t include, exclude;
  } masks[] = {{0, 0}, {ObjectFlags::Renderable, ObjectFlags::ColliderObject}, {ObjectFlags::ColliderObject, 0}};
  for (int q = 0; q < 200; ++q) {
    TVector3 mn(pos(rng), pos(rng), pos(rng));
    float s = size(rng);
    TAabb query(mn, mn + TVector3(s, s, s));
    const Masks& m = masks[q % 3];
    std::vector<CBoundedObject*> got;
    scene.tree.QueryBox(query, &got, m.include, m.exclude);
    std::vector<CBoundedObject*> want;
    for (auto& o : scene.objects)
      if (PassesFlagMasks(o->uObjectFlags, m.include, m.exclude) && BoxesMeet(o->box, query)) want.push_back(o.get());
    // Sorting puts equal pointers side by side for the duplicate check and makes the comparison
    // independent of the order in which nodes are visited.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "an object returned twice";
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got, want) << "query " << q;
    // CountInBox takes no exclude mask, so its expected value is counted separately. With the
    // second mask pair, objects that are both Renderable and ColliderObject count here but are
    // absent from the query result.
    EXPECT_EQ(scene.tree.CountInBox(query, m.include), static_cast<int>(std::count_if(
        scene.objects.begin(), scene.objects.end(), [&](auto& o) {
          return (o->uObjectFlags & m.include) == m.include && BoxesMeet(o->box, query);
        })));
  }
}

TEST(OctreeQuery, VolumeQueriesKeepEverythingNotOutside) {
  CRandomScene scene(2000);
  for (int levels : {0, 2, 5}) {
    TAabb vb = Box(100, 200, 300, 420, 500, 460);
    CConvexVolume vol = BoxVolume(vb);
    std::vector<CBoundedObject*> got;
    scene.tree.QueryVolume(vol, &got, 0, levels);
    std::set<CBoundedObject*> gotSet(got.begin(), got.end());
    EXPECT_EQ(gotSet.size(), got.size());
    // Only a missing object fails. The result may hold extra objects that lie outside the volume,
    // whatever the level setting.
    for (auto& o : scene.objects)
      if (vol.ClassifyBox(o->box) != -1) {
        EXPECT_TRUE(gotSet.count(o.get())) << "levels " << levels;
      }
  }
  std::vector<CBoundedObject*> all;
  EXPECT_EQ(scene.tree.QueryAll(&all, 0), scene.objects.size());
  // The vector still holds the first result, yet the return value is this query's own count: the
  // multiples of 3 from 0 to 1998 are 667 objects.
  EXPECT_EQ(scene.tree.QueryAll(&all, ObjectFlags::Renderable), 667u);
}

TEST(OctreeQuery, RaysFindWhatTheSegmentMeets) {
  CRandomScene scene(3000);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(0.0f, 1000.0f);
  for (int q = 0; q < 200; ++q) {
    TVector3 s(pos(rng), pos(rng), pos(rng)), e(pos(rng), pos(rng), pos(rng));
    bool any = false;
    for (auto& o : scene.objects) {
      // IntersectBox writes its hit into the ray, so each object gets a fresh one and no earlier
      // result can influence the next test.
      RayInfo r(s, e);
      if (r.IntersectBox(o->box)) any = true;
    }
    for (bool nearest : {false, true}) {
      RayInfo ray(s, e);
      CBoundedObject* hit = nullptr;
      bool got = scene.tree.IntersectRay(ray, &hit, 0, nearest, 1.0f, 0);
      // The two sides are compared only on whether something is hit, because without nearest mode
      // any object on the segment is a valid answer. The object returned is then checked by
      // itself.
      EXPECT_EQ(got, any) << "ray " << q;
      if (got) {
        RayInfo check(s, e);
        EXPECT_TRUE(check.IntersectBox(hit->box));
      }
      RayInfo ray2(s, e);
      EXPECT_EQ(scene.tree.IntersectRayByBounds(ray2, &hit, 0, nearest, 0), any);
    }
  }
}

TEST(OctreeQuery, NearestModePicksTheNearerOfOneCell) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  auto far = MakeObject(Box(20, 9, 9, 21, 11, 11));
  auto nearer = MakeObject(Box(12, 9, 9, 13, 11, 11));
  tree.Insert(nearer.get());
  tree.Insert(far.get());  // at the list's front
  RayInfo ray(TVector3(1, 10, 10), TVector3(30, 10, 10));
  CBoundedObject* hit = nullptr;
  // The segment is 29 long and enters the boxes at x = 12 and x = 20, so at 11 / 29 = 0.38 and 19
  // / 29 = 0.66. The smaller value must win although that object was inserted first.
  ASSERT_TRUE(tree.IntersectRay(ray, &hit, 0, true, 1.0f, 0));
  EXPECT_EQ(hit, nearer.get());
  // A ray from outside that points away visits nothing.
  RayInfo away(TVector3(-5, 10, 10), TVector3(-50, 10, 10));
  uint32_t counter = tree.GetQueryCounter();
  EXPECT_FALSE(tree.IntersectRay(away, &hit, 0, false, 1.0f, 0));
  // An unchanged counter shows that the query ended before it drew a stamp.
  EXPECT_EQ(tree.GetQueryCounter(), counter);
}

TEST(OctreeQuery, VisibleSetsFollowTheLists) {
  COctree tree;
  tree.CreateRoot(Box(0, 0, 0, 64, 64, 64));
  // It starts at x = -1, outside the root's box, so the root itself holds it.
  auto inRoot = MakeObject(Box(-1, 1, 1, 2, 2, 2));
  auto a = MakeObject(Box(2, 2, 2, 3, 3, 3));
  auto b = MakeObject(Box(40, 40, 40, 41, 41, 41));
  tree.Insert(inRoot.get());
  tree.Insert(a.get());
  tree.Insert(b.get());
  CConvexVolume everything = BoxVolume(Box(-10, -10, -10, 100, 100, 100));
  // No lists anywhere on the path: only the root's objects.
  tree.GetRoot()->pVisList->vNodes.clear();
  std::vector<CBoundedObject*> got;
  // The viewpoint is in the same octant as a, but with no list to name that octant's node, a is
  // not returned.
  tree.QueryVolumeVisible(TVector3(2.5f, 2.5f, 2.5f), everything, &got, 0, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], inRoot.get());
  // The root sees octant 0's node: objects there and above come back.
  tree.GetRoot()->pVisList->Append(tree.GetRoot()->pChildren[0]);
  got.clear();
  tree.QueryVolumeVisible(TVector3(2.5f, 2.5f, 2.5f), everything, &got, 0, 5);
  // The node of octant 0 brings in a, which is stored beneath it. The third object is in octant 7,
  // which is not on the list, although the volume contains it.
  EXPECT_EQ(std::set<CBoundedObject*>(got.begin(), got.end()), (std::set<CBoundedObject*>{inRoot.get(), a.get()}));
  // From outside the root the visible query is the plain volume query.
  got.clear();
  tree.QueryVolumeVisible(TVector3(-50, 0, 0), everything, &got, 0, 5);
  EXPECT_EQ(got.size(), 3u);
  std::vector<COctreeNode*> nodes;
  tree.CollectVisibleNodes(nodes, TVector3(2.5f, 2.5f, 2.5f), everything, 5);
  // The node list holds what the visible list names. The root is not added, although its objects
  // are part of the object query.
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0], tree.GetRoot()->pChildren[0]);
}
