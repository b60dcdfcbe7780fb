/*
 * Runs the patrol, pursuit and attack scripts and the enemy detector on a simple unit in a probe
 * world, one time step after another. A script is created from text, handed to the unit as its
 * behaviour and attached to a target id; Update then moves the unit or makes it use items until it
 * returns false. Tests read the script's state, the unit's position and its recorded uses. Path
 * access, script types, item types and the random seed are global, so the fixture prepares them
 * for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "objects/ObjectServices.h"
#include "objects/ai/AIScriptFactory.h"
#include "objects/ai/PathGraphAccess.h"
#include "objects/ai/scripts/AttackAI.h"
#include "objects/ai/scripts/BehaviourScripts.h"
#include "objects/ai/scripts/ClosestVisibleEnemyDetector.h"
#include "objects/ai/scripts/PatrolAI.h"
#include "objects/ai/scripts/PursuitAI.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/path/PathGraph.h"
#include "objects/path/PathGraphAccessImpl.h"
#include "objects/types/ItemTypeRegistry.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

class CBox : public CGameObject, public CBoundedObject {
public:
  CBox(const TVector3& at, float half, uint32_t flags) : CGameObject(-1, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, half);
    uObjectFlags = flags;
  }
};

// A unit of team 7 that moves straight to where it is sent, at most
// fStep per call, and records what it is told to do.
class CUnit : public CBox, public CAIControlInterface {
public:
  // With flags of 0 the unit is neither targetable nor terrain, so it is no candidate for the
  // detector's type mask and does not count as a wall.
  explicit CUnit(const TVector3& at) : CBox(at, 0.5f, 0) {
    transform.SetIdentity();
    transform.origin = at;
    inventory.SetOwner(this, 1000.0f);
  }
  TTransform* GetWorldTransform() override { return &transform; }
  CInventory* GetInventory() override { return &inventory; }
  int32_t GetTeamId() override { return 7; }
  void MoveToward(const TVector3& target, float, float, float) override {
    // The time step plays no part: a call moves at most fStep. With fStep 4 and a target 40 away,
    // d is scaled by 0.1 to a move of 4; a target 3 away is reached in one call. A length of zero
    // skips the division.
    TVector3 d = target - transform.origin;
    const float len = ApproxVectorLength(d);
    if (len > fStep) d = d * (fStep / len);
    transform.origin += d;
  }
  // Reports success without touching the item or the inventory, so a test counts what the script
  // asked for and not what an item did.
  bool UseItemAt(int32_t type, const TVector3& at) override {
    vUses.push_back({type, at});
    return true;
  }
  struct Use {
    int32_t type;
    TVector3 at;
  };
  TTransform transform;
  CInventory inventory;
  float fStep = 4.0f;
  std::vector<Use> vUses;
};

class CShot : public CItem {
public:
  const char* GetSingularName() const override { return "shot"; }
  const char* GetPluralName() const override { return "shots"; }
  void Use(CGameObject*, CActiveCollisionObject*, const TTransform*, const TVector3*, int) override {}
};

class BehaviourScripts : public ::testing::Test {
protected:
  void SetUp() override {
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Local);
    world->GetOctree()->Rebuild(TAabb{{-256, -256, -64}, {256, 256, 64}});
    SetPathGraphAccess(&paths);
    RegisterBehaviourScripts();
    // A fixed seed makes the random choices, such as the way out of a junction, repeat from run to
    // run.
    plat::SRand(1234);
  }
  void TearDown() override {
    // The graph belongs to the fixture, not to the world, and is destroyed before the world is.
    // The octree must drop its pointer first. Tests that never call MakeGraph leave it null.
    if (graph) world->GetOctree()->Remove(graph.get());
    SetPathGraphAccess(nullptr);
    ClearItemTypeRegistry();
  }
  template <class T>
  T* Add(T* object) {
    world->AddObject(object, -1);
    return object;
  }
  CUnit* AddUnit(const TVector3& at) { return Add(new CUnit(at)); }
  CBox* AddEnemy(const TVector3& at) { return Add(new CBox(at, 0.5f, ObjectFlags::Targetable)); }
  // Graph 3 with the given two-way links, in the octree.
  void MakeGraph(const std::vector<std::pair<TVector3, TVector3>>& links) {
    graph = std::make_unique<C3DPath>();
    graph->SetGraphId(3);
    // The tolerance of 0.01 lets links that name the same point share a node. The junction test
    // depends on this: its three links start at one hub, which it looks up again with the same
    // tolerance.
    for (auto& [a, b] : links) graph->AddLink(a, b, nullptr, 0.01f);
    world->GetOctree()->Insert(graph.get());
  }
  // The script of the "AI" key, bound to the unit as its behaviour.
  template <class T>
  T* Behaviour(CUnit* unit, const char* text, int32_t target = -1) {
    // The factory returns an owning raw pointer. If the text gives another type, the script is
    // deleted here, before the unit has it, and the caller gets null; that is why the tests assert
    // on the result.
    CAIActionScript* s = CreateAIScript("AI", text);
    T* typed = dynamic_cast<T*>(s);
    EXPECT_NE(typed, nullptr) << text;
    if (!typed) {
      delete s;
      return nullptr;
    }
    // The unit takes the script before Attach binds it to its control and target. A later call for
    // the same unit replaces the behaviour, so the tests do not go back to an earlier script's
    // pointer.
    unit->SetBehaviour(s);
    s->Attach(unit, target);
    return typed;
  }
  // Ignores the result of Update, so it suits a fixed number of steps; a test that waits for the
  // end has to loop on the result itself.
  static void Run(CAIActionScript* s, int steps, float dt = 0.5f) {
    for (int i = 0; i < steps; ++i) s->Update(dt);
  }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
  CPathGraphs paths;
  std::unique_ptr<C3DPath> graph;
};

TEST_F(BehaviourScripts, RegisteredAtStartUpWithTheirDefaults) {
  // SetUp has already registered the scripts. Clearing them first proves that the engine's own
  // start-up registration supplies them. The three spellings below also show that type names match
  // regardless of case.
  ClearAIScriptTypes();
  RegisterEngineObjectTypes();
  std::unique_ptr<CAIActionScript> patrol(CreateAIScript("AI", "AI = Patrol { }"));
  std::unique_ptr<CAIActionScript> pursuit(CreateAIScript("AI", "AI = pursuit { }"));
  std::unique_ptr<CAIActionScript> attack(CreateAIScript("AI", "AI = ATTACK { }"));
  auto* p = dynamic_cast<CPatrolAI*>(patrol.get());
  auto* q = dynamic_cast<CPursuitAI*>(pursuit.get());
  auto* a = dynamic_cast<CAttackAI*>(attack.get());
  ASSERT_TRUE(p && q && a);
  EXPECT_FLOAT_EQ(p->fDetectRange, 200.0f);
  EXPECT_EQ(p->pDetectAction, nullptr);
  EXPECT_TRUE(q->bReturn);
  EXPECT_FLOAT_EQ(q->fMaxDistanceOut, 400.0f);
  EXPECT_FLOAT_EQ(q->fTargetDistance, 20.0f);
  EXPECT_FLOAT_EQ(q->fHoverOffset, 1.0f);
  EXPECT_FLOAT_EQ(q->fCheckRadius, 0.0f);
  EXPECT_EQ(a->iAttackCount, 0);

  std::unique_ptr<CAIActionScript> zeroes(CreateAIScript(
      "AI", "AI = Pursuit { return = false MaxDistanceOut = 0 TargetDistance = 0 HoverOffset = 0 }"));
  auto* z = dynamic_cast<CPursuitAI*>(zeroes.get());
  ASSERT_TRUE(z);
  EXPECT_FALSE(z->bReturn);
  EXPECT_EQ(z->fMaxDistanceOut, 0.0f) << "a given 0 is not the default";
  EXPECT_EQ(z->fTargetDistance, 0.0f);
  EXPECT_EQ(z->fHoverOffset, 0.0f);
}

TEST_F(BehaviourScripts, DetectorKeepsTheClosestVisibleEnemy) {
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* near = AddEnemy({10, 0, 0});
  CBox* far = AddEnemy({20, 0, 0});
  CBox* hidden = AddEnemy({0, 10, 0});
  // The wall spans y from 4 to 6, across the line from the unit to the hidden box. That box is 10
  // away, just like the near one, so the line of sight is what tells them apart.
  Add(new CBox({0, 5, 0}, 1.0f, ObjectFlags::StaticTerrain));
  CClosestVisibleEnemyDetector detector;
  EXPECT_EQ(detector.GetTypeMask(), ObjectFlags::Targetable);
  EXPECT_GT(detector.Score(unit, near, near), detector.Score(unit, far, far));
  EXPECT_GT(detector.Score(unit, far, far), 0.0f);
  CBox* farther = AddEnemy({20.5f, 0, 0});
  EXPECT_GT(detector.Score(unit, far, far), detector.Score(unit, farther, farther)) << "distinct distances score apart";
  EXPECT_EQ(detector.Score(unit, hidden, hidden), 0.0f) << "behind static terrain";
  EXPECT_EQ(detector.Score(unit, nullptr, near), 0.0f);

  // The boxes offer no control interface and so have no team of their own. A team of -1 must not
  // count as different from that.
  struct CTeamless : CAIControlInterface {
    int32_t GetTeamId() override { return -1; }
  } teamless;
  EXPECT_EQ(detector.Score(&teamless, near, near), 0.0f) << "two objects without a team are not enemies";
  EXPECT_EQ(FindBestTarget(unit, 50.0f, 3.14159265f, detector), near);
}

TEST_F(BehaviourScripts, PatrolWithoutItsGraphIsDoneAtOnce) {
  CUnit* unit = AddUnit({0, 0, 0});
  auto* patrol = Behaviour<CPatrolAI>(unit, "AI = Patrol { pathID = 9 }");
  ASSERT_TRUE(patrol);
  EXPECT_EQ(patrol->iState, CPatrolAI::kIdle);
  EXPECT_FALSE(patrol->Update(0.1f));
}

TEST_F(BehaviourScripts, PatrolTurnsRoundWhereTheOnlyEdgeLeadsBack) {
  const TVector3 a(0, 0, 0), b(40, 0, 0);
  MakeGraph({{a, b}});
  CUnit* unit = AddUnit({2, 0, 0});
  auto* patrol = Behaviour<CPatrolAI>(unit, "AI = Patrol { pathID = 3 }");
  ASSERT_TRUE(patrol);
  EXPECT_EQ(patrol->iState, CPatrolAI::kFindEdge);
  std::vector<float> xs;
  // Forty updates of at most 4 units allow 160 units of walking on an edge 40 long, enough to go
  // out and come back. The marks at 24 and 16 lie on either side of the middle, so the test does
  // not depend on how close to a node the patrol turns.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(patrol->Update(0.5f));
    xs.push_back(unit->transform.origin.x);
  }
  size_t out = 0;
  while (out < xs.size() && xs[out] < 24.0f) ++out;
  // Has to be an assertion that stops the test, because out indexes xs on the next line.
  ASSERT_LT(out, xs.size()) << "went out toward b";
  float back = xs[out];
  for (size_t i = out; i < xs.size(); ++i) back = std::min(back, xs[i]);
  EXPECT_LE(back, 16.0f) << "turned round at b and came back toward a";
  EXPECT_EQ(patrol->iState, CPatrolAI::kWalk);
}

// At a leaf the only way is back; at the hub the way back is never taken
// while there are others, and every other way comes up.
TEST_F(BehaviourScripts, PatrolNeverTurnsBackAtAJunction) {
  const TVector3 hub(0, 0, 0);
  MakeGraph({{hub, {40, 0, 0}}, {hub, {0, 40, 0}}, {hub, {-40, 0, 0}}});
  CUnit* unit = AddUnit({38, 0, 0});
  auto* patrol = Behaviour<CPatrolAI>(unit, "AI = Patrol { pathID = 3 }");
  ASSERT_TRUE(patrol);
  const int hubNode = graph->FindOrAddNode(hub, 0.01f);
  int previous = -1, turns = 0;
  std::vector<int> leftHubBy;
  // At 4 units per update, 600 updates give up to 2400 units, or about 60 edges of length 40. That
  // leaves the random choice ample chances to take each of the three ways out.
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(patrol->Update(0.5f));
    const int edge = patrol->iCurrentEdge;
    if (previous >= 0 && edge != previous) {
      const PathEdge& came = graph->GetEdges()[static_cast<size_t>(previous)];
      if (came.iTo == hubNode) {
        EXPECT_NE(edge, came.iTwin) << "turned back at the junction";
        leftHubBy.push_back(edge);
      } else {
        EXPECT_EQ(edge, came.iTwin) << "a leaf's only way is back";
      }
      ++turns;
    }
    previous = edge;
  }
  EXPECT_GT(turns, 10);
  // Sorting comes first because std::unique drops only neighbouring duplicates. Edges 4, 2, 4, 0
  // become 0, 2, 4, 4 and then 0, 2, 4, which counts as three ways out.
  std::sort(leftHubBy.begin(), leftHubBy.end());
  leftHubBy.erase(std::unique(leftHubBy.begin(), leftHubBy.end()), leftHubBy.end());
  EXPECT_EQ(leftHubBy.size(), 3u) << "every way out of the hub is taken some time";
}

TEST_F(BehaviourScripts, PatrolAtADeadEndIsDone) {
  MakeGraph({});
  // AddEdge makes a single directed edge without a twin, unlike AddLink, so the far node has no
  // way out. The 20 units take about five steps, well inside the limit of 20 updates.
  graph->AddEdge(graph->FindOrAddNode({0, 0, 0}, 0.01f), graph->FindOrAddNode({20, 0, 0}, 0.01f), PathEdge{});
  CUnit* unit = AddUnit({0, 0, 0});
  auto* patrol = Behaviour<CPatrolAI>(unit, "AI = Patrol { pathID = 3 }");
  ASSERT_TRUE(patrol);
  bool done = false;
  for (int i = 0; i < 20 && !done; ++i) done = !patrol->Update(0.5f);
  EXPECT_TRUE(done) << "the one-way edge ends at a node without edges";
}

TEST_F(BehaviourScripts, PatrolHandsOverToAttackAndWalksOnAfterIt) {
  RegisterItemType(1, new CShot);
  MakeGraph({{{0, 0, 0}, {40, 0, 0}}});
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* enemy = AddEnemy({0, 30, 0});
  auto* patrol = Behaviour<CPatrolAI>(unit,
                                      "AI = Patrol { pathID = 3 DetectRange = 50 "
                                      "detectAction = Attack { attackItemType = 1 numAttacks = 2 diceroll = 1 } }");
  ASSERT_TRUE(patrol);
  patrol->Update(0.5f);  // finds its edge
  patrol->Update(0.5f);  // walks and looks
  ASSERT_EQ(patrol->iState, CPatrolAI::kDetectAction);
  EXPECT_EQ(patrol->iTargetId, enemy->GetObjectId());
  auto* attack = dynamic_cast<CAttackAI*>(patrol->pDetectAction);
  ASSERT_TRUE(attack);
  EXPECT_EQ(attack->iTargetId, enemy->GetObjectId());
  EXPECT_EQ(attack->pControl, unit);
  EXPECT_EQ(unit->inventory.GetCount(1), 2) << "the attack brings its ammunition";

  // Two updates make the two attempts, since no interval is given and a diceroll of 1 always
  // succeeds. The third finds the attack finished and puts the patrol back to looking for an edge.
  Run(patrol, 3);
  ASSERT_EQ(unit->vUses.size(), 2u);
  EXPECT_EQ(unit->vUses[0].type, 1);
  EXPECT_FLOAT_EQ(unit->vUses[0].at.y, 30.0f);
  EXPECT_EQ(patrol->iState, CPatrolAI::kFindEdge) << "the attack is done: back to the path";
  EXPECT_EQ(patrol->iTargetId, -1);
}

TEST_F(BehaviourScripts, AttackWithAnEmptySlotAsItsItemIsRefused) {
  RegisterItemType(1, new CShot);  // slot 0 stays empty
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* enemy = AddEnemy({5, 0, 0});
  // The three numbers lie above the registry, on its empty slot and below zero. All of them must
  // end as item type 0, which has no item here, so the script finishes without an attempt.
  for (const char* text : {"AI = Attack { attackItemType = 9 numAttacks = 3 diceroll = 1 }",
                           "AI = Attack { attackItemType = 0 numAttacks = 3 diceroll = 1 }",
                           "AI = Attack { attackItemType = -2 numAttacks = 3 diceroll = 1 }"}) {
    auto* attack = Behaviour<CAttackAI>(unit, text, enemy->GetObjectId());
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->iAttackItemType, 0) << text << ": beyond the registry reads as 0";
    EXPECT_FALSE(attack->Update(0.5f)) << text;
    EXPECT_TRUE(unit->vUses.empty()) << text;
    EXPECT_EQ(unit->inventory.GetRecordCount(), 0u) << text << ": no ammunition of an empty slot";
  }
}

TEST_F(BehaviourScripts, AttackAttemptsAndDice) {
  RegisterItemType(2, new CShot);
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* enemy = AddEnemy({5, 0, 0});
  auto* none = Behaviour<CAttackAI>(unit, "AI = Attack { attackItemType = 2 }", enemy->GetObjectId());
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->Update(0.5f)) << "no numAttacks: no attempts";

  auto* always = Behaviour<CAttackAI>(unit, "AI = Attack { attackItemType = 2 numAttacks = 5 interval = 1 diceroll = 1 }",
                                      enemy->GetObjectId());
  ASSERT_TRUE(always);
  // This is about 4.24 from the start, more than one move of 4, so the way back takes more than
  // one call while the attempts go on.
  unit->transform.origin = {3, 3, 0};  // pushed away: it goes back to where it was attached
  int steps = 0;
  while (always->Update(0.5f)) ++steps;
  EXPECT_EQ(unit->vUses.size(), 5u);
  EXPECT_EQ(steps, 5 + 4 * 2) << "an attempt, then two half-second steps of interval, four times";
  EXPECT_FLOAT_EQ(unit->transform.origin.x, 0.0f);

  unit->vUses.clear();
  // A diceroll of 0 makes each attempt fail, yet failed attempts still count towards numAttacks,
  // so the script comes to an end without a use.
  auto* never = Behaviour<CAttackAI>(unit, "AI = Attack { attackItemType = 2 numAttacks = 50 diceroll = 0 }",
                                     enemy->GetObjectId());
  ASSERT_TRUE(never);
  while (never->Update(0.5f)) {
  }
  EXPECT_EQ(never->iAttemptsMade, 50);
  EXPECT_TRUE(unit->vUses.empty());

  auto* orphan = Behaviour<CAttackAI>(unit, "AI = Attack { attackItemType = 2 numAttacks = 5 diceroll = 1 }",
                                      enemy->GetObjectId());
  ASSERT_TRUE(orphan);
  // Destroyed after the script was attached, so Update has to notice that the target has gone
  // instead of relying on the check made at the start.
  world->DestroyObject(enemy->GetObjectId());
  EXPECT_FALSE(orphan->Update(0.5f)) << "the target is gone";
}

TEST_F(BehaviourScripts, PursuitOfAnUnseenTargetHoldsUntilItLooks) {
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* enemy = AddEnemy({30, 0, 0});
  // The wall covers x from 13 to 17 and blocks the view to the enemy at 30. The pursuit starts in
  // the chase state all the same, but with no point seen to run to.
  Add(new CBox({15, 0, 0}, 2.0f, ObjectFlags::StaticTerrain));
  auto* pursuit = Behaviour<CPursuitAI>(unit, "AI = Pursuit { }", enemy->GetObjectId());
  ASSERT_TRUE(pursuit);
  EXPECT_EQ(pursuit->iState, CPursuitAI::kChase);
  EXPECT_FALSE(pursuit->bTargetVisible);
  EXPECT_FLOAT_EQ(pursuit->vChasePoint.x, 0.0f) << "toward its own position";
  pursuit->Update(0.5f);
  EXPECT_EQ(pursuit->iState, CPursuitAI::kReturnHome) << "lost with no lose action, nothing to walk back";

  // Attached without being given to the unit, so the test keeps ownership and the unit keeps its
  // first behaviour. A target of -1 leaves nothing to chase.
  std::unique_ptr<CPursuitAI> detached(new CPursuitAI);
  detached->Attach(unit, -1);
  EXPECT_EQ(detached->iState, CPursuitAI::kIdle);
  EXPECT_FALSE(detached->Update(0.5f));
}

// The target flees out of sight, the pursuer follows, then the target is
// deleted: the chase ends with the walk home, and the pursuit ends.
TEST_F(BehaviourScripts, PursuitOfADeletedTargetEnds) {
  for (bool goHome : {true, false}) {
    SCOPED_TRACE(goHome ? "return" : "no return");
    CUnit* unit = AddUnit({0, 0, 0});
    CBox* enemy = AddEnemy({60, 0, 0});
    auto* pursuit = Behaviour<CPursuitAI>(
        unit, goHome ? "AI = Pursuit { HoverOffset = 0 }" : "AI = Pursuit { HoverOffset = 0 return = false }",
        enemy->GetObjectId());
    ASSERT_TRUE(pursuit);
    ASSERT_EQ(pursuit->iState, CPursuitAI::kChase);
    // Six moves of at most 4 cover 24 units. The target is 60 away and the default catch distance
    // is 20, so the chase is still running when the target is destroyed.
    Run(pursuit, 6);
    EXPECT_GT(unit->transform.origin.x, 10.0f) << "chasing";
    EXPECT_GE(pursuit->vTrail.size(), 2u);

    world->DestroyObject(enemy->GetObjectId());
    int steps = 0, chases = 0;
    // The cap keeps a pursuit that never ends from hanging the test; the check after the loop then
    // reports it.
    while (pursuit->Update(0.5f) && steps < 200) {
      ++steps;
      chases += pursuit->iState == CPursuitAI::kChase;
    }
    EXPECT_LT(steps, 200) << "the pursuit of nothing must end";
    EXPECT_LE(chases, 0) << "a deleted target is never seen again";
    EXPECT_EQ(pursuit->iState, CPursuitAI::kIdle);
    if (goHome)
      EXPECT_LT(unit->transform.origin.x, 5.0f) << "walked its trail home";
    else
      EXPECT_GT(unit->transform.origin.x, 10.0f) << "went idle where it was";
    // The next round adds a new unit at the same place, so this one gives up its script first.
    unit->SetBehaviour(nullptr);
  }
}

TEST_F(BehaviourScripts, PursuitCatchesAndGivesUpPastItsRange) {
  RegisterItemType(1, new CShot);
  CUnit* unit = AddUnit({0, 0, 0});
  CBox* enemy = AddEnemy({40, 0, 0});
  auto* pursuit = Behaviour<CPursuitAI>(
      unit, "AI = Pursuit { TargetDistance = 10 catchAction = Attack { attackItemType = 1 numAttacks = 1 diceroll = 1 } }",
      enemy->GetObjectId());
  ASSERT_TRUE(pursuit);
  int steps = 0;
  while (pursuit->iState == CPursuitAI::kChase && steps++ < 50) pursuit->Update(0.5f);
  EXPECT_EQ(pursuit->iState, CPursuitAI::kCatchAction);
  Run(pursuit, 2);
  EXPECT_EQ(unit->vUses.size(), 1u) << "the catch action attacked";

  CUnit* runner = AddUnit({0, 20, 0});
  CBox* far = AddEnemy({0, 120, 0});
  auto* shortLeash = Behaviour<CPursuitAI>(runner, "AI = Pursuit { MaxDistanceOut = 15 }", far->GetObjectId());
  ASSERT_TRUE(shortLeash);
  // Forty moves could cover 160 units, more than the 100 to the target, so stopping short of y =
  // 60 shows that the limit on distance ended the chase and not the number of steps.
  for (int i = 0; i < 40 && shortLeash->iState == CPursuitAI::kChase; ++i) shortLeash->Update(0.5f);
  EXPECT_NE(shortLeash->iState, CPursuitAI::kChase) << "gave up past the longest trail";
  EXPECT_LT(runner->transform.origin.y, 60.0f);
}

}  // namespace
