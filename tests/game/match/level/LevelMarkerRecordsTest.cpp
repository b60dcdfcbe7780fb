/*
 * Checks the readers that turn a level mesh's marker attributes into team numbers, pickup setups,
 * file names and camera boxes. Helpers pack raw bytes into a MeshAttribute, and the tests compare
 * a reader's boolean answer and its output argument. Many blocks are cut short or malformed,
 * because the readers must refuse those instead of reading past the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/match/level/LevelMarkerRecords.h"
#include "scene/mesh/MeshAttribute.h"
#include "scene/mesh/MeshFlags.h"
#include "support/SyntheticLevel.h"

namespace {
MeshAttribute Attr(int32_t type, const std::vector<uint8_t>& data) {
  MeshAttribute a;
  a.iType = type;
  a.vData = data;
  return a;
}

std::vector<uint8_t> Pickup(int32_t mode, int32_t type, int32_t value, float fraction, float respawn) {
  // The two trailing zero words reserve space for the floats copied over them, giving mode at byte
  // 0, type at 4, value at 8, fraction at 12 and respawn at 16.
  std::vector<uint8_t> d = leveltest::Words({static_cast<uint32_t>(mode), static_cast<uint32_t>(type),
                                             static_cast<uint32_t>(value), 0, 0});
  std::memcpy(d.data() + 12, &fraction, 4);
  std::memcpy(d.data() + 16, &respawn, 4);
  return d;
}
}  // namespace

TEST(LevelMarkerRecords, ShortBlocksAreNotReadAsTeamZero) {
  // -5 shows whether a failed read touches the output. Word 1 needs bytes 4 to 7, so the six-byte
  // block must fail and leave it alone.
  int32_t team = -5;
  EXPECT_FALSE(ReadMarkerWord(Attr(1001, {}), 0, team));
  EXPECT_FALSE(ReadMarkerWord(Attr(60, {1, 0, 0, 0, 2, 0}), 1, team));
  EXPECT_EQ(team, -5);
  EXPECT_TRUE(ReadMarkerWord(Attr(60, leveltest::Words({9, 2})), 1, team));
  EXPECT_EQ(team, 2);
}

TEST(LevelMarkerRecords, PickupsTakeTheirTypeModuloTheRegistryAndRefuseBadOnes) {
  PickupSetup s;
  // An empty block is accepted and yields the defaults, unlike the eight-byte block refused at the
  // end.
  ASSERT_TRUE(ReadPickupMarker(Attr(1002, {}), 6, s));
  EXPECT_EQ(s.iMode, 0);
  EXPECT_EQ(s.iItemType, 0);
  EXPECT_FLOAT_EQ(s.fRespawnTime, 20.0f);
  EXPECT_FLOAT_EQ(s.fCountFraction, 0.5f);
  EXPECT_EQ(s.iPassedValue, -1);

  ASSERT_TRUE(ReadPickupMarker(Attr(1002, Pickup(1, 14, 7, 0.25f, 3.0f)), 6, s));
  EXPECT_EQ(s.iItemType, 2);  // 14 in six slots: a flag
  EXPECT_EQ(s.iMode, 1);
  EXPECT_EQ(s.iPassedValue, 7);
  EXPECT_FLOAT_EQ(s.fCountFraction, 0.25f);
  EXPECT_FLOAT_EQ(s.fRespawnTime, 3.0f);

  EXPECT_FALSE(ReadPickupMarker(Attr(1002, Pickup(0, -1, 0, 0.5f, 1.0f)), 6, s));  // negative type
  // The slot count is the divisor, so zero has to be refused before a modulo is taken.
  EXPECT_FALSE(ReadPickupMarker(Attr(1002, Pickup(0, 3, 0, 0.5f, 1.0f)), 0, s));   // empty registry
  EXPECT_FALSE(ReadPickupMarker(Attr(1002, leveltest::Words({0, 3})), 6, s));      // short block
}

TEST(LevelMarkerRecords, AttachSourceNamesAreTerminatedAndStayInsideTheDataRoot) {
  const std::string folder = "/tmp/x/data/terrain/Arena/";
  const std::string root = LevelDataRoot(folder);
  EXPECT_EQ(root, "/tmp/x/data");
  // A path without a data directory comes back unchanged.
  EXPECT_EQ(LevelDataRoot("levels/pit/"), "levels/pit/");

  // The third word holds the name's offset. The resize pads from the 12-byte header up to it, so
  // an offset below 12 would cut the header.
  auto arena = [](const std::string& name, uint32_t offset = 12) {
    std::vector<uint8_t> d = leveltest::Words({0, 2, offset});
    d.resize(offset, 0);
    d.insert(d.end(), name.begin(), name.end());
    d.push_back(0);
    return d;
  };
  struct Case {
    const char* what;
    MeshAttribute marker;
    bool ok;
  };
  std::vector<uint8_t> unterminated = {'d', 'a', 't', 'a', '/', 'x'};
  std::vector<uint8_t> arenaUnterminated = arena("tower.mesh");
  arenaUnterminated.pop_back();
  // Types 1017 and 1018 carry the name from byte 0, and it has to lie under data. Type 1020 names
  // are relative to the level folder: one step up from Arena is terrain, still under the root,
  // while four steps reach /tmp and are refused.
  const Case cases[] = {
      {"1017 inside data", Attr(1017, leveltest::Text("data/structures/tower.mesh")), true},
      {"1018 inside data", Attr(1018, leveltest::Text("DATA\\structures\\tower.mesh")), true},
      {"1017 unterminated", Attr(1017, unterminated), false},
      {"1017 outside data", Attr(1017, leveltest::Text("settings.dat")), false},
      {"1017 climbing out", Attr(1017, leveltest::Text("data/../../etc/passwd")), false},
      {"1017 absolute", Attr(1017, leveltest::Text("/etc/passwd")), false},
      {"1020 in the level", Attr(1020, arena("tower.mesh")), true},
      {"1020 up into data", Attr(1020, arena("../shared.mesh")), true},
      {"1020 out of data", Attr(1020, arena("../../../../evil.mesh")), false},
      {"1020 unterminated", Attr(1020, arenaUnterminated), false},
      {"1020 offset outside", Attr(1020, leveltest::Words({0, 2, 400})), false},
      {"1020 short", Attr(1020, leveltest::Words({0, 2})), false},
      {"1020 drive", Attr(1020, arena("c:tower.mesh")), false},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(CheckAttachSourceName(c.marker, folder, root, out), c.ok) << c.what;
  }
  std::string out;
  ASSERT_TRUE(CheckAttachSourceName(Attr(1020, arena("tower.mesh")), folder, root, out));
  EXPECT_EQ(out, "/tmp/x/data/terrain/Arena/tower.mesh");
}

TEST(LevelMarkerRecords, CameraBoundsMarkersAreReadByNameAndMovedByTheirNode) {
  // 64 bytes of name, then six floats with the minimum corner first: 64 + 24 = 88.
  std::vector<uint8_t> d(88, 0);
  std::memcpy(d.data(), "level CameraBounds", 18);
  const float box[6] = {-1, -2, -3, 4, 5, 6};
  std::memcpy(d.data() + 64, box, sizeof(box));
  MeshAttribute a = Attr(meshattr::kCamera, d);
  // The node's origin shifts the box: min x is -1 + 10 = 9, max z is 6 + 30 = 36.
  a.transform.origin = {10, 20, 30};
  TAabb out;
  ASSERT_TRUE(ReadCameraBounds(a, out));
  EXPECT_FLOAT_EQ(out.min.x, 9.0f);
  EXPECT_FLOAT_EQ(out.max.z, 36.0f);
  MeshAttribute other = a;
  std::memcpy(other.vData.data(), "overview", 9);
  EXPECT_FALSE(ReadCameraBounds(other, out));
  other = a;
  // 80 bytes leave room for four of the six floats.
  other.vData.resize(80);
  EXPECT_FALSE(ReadCameraBounds(other, out));
  float zoom = 0;
  EXPECT_FALSE(ReadFlyOverCamera(Attr(107, leveltest::Words({3})), zoom));
  EXPECT_FALSE(ReadFlyOverCamera(Attr(107, leveltest::Words({1, 0})), zoom));
}
