// The collision step: candidate gathering, blocking, telling both sides,
// the budget of re-sweeps and pushing a reaction-pair partner.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "spatial/collision/CollisionFixture.h"
#include "spatial/collision/CollisionObject.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"

namespace {

// Counts the sweeps now alive. It is shared by all tests here, so a query that one test leaks also
// upsets the zero checks of later ones.
int gLiveQueries = 0;

// A swept sphere that the step owns and deletes.
class CCountedBeam : public BeamInfo {
public:
  CCountedBeam(const TVector3& s, const TVector3& e, float r) : BeamInfo(s, e, r) { ++gLiveQueries; }
  ~CCountedBeam() override { --gLiveQueries; }
};

// A mover of one sphere whose reaction is scripted.
class CTestMover : public CActiveCollisionObject {
public:
  // Stop zeroes the velocity on a blocking hit, so the next sweep has no length. Keep leaves it
  // alone, so the next sweep runs into the same obstacle again.
  enum class Reaction { Stop, Keep };

  CTestMover(const TVector3& pos, const TVector3& vel, float r, uint32_t flags) : vPos(pos), vVel(vel), fRadius(r) {
    uObjectFlags |= flags;
    info.iKind = CollisionKind::Sphere;
    info.pObject = this;
    UpdateBox();
  }
  void UpdateBox() { box.SetAroundPoint(vPos, fRadius); }
  bool Intersect(GenericIntersection* q) override { return q->IntersectSphere(vPos, fRadius); }
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &info; }
  bool OnCollision(CollisionInfo*, const IntersectionHit& hit) override {
    ++iBlocked;
    lastHit = hit;
    if (reaction == Reaction::Stop) vVel.Set(0, 0, 0);
    return true;
  }
  // Each call allocates a fresh sweep from the current position, and whoever asks for it must
  // delete it.
  GenericIntersection* GetMotionQuery(float dt) override {
    ++iQueries;
    return new CCountedBeam(vPos, vPos + vVel * dt, fRadius);
  }
  // Takes the sweep's own end rather than position plus velocity, so a shortened sweep moves the
  // mover only as far as it was cut. The cast holds because the queries come from GetMotionQuery.
  // The box is refreshed before the tree is told, so that both agree on the new place.
  void CommitMotion(COctree* tree, GenericIntersection* q) override {
    ++iCommits;
    vPos = static_cast<BeamInfo*>(q)->vEnd;
    UpdateBox();
    if (tree && HasFlag(ObjectFlags::InOctree)) tree->Move(this);
  }
  void OnMotionUnresolved() override { ++iUnresolved; }

  TVector3 vPos, vVel;
  float fRadius;
  CollisionInfo info;
  Reaction reaction = Reaction::Stop;
  int iBlocked = 0, iQueries = 0, iCommits = 0, iUnresolved = 0;
  IntersectionHit lastHit;
};

// A wall facing −x at a given x, with a switchable descriptor and filter.
class CTestWall : public CTestTriangle {
public:
  explicit CTestWall(float x)
      : CTestTriangle(TVector3(x, -50, -50), TVector3(x, 50, -50), TVector3(x, 0, 50), TVector3(-1, 0, 0)) {
    uObjectFlags |= ObjectFlags::ReactActiveCritical;
  }
  // A null descriptor keeps the wall from blocking, though it can still be struck and told.
  CollisionInfo* GetCollisionInfo(CCollisionObject* asker) override {
    return bShowsInfo ? CTestTriangle::GetCollisionInfo(asker) : nullptr;
  }
  bool AcceptsCollision(CCollisionObject*) override { return bAccepts; }
  bool bShowsInfo = true;
  bool bAccepts = true;
};

class CollisionStep : public ::testing::Test {
protected:
  void SetUp() override { tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64))); }
  CTestWall& AddWall(float x) {
    // Held by pointer, so the returned reference and the address given to the tree stay valid when
    // the vector grows.
    walls.push_back(std::make_unique<CTestWall>(x));
    tree.Insert(walls.back().get());
    return *walls.back();
  }
  COctree tree;
  std::vector<std::unique_ptr<CTestWall>> walls;
};

constexpr uint32_t kSolid = ObjectFlags::NoPenetration;

