#include <gtest/gtest.h>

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
  EXPECT_EQ(names[0], "Attacks.ini");
  EXPECT_EQ(names[1], "Globals.INI");
  EXPECT_TRUE(plat::WildcardMatch("visnodes_map?_*.bin", "VISNODES_map3_depth5.bin"));
  EXPECT_FALSE(plat::WildcardMatch("*.ini", "a.ini.bak"));
}

TEST(PathResolve, AtomicWriteReplacesWholeFile) {
  CTempDir dir;
  std::string p = dir.File("teams.dat");
  ASSERT_TRUE(plat::WriteWholeFileAtomic(p, "first", 5));
  ASSERT_TRUE(plat::WriteWholeFileAtomic(p, "2nd", 3));
  std::vector<uint8_t> back;
  ASSERT_TRUE(plat::ReadWholeFile(p, back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "2nd");
  EXPECT_EQ(plat::ListDirectory(dir.Path() + "/*").size(), 1u);
}
