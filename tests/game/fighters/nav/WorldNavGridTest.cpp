/*
 * Builds the world's grid and loads the script routes from a level folder on disk. The presence of
 * navpath.bin decides whether there is a grid at all. Grid and routes live in global slots, so the
 * test empties both when it is done.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "support/NavArena.h"
#include "support/TempDir.h"

TEST_F(NavArena, ALevelWithANavpathFileGetsTheWorldsGridAndItsRoutes) {
  CTempDir dir;
  const std::string folder = dir.Path() + "/";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(BuildNavGridForLevel(world.get(), folder));
  EXPECT_EQ(GetWorldNavGrid(), nullptr) << "no navpath.bin: no grid";

  ASSERT_TRUE(WriteNavPathFile(dir.File("navpath.bin")));
  // The same call on the same folder now succeeds; the file is the only difference.
  ASSERT_TRUE(BuildNavGridForLevel(world.get(), folder));
  testing::internal::GetCapturedStderr();
  CNavGrid* grid = GetWorldNavGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetWidth(), 100) << "no static mesh: the default layout";
  EXPECT_EQ(grid->GetNodeCount(), 10000);

  CScriptLibrary routes;
  routes.GetRow(1) = {ScriptRoute{1, 1, -1, {{1, 2, 3}}, {}}};
  // The routes are saved from a local library, so what the global one holds afterwards can only
  // come from the file.
  ASSERT_TRUE(SaveScriptLibrary(routes, dir.File("scriptlib.bin")));
  EXPECT_TRUE(LoadScriptLibraryForLevel(folder));
  EXPECT_EQ(GetScriptLibrary().GetRow(1).front().vFirstPoints.size(), 1u);
  GetScriptLibrary().Clear();

  ClearWorldNavGrid();
  EXPECT_EQ(GetWorldNavGrid(), nullptr);
}
