/*
 * Writes small ini files to a temporary directory and checks what GetPrivateProfileString returns
 * for single values, defaults, short buffers and name lists. The value and list tests share one
 * text that packs the parsing edge cases together, so a change to that text alters the expected
 * values and the expected list lengths alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ini/PrivateProfile.h"
#include "support/TempDir.h"

namespace {

// Line ends are mixed on purpose, CRLF first and bare LF from the second header on, and the last
// line has none, so the parser must accept all three endings.
const char* kIni =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "[Weapons]\r\n"
    "  Sword  =  12 \r\n"
    "Axe=\"  quoted keeps blanks  \"\r\n"
    "Mace='single'\r\n"
    "Half=\"unbalanced\r\n"
    "sword=second spelling loses\r\n"
    "   ; indented comment\r\n"
    "Note=a ; not a comment\r\n"
    "Empty=\r\n"
    "Bare\r\n"
    "[ Armour ]\n"
    "Helm=3\n"
    "[weapons]\n"
    "Spear=repeated section is never reached\n"
    "[Last]\n"
    "Tail=no line end";

std::string Get(const std::string& file, const char* section, const char* key, const char* def = "dflt") {
  char buf[256];
  GetPrivateProfileString(section, key, def, buf, sizeof(buf), file.c_str());
  return buf;
}

TEST(PrivateProfile, ValueRules) {
  CTempDir dir;
  std::string f = dir.WriteText("rules.ini", kIni);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Weapons", "Sword", "12"},
      {"WEAPONS", "sWoRd", "12"},  // names compare without case, first key wins
      {"Weapons", "Axe", "  quoted keeps blanks  "},
      {"Weapons", "Mace", "single"},
      {"Weapons", "Half", "\"unbalanced"},
      {"Weapons", "Note", "a ; not a comment"},
      {"Weapons", "Empty", ""},
      {"Weapons", "Bare", ""},
      {"Weapons", "Spear", "dflt"},  // lives in a repeated header
      {"Armour", "Helm", "3"},
      {"Last", "Tail", "no line end"},
      {"Weapons", "Missing", "dflt"},
      {"Nowhere", "Sword", "dflt"},
      {"", "orphan", "dflt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(f, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(PrivateProfile, DefaultsAndMissingFile) {
  CTempDir dir;
  std::string missing = dir.File("absent.ini");
  EXPECT_EQ(Get(missing, "A", "B", "value  \t"), "value");  // trailing blanks of the default go
  EXPECT_EQ(Get(missing, "A", "B", nullptr), "");
  // Filled with x so that the two NULs checked below can only come from the call: an empty name
  // list still gets its closing pair.
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "d", buf, sizeof(buf), missing.c_str()), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0);
}

TEST(PrivateProfile, CutsToBuffer) {
  CTempDir dir;
  std::string f = dir.WriteText("cut.ini", "[S]\nK=abcdefgh\n");
  // Five bytes hold four characters and the NUL, and the returned count leaves the NUL out.
  char buf[5] = {'?', '?', '?', '?', '?'};
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, sizeof(buf), f.c_str()), 4);
  EXPECT_STREQ(buf, "abcd");
  // With room for one byte, only the terminator is written.
  char one[1] = {'?'};
  GetPrivateProfileString("S", "K", "", one, 1, f.c_str());
  EXPECT_EQ(one[0], 0);
}

TEST(PrivateProfile, NameLists) {
  CTempDir dir;
  std::string f = dir.WriteText("rules.ini", kIni);
  char buf[256];
  // Null section and key ask for the section names. The length is 8 + 7 + 5 = 20, so the repeated
  // weapons header adds no second entry.
  int n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof(buf), f.c_str());
  // The count covers each name's NUL but not the list's closing one.
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), std::string("Weapons\0Armour\0Last\0", 20));
  EXPECT_EQ(buf[n], 0);

  // A null key alone lists the keys of one section. The second spelling of Sword is left out, as
  // are comment lines, while Bare counts as a key without an equals sign.
  n = GetPrivateProfileString("weapons", nullptr, "", buf, sizeof(buf), f.c_str());
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), std::string("Sword\0Axe\0Mace\0Half\0Note\0Empty\0Bare\0", 36));

  // A list that does not fit is cut and still ends in two NULs.
  char small[9];
  // Nine bytes less the two closing NULs leave seven characters, just enough for the first name,
  // and the count is then 7.
  n = GetPrivateProfileString(nullptr, nullptr, "", small, sizeof(small), f.c_str());
  EXPECT_EQ(n, 7);
  EXPECT_EQ(std::string(small, 9), std::string("Weapons\0\0", 9));
}

}  // namespace
