/*
 * Script libraries are built in memory, written, loaded and queried for routes. A library has
 * three rows of routes, and a cleared one holds a single default route in each row rather than
 * none. The loading tests feed raw words and compare both the result and the text logged to
 * stderr. The picking tests seed the logic random generator first, since route choice draws from
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "platform/PlatformRandom.h"
#include "support/TempDir.h"

namespace {

ScriptRoute Route(int32_t type, int32_t mode, int32_t queued, std::vector<TVector3> first,
                  std::vector<TVector3> second = {}) {
  ScriptRoute r;
  r.iType = type;
  r.iMode = mode;
  r.iQueuedMode = queued;
  r.vFirstPoints = std::move(first);
  r.vSecondPoints = std::move(second);
  return r;
}

void ExpectCleared(const CScriptLibrary& lib) {
  EXPECT_EQ(lib.uVersion, 2u);
  for (int row = 0; row < 3; ++row) {
    // The assert also guards front() on the next line, which needs a row that isn't empty.
    ASSERT_EQ(lib.GetRow(row).size(), 1u) << "row " << row;
    const ScriptRoute& r = lib.GetRow(row).front();
    EXPECT_EQ(r.iType, 0);
    EXPECT_EQ(r.iMode, 0);
    EXPECT_EQ(r.iQueuedMode, -1);
    EXPECT_TRUE(r.vFirstPoints.empty() && r.vSecondPoints.empty());
  }
}

// version, then per row a count and the given raw words.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  CByteWriter out;
  for (uint32_t w : words) out.U32(w);
  return out.Buffer();
}

// The log is the return value, so the load result comes back through ok. Stderr is captured around
// the load alone.
std::string LoadLogged(CScriptLibrary& lib, const std::vector<uint8_t>& bytes, bool& ok) {
  testing::internal::CaptureStderr();
  ok = lib.LoadFromMemory(bytes.data(), bytes.size());
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(ScriptLibrary, RoundTripsThroughTheFileAndKeepsDefaultsOfEmptyRows) {
  CScriptLibrary lib;
  lib.GetRow(0) = {Route(1, 1, 0, {{1, 2, 3}, {4.5f, -5, 6}}, {{7, 8, 9}}), Route(2, 1, -1, {{10, 11, 12}})};
  lib.GetRow(1).clear();  // written with count 0
  lib.GetRow(2) = {Route(0, 0, -1, {}, {{0.25f, 0.5f, 0.75f}})};
  const std::vector<uint8_t> bytes = WriteScriptLibrary(lib);
  // 4 version + 3 counts + routes of 20 + 12 x points.
  EXPECT_EQ(bytes.size(), 4u + 12u + (20u + 36u) + (20u + 12u) + (20u + 12u));

  CTempDir dir;
  const std::string path = dir.File("scriptlib.bin");
  ASSERT_TRUE(SaveScriptLibrary(lib, path));
  CScriptLibrary back;
  ASSERT_TRUE(back.Load(path));
  ASSERT_EQ(back.GetRow(0).size(), 2u);
  const ScriptRoute& r = back.GetRow(0)[0];
  EXPECT_EQ(r.iType, 1);
  EXPECT_EQ(r.iMode, 1);
  EXPECT_EQ(r.iQueuedMode, 0);
  ASSERT_EQ(r.vFirstPoints.size(), 2u);
  EXPECT_EQ(r.vFirstPoints[1], (TVector3{4.5f, -5, 6}));
  ASSERT_EQ(r.vSecondPoints.size(), 1u);
  EXPECT_EQ(r.vSecondPoints[0], (TVector3{7, 8, 9}));
  EXPECT_EQ(back.GetRow(0)[1].iQueuedMode, -1) << "0xFFFFFFFF reads back as none";
  ASSERT_EQ(back.GetRow(1).size(), 1u) << "a row of count 0 keeps its default route";
  EXPECT_TRUE(back.GetRow(1)[0].vFirstPoints.empty());
  ASSERT_EQ(back.GetRow(2).size(), 1u);
  EXPECT_EQ(back.GetRow(2)[0].vSecondPoints[0], (TVector3{0.25f, 0.5f, 0.75f}));
}

TEST(ScriptLibrary, RefusedFilesLeaveTheLibraryCleared) {
  const uint32_t kNone = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* log;
  };
  // The words are the version, then for each row a route count, then for each route its type,
  // mode, queued mode and two point counts, followed by the points. Two points need 24 bytes where
  // 12 remain. 0x15555556 x 12 is 2^32 + 8, so in 32 bits it would wrap to 8, exactly the bytes
  // left, and pass a careless size check. The log text needs to match only in part.
  const std::vector<Case> cases = {
      {"version 1", Words({1, 0, 0, 0}), "Bad Script Library Version!\n"},
      {"empty file", {}, "Bad Script Library Version!\n"},
      {"short version", {2, 0}, "Bad Script Library Version!\n"},
      {"missing row count", Words({2, 0, 0}), "before the count of row 2"},
      {"route count past the end", Words({2, 0xFFFFFFFFu}), "past the end"},
      {"record header cut short", Words({2, 1, 0, 1, kNone}), "past the end"},
      {"points past the end", Words({2, 1, 0, 1, kNone, 2, 0, 0, 0, 0}), "past the end"},
      // (P + Q) x 12 wraps to 0 in 32 bits.
      {"point counts wrapping 32 bits", Words({2, 1, 0, 1, kNone, 0x80000000u, 0x80000000u, 0, 0}),
       "past the end"},
      {"counts that multiply past 32 bits", Words({2, 1, 0, 1, kNone, 0x15555556u, 0, 0, 0}), "past the end"},
  };
  for (const Case& c : cases) {
    CScriptLibrary lib;
    // The extra route makes the library differ from a cleared one, so the check after the load
    // proves that a refusal resets it.
    lib.GetRow(0).push_back(Route(1, 1, -1, {{1, 1, 1}}));
    // Starts as true so that a false afterwards must come from the load.
    bool ok = true;
    const std::string log = LoadLogged(lib, c.bytes, ok);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(log.find(c.log), std::string::npos) << c.name << ": " << log;
    ExpectCleared(lib);
  }

  CTempDir dir;
  CScriptLibrary lib;
  testing::internal::CaptureStderr();
  // A file that can't be opened must clear the library just as bad contents do, and log the path
  // and the working directory.
  EXPECT_FALSE(lib.Load(dir.File("missing.bin")));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Error Loading File: '"), std::string::npos);
  EXPECT_NE(log.find("Current Working Directory: "), std::string::npos);
  ExpectCleared(lib);

  // Read from its file, a refusal names the file after the reason.
  const std::string old = dir.Write("scriptlib.bin", Words({1, 0, 0, 0}));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(lib.Load(old));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Bad Script Library Version!\nCScriptLibrary: '" + old + "' was refused"), std::string::npos)
      << log;
  ExpectCleared(lib);
}

TEST(ScriptLibrary, UnknownModesAreLoggedAndKept) {
  CScriptLibrary lib;
  bool ok = false;
  // Row 0 holds one route of type 1 with mode 7, queued mode 9 and no points; the last two zeros
  // are the counts of rows 1 and 2.
  const std::string log =
      LoadLogged(lib, Words({2, 1, 1, 7, 9, 0, 0, 0, 0}), ok);
  EXPECT_TRUE(ok) << "an odd mode is no reason to refuse the file";
  EXPECT_NE(log.find("unknown mode 7"), std::string::npos) << log;
  EXPECT_NE(log.find("unknown queued mode 9"), std::string::npos) << log;
  ASSERT_EQ(lib.GetRow(0).size(), 1u);
  EXPECT_EQ(lib.GetRow(0)[0].iType, 1);
  EXPECT_EQ(lib.GetRow(0)[0].iMode, 7);
  EXPECT_EQ(lib.GetRow(0)[0].iQueuedMode, 9);
  EXPECT_EQ(lib.GetRow(1).size(), 1u);
  EXPECT_EQ(lib.GetRow(2).size(), 1u);
}

TEST(ScriptLibrary, PickRouteChoosesKindsByTheDrawRules) {
  CScriptLibrary lib;
  // No type-2 routes: a wish for type 0 takes type 1 five times out of six.
  lib.GetRow(0) = {Route(0, 1, -1, {{0, 0, 0}}), Route(1, 1, -1, {{1, 0, 0}}), Route(1, 1, -1, {{2, 0, 0}})};
  plat::SRand(77);
  int ones = 0;
  const int kTrials = 6000;
  for (int i = 0; i < kTrials; ++i) ones += lib.PickRoute(0, 0).iType == 1 ? 1 : 0;
  // With 6000 draws the share's standard deviation is about 0.005, so a tolerance of 0.03 leaves
  // ample room, and the fixed seed makes the outcome repeatable.
  EXPECT_NEAR(static_cast<double>(ones) / kTrials, 5.0 / 6.0, 0.03);

  // Only type-0 routes: every wish ends at type 0, picked among them.
  lib.GetRow(1) = {Route(0, 1, -1, {{0, 0, 0}}), Route(0, 1, -1, {{5, 0, 0}})};
  bool sawSecond = false;
  // Wishes 1 and 2 have no routes in this row and must fall back to type 0 rather than fail.
  for (int wish = 0; wish < 3; ++wish)
    for (int i = 0; i < 50; ++i) {
      const ScriptRoute& r = lib.PickRoute(1, wish);
      EXPECT_EQ(r.iType, 0);
      sawSecond = sawSecond || r.vFirstPoints[0].x == 5.0f;
    }
  EXPECT_TRUE(sawSecond);

  // Same seed, same picks.
  auto sequence = [&lib]() {
    // Seeding inside the lambda restarts the generator for each call; without it the second list
    // would continue from the first.
    plat::SRand(5);
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) xs.push_back(lib.PickRoute(0, 2).vFirstPoints[0].x);
    return xs;
  };
  EXPECT_EQ(sequence(), sequence());

  // Comparing addresses shows that the route returned is the one inside the row, not a copy.
  EXPECT_EQ(&lib.PickRoute(2, 1), &lib.GetRow(2).front()) << "a row of default routes gives its first";
  EXPECT_TRUE(lib.PickRoute(7, 0).vFirstPoints.empty()) << "a row outside the table gives a default route";
}

TEST(ScriptLibrary, PickRouteForLevelWorksInGroupsOfFive) {
  CScriptLibrary lib;
  std::vector<ScriptRoute>& row = lib.GetRow(2);
  // The first route gets x = -1, a marker value that no group pick may return.
  row = {Route(0, 0, -1, {{-1, 0, 0}})};
  // The route at position p has x = p - 1, so x tells which position was picked.
  for (int i = 0; i < 4; ++i) row.push_back(Route(0, 1, -1, {{static_cast<float>(i), 0, 0}}));
  plat::SRand(3);
  EXPECT_EQ(lib.PickRouteForLevel(0), nullptr) << "four routes of the kind: no group";

  // Ten type-0 routes after the first: two groups, starting at positions 1 and 6.
  for (int i = 4; i < 10; ++i) row.push_back(Route(0, 1, -1, {{static_cast<float>(i), 0, 0}}));
  bool sawGroup[2] = {false, false};
  for (int i = 0; i < 100; ++i) {
    const ScriptRoute* r = lib.PickRouteForLevel(0);
    ASSERT_NE(r, nullptr);
    const float x = r->vFirstPoints[0].x;
    // Groups starting at positions 1 and 6 give x = 0 and x = 5. Another value would mean a pick
    // from inside a group or the first route.
    ASSERT_TRUE(x == 0.0f || x == 5.0f) << x;
    sawGroup[x == 5.0f ? 1 : 0] = true;
  }
  EXPECT_TRUE(sawGroup[0] && sawGroup[1]);

  CScriptLibrary cleared;
  EXPECT_EQ(cleared.PickRouteForLevel(1), nullptr) << "the lone default route is counted, but makes no group";
  // Null and the first route are different answers. Null means the kind exists but has too few
  // routes for a group; the first route is returned when the row has none of that kind, as after
  // this change to type 7.
  cleared.GetRow(2).front().iType = 7;
  EXPECT_EQ(cleared.PickRouteForLevel(1), &cleared.GetRow(2).front()) << "no route of the kind: the first";
}
