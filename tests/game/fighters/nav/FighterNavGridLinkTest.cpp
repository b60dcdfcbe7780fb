// The fighters' link to the world's grid: cell registration as they move,
// and the library route their search script takes at spawn.
#include <gtest/gtest.h>

#include <memory>

#include "game/fighters/nav/FighterNavGridLink.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/fighters/scripts/ZubNavAI.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/fighters/scripts/ZubSearchHolder.h"
#include "support/FighterTestWorld.h"

namespace {

// A control AI reduced to what the spawn needs: its search script.
class CHoldingScript : public CAIActionScript, public CZubSearchHolder {
public:
  CZubSearchAI* GetSearchScript() override { return &search; }
  CZubNavAI nav;
  CZubSearchAI search;
};

class FighterNavGridLinkTest : public FighterWorldTest {
protected:
  void SetUp() override {
    FighterWorldTest::SetUp();
    // The link goes in before any test creates a fighter, so that the fighters' registrations
    // reach it.
    SetFighterNavLink(&link);
    auto grid = std::make_unique<CNavGrid>(world.get());
    // Cells are one unit apart and the grid starts at zero, so a fighter at (c, r) belongs in cell
    // r * 10 + c.
    ASSERT_TRUE(grid->SetLayout({0, 0, 0}, 10, 10));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(grid->AllocateNodes());
    testing::internal::GetCapturedStderr();
    grid->MarkAllWalkable();
    // The grid is handed over to the global slot here; the tests reach it through GetWorldNavGrid
    // from now on.
    SetWorldNavGrid(std::move(grid));
  }
  void TearDown() override {
    // The global link points at a member of this fixture and the grid was built on this world, so
    // both are withdrawn before the base class takes the world down.
    SetFighterNavLink(nullptr);
    ClearWorldNavGrid();
    GetScriptLibrary().Clear();
    FighterWorldTest::TearDown();
  }
  CFighterNavGridLink link;
};

}  // namespace

TEST_F(FighterNavGridLinkTest, FightersRegisterInTheCellTheyStandOn) {
  CSarvokAvatar* f = Standing(fightertest::Record(5, false), {3, 4, 0});
  CNavGrid* grid = GetWorldNavGrid();
  // Row 4, column 3 gives 43. The fighter's own index and the cell's occupant list have to agree,
  // since the index is what finds the entry again when the fighter moves.
  EXPECT_EQ(f->iGridNode, 4 * 10 + 3);
  EXPECT_EQ(grid->GetNode(f->iGridNode)->viOccupants, std::vector<int32_t>{f->GetObjectId()});

  f->PlaceAt(TTransform::Identity().Set({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {6, 2, 0}));
  // One step runs before the check, after which the fighter must be listed under 2 * 10 + 6 = 26
  // and no longer under 43.
  Step(f, 1);
  EXPECT_EQ(f->iGridNode, 2 * 10 + 6);
  EXPECT_TRUE(grid->GetNode(4 * 10 + 3)->viOccupants.empty()) << "the old cell is left";

  // Position (1, 1) would be cell 11, but with the last argument false the index passed in comes
  // back unchanged.
  EXPECT_EQ(link.RefreshGridNode(*f, {1, 1, 0}, f->iGridNode, false), f->iGridNode)
      << "without lookups by position the cell is kept";
  ClearWorldNavGrid();
  EXPECT_EQ(link.RefreshGridNode(*f, {1, 1, 0}, 5, true), -1) << "no grid: no cell";
}

TEST_F(FighterNavGridLinkTest, ASpawnGivesTheSearchScriptARouteOfItsRow) {
  CScriptLibrary& library = GetScriptLibrary();
  // The route is stored in row 1 as world points, not as cell numbers; turning them into cells is
  // left to the spawn.
  library.GetRow(1) = {ScriptRoute{0, 1, -1, {{2, 2, 0}, {5, 2, 0}}, {}}};
  CSarvokAvatar* f = Standing(fightertest::Record(5, false), {3, 4, 0});
  auto* holder = new CHoldingScript;
  // The search script needs its navigator, and the navigator its grid, before the spawn can
  // translate points into cells.
  holder->nav.SetGrid(GetWorldNavGrid());
  holder->search.SetNavigator(&holder->nav);
  f->SetBehaviour(holder);

  link.OnSpawnControlAI(*f, 0);
  EXPECT_TRUE(holder->search.viRoute.empty()) << "row -1: the route is left alone";
  // With the row chosen, the same call fills the route: (2, 2) becomes cell 22 and (5, 2) becomes
  // cell 25, in the order of the points.
  holder->search.iRouteSetRow = 1;
  link.OnSpawnControlAI(*f, 0);
  EXPECT_EQ(holder->search.iMode, 1);
  EXPECT_EQ(holder->search.viRoute, (std::vector<int>{2 * 10 + 2, 2 * 10 + 5}));
}

// A deleted fighter takes its registration with it; a dead one that stays
// in the world keeps its cell.
TEST_F(FighterNavGridLinkTest, AFighterLeavesItsCellWhenItLeavesTheMatch) {
  CSarvokAvatar* gone = Standing(fightertest::Record(5, false), {3, 4, 0});
  CSarvokAvatar* dead = Standing(fightertest::Record(5, false), {6, 2, 0});
  CNavGrid* grid = GetWorldNavGrid();
  // Both indices are copied now because `gone` must not be read once it has been destroyed.
  const int goneCell = gone->iGridNode, deadCell = dead->iGridNode;
  ASSERT_EQ(goneCell, 4 * 10 + 3);
  ASSERT_EQ(deadCell, 2 * 10 + 6);
  // Damage equal to the maximum kills in one blow, and the steps that follow give the dead fighter
  // a chance to lose its cell, which it must not.
  dead->ApplyDamage(dead->fMaxDamage);
  Step(dead, 2);
  world->DestroyObject(gone->GetObjectId());
  EXPECT_TRUE(grid->GetNode(goneCell)->viOccupants.empty());
  EXPECT_EQ(grid->GetNode(deadCell)->viOccupants, std::vector<int32_t>{dead->GetObjectId()});
}
