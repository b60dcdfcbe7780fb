/*
 * Checks how the argument text is built from argv and parsed into CommandLineOptions, and the two
 * text helpers for reading a value and finding a substring. Most tests parse a literal string and
 * compare the resulting fields; two go through BuildArgumentText first. Refused or absent values
 * show up as the field's default: -1 for level and visibility depth, 8 for the chunk pair, an
 * empty string for name and address.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/cmdline/CommandLine.h"

// An option counts when it stands as a word of its own, in either case: "-name" must not trigger
// "-n", nor "pvsuser" or "xpvs" trigger "pvs". The number may follow a blank or an equals sign,
// with or without blanks around it. The last row shows that a depth without a ray count is
// dropped.
TEST(CommandLine, OptionsAreWholeWords) {
  struct Case {
    const char* args;
    bool clear4;
    bool hasName;
    const char* name;
    int pvsDepth;
  } cases[] = {
      {"-n", true, false, "", -1},
      {"-name Bob", false, true, "Bob", -1},
      {"-NAME Bob -N", true, true, "Bob", -1},
      {"-name pvsuser rays 3", false, true, "pvsuser", -1},
      {"-name \"Big Zub\" -n", true, true, "Big Zub", -1},
      {"pvs 3 rays 100", false, false, "", 3},
      {"pvs=4.7 rays=9", false, false, "", 4},
      {"pvs = 2 rays = 50", false, false, "", 2},
      {"xpvs 3 rays 100", false, false, "", -1},
      {"pvs 3", false, false, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CommandLineOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.bClearFlag4, c.clear4);
    EXPECT_EQ(o.bHasName, c.hasName);
    EXPECT_EQ(o.sName, c.name);
    EXPECT_EQ(o.iPvsDepth, c.pvsDepth);
  }
}

TEST(CommandLine, ProgramPathIsNotSearched) {
  // The path holds both "pvs" and "-n" as bait; argument 0 has to be left out of the text for the
  // options to stay at their defaults.
  char prog[] = "/home/pvs/-n/sarvok";
  char a1[] = "-host";
  char* argv[] = {prog, a1};
  std::string text = BuildArgumentText(2, argv);
  EXPECT_EQ(text, "-host");
  CommandLineOptions o = ParseCommandLine(text);
  EXPECT_FALSE(o.bClearFlag4);
  EXPECT_EQ(o.iPvsDepth, -1);
  EXPECT_TRUE(o.bHost);
}

TEST(CommandLine, ArgumentsWithBlanksStayOneValue) {
  char prog[] = "sarvok";
  char a1[] = "-name";
  // An unquoted value ends at the first blank, so the built text must keep this argument together
  // or the name would come back as "Average".
  char a2[] = "Average Zub";
  char* argv[] = {prog, a1, a2};
  CommandLineOptions o = ParseCommandLine(BuildArgumentText(3, argv));
  EXPECT_EQ(o.sName, "Average Zub");
}

// Levels 0 to 19 are accepted. The digits must follow "-l" directly and the token must begin a
// word, otherwise the index stays -1.
TEST(CommandLine, LevelTokens) {
  struct Case {
    const char* args;
    int level;
  } cases[] = {
      {"-l0", 0}, {"-L19", 19}, {"-l7 -host", 7}, {"-l20", -1}, {"-l-1", -1}, {"-level", -1}, {"x-l3", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(ParseCommandLine(c.args).iLevelIndex, c.level);
  }
}

TEST(CommandLine, VisibilityNumbersAreTruncated) {
  CommandLineOptions o = ParseCommandLine("pvs 3.9 rays 100.5 batch");
  EXPECT_EQ(o.iPvsDepth, 3);
  EXPECT_EQ(o.iPvsRays, 100);
  EXPECT_TRUE(o.bBatch);
  EXPECT_TRUE(o.IsVisibilityPrecompute());
}

TEST(CommandLine, ChunkPairFallsBackTogether) {
  // 9 is out of range, and the valid 2 is discarded with it: the pair is taken whole or not at
  // all. A lone childa falls back the same way.
  CommandLineOptions o = ParseCommandLine("childa 9 childb 2");
  EXPECT_EQ(o.iChunkA, 8);
  EXPECT_EQ(o.iChunkB, 8);
  o = ParseCommandLine("childa 3 childb 5");
  EXPECT_EQ(o.iChunkA, 3);
  EXPECT_EQ(o.iChunkB, 5);
  o = ParseCommandLine("childa=3 childb = 5");
  EXPECT_EQ(o.iChunkA, 3);
  EXPECT_EQ(o.iChunkB, 5);
  o = ParseCommandLine("childa 3");
  EXPECT_EQ(o.iChunkA, 8);
  EXPECT_EQ(o.iChunkB, 8);
  // A negative chunk is refused with a message, leaving the default pair.
  testing::internal::CaptureStderr();
  o = ParseCommandLine("childa -1 childb 2");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("must not be negative"), std::string::npos);
  EXPECT_EQ(o.iChunkA, 8);
  EXPECT_EQ(o.iChunkB, 8);
}

TEST(CommandLine, ConnectAddress) {
  CommandLineOptions o = ParseCommandLine("-connect 10.0.0.7");
  EXPECT_TRUE(o.bConnect);
  EXPECT_EQ(o.sConnectAddress, "10.0.0.7");
  // The flag records that the option was given, while the address stays empty when a part exceeds
  // 255 or none follows.
  o = ParseCommandLine("-connect 10.0.300.7");
  EXPECT_TRUE(o.bConnect);
  EXPECT_EQ(o.sConnectAddress, "");
  o = ParseCommandLine("-connect");
  EXPECT_TRUE(o.bConnect);
  EXPECT_EQ(o.sConnectAddress, "");
  // Covers a part too large for 32 bits, too few and too many parts, trailing text, an empty part
  // and a part of four digits.
  for (const char* bad : {"99999999999.0.0.1", "1.2.3", "1.2.3.4.5", "1.2.3.4x", "1..3.4", "0001.2.3.4"}) {
    o = ParseCommandLine(std::string("-connect ") + bad);
    EXPECT_EQ(o.sConnectAddress, "") << bad;
  }
}

TEST(CommandLine, NumbersBeyondAnIntAreHeldToItsLimits) {
  // The fuzz input that found it: a ray count of 18888888880.
  CommandLineOptions o = ParseCommandLine("pvs 4 rays 18888888880 childa 1e30 childb 2");
  EXPECT_EQ(o.iPvsDepth, 4);
  EXPECT_EQ(o.iPvsRays, INT32_MAX);
  EXPECT_EQ(o.iChunkA, 8);
  EXPECT_EQ(o.iChunkB, 8);
  // -1e39 lies beyond even the range of a float and is held to the lower limit; a value that is
  // not a number becomes 0.
  o = ParseCommandLine("pvs -1e39 rays nan");
  EXPECT_EQ(o.iPvsDepth, INT32_MIN);
  EXPECT_EQ(o.iPvsRays, 0);
}

TEST(CommandLine, ValueReadingStaysInsideTheText) {
  std::string v = "old";
  // An option at the very end of the text is still found, and its empty value overwrites the old
  // string. An unclosed quote likewise ends with the text.
  EXPECT_TRUE(GetCommandLineValue("-name", "-name", v));
  EXPECT_EQ(v, "");
  EXPECT_TRUE(GetCommandLineValue("-name \"unterminated", "-name", v));
  EXPECT_EQ(v, "unterminated");
  EXPECT_FALSE(GetCommandLineValue("-names x", "-name", v));
  EXPECT_TRUE(GetCommandLineValue("-NAME Mixed", "-name", v));
  EXPECT_EQ(v, "Mixed");
  // The last argument asks for an exact match of case, so "-NAME" no longer counts.
  EXPECT_FALSE(GetCommandLineValue("-NAME Mixed", "-name", v, true));
}

TEST(CommandLine, FindSubstringNoCase) {
  const char* t = "Hello World";
  // The result points into the searched text itself, here at the W. An empty pattern gives null,
  // unlike strstr, which would return the start.
  EXPECT_EQ(FindSubstringNoCase(t, "WORLD"), t + 6);
  EXPECT_EQ(FindSubstringNoCase(t, "o w"), t + 4);
  EXPECT_EQ(FindSubstringNoCase(t, "worlds"), nullptr);
  EXPECT_EQ(FindSubstringNoCase(nullptr, "x"), nullptr);
  EXPECT_EQ(FindSubstringNoCase(t, nullptr), nullptr);
  EXPECT_EQ(FindSubstringNoCase(t, ""), nullptr);
}
