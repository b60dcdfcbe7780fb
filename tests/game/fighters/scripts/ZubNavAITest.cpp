/*
 * Drives the navigation script by hand in ticks of 0.05 s and checks its state, its look point and
 * where the walker ends up. A test floods the grid, binds a new script to a walker and calls
 * MoveTo, which picks the first state; Update then carries the walk on until it returns true for
 * idle. A near goal in sight is walked to straight, while a far or hidden one goes through the
 * nearest node, a search and a path over the grid. Walls are placed before the flood so that the
 * search knows them; a box added after it blocks sight and movement but not the search.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NavWalker.h"
#include "game/fighters/scripts/ZubNavAI.h"
#include "core/math/CameraView.h"
#include "platform/PlatformRandom.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"

namespace {

// Holds one walker and the script that steers it. The nav pointer does not own the script, so it
// must not be used once the walker has been reset.
class ZubNav : public NavWalk {
protected:
  // Call it after Flooded() and after the last box is added: it takes the grid and the boxes as
  // they stand at that moment. The grid and the owner are set before the script becomes the
  // walker's behaviour.
  CZubNavAI& Bind(const TVector3& at) {
    walker = std::make_unique<CNavWalker>(at);
    walker->vBlocks = blocks;
    nav = new CZubNavAI;
    nav->SetGrid(grid.get());
    nav->SetOwner(walker.get());
    walker->SetBehaviour(nav);  // the walker owns it
    return *nav;
  }
  // Ticks of 0.05 s until the script reports idle; the ticks taken, or -1.
  int RunUntilIdle(int limit) {
    for (int i = 0; i < limit; ++i) {
      // The idle tick itself is not counted, so a script that is idle on the first Update gives 0.
      // That is why some tests ask for more than 0 and others for at least 0.
      if (nav->Update(0.05f)) return i;
      for (const TAabb& b : blocks) {
        const TVector3& p = walker->transform.origin;
        // Compares in the ground plane only and with strict bounds, so touching the face of a box
        // is allowed but being inside it fails on that tick.
        EXPECT_FALSE(p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y);
      }
    }
    return -1;
  }
  void TearDown() override {
    // The walker takes the script with it, so it goes first, while the grid the script points to
    // is still there.
    walker.reset();
    NavWalk::TearDown();
  }
  std::unique_ptr<CNavWalker> walker;
  CZubNavAI* nav = nullptr;
};

// Tests each axis on its own and ignores height, so the accepted area is a square: with 0.5, a
// point off by 0.4 on both axes passes although it is 0.57 away.
bool Near(const TVector3& a, const TVector3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

TEST_F(ZubNav, AGoalNearAndInSightIsWalkedToStraight) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  n.MoveTo(CellPos(6, 5));
  EXPECT_EQ(n.iState, CZubNavAI::kWalkStraight);
  EXPECT_EQ(n.GetLookPoint(), CellPos(6, 5));
  EXPECT_GT(RunUntilIdle(200), 0);
  EXPECT_TRUE(Near(walker->transform.origin, CellPos(6, 5), 0.5f));
  EXPECT_EQ(n.iCurrentNode, -1) << "the grid was never asked";
  EXPECT_TRUE(n.viPath.empty());

  // Arrival is decided inside MoveTo, before any tick, and the next Update reports idle at once.
  n.MoveTo(walker->transform.origin);
  EXPECT_EQ(n.iState, CZubNavAI::kArrived) << "a goal where the fighter stands";
  EXPECT_TRUE(n.Update(0.05f));
}

TEST_F(ZubNav, AFighterNavigatesAroundAWallToTheFarSide) {
  // A wall over column 10 from row 0 to row 15; the way round is at the top.
  for (int r = 0; r <= 15; ++r) Wall(10, r);
  Flooded();
  // The offset puts the fighter beside its node rather than on it. Standing on the node would
  // start with kSearch, as in ShortPathsFinishStraight, and skip the walk to the nearest node.
  CZubNavAI& n = Bind(CellPos(3, 4) + TVector3{0.4f, 0.2f, 0});
  n.fArrivalTolerance = 0.3f;
  const TVector3 goal = CellPos(16, 4);
  n.MoveTo(goal);
  EXPECT_EQ(n.iState, CZubNavAI::kWalkToNode) << "the nearest node first";
  EXPECT_EQ(n.GetLookPoint(), grid->GetNode(n.iCurrentNode)->position);
  bool followedPath = false;
  int ticks = 0;
  // ticks grows only while Update returns false, so reaching 2000, or 100 s, means the walk never
  // ended.
  for (; ticks < 2000 && !n.Update(0.05f); ++ticks) {
    followedPath = followedPath || n.iState == CZubNavAI::kFollowPath;
    if (n.iState == CZubNavAI::kFollowPath) {
      const TVector3 look = n.GetLookPoint();
      // Snaps the look point back to a node, so a path that led through the wall's cells would
      // fail here even if the walker slid past them.
      EXPECT_TRUE(grid->GetNode(grid->FindNearestNode(look))->IsWalkable());
    }
  }
  EXPECT_TRUE(followedPath);
  EXPECT_LT(ticks, 2000);
  EXPECT_TRUE(Near(walker->transform.origin, goal, 0.5f)) << walker->transform.origin.x << ", "
                                                          << walker->transform.origin.y;
  // An entry would mean that the fighter got stuck on the way and had to give up a step.
  EXPECT_TRUE(n.viBlockedSteps.empty());
}

TEST_F(ZubNav, ShortPathsFinishStraight) {
  Flooded();
  // A thin screen between cells (4, 5) and (5, 5) hides the goals, so the
  // grid is used; the search does not see it.
  AddBox({{kX + 4.45f, kY + 4.5f, 0}, {kX + 4.55f, kY + 5.5f, 3}});
  CZubNavAI& n = Bind(CellPos(4, 5));
  n.MoveTo(CellPos(5, 5));
  ASSERT_EQ(n.iState, CZubNavAI::kSearch) << "standing on the start node";
  n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kWalkStraight) << "a path of the goal node alone";
  ASSERT_EQ(n.viPath.size(), 1u);

  // Two nodes: the walk goes from the start node to the goal node.
  n.MoveTo(CellPos(6, 5));
  ASSERT_EQ(n.iState, CZubNavAI::kSearch);
  n.Update(0.05f);
  ASSERT_EQ(n.iState, CZubNavAI::kFollowPath);
  ASSERT_EQ(n.viPath.size(), 2u);
  EXPECT_EQ(n.iPathPosition, 0) << "the walk begins at the goal node";
  EXPECT_EQ(n.GetLookPoint(), grid->GetNode(n.viPath[0])->position);
  EXPECT_GE(RunUntilIdle(400), 0);
  EXPECT_TRUE(Near(walker->transform.origin, CellPos(6, 5), 0.5f));
}

TEST_F(ZubNav, ATetheredFighterStopsOnItsTetherSphere) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(5, 5));
  walker->vTetherCentre = CellPos(5, 5);
  walker->fTetherRadius = 10.0f;
  n.MoveTo(CellPos(5, 5) + TVector3{20, 0, 0} + TVector3{-7.0f, 0, 0});  // 13 away: inside the grid
  // The goal lies 20 - 7 = 13 from the centre along x, so it is pulled back along that line to 10
  // and its y stays as it was.
  EXPECT_NEAR((n.vGoal - CellPos(5, 5)).Length(), 10.0f, 1e-4f);
  EXPECT_NEAR(n.vGoal.y, CellPos(5, 5).y, 1e-4f);
  n.MoveTo(CellPos(5, 5) + TVector3{0, 20, 0});
  EXPECT_NEAR((n.vGoal - CellPos(5, 5)).Length(), 10.0f, 1e-4f);
  EXPECT_GE(RunUntilIdle(2000), 0);
  // The looser 0.6 leaves room for the arrival distance, since the walk may end a little short of
  // the goal on the sphere.
  EXPECT_NEAR((walker->transform.origin - CellPos(5, 5)).Length(), 10.0f, 0.6f);

  walker->fTetherRadius = 0.0f;
  n.MoveTo(CellPos(8, 8));
  EXPECT_EQ(n.vGoal, CellPos(5, 5)) << "radius 0 holds the fighter at the centre";
}

TEST_F(ZubNav, NothingMovesOrChangesWhileAnAttackRuns) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  n.MoveTo(CellPos(6, 3));
  walker->bAttacking = true;
  // These 20 ticks add up to a full second without progress. If they counted as being stuck, the
  // walk would be close to giving up when the attack ends.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(n.Update(0.05f));
  EXPECT_EQ(n.iState, CZubNavAI::kWalkStraight);
  EXPECT_EQ(walker->iMoves, 0);
  EXPECT_EQ(n.fStuckTime, 0.0f);
  walker->bAttacking = false;
  n.Update(0.05f);
  EXPECT_EQ(walker->iMoves, 1);
}

TEST_F(ZubNav, StuckRules) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  // Walking straight: no progress for over a second ends the walk.
  n.MoveTo(CellPos(6, 3));
  walker->bFrozen = true;
  int ticks = 0;
  while (n.iState == CZubNavAI::kWalkStraight && ticks < 100) {
    n.Update(0.05f);
    ++ticks;
    if (n.iState == CZubNavAI::kWalkStraight) {
      // The long-stuck flag may not be seen while the state is still kWalkStraight: the tick that
      // finds it must also end the walk.
      EXPECT_FALSE(n.IsStuckLong());
    }
  }
  EXPECT_EQ(n.iState, CZubNavAI::kArrived);
  // 20 ticks of 0.05 s make exactly 1.0 s, which is not yet over the limit, so the 21st is the
  // earliest. The upper bound of 23 leaves slack for a first tick without a comparison and for
  // rounding.
  EXPECT_GE(ticks, 21) << "more than 1.0 s";
  EXPECT_LE(ticks, 23);
  EXPECT_EQ(n.fStuckTime, 0.0f);

  // Small creeping below sqrt(0.02) a tick still counts as no progress.
  walker->bFrozen = false;
  walker->transform.origin = CellPos(3, 3);
  n.MoveTo(CellPos(16, 3));  // far: over the grid
  ASSERT_EQ(n.iState, CZubNavAI::kSearch);
  n.Update(0.05f);
  ASSERT_EQ(n.iState, CZubNavAI::kFollowPath);
  const int walkingTo = n.viPath[static_cast<size_t>(n.iPathPosition)];
  // The position counts down toward the goal, so the node just left is one index higher.
  const int previous = n.viPath[static_cast<size_t>(n.iPathPosition) + 1];
  walker->bFrozen = true;
  // 30 ticks are 1.5 s, enough to pass the 1.0 s limit; the state check stops the loop on the tick
  // that turns back.
  for (int i = 0; i < 30 && n.iState == CZubNavAI::kFollowPath; ++i) n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kWalkToNode) << "back to the previous node";
  EXPECT_EQ(n.iCurrentNode, previous);
  // The entry is a difference of node indices, not a node. Turning back to node 40 on the way to
  // node 41 would store -1.
  EXPECT_EQ(n.viBlockedSteps, std::vector<int32_t>{previous - walkingTo});
  walker->bFrozen = false;
  for (int i = 0; i < 30 && n.iState == CZubNavAI::kWalkToNode; ++i) n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kSearch) << "on that node it searches again";
  EXPECT_GE(RunUntilIdle(2000), 0);
  EXPECT_TRUE(Near(walker->transform.origin, CellPos(16, 3), 0.5f));
  EXPECT_EQ(n.viBlockedSteps.size(), 1u) << "kept until a search fails";
}

TEST_F(ZubNav, NoPathLooksAroundForATickAndStands) {
  // A closed pen around cell (15, 15): flooded outside, never inside.
  for (int c = 13; c <= 17; ++c) {
    // Both full rows include the corners, so the side walls below need rows 14 to 16 only. That
    // leaves a closed inside of 3 by 3 cells with the goal in its middle.
    Wall(c, 13);
    Wall(c, 17);
  }
  for (int r = 14; r <= 16; ++r) {
    Wall(13, r);
    Wall(17, r);
  }
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  n.MoveTo(CellPos(15, 15));
  ASSERT_EQ(n.iState, CZubNavAI::kSearch);
  // Planted by hand so that the failed search takes the branch for blocked steps. The search
  // empties the list, so the same goal asked for again below ends in kNoPath instead.
  n.viBlockedSteps = {1};
  n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kSettle) << "a failed search with blocked steps settles";
  EXPECT_TRUE(n.viBlockedSteps.empty());
  n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kArrived);

  n.MoveTo(CellPos(15, 15));
  plat::SRand(9);
  n.Update(0.05f);
  EXPECT_EQ(n.iState, CZubNavAI::kNoPath);
  plat::SRand(9);
  const float first = static_cast<float>(plat::Rand()) / 32767.0f;
  const float second = static_cast<float>(plat::Rand()) / 32767.0f;
  // Seeded again because the two draws above used up the start of the sequence; Update must now
  // draw the same two numbers.
  plat::SRand(9);
  EXPECT_FALSE(n.Update(0.05f));
  EXPECT_EQ(n.iState, CZubNavAI::kLookAround);
  // A draw is scaled to 0..1 and then to -1..1: 0 gives -1 and 32767 gives 1. The draw order
  // matters, as swapping the axes would change the offset for the same seed.
  EXPECT_FLOAT_EQ(n.vLookOffset.x, 2 * second - 1) << "the second draw sets x";
  EXPECT_FLOAT_EQ(n.vLookOffset.y, 2 * first - 1);
  EXPECT_EQ(n.GetLookPoint(), walker->transform.origin + n.vLookOffset);
  EXPECT_FALSE(n.Update(0.05f));
  EXPECT_EQ(n.iState, CZubNavAI::kSettle);
  EXPECT_FALSE(n.Update(0.05f));
  EXPECT_TRUE(n.Update(0.05f));
  EXPECT_EQ(n.GetLookPoint(), (walker->transform.origin + TVector3{1, 0, 0})) << "idle: one unit ahead";
}

TEST_F(ZubNav, BogusGoalsAndAMissingGrid) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  n.MoveTo(CellPos(5, 3));
  testing::internal::CaptureStderr();
  n.MoveTo({500, 3, 0});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ZubNav: Bogus Position! (500.000000,3.000000,0.000000)\n"), std::string::npos) << log;
  // The refused goal leaves the earlier one in place.
  EXPECT_EQ(n.vGoal, CellPos(5, 3));

  n.SetGrid(nullptr);
  // The fighter was still on its way to cell (5, 3), yet losing the grid makes the script idle at
  // once.
  EXPECT_TRUE(n.Update(0.05f));
  EXPECT_EQ(n.iState, CZubNavAI::kNoGrid);
  n.MoveTo(CellPos(16, 16));
  EXPECT_EQ(n.iState, CZubNavAI::kNoPath) << "far, and no grid to plan on";
  EXPECT_TRUE(n.Update(0.05f));
}

TEST_F(ZubNav, DebugLinesShowTheRemainingPathInRed) {
  Flooded();
  CZubNavAI& n = Bind(CellPos(3, 3));
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.near = 0.1f;
  camera.far = 1000.0f;
  camera.view.origin = {-20, 12, 3};  // looking along +x over the arena
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  n.DebugRender(&rm);
  EXPECT_TRUE(raster.lines.empty()) << "only while following a path";

  n.MoveTo(CellPos(16, 5));
  n.Update(0.05f);
  ASSERT_EQ(n.iState, CZubNavAI::kFollowPath);
  rm.BeginScene(nullptr, nullptr, true);
  n.DebugRender(&rm);
  rm.EndScene();
  // Node to node from the position down to the goal node, and the fighter
  // to its next node.
  EXPECT_EQ(raster.lines.size(), static_cast<size_t>(n.iPathPosition) + 1);
  for (const auto& l : raster.lines) EXPECT_EQ(l.a.diffuse, CZubNavAI::kPathColour);
}
