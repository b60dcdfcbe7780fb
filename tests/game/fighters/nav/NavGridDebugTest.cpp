#include <gtest/gtest.h>

#include "support/NavArena.h"
#include "support/RecordingScene.h"

TEST_F(NavArena, DebugLinesJoinFreeWalkableCellsToTheirNeighbours) {
  CRecordingScene scene;
  // In front of the camera, which looks along +x from the origin.
  grid = std::make_unique<CNavGrid>(world.get());
  ASSERT_TRUE(grid->SetLayout({20, -1, 0}, 3, 3));
  ASSERT_TRUE(grid->AllocateNodes());
  grid->MarkAllWalkable();

  grid->DebugRender(&scene.rm);
  // The last column and row draw nothing: cells (0,0) 3 lines, (1,0) and
  // (0,1) 5 each, (1,1) all 8.
  EXPECT_EQ(scene.raster.lines.size(), 21u);
  for (const auto& l : scene.raster.lines) EXPECT_EQ(l.a.diffuse, CNavGrid::kDebugColour);

  scene.raster.lines.clear();
  grid->GetNode(4)->AddOccupant(3);  // cell (1, 1)
  grid->DebugRender(&scene.rm);
  // (1,1) draws nothing and is no one's neighbour; each of the others keeps
  // two orthogonal lines, their diagonals gone with the blocked cell.
  EXPECT_EQ(scene.raster.lines.size(), 6u);
}
