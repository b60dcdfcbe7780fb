#pragma once
// A small arena for the grid tests: a world whose octree holds static
// terrain boxes (a floor slab with its top at z = 0 and whatever walls and
// platforms a test adds), and a grid laid over it from (2, 2).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/fighters/nav/NavGrid.h"
#include "spatial/octree/Octree.h"
#include "support/TerrainBox.h"
#include "support/WorldTestObjects.h"

class NavArena : public ::testing::Test {
protected:
  static constexpr float kX = 2.0f, kY = 2.0f;

  void SetUp() override {
    world = std::make_unique<CProbeWorld>(log);
    world->GetOctree()->Rebuild(TAabb{{0, 0, -32}, {64, 64, 32}});
    AddBox({{0, 0, -1}, {40, 40, 0}});
  }
  void TearDown() override {
    grid.reset();
    boxes.clear();
    world.reset();
  }
  void AddBox(const TAabb& b) {
    boxes.push_back(std::make_unique<CTerrainBox>(b));
    world->GetOctree()->Insert(boxes.back().get());
  }
  // A block covering cell (c, r) of a grid at (kX, kY), up to height top.
  void RaiseCell(int c, int r, float top) {
    const float x = kX + static_cast<float>(c), y = kY + static_cast<float>(r);
    AddBox({{x - 0.4f, y - 0.4f, 0}, {x + 0.4f, y + 0.4f, top}});
  }
  CNavGrid& Build(int width, int height) {
    grid = std::make_unique<CNavGrid>(world.get());
    EXPECT_TRUE(grid->SetLayout({kX, kY, 0}, width, height));
    EXPECT_TRUE(grid->AllocateNodes());
    return *grid;
  }
  int Cell(int c, int r) const { return r * grid->GetWidth() + c; }
  bool Walkable(int c, int r) const { return grid->GetNode(Cell(c, r))->IsWalkable(); }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
  std::vector<std::unique_ptr<CTerrainBox>> boxes;
  std::unique_ptr<CNavGrid> grid;
};
