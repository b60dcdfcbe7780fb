/*
 * Tests the batch job that splits a visibility build into chunks, one file each, and merges them
 * into a single result. Parameter ranges and exit codes come first, then jobs run inside the test
 * process in a scratch folder, then real visjob processes started through the shell. Coordination
 * shows up as files: a .xxx marker claims a chunk or the merge, a .bin holds its result, and
 * Nodes88 names the merged one. The tests prepare or remove such files, then check the outcome and
 * what is left in the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "VisibilityTestHelpers.h"
#include "core/ByteStream.h"
#include "platform/PlatformFile.h"
#include "spatial/octree/VisibilityFile.h"
#include "spatial/visibility/VisibilityChunkFile.h"
#include "spatial/visibility/VisibilityJob.h"
#include "support/TempDir.h"
#include "support/VisibilityScene.h"
#include "support/RequireAll.h"

namespace {
// Runs each test inside its own scratch folder, as the job works in the
// working directory.
class VisibilityJobFolder : public ::testing::Test {
protected:
  void SetUp() override {
    sOld = plat::GetWorkingDirectory();
    ASSERT_TRUE(plat::SetWorkingDirectory(tmp.Path()));
  }
  // The working directory belongs to the whole process, so later tests need the old one back. This
  // runs before the tmp member is destroyed.
  void TearDown() override { plat::SetWorkingDirectory(sOld); }

  // Leaving a and b at 8 asks for the whole job; values 0 to 7 pick one chunk.
  static VisibilityJobParams Params(int depth, int rays, bool batch, int a = 8, int b = 8) {
    VisibilityJobParams p;
    p.iMapIndex = 3;
    p.iDepth = depth;
    p.iRays = rays;
    p.bBatch = batch;
    p.iChunkA = a;
    p.iChunkB = b;
    return p;
  }
  // A chunk result of one record: node `id` sees itself.
  static std::vector<uint8_t> OneRecord(uint32_t id) {
    CByteWriter w;
    w.U32(1);
    w.U32(id);
    w.U32(COctreeVisList::kArrayForm);
    w.U32(1);
    w.U32(0);
    w.U32(id);
    return w.Buffer();
  }
  void WriteAllChunks(const VisibilityJobParams& p) {
    // b starts at a, giving 8 + 7 + ... + 1 = 36 files with ids 1 to 36. No id repeats, so a merge
    // of them all holds 36 records.
    uint32_t id = 1;
    for (int a = 0; a < 8; ++a)
      for (int b = a; b < 8; ++b, ++id)
        tmp.Write(VisibilityChunkFileName(p.iMapIndex, p.iDepth, p.iRays, a, b), OneRecord(id));
  }
  int CountChunkFiles() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) {
      std::string name = e.path().filename().string();
      // Chunk markers count as well as results, since only the prefix and the absence of Nodes88
      // are tested.
      if (name.find("Nodes88") == std::string::npos && name.rfind("visnodes_", 0) == 0) ++n;
    }
    return n;
  }

  CTempDir tmp;
  std::string sOld;
};

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// comparison or count in the test that reads it.
std::string ReadText(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

TEST(VisibilityJobParams, RangesAreChecked) {
  // The accepted rows reach the limits: depth 1 to 10, rays 0 to 1024, map index from 0, and
  // chunks either both 8 or both within 0 to 7, in either order. Each refused row breaks one of
  // these.
  struct Case {
    int depth, rays, map, a, b;
    bool ok;
  } cases[] = {
      {3, 17, 0, 8, 8, true},    {1, 0, 0, 0, 7, true},    {10, 1024, 19, 7, 0, true},
      {0, 17, 0, 8, 8, false},   {11, 17, 0, 8, 8, false}, {3, -1, 0, 8, 8, false},
      {3, 1025, 0, 8, 8, false}, {3, 17, -1, 8, 8, false}, {3, 17, 0, -1, 2, false},
      {3, 17, 0, 2, -3, false},  {3, 17, 0, 8, 2, false},  {3, 17, 0, 2, 9, false},
  };
  for (const Case& c : cases) {
    VisibilityJobParams p;
    p.iDepth = c.depth;
    p.iRays = c.rays;
    p.iMapIndex = c.map;
    p.iChunkA = c.a;
    p.iChunkB = c.b;
    EXPECT_EQ(CheckVisibilityJobParams(p), c.ok) << c.depth << " " << c.rays << " " << c.a << " " << c.b;
  }
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(1, 1, 1)));
  VisibilityJobParams bad;
  bad.iDepth = -2;
  VisibilityJobResult r = RunVisibilityJob(tree, bad, nullptr, nullptr);
  EXPECT_EQ(r, VisibilityJobResult::BadParameters);
  EXPECT_EQ(VisibilityJobExitCode(r), 2);
  EXPECT_EQ(VisibilityJobExitCode(VisibilityJobResult::Complete), 0);
  // Pending counts as success: the process has nothing more to do while another holds the rest.
  EXPECT_EQ(VisibilityJobExitCode(VisibilityJobResult::Pending), 0);
  EXPECT_EQ(VisibilityJobExitCode(VisibilityJobResult::WriteFailed), 1);
  EXPECT_EQ(VisibilityJobExitCode(VisibilityJobResult::MissingData), 1);
}

TEST_F(VisibilityJobFolder, SingleChunkWritesItsResultAndNoMarker) {
  CVisibilityScene scene(true);
  VisibilityJobParams p = Params(2, 5, false, 1, 5);
  EXPECT_EQ(RunVisibilityJob(scene.tree, p, nullptr, &scene.faces), VisibilityJobResult::Complete);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("visnodes_map3_depth2_rays5_Nodes15.bin", bytes));
  EXPECT_TRUE(CheckVisibilityChunk(bytes.data(), bytes.size(), nullptr));
  // The marker has to be gone once the result is in place, or the chunk would still look claimed.
  EXPECT_FALSE(plat::FileExists("visnodes_map3_depth2_rays5_Nodes15.xxx"));
}

TEST_F(VisibilityJobFolder, ResultThatCannotBeWrittenFailsTheJob) {
  CVisibilityScene scene(true);
  // A folder where the result should go: the rename onto it fails.
  std::filesystem::create_directory(tmp.File("visnodes_map3_depth1_rays2_Nodes00.bin"));
  // The entry inside keeps the folder from being removed as an empty one, so the result's place
  // stays blocked.
  std::filesystem::create_directory(tmp.File("visnodes_map3_depth1_rays2_Nodes00.bin/x"));
  VisibilityJobResult r = RunVisibilityJob(scene.tree, Params(1, 2, false, 0, 0), nullptr, &scene.faces);
  EXPECT_EQ(r, VisibilityJobResult::WriteFailed);
  EXPECT_NE(VisibilityJobExitCode(r), 0);
}

TEST_F(VisibilityJobFolder, FolderWithAllResultsMergesAtOnce) {
  VisibilityJobParams p = Params(2, 4, true);
  WriteAllChunks(p);
  CVisibilityScene scene(false);
  EXPECT_EQ(RunVisibilityJob(scene.tree, p, nullptr, &scene.faces), VisibilityJobResult::Complete);
  std::vector<uint8_t> merged;
  ASSERT_TRUE(plat::ReadWholeFile("visnodes_map3_depth2_rays4_Nodes88.bin", merged));
  uint32_t records = 0;
  ASSERT_TRUE(CheckVisibilityChunk(merged.data(), merged.size(), &records));
  EXPECT_EQ(records, 36u);
  EXPECT_EQ(CountChunkFiles(), 0);
  EXPECT_FALSE(plat::FileExists("visnodes_map3_depth2_rays4_Nodes88.xxx"));
}

TEST_F(VisibilityJobFolder, DamagedChunkStopsTheMergeAndKeepsTheChunks) {
  VisibilityJobParams p = Params(2, 4, true);
  WriteAllChunks(p);
  // Chunk 0,4 is the fifth written, so this record keeps the id it had and differs only in length:
  // 22 bytes instead of 24, ending inside the last word.
  std::vector<uint8_t> cut = OneRecord(5);
  cut.erase(cut.end() - 2, cut.end());
  tmp.Write("visnodes_map3_depth2_rays4_Nodes04.bin", cut);
  CVisibilityScene scene(false);
  VisibilityJobResult r = RunVisibilityJob(scene.tree, p, nullptr, &scene.faces);
  EXPECT_EQ(r, VisibilityJobResult::MissingData);
  EXPECT_NE(VisibilityJobExitCode(r), 0);
  EXPECT_FALSE(plat::FileExists("visnodes_map3_depth2_rays4_Nodes88.bin"));
  // The merge marker is released on failure too, so the merge can be tried again once the chunk is
  // replaced.
  EXPECT_FALSE(plat::FileExists("visnodes_map3_depth2_rays4_Nodes88.xxx"));
  EXPECT_EQ(CountChunkFiles(), 36);
}

TEST_F(VisibilityJobFolder, HeldMergeMarkerLeavesTheMergeToItsOwner) {
  VisibilityJobParams p = Params(2, 4, true);
  WriteAllChunks(p);
  tmp.WriteText("visnodes_map3_depth2_rays4_Nodes88.xxx", "held");
  CVisibilityScene scene(false);
  // All chunks are ready, so the marker alone decides: the job returns without merging and leaves
  // the chunks where they are.
  EXPECT_EQ(RunVisibilityJob(scene.tree, p, nullptr, &scene.faces), VisibilityJobResult::Pending);
  EXPECT_FALSE(plat::FileExists("visnodes_map3_depth2_rays4_Nodes88.bin"));
  EXPECT_EQ(CountChunkFiles(), 36);
}

// The stand-in process: visjob runs the job driver on the synthetic level.
class VisibilityJobProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    // Made absolute because the commands change folder before they start it.
    exe = std::filesystem::absolute("visjob").string();
    if (!std::filesystem::exists(exe)) SARVOK_SKIP_OR_FAIL() << "visjob is not built beside the tests";
  }
  std::string Command(const std::string& args, const std::string& log) const {
    return exe + " -l0 pvs 3 rays 17 batch " + args + " > " + tmp.File(log) + " 2>&1";
  }
  int Run(const std::string& args, const std::string& log) const {
    int status = std::system(("cd " + tmp.Path() + " && " + Command(args, log)).c_str());
    // A shell ended by a signal gives -1; when only the program dies, the shell passes on a
    // non-zero code. Either way a crash does not look like 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string MergedName() const { return tmp.File("visnodes_map0_depth3_rays17_Nodes88.bin"); }
  void ExpectWallInMergedFile() const {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(MergedName(), bytes));
    CVisibilityScene scene(true);
    // The lists are cleared first so that what Sees finds comes from the loaded file alone.
    scene.tree.GetRoot()->ClearVisLists();
    ASSERT_TRUE(scene.tree.LoadVisData(bytes.data(), bytes.size()));
    const TVector3 left[] = {{10, 10, 5}, {20, 50, 40}}, right[] = {{54, 10, 5}, {40, 50, 40}};
    for (const TVector3& l : left) {
      for (const TVector3& r : right) {
        EXPECT_FALSE(Sees(scene.tree, l, r));
        EXPECT_FALSE(Sees(scene.tree, r, l));
      }
      for (const TVector3& o : left) EXPECT_TRUE(Sees(scene.tree, l, o));
    }
    for (const TVector3& r : right)
      for (const TVector3& o : right) EXPECT_TRUE(Sees(scene.tree, r, o));
  }
  int LeftoverFiles() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) {
      std::string name = e.path().filename().string();
      // Only the merged .bin is exempt, so a marker left over from the merge counts too.
      if (name.rfind("visnodes_", 0) == 0 && name.find("Nodes88.bin") == std::string::npos) ++n;
    }
    return n;
  }

  std::string exe;
  CTempDir tmp;
};

TEST_F(VisibilityJobProcesses, TwoProcessesSplitTheBatchAndOneMerges) {
  // The first cd belongs to the first background job, so the second needs its own. Each exit code
  // goes to a file because a bare wait returns 0 whatever the jobs returned.
  std::string both = "cd " + tmp.Path() + " && (" + Command("", "a.txt") + "; echo $? > a.rc) & (cd " + tmp.Path() +
                     " && " + Command("", "b.txt") + "; echo $? > b.rc) & wait";
  // Single quotes keep the outer shell from expanding $? before bash runs the line.
  ASSERT_EQ(std::system(("bash -c '" + both + "'").c_str()), 0);
  EXPECT_EQ(ReadText(tmp.File("a.rc")), "0\n");
  EXPECT_EQ(ReadText(tmp.File("b.rc")), "0\n");
  std::string a = ReadText(tmp.File("a.txt")), b = ReadText(tmp.File("b.txt"));
  // Every chunk computed exactly once between them, and one merge.
  const std::string chunkDone = "nodes after optimization";
  // Only the sum is fixed; how the chunks divide between the two depends on timing.
  EXPECT_EQ(CountOf(a, chunkDone) + CountOf(b, chunkDone), 36) << a << b;
  EXPECT_EQ(CountOf(a, "Visibility merge: ") + CountOf(b, "Visibility merge: "), 1);
  EXPECT_EQ(LeftoverFiles(), 0);
  ExpectWallInMergedFile();
}

TEST_F(VisibilityJobProcesses, KilledProcessLeavesItsMarkerUntilRemovedByHand) {
  EXPECT_NE(Run("crash", "crash.txt"), 0);
  const std::string marker = "visnodes_map0_depth3_rays17_Nodes00.xxx";
  ASSERT_TRUE(std::filesystem::exists(tmp.File(marker)));

  EXPECT_EQ(Run("", "second.txt"), 0);
  std::string second = ReadText(tmp.File("second.txt"));
  // The marker left on chunk 0,0 reads as another process's claim, so this run does the other 35,
  // does not merge and still exits with 0.
  EXPECT_EQ(CountOf(second, "nodes after optimization"), 35);
  EXPECT_NE(second.find("marker '" + marker + "' remains"), std::string::npos) << second;
  EXPECT_FALSE(std::filesystem::exists(MergedName()));

  // With the marker gone only chunk 0,0 lacks a result, so the third run computes that one and
  // then has all 36 to merge.
  std::filesystem::remove(tmp.File(marker));
  EXPECT_EQ(Run("", "third.txt"), 0);
  std::string third = ReadText(tmp.File("third.txt"));
  EXPECT_EQ(CountOf(third, "nodes after optimization"), 1);
  EXPECT_EQ(CountOf(third, "Visibility merge: "), 1);
  EXPECT_EQ(LeftoverFiles(), 0);
  ExpectWallInMergedFile();
}