TEST_F(CollisionStep, SolidMoverStopsShortOfNearestOfSeveralHits) {
  // Added out of order of distance, so picking the first wall inserted would give the wrong
  // contact.
  CTestWall& far = AddWall(7.0f);
  CTestWall& near = AddWall(3.0f);
  CTestWall& mid = AddWall(5.0f);
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid | ObjectFlags::UpdateBeforeCritical);
  tree.Insert(&m);

  // Stopped, the mover's last sweep is free: the step ends committed.
  EXPECT_TRUE(m.CollideWithWorld(&tree, 1.0f));
  EXPECT_EQ(m.iBlocked, 1);
  ASSERT_EQ(m.vFrameContactObjects.size(), 1u);
  EXPECT_EQ(m.vFrameContactObjects[0], &near);
  EXPECT_FLOAT_EQ(m.vFrameContactNormals[0].x, -1.0f);
  // Backed off 0.05 along the motion from touching at 2.5.
  EXPECT_NEAR(m.vPos.x, 2.45f, 1e-3f);
  // The walls at 5 and 7 lie on the full sweep to 10 but beyond the blocking hit, so they must
  // hear nothing.
  EXPECT_EQ(near.iTold, 1);
  EXPECT_EQ(mid.iTold, 0);
  EXPECT_EQ(far.iTold, 0);
  EXPECT_EQ(gLiveQueries, 0);
}

TEST_F(CollisionStep, WithoutBackOffTheShortenedSweepEndsTouching) {
  AddWall(3.0f);
  // No UpdateBeforeCritical here, so the mover is not backed off and ends at 3.0 - 0.5 = 2.5.
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid);
  tree.Insert(&m);
  // Touching counts as a hit, so the stopped mover stays blocked.
  EXPECT_FALSE(m.CollideWithWorld(&tree, 1.0f));
  EXPECT_NEAR(m.vPos.x, 2.5f, 1e-3f);
}

TEST_F(CollisionStep, NonSolidMoverIsNeverBlockedAndTellsEveryHit) {
  CTestWall& a = AddWall(3.0f);
  CTestWall& b = AddWall(5.0f);
  // Without NoPenetration, both walls are told and the sweep still runs its full 10 units.
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, 0);
  tree.Insert(&m);
  EXPECT_TRUE(m.CollideWithWorld(&tree, 1.0f));
  EXPECT_EQ(m.iBlocked, 0);
  EXPECT_FLOAT_EQ(m.vPos.x, 10.0f);
  EXPECT_EQ(a.iTold, 1);
  EXPECT_EQ(b.iTold, 1);
  EXPECT_EQ(m.pContactObject, nullptr);
}

TEST_F(CollisionStep, ObjectWithoutDescriptorNeverBlocksButIsToldUpToTheBlockingHit) {
  CTestWall& ghostNear = AddWall(2.0f);
  ghostNear.bShowsInfo = false;
  CTestWall& wall = AddWall(4.0f);
  CTestWall& ghostFar = AddWall(6.0f);
  ghostFar.bShowsInfo = false;
  // The sphere would touch the three walls at 1.5, 3.5 and 5.5, so only the first ghost lies
  // before the blocking hit.
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid);
  tree.Insert(&m);
  m.CollideWithWorld(&tree, 1.0f);
  EXPECT_EQ(m.vFrameContactObjects.at(0), &wall);
  EXPECT_EQ(ghostNear.iTold, 1);
  EXPECT_EQ(wall.iTold, 1);
  EXPECT_EQ(ghostFar.iTold, 0);
}

TEST_F(CollisionStep, EqualDistancesKeepTheFirstCandidate) {
  CTestWall first(3.0f), second(3.0f);
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid);
  // The candidates are handed over directly, which fixes their order without the tree. The null
  // entry must be skipped.
  std::vector<CCollisionObject*> cands = {&first, nullptr, &second};
  // The step is bypassed here, so the test itself owns the query.
  std::unique_ptr<GenericIntersection> q(m.GetMotionQuery(1.0f));
  ASSERT_TRUE(m.DispatchHits(q.get(), cands, 1000));
  EXPECT_EQ(m.pContactObject, &first);
  EXPECT_EQ(first.iTold, 1);
  // Not strictly nearer, so never listed and never told.
  EXPECT_EQ(second.iTold, 0);
}

