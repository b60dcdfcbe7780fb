/*
 * Runs the search script as the walker's behaviour and checks how its modes steer the navigation
 * script beside it. In mode 1 it hands the route's nodes to the navigator one after another; in
 * mode 0 it holds a guard node and walks back when moved too far from it. A mode requested during
 * a route waits in a queue until the route ends, while in mode 0 it is taken at once. Unlike the
 * navigation script, it is expected to go on running and not to report idle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NavWalker.h"
#include "game/fighters/scripts/ScriptRoute.h"
#include "game/fighters/scripts/ZubNavAI.h"
#include "game/fighters/scripts/ZubSearchAI.h"

namespace {

// The walker runs the search script as its behaviour; the navigation
// script sits beside it as the control AI would hold it.
class ZubSearch : public NavWalk {
protected:
  // Floods the grid itself, so walls would have to be added before this call. The walker owns the
  // search script, while the navigator belongs to the fixture and is lent to both.
  CZubSearchAI& Bind(const TVector3& at) {
    Flooded();
    walker = std::make_unique<CNavWalker>(at);
    nav.SetGrid(grid.get());
    nav.SetOwner(walker.get());
    nav.SetControl(walker.get());
    search = new CZubSearchAI;
    search->SetNavigator(&nav);
    walker->SetBehaviour(search);
    return *search;
  }
  void Run(int ticks) {
    // Also checks on each tick that the script does not report idle, even when the guard has
    // nothing to do.
    for (int i = 0; i < ticks; ++i) EXPECT_FALSE(search->Update(0.05f));
  }
  int NodeAt(int c, int r) const { return Cell(c, r); }
  bool Near(const TVector3& p, int c, int r, float tolerance = 0.5f) const {
    const TVector3 q = CellPos(c, r);
    return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
  }
  void TearDown() override {
    walker.reset();
    NavWalk::TearDown();
  }
  CZubNavAI nav;
  std::unique_ptr<CNavWalker> walker;
  CZubSearchAI* search = nullptr;
};

}  // namespace

TEST_F(ZubSearch, ARouteIsWalkedNodeByNodeAndEndsHoldingTheNearestNode) {
  CZubSearchAI& s = Bind(CellPos(3, 3));
  EXPECT_EQ(nav.fArrivalTolerance, 0.5f) << "set at start";
  s.bOrdered = true;
  s.SetMode(1);
  s.AddRoutePoint(NodeAt(6, 3));
  s.AddRoutePoint(NodeAt(6, 3));
  EXPECT_EQ(s.viRoute.size(), 1u) << "the same node twice in a row is added once";
  s.AddRoutePoint(NodeAt(6, 7));
  s.AddRoutePoint(NodeAt(10, 7));
  EXPECT_EQ(s.iRoutePosition, 0) << "points added one by one start the walk at the first";
  // Adding the first point already gave the navigator its goal; the later points did not move it.
  EXPECT_EQ(nav.vGoal, grid->GetNode(NodeAt(6, 3))->position);

  std::vector<int> reached;
  for (int i = 0; i < 600 && s.iMode == 1; ++i) {
    const int before = s.iRoutePosition;
    s.Update(0.05f);
    // Records the position that was just finished. The final 2 appears because ending the route
    // changes the position as well.
    if (s.iRoutePosition != before) reached.push_back(before);
  }
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2})) << "each node in turn; the last ends the walk";
  EXPECT_EQ(s.iMode, 0);
  EXPECT_FALSE(s.bOrdered) << "the order is done";
  EXPECT_TRUE(Near(walker->transform.origin, 10, 7));
  EXPECT_EQ(s.iGuardNode, NodeAt(10, 7)) << "it holds the node nearest to it";
  EXPECT_TRUE(s.viRoute.empty());
  EXPECT_GT(walker->iTurns, 0) << "turned toward the look point while walking";
}

TEST_F(ZubSearch, AModeRequestedDuringARouteIsTakenWhenItEnds) {
  CZubSearchAI& s = Bind(CellPos(3, 3));
  s.SetMode(1);
  s.AddRoutePoint(NodeAt(5, 3));
  s.AddRoutePoint(NodeAt(7, 3));
  s.RequestMode(1);
  EXPECT_EQ(s.iQueuedMode, -1) << "a request for mode 1 while walking changes nothing";
  s.RequestMode(0);
  EXPECT_EQ(s.iQueuedMode, 0);
  EXPECT_EQ(s.iMode, 1);
  // A stand-alone entry, there to show that the lists are empty after the next change of mode
  // below.
  s.viThirdList = {4};
  // The queued mode goes back to -1 when it is taken, so that ends the loop and not the change of
  // iMode.
  for (int i = 0; i < 400 && s.iQueuedMode != -1; ++i) s.Update(0.05f);
  EXPECT_EQ(s.iMode, 0);
  EXPECT_EQ(s.iRoutePosition, 0) << "all list positions go to 0";
  EXPECT_EQ(s.iThirdPosition, 0);
  EXPECT_TRUE(Near(walker->transform.origin, 7, 3));

  // In mode 0 a request is taken at once.
  s.RequestMode(1);
  EXPECT_EQ(s.iMode, 1);
  EXPECT_TRUE(s.viRoute.empty() && s.viThirdList.empty());
}

TEST_F(ZubSearch, AGuardKnockedAwayWalksBack) {
  CZubSearchAI& s = Bind(CellPos(5, 5));
  s.SetMode(0);
  EXPECT_EQ(s.iGuardNode, NodeAt(5, 5));
  Run(10);
  EXPECT_TRUE(Near(walker->transform.origin, 5, 5, 0.01f));

  walker->transform.origin = CellPos(6, 5) + TVector3{0.5f, 0, 0};  // 1.5 away: within 2.0
  Run(10);
  EXPECT_TRUE(Near(walker->transform.origin, 6, 5, 0.51f)) << "close enough: stays";
  // From (5, 5) this is 3 cells along x and 1 along y, about 3.16 away, so the guard has to
  // return.
  walker->transform.origin = CellPos(8, 6);  // pushed more than 2.0 away
  Run(200);
  EXPECT_TRUE(Near(walker->transform.origin, 5, 5));

  walker->bLookingLeft = true;
  // About 5.7 from the guard node, far beyond 2.0, so only the sideways look keeps the fighter
  // from walking back.
  walker->transform.origin = CellPos(9, 9);
  const int moves = walker->iMoves;
  Run(20);
  EXPECT_EQ(walker->iMoves, moves) << "nothing happens while looking aside";
}

TEST_F(ZubSearch, LibraryRoutesBecomeGridNodes) {
  CZubSearchAI& s = Bind(CellPos(3, 3));
  ScriptRoute route;
  route.iMode = 1;
  route.iQueuedMode = 0;
  route.vFirstPoints = {CellPos(4, 4), CellPos(8, 4) + TVector3{0.2f, 0.1f, 0}};
  route.vSecondPoints = {CellPos(9, 9)};
  s.SetRoute(route);
  EXPECT_EQ(s.iMode, 1);
  EXPECT_EQ(s.iQueuedMode, 0);
  // Points are snapped to the nearest node: the second lies 0.2 and 0.1 off its cell and still
  // gives (8, 4).
  EXPECT_EQ(s.viRoute, (std::vector<int>{NodeAt(4, 4), NodeAt(8, 4)}));
  EXPECT_EQ(s.viSideList, std::vector<int>{NodeAt(9, 9)});
  // Two nodes give position 1, the last index, unlike points added singly, which start at 0.
  EXPECT_EQ(s.iRoutePosition, 1) << "an unset position starts at the route's last node";

  route.iMode = 7;
  route.iQueuedMode = 12;
  // Neither number is a known mode. The current mode falls back to 0, but the queued one becomes
  // -1, so nothing waits to be taken.
  s.SetRoute(route);
  EXPECT_EQ(s.iMode, 0) << "an unknown mode holds";
  EXPECT_EQ(s.iQueuedMode, -1);
}
