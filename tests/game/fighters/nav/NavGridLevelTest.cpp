// The grid laid out and flooded from a level's own static mesh: the
// "string,GridOrigin" marker and the teams' start markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/fighters/nav/NavGrid.h"
#include "scene/mesh/MeshFlags.h"
#include "support/PhysicsMeshes.h"
#include "support/WorldTestObjects.h"

namespace {

// The bytes of the string with a closing zero, as marker text is stored.
std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

// Lowest byte first: 2 becomes 02 00 00 00.
std::vector<uint8_t> Word(uint32_t w) {
  return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
          static_cast<uint8_t>(w >> 24)};
}

// Builds a level from a floor mesh with markers on it, places it in the world and lets the grid
// read its layout from there. Marker positions are local to the mesh, so the placement at (14, 14)
// shifts them: local (-10, -9) lies at (4, 5) in the world.
class NavLevel : public ::testing::Test {
protected:
  // A floor of 24 by 24 at height 0.5, placed so that it spans 2 .. 26.
  CNavGrid& Load(const std::vector<MeshDescription::Attribute>& markers) {
    MeshDescription floor = phystest::Floor(12, 2.0f, 0.5f);
    for (const auto& m : markers) floor.vAttributes.push_back(m);
    mesh = phystest::Build(floor);
    EXPECT_NE(mesh, nullptr);
    TTransform place = TTransform::Identity();
    place.origin = {14, 14, 0};
    EXPECT_NE(world.AddStaticMesh(mesh.get(), place, true, false), nullptr);
    grid = std::make_unique<CNavGrid>(&world);
    testing::internal::CaptureStderr();
    // The layout has to be read before the nodes are allocated, because their number and places
    // come from it. The captured log covers both calls.
    grid->InitFromLevel();
    EXPECT_TRUE(grid->AllocateNodes());
    buildLog = testing::internal::GetCapturedStderr();
    return *grid;
  }
  static MeshDescription::Attribute Marker(int32_t type, const TVector3& local, std::vector<uint8_t> data) {
    return phystest::Entry(type, local, std::move(data));
  }

  // Order matters: the world is constructed with the log and must not outlive it, and the grid,
  // which points at the world, is declared later and so destroyed first.
  CWorldLog log;
  CProbeWorld world{log};
  std::unique_ptr<ShadedMesh> mesh;
  std::unique_ptr<CNavGrid> grid;
  std::string buildLog;
};

}  // namespace

TEST_F(NavLevel, TheOriginMarkerLaysTheGridAndStartMarkersFloodIt) {
  CNavGrid& g = Load({Marker(meshattr::kTextMarker, {-10, -9, 0.5f}, Text("string,GridOrigin,width=12,height=8")),
                      Marker(CNavGrid::kStartMarkerType, {-6, -6, 0.5f}, Word(2))});
  EXPECT_EQ(g.GetWidth(), 12);
  EXPECT_EQ(g.GetHeight(), 8);
  EXPECT_EQ(g.GetOrigin(), (TVector3{4, 5, 0.5f}));
  // 12 * 8 = 96 cells, numbered row by row, so the last one, 95, is column 11 of row 7.
  ASSERT_EQ(g.GetNodeCount(), 96);
  EXPECT_NEAR(g.GetNode(0)->position.z, 0.5f, 1e-3f);
  EXPECT_EQ(g.GetNode(95)->position.x, 4.0f + 11);
  EXPECT_EQ(g.GetNode(95)->position.y, 5.0f + 7);
  int walkable = 0;
  for (int i = 0; i < g.GetNodeCount(); ++i) walkable += g.GetNode(i)->IsWalkable() ? 1 : 0;
  // The start marker lies at (8, 8) in the world, inside the grid, and no obstacle stops the flood
  // before the edges.
  EXPECT_EQ(walkable, 96) << "team 2's marker floods the open floor";
  EXPECT_NE(buildLog.find("ms to build path nodes.\n"), std::string::npos);
}

TEST_F(NavLevel, WithoutTheMarkerTheDefaultSquareSitsAtTheFirstStartMarkersHeight) {
  // The first marker carries number 0 and height 3.0, the second number 4 and height 0.75. Only
  // the second may set the height, while the default x and y ignore both markers.
  CNavGrid& g = Load({Marker(CNavGrid::kStartMarkerType, {0, 0, 3.0f}, Word(0)),
                      Marker(CNavGrid::kStartMarkerType, {1, 1, 0.75f}, Word(4))});
  EXPECT_EQ(g.GetWidth(), 100);
  EXPECT_EQ(g.GetHeight(), 100);
  EXPECT_EQ(g.GetOrigin(), (TVector3{1010, 1010, 0.75f})) << "marker number 0 is passed over";
  // Far from the floor: nothing under the cells, nothing flooded there but
  // the cell under the marker.
  EXPECT_EQ(g.GetNode(5)->position.z, 0.75f);
}

TEST_F(NavLevel, AMarkerWithABadSizeKeepsItsOriginWithTheDefaultSize) {
  // Covers zero, negative, a number too large for any integer type, a product of 2^32 that would
  // wrap to 0 in 32 bits, a word in place of a number, and no size at all.
  for (const char* text : {"string,GridOrigin,width=0,height=5", "string,GridOrigin,width=-3,height=5",
                           "string,GridOrigin,width=99999999999999999999,height=5",
                           "string,GridOrigin,width=65536,height=65536", "string,GridOrigin,width=ten,height=5",
                           "string,GridOrigin"}) {
    // Load replaces `mesh`, which owns what the world was given, so the previous round's level is
    // taken out of the world first. Its marker would otherwise remain beside the new one.
    world.EnvironmentNuke();
    CNavGrid& g = Load({Marker(meshattr::kTextMarker, {-10, -10, 0.5f}, Text(text))});
    const std::string& log = buildLog;
    EXPECT_EQ(g.GetWidth(), 100) << text;
    EXPECT_EQ(g.GetHeight(), 100) << text;
    EXPECT_EQ(g.GetOrigin(), (TVector3{4, 4, 0.5f})) << text;
    EXPECT_NE(log.find("CNavGrid: "), std::string::npos) << text;
  }
}
