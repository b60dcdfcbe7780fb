#include <gtest/gtest.h>

#include <cstring>

#include "game/match/level/LevelLoader.h"
#include "game/match/world/NavFlagsFile.h"
#include "physics/terrain/StaticPrimitives.h"
#include "spatial/octree/Octree.h"
#include "support/SyntheticLevel.h"

namespace {

using leveltest::CSyntheticLevel;

constexpr uint32_t kCoverFlag = 0x4000000;

// The terrain polygon of the loaded level with that face, or with
// face -1 the first one found.
CTerrainPolygon* FindPolygon(CSarvokWorld& world, int32_t face) {
  std::vector<CBoundedObject*> found;
  world.GetOctree()->QueryAll(&found, ObjectFlags::StaticTerrain);
  for (CBoundedObject* o : found)
    if (auto* p = dynamic_cast<CTerrainPolygon*>(o))
      if (face < 0 || p->GetFaceIndex() == face) return p;
  return nullptr;
}

NavFlagsFile FileFor(const TAabb& box, int32_t face, const uint32_t level[4], const uint32_t grid[4]) {
  NavFlagsFile f;
  f.uVersion = navflags::kVersion;
  std::memcpy(f.uLevelStamp, level, 16);
  std::memcpy(f.uGridStamp, grid, 16);
  NavFlagsEntry e;
  e.box = box;
  e.uIndex = static_cast<uint32_t>(face);
  e.uFlags = kCoverFlag;
  f.vEntries.push_back(e);
  NavFlagsEntry part;
  part.bPart = 1;
  part.uIndex = 9999;  // the terrain has no such part
  part.uFlags = kCoverFlag;
  f.vEntries.push_back(part);
  return f;
}

class CNavigationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(level.WriteTerrain());
    level.WriteFile("navpath.bin", {1, 2, 3});
  }
  // Loads the level with navflags.bin as given (none when empty); whether
  // the first polygon got the cover flag.
  bool LoadWith(const std::vector<uint8_t>& navflags) {
    if (!navflags.empty()) level.WriteFile("navflags.bin", navflags);
    CSyntheticLevel::Run run(level.sFolder);
    CSarvokLevelLoader loader(run.world);
    EXPECT_TRUE(loader.Load(run.world.matchSettings));
    EXPECT_NE(run.world.GetNavGrid(), nullptr);
    // The tree's layout differs between a rebuilt and a cached skeleton:
    // the polygon is found by its face.
    CTerrainPolygon* p = FindPolygon(run.world, firstFace);
    EXPECT_NE(p, nullptr);
    if (!p) return false;
    firstBox = p->box;
    firstFace = p->GetFaceIndex();
    return (p->uObjectFlags & kCoverFlag) != 0;
  }
  std::vector<uint8_t> Image(const NavFlagsFile& f) {
    std::vector<uint8_t> out;
    WriteNavFlagsFile(f, out);
    return out;
  }
  CSyntheticLevel level;
  TAabb firstBox;
  int32_t firstFace = -1;
};

}  // namespace

TEST_F(CNavigationTest, ANavflagsFileWrittenForTheLevelMatchesANewGridAndIsApplied) {
  EXPECT_FALSE(LoadWith({}));  // computed: no file yet
  // The cache a tool writes after the flags were computed: both stamps are
  // the level's own words.
  EXPECT_TRUE(LoadWith(Image(FileFor(firstBox, firstFace, leveltest::kLevelWords, leveltest::kLevelWords))));

  const uint32_t other[4] = {1, 2, 3, 4};
  EXPECT_FALSE(LoadWith(Image(FileFor(firstBox, firstFace, other, leveltest::kLevelWords))));  // another level
  EXPECT_FALSE(LoadWith(Image(FileFor(firstBox, firstFace, leveltest::kLevelWords, other))));  // another grid
  NavFlagsFile old = FileFor(firstBox, firstFace, leveltest::kLevelWords, leveltest::kLevelWords);
  old.uVersion = 100000;
  EXPECT_FALSE(LoadWith(Image(old)));
}

