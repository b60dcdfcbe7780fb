/*
 * Runs one update of the dump layer on an octree with only a root, and checks that it writes both
 * files, marks itself dead and stops being active once destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformFile.h"
#include "spatial/octree/Octree.h"
#include "support/TempDir.h"
#include "world/debug/NodeDumpMode.h"

TEST(OctreeDump, LayerWritesOnceAndEnds) {
  CTempDir dir;
  std::string cwd = plat::GetWorkingDirectory();
  // The layer writes into the working directory, so a temporary one keeps its files apart.
  ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
  COctree t;
  t.CreateRoot(TAabb{{0, 0, 0}, {8, 8, 8}});
  {
    CNodeDumpMode layer;
    layer.pTree = &t;
    EXPECT_TRUE(CNodeDumpMode::IsActive());
    layer.Update(0.033f);
    EXPECT_TRUE(layer.IsDead());
  }
  EXPECT_FALSE(CNodeDumpMode::IsActive());
  plat::SetWorkingDirectory(cwd);
  EXPECT_TRUE(plat::FileExists(dir.File("NodeDump.txt")));
  EXPECT_TRUE(plat::FileExists(dir.File("OTLList.txt")));
}