TEST_F(CollisionStep, RefusalKeepsCandidateOutForTheWholeStep) {
  CTestWall& refusing = AddWall(3.0f);
  refusing.bAccepts = false;
  refusing.uObjectFlags |= ObjectFlags::CheckCollisionReaction;
  CTestWall& wall = AddWall(6.0f);
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid | ObjectFlags::CheckCollisionReaction);
  // Keep forces further sweeps within the step, each of which would meet the refusing wall first
  // if the refusal did not last.
  m.reaction = CTestMover::Reaction::Keep;
  tree.Insert(&m);
  m.CollideWithWorld(&tree, 1.0f);
  EXPECT_EQ(m.vFrameContactObjects.at(0), &wall);
  EXPECT_EQ(refusing.iTold, 0);
  // The refusing wall carries the number of the current pass.
  EXPECT_EQ(refusing.uFrameTag, GetCollisionPassCount());
  // Told once per top-level step however often it is struck.
  EXPECT_EQ(wall.iTold, 1);
}

TEST_F(CollisionStep, BudgetRunsOutAfterFiveBlockedSweeps) {
  AddWall(3.0f);
  CTestMover m(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f, kSolid);
  // With the velocity still 10, every new sweep strikes the wall again until the budget is spent.
  m.reaction = CTestMover::Reaction::Keep;
  tree.Insert(&m);
  EXPECT_FALSE(m.CollideWithWorld(&tree, 1.0f));
  EXPECT_EQ(m.iBlocked, 5);
  EXPECT_EQ(m.vFrameContactObjects.size(), 5u);
  EXPECT_EQ(m.iUnresolved, 1);
  EXPECT_NEAR(m.vPos.x, 2.5f, 1e-3f);
  EXPECT_EQ(gLiveQueries, 0);
  EXPECT_EQ(m.pMotionQuery, nullptr);

  // A pushed partner gets two sweeps and gives back the time it lost.
  CTestMover pushed(TVector3(0, 10, 0), TVector3(10, 0, 0), 0.5f, kSolid);
  pushed.reaction = CTestMover::Reaction::Keep;
  tree.Insert(&pushed);
  EXPECT_FALSE(pushed.CollideWithWorld(&tree, 1.0f, true, 1, nullptr));
  EXPECT_EQ(pushed.iBlocked, 2);
  EXPECT_EQ(pushed.iUnresolved, 0);
  EXPECT_GT(pushed.fPushedTime, 0.0f);
}

TEST_F(CollisionStep, ZeroLengthMotionSkipsTheBackOffLoop) {
  // The sphere reaches 0.5 and so overlaps the wall from the start, while a zero velocity gives no
  // direction to back off along.
  AddWall(0.4f);
  CTestMover m(TVector3(0, 0, 0), TVector3(0, 0, 0), 0.5f, kSolid | ObjectFlags::UpdateBeforeCritical);
  m.reaction = CTestMover::Reaction::Keep;
  tree.Insert(&m);
  m.CollideWithWorld(&tree, 1.0f);
  EXPECT_EQ(m.iCommits, 0);
  EXPECT_EQ(m.iQueries, 5);
}

TEST_F(CollisionStep, ReactionPairPartnerStruckTwiceIsPushed) {
  const uint32_t pairFlags = kSolid | ObjectFlags::ReactionPair | ObjectFlags::UpdateBeforeCritical;
  CTestMover partner(TVector3(3, 0, 0), TVector3(4, 0, 0), 0.5f, pairFlags);
  CTestMover m(TVector3(0, 0, 0), TVector3(4, 0, 0), 0.5f, pairFlags);
  // Keeping its speed makes the mover strike the partner again after the first contact, at 3 -
  // (0.5 + 0.5) = 2.
  m.reaction = CTestMover::Reaction::Keep;
  tree.Insert(&partner);
  tree.Insert(&m);
  m.CollideWithWorld(&tree, 1.0f);
  // The partner's own step is never run here, so any advance past 3 comes from the push.
  EXPECT_GT(partner.vPos.x, 3.0f);
  EXPECT_GT(partner.fPushedTime, 0.0f);
  EXPECT_GT(m.vPos.x, 1.0f);
  EXPECT_EQ(gLiveQueries, 0);
}

}  // namespace