TEST(NavFlagsFile, CountsThatRunPastTheFileAreRefused) {
  NavFlagsFile f;
  f.uVersion = navflags::kVersion;
  f.vEntries.resize(2);
  std::vector<uint8_t> image;
  WriteNavFlagsFile(f, image);
  ASSERT_EQ(image.size(), navflags::kHeaderSize + 2 * navflags::kEntrySize);
  NavFlagsFile read;
  EXPECT_TRUE(ReadNavFlagsFile(image.data(), image.size(), read));
  EXPECT_EQ(read.vEntries.size(), 2u);
  image[36] = 3;  // one entry more than the bytes hold
  EXPECT_FALSE(ReadNavFlagsFile(image.data(), image.size(), read));
  image[36] = 0xff;
  image[39] = 0xff;
  EXPECT_FALSE(ReadNavFlagsFile(image.data(), image.size(), read));
  EXPECT_FALSE(ReadNavFlagsFile(image.data(), 39, read));
  EXPECT_FALSE(ReadNavFlagsFile(nullptr, 0, read));
}

TEST(WorldNavigation, TheWorldOwnsItsGridAndCopesWithNone) {
  CSarvokWorld world(nullptr, nullptr);
  EXPECT_FALSE(world.LoadWalkableFlags());
  world.ComputeWalkableFlags();  // no grid: nothing to stamp
  world.SetNavGrid(std::make_unique<CPlainArenaNavGrid>());
  ASSERT_NE(world.GetNavGrid(), nullptr);
  world.SetNavGrid(nullptr);
  EXPECT_EQ(world.GetNavGrid(), nullptr);
  world.SetNavGrid(std::make_unique<CPlainArenaNavGrid>());
  world.EnvironmentNuke();
  EXPECT_EQ(world.GetNavGrid(), nullptr);
  // A missing navpath.bin leaves the grid as it was.
  world.SetNavGrid(std::make_unique<CPlainArenaNavGrid>());
  CArenaNavGrid* kept = world.GetNavGrid();
  world.sLevelFolder = "/nonexistent/";
  EXPECT_FALSE(world.LoadNavigationPath(nullptr));
  EXPECT_EQ(world.GetNavGrid(), kept);
}

TEST(WorldNavigation, FightersAreListedOnceAndMissingBodyMeshesAreSkipped) {
  CSarvokWorld world(nullptr, nullptr);
  world.AddFighterId(-1);
  world.AddFighterId(7);
  world.AddFighterId(7);
  world.AddFighterId(9);
  EXPECT_EQ(world.GetFighterIds(), (std::vector<int32_t>{7, 9}));
  world.EnvironmentNuke();
  EXPECT_TRUE(world.GetFighterIds().empty());
  CResourceCache cache;
  world.SetResourceCache(&cache);
  EXPECT_FALSE(world.PreloadFighterMeshesNow());
  world.SetResourceCache(nullptr);
}

// A device with hardware transform and lighting draws the terrain through
// its sections, and its polygons are then not renderable: they must still
// take their walkable and cover flags.
TEST_F(CNavigationTest, PolygonsThatAreNotRenderableStillTakeTheirFlags) {
  EXPECT_FALSE(LoadWith({}));
  level.WriteFile("navflags.bin", Image(FileFor(firstBox, firstFace, leveltest::kLevelWords, leveltest::kLevelWords)));
  CSyntheticLevel::Run run(level.sFolder);
  CSarvokLevelLoader loader(run.world);
  ASSERT_TRUE(loader.Load(run.world.matchSettings));
  CTerrainPolygon* p = FindPolygon(run.world, firstFace);
  ASSERT_NE(p, nullptr);
  p->uObjectFlags &= ~(ObjectFlags::Renderable | kCoverFlag);
  ASSERT_TRUE(run.world.LoadWalkableFlags());
  EXPECT_NE(p->uObjectFlags & kCoverFlag, 0u);
}
