/*
 * Tests what an AI-driven unit can perceive: its best target, lines of sight, clear paths and the
 * nearest usable path node. The fixture builds a local world with an octree and puts one unit at
 * the origin, and each test adds boxes whose flags and positions decide the answers. Path graphs
 * are fakes reached through a CPathGraphAccess that the test installs and later takes out again.
 * Most positions lie on an axis, so the distances can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "objects/ai/AISensing.h"
#include "objects/ai/PathGraphAccess.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The box extends half to each side of the centre, so 0.5 around x = 2.5 spans 2 to 3. The flags
// decide whether a search treats it as a target or as terrain.
class CBox : public CGameObject, public CBoundedObject {
public:
  CBox(const TVector3& at, float half, uint32_t flags) : CGameObject(-1, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, half);
    uObjectFlags = flags;
  }
};

// A unit at the origin facing +x, itself a candidate of its own searches.
class CDriven : public CBox, public CAIControlInterface {
public:
  CDriven() : CBox({0, 0, 0}, 0.5f, ObjectFlags::Targetable) { transform.SetIdentity(); }
  TTransform* GetWorldTransform() override { return &transform; }
  TTransform transform;
};

// Scores by closeness.
class CClosest : public CTargetEvaluator {
public:
  // Stays positive at the distances used here, which matters because a score of 0 or less cannot
  // win.
  float Score(CAIControlInterface*, CGameObject*, CBoundedObject* b) override {
    return 100.0f - ApproxVectorLength(b->box.GetCentre());
  }
  uint32_t GetTypeMask() override { return ObjectFlags::Targetable; }
};

class AISensing : public ::testing::Test {
protected:
  void SetUp() override {
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Local);
    // The world box reaches 64 units from the origin along each axis; the path node test relies on
    // a point at z = 100 being outside.
    world->GetOctree()->Rebuild(TAabb{{-64, -64, -64}, {64, 64, 64}});
    driven = new CDriven;
    world->AddObject(driven, -1);
  }
  CBox* Add(const TVector3& at, float half, uint32_t flags) {
    auto* b = new CBox(at, half, flags);
    world->AddObject(b, -1);
    return b;
  }
  // Declared before world so that it is destroyed after it, as the world is constructed with this
  // log.
  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
  CDriven* driven = nullptr;
};

TEST_F(AISensing, BestTargetInTheCubeOrAhead) {
  // In the cube the box behind wins with a score of about 97 against 94 for the one ahead. With
  // the narrow width only the box ahead is a candidate. At range 2 neither box is reached, their
  // near faces being 5.5 and 2.5 away, and the unit itself would score 100 if it were not left
  // out.
  CBox* ahead = Add({6, 0, 0}, 0.5f, ObjectFlags::Targetable);
  CBox* behind = Add({-3, 0, 0}, 0.5f, ObjectFlags::Targetable);
  Add({-1, 0, 0}, 0.5f, 0);  // closest, but not targetable
  CClosest closest;
  EXPECT_EQ(FindBestTarget(driven, 10.0f, kPi, closest), behind) << "width pi: the cube around the unit";
  EXPECT_EQ(FindBestTarget(driven, 10.0f, 0.5f, closest), ahead) << "width 0.5: the box ahead";
  EXPECT_EQ(FindBestTarget(driven, 2.0f, kPi, closest), nullptr) << "the unit never finds itself";
  struct CNobody : CClosest {
    float Score(CAIControlInterface*, CGameObject*, CBoundedObject*) override { return 0.0f; }
  } nobody;
  EXPECT_EQ(FindBestTarget(driven, 10.0f, kPi, nobody), nullptr) << "only scores above 0 win";
}

TEST_F(AISensing, SightAndClearPathAgainstStaticTerrain) {
  Add({2.5f, 0, 0}, 0.5f, ObjectFlags::StaticTerrain);  // a block from x 2 to 3
  Add({0, 6, 0}, 0.5f, ObjectFlags::Targetable);       // not terrain: sees through it
  EXPECT_FALSE(driven->HasLineOfSight({5, 0, 0}));
  EXPECT_TRUE(driven->HasLineOfSight({0, 8, 0}));
  EXPECT_TRUE(driven->HasLineOfSight({1.5f, 0, 0}));
  EXPECT_TRUE(driven->HasClearPath({1.5f, 0, 0}, 0.1f));
  // A radius of 0.75 around x = 1.5 reaches 2.25, past the near face at 2, while 0.1 stops at 1.6.
  EXPECT_FALSE(driven->HasClearPath({1.5f, 0, 0}, 0.75f)) << "the sphere reaches the block";
  EXPECT_FALSE(driven->HasClearPath({5, 0, 0}, 0.1f));
  CAIControlInterface bare;
  EXPECT_FALSE(bare.HasLineOfSight({1, 0, 0})) << "no transform";
}

// Graphs with node lists; excluded nodes are passed over, the nearest of
// the rest answers.
class CFakeGraph : public CBoundedObject {
public:
  // The nodes need not lie inside the box, which only gives the octree something to file the graph
  // under.
  CFakeGraph(int32_t id, std::vector<TVector3> at) : iId(id), vNodes(std::move(at)) {
    uObjectFlags = ObjectFlags::Path;
    box.SetAroundPoint({0, 0, 0}, 1.0f);
  }
  int32_t iId;
  std::vector<TVector3> vNodes;
};

// C3DPath serves purely as a handle here: each pointer is really a CFakeGraph, and G turns it
// back. Only pointers obtained from AsPathGraph may be passed in. The casts keep the address
// because CBoundedObject is the sole base of CFakeGraph; another base placed before it would shift
// the object.
class CFakeAccess : public CPathGraphAccess {
public:
  static CFakeGraph* G(C3DPath* g) { return reinterpret_cast<CFakeGraph*>(g); }
  C3DPath* AsPathGraph(CBoundedObject* o) override {
    return dynamic_cast<CFakeGraph*>(o) ? reinterpret_cast<C3DPath*>(o) : nullptr;
  }
  int32_t GetGraphId(C3DPath* g) override { return G(g)->iId; }
  int NearestNode(C3DPath* g, const TVector3& p, const std::vector<int>& excluded) override {
    int best = -1;
    float bestD = 0.0f;
    for (size_t i = 0; i < G(g)->vNodes.size(); ++i) {
      bool skip = false;
      for (int e : excluded) skip = skip || e == static_cast<int>(i);
      const float d = ApproxVectorLength(G(g)->vNodes[i] - p);
      // The first node that is not excluded is taken whatever its distance, and on a tie the lower
      // index stays. If all nodes are excluded, or there are none, the result is -1.
      if (!skip && (best < 0 || d < bestD)) {
        best = static_cast<int>(i);
        bestD = d;
      }
    }
    return best;
  }
  bool GetNodePosition(C3DPath* g, int n, TVector3& out) override {
    if (n < 0 || static_cast<size_t>(n) >= G(g)->vNodes.size()) return false;
    out = G(g)->vNodes[static_cast<size_t>(n)];
    return true;
  }
};

TEST_F(AISensing, PathGraphsByIdAndTheNearestNodeInSight) {
  // The nodes of graph 3 lie 4, 6 and 8 units from the origin, so their order by distance equals
  // their index order.
  CFakeGraph one(1, {}), three(3, {{4, 0, 0}, {0, 6, 0}, {-8, 0, 0}});
  world->GetOctree()->Insert(&one);
  world->GetOctree()->Insert(&three);
  EXPECT_EQ(FindPathGraphById(3), nullptr) << "the stand-in knows no graphs";
  CFakeAccess access;
  SetPathGraphAccess(&access);
  C3DPath* graph = FindPathGraphById(3);
  EXPECT_EQ(CFakeAccess::G(graph), &three);
  EXPECT_EQ(FindPathGraphById(2), nullptr);

  EXPECT_EQ(GetNearestPathNode(graph, {0, 0, 0}, 0), 0);
  Add({2.5f, 0, 0}, 0.5f, ObjectFlags::StaticTerrain);  // hides node 0
  // The last argument is how many hidden nodes may be rejected. With 1, node 0 is discarded and
  // node 1, in plain view along y, is returned.
  EXPECT_EQ(GetNearestPathNode(graph, {0, 0, 0}, 1), 1);
  EXPECT_EQ(GetNearestPathNode(graph, {0, 0, 0}, 0), -1) << "no rejection allowed";
  EXPECT_EQ(GetNearestPathNode(graph, {0, 0, 100}, 5), -1) << "outside the world box";
  EXPECT_EQ(GetNearestPathNode(FindPathGraphById(1), {0, 0, 0}, 5), -1) << "an empty graph";
  // The access object and both graphs are locals, so the global pointer and the octree entries
  // have to be cleared before they go out of scope.
  SetPathGraphAccess(nullptr);
  world->GetOctree()->Remove(&one);
  world->GetOctree()->Remove(&three);
}

}  // namespace
