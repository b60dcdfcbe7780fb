/*
 * Checks path lookup, wildcard listing and whole-file reads and writes against real files, mostly
 * in a temporary folder that each test makes for itself. Names are stored in one case and asked
 * for in another, so a match has to come from the lookup. The /proc reads are compared with a
 * plain ifstream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/PlatformFile.h"
#include "support/TempDir.h"

TEST(PathResolve, BackslashesAndMixedCaseFindTheRealFile) {
  CTempDir dir;
  dir.WriteText("Data/Sounds/Crowd.WAV", "x");
  const std::string root = dir.Path();
  struct Case {
    std::string in, want;
  } cases[] = {
      {root + "\\data\\sounds\\crowd.wav", root + "/Data/Sounds/Crowd.WAV"},
      {root + "/DATA/SOUNDS/CROWD.wav", root + "/Data/Sounds/Crowd.WAV"},
      {root + "/Data/Sounds/Crowd.WAV", root + "/Data/Sounds/Crowd.WAV"},
      // A missing component keeps the rest as written.
      {root + "\\data\\nothing\\Crowd.wav", root + "/Data/nothing/Crowd.wav"},
  };
  // In the last case "data" still becomes "Data" and the backslashes still turn, but after the
  // missing "nothing" the name stays "Crowd.wav".
  for (const auto& c : cases) EXPECT_EQ(plat::ResolvePath(c.in), c.want) << c.in;
  EXPECT_TRUE(plat::FileExists(root + "\\DATA\\sounds\\crowd.wav"));
}

TEST(PathResolve, WildcardListingIsCaseBlind) {
  CTempDir dir;
  dir.WriteText("data/Globals.INI", "");
  dir.WriteText("data/Attacks.ini", "");
  dir.WriteText("data/readme.txt", "");
  auto names = plat::ListDirectory(dir.Path() + "\\DATA\\*.ini");
  ASSERT_EQ(names.size(), 2u);
  // Globals.INI was written first, so these indices also pin the order of the listing.
  EXPECT_EQ(names[0], "Attacks.ini");
  EXPECT_EQ(names[1], "Globals.INI");
  EXPECT_TRUE(plat::WildcardMatch("visnodes_map?_*.bin", "VISNODES_map3_depth5.bin"));
  // The pattern must cover the whole name, so a trailing ".bak" spoils the match.
  EXPECT_FALSE(plat::WildcardMatch("*.ini", "a.ini.bak"));
}

TEST(PathResolve, AtomicWriteReplacesWholeFile) {
  CTempDir dir;
  std::string p = dir.File("teams.dat");
  ASSERT_TRUE(plat::WriteWholeFileAtomic(p, "first", 5));
  // Shorter than the first text on purpose: bytes left over from it would read back as "2ndst".
  ASSERT_TRUE(plat::WriteWholeFileAtomic(p, "2nd", 3));
  std::vector<uint8_t> back;
  ASSERT_TRUE(plat::ReadWholeFile(p, back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "2nd");
  // No helper file may stay behind next to the target.
  EXPECT_EQ(plat::ListDirectory(dir.Path() + "/*").size(), 1u);
}

// Files of /proc report a size of 0 whatever they hold; they are read to
// their end, while a truly empty file still reads as empty.
TEST(PathResolve, FilesReportingSizeZeroAreReadToTheirEnd) {
  // cpuinfo runs to a few kilobytes a processor: past one read chunk.
  std::vector<uint8_t> cpus;
  ASSERT_TRUE(plat::ReadWholeFile("/proc/cpuinfo", cpus));
  ASSERT_EQ(plat::GetFileSize("/proc/cpuinfo"), 0);
  std::ifstream in("/proc/cpuinfo");
  const std::string direct((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto processors = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("\nprocessor"); at != std::string::npos; at = text.find("\nprocessor", at + 1)) ++n;
    return n;
  };
  // The content can change between the two reads, so rough size and processor count are compared,
  // not bytes.
  EXPECT_EQ(cpus.size() > 4096, direct.size() > 4096);
  EXPECT_EQ(processors(std::string(cpus.begin(), cpus.end())), processors(direct));
  EXPECT_EQ(cpus.back(), '\n');

  std::vector<uint8_t> meminfo;
  ASSERT_TRUE(plat::ReadWholeFile("/proc/meminfo", meminfo));
  EXPECT_EQ(std::string(meminfo.begin(), meminfo.begin() + 9), "MemTotal:");

  CTempDir dir;
  dir.WriteText("empty.dat", "");
  // Filled beforehand to show that reading an empty file clears old content.
  std::vector<uint8_t> empty{1, 2};
  EXPECT_TRUE(plat::ReadWholeFile(dir.File("empty.dat"), empty));
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(plat::ReadWholeFile(dir.File("missing.dat"), empty));
}
