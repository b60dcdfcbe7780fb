/*
 * Checks the stored form of the settings byte by byte, and what loading does with damaged or older
 * images. Defaults builds the settings most tests start from and Image serialises them, so a test
 * can alter single bytes and feed the result to Deserialize. The image holds a version, the
 * display and control blocks, an action count, 24 bytes per action and a 64-byte name. The last
 * test goes through real files with Save and Load.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/rules/season/SarvokSettings.h"
#include "platform/PlatformFile.h"
#include "support/TempDir.h"

namespace {

CSarvokSettings Defaults() {
  CSarvokSettings s;
  s.iVersion = s.GetVersion();
  s.SetDefaultBindings();
  return s;
}

std::vector<uint8_t> Image(const CSarvokSettings& s) {
  CByteWriter w;
  s.Serialize(w);
  return w.Buffer();
}

// Reads little-endian. The top byte is widened to unsigned first, because shifting an int of 0x80
// or more left by 24 would run into the sign bit.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

TEST(SarvokSettingsFile, DefaultImageByteForByte) {
  CSarvokSettings s = Defaults();
  std::vector<uint8_t> b = Image(s);
  // 4 for the version, 84 for display and control, 4 for the count, 71 * 24 for the table and 64
  // for the name.
  ASSERT_EQ(b.size(), 1860u);
  EXPECT_EQ(I32At(b, 0), 35);
  CByteWriter head;
  s.display.Write(head);
  s.control.Write(head);
  EXPECT_TRUE(std::equal(head.Buffer().begin(), head.Buffer().end(), b.begin() + 4));
  EXPECT_EQ(I32At(b, 88), 71);

  // The table written out independently: (action, keyboard, mouse, joystick).
  const int rows[][4] = {
      {1, 27, 0, 0},  {4, 35, 0, 0},  {6, 27, 0, 0},  {7, 9, 0, 0},   {9, 'I', 0, 0},  {12, 107, 0, 0},
      {13, 109, 0, 0}, {15, 34, 0, 0}, {16, 33, 0, 0}, {17, 97, 3, 0}, {18, 'Z', 0, 0}, {19, 38, 2, 0},
      {20, 40, 0, 0}, {21, 'A', 0, 0}, {22, 'D', 0, 0}, {27, 'S', 9, 35}, {28, 'W', 8, 36}, {29, 37, 0, 33},
      {30, 39, 0, 34}, {31, 32, 0, 0}, {37, 17, 0, 0}, {38, 46, 0, 0}, {39, 16, 0, 0}, {42, 96, 1, 0},
      {45, '1', 0, 0}, {46, '2', 0, 0}, {47, '3', 0, 0}, {48, '4', 0, 0}, {49, '5', 0, 0}, {50, 'G', 0, 0},
      {51, 'R', 0, 0}, {53, 98, 0, 0}, {54, 'C', 0, 0}, {55, 'T', 0, 0}, {56, 13, 0, 0}, {57, 'S', 0, 0},
      {58, 36, 0, 0}, {59, 9, 0, 0},  {60, 'N', 0, 0}, {61, 'B', 0, 0}, {62, 45, 0, 0}, {65, 'M', 0, 0},
      {66, 'P', 0, 0}, {67, 'D', 0, 0}, {68, 'A', 0, 0}, {69, 'F', 0, 0}, {70, 8, 0, 0},
  };
  // Six cells per action: column 1 is keyboard, 3 mouse, 4 joystick, and whatever has no row above
  // must be 0. Action 27 starts at cell 162, so its key is cell 163, at byte 92 + 4 * 163 = 744.
  std::vector<int32_t> table(71 * 6, 0);
  for (const auto& r : rows) {
    table[static_cast<size_t>(r[0]) * 6 + 1] = r[1];
    table[static_cast<size_t>(r[0]) * 6 + 3] = r[2];
    table[static_cast<size_t>(r[0]) * 6 + 4] = r[3];
  }
  for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(I32At(b, 92 + 4 * i), table[i]) << "cell " << i;
  // The initialiser zero-fills the array, so the comparison also demands zeros after the name.
  char name[64] = "Average Zub";
  EXPECT_EQ(std::memcmp(&b[92 + 71 * 24], name, 64), 0);
  EXPECT_EQ(s.GetBinding(1, 27), 'S');
  EXPECT_EQ(s.GetBinding(3, 27), 9);
  EXPECT_EQ(s.GetBinding(4, 27), 35);
}

TEST(SarvokSettingsFile, RoundTripAndEmptyTable) {
  CSarvokSettings s = Defaults();
  s.SetPlayerName("Zub the Second");
  // Device 2 and action 40 are both empty in the defaults, so this cell survives only if the whole
  // table is carried over.
  s.SetBinding(2, 40, 77, false);
  std::vector<uint8_t> b = Image(s);
  CSarvokSettings t;
  CByteReader r(b.data(), b.size());
  ASSERT_TRUE(t.Deserialize(r));
  EXPECT_EQ(t.GetPlayerName(), "Zub the Second");
  EXPECT_EQ(Image(t), b);

  CSarvokSettings e = Defaults();
  e.iActionCount = 0;
  e.viBindings.clear();
  std::vector<uint8_t> eb = Image(e);
  ASSERT_EQ(eb.size(), 92u + 64u);
  CSarvokSettings f;
  CByteReader er(eb.data(), eb.size());
  ASSERT_TRUE(f.Deserialize(er));
  EXPECT_EQ(f.iActionCount, 0);
  EXPECT_EQ(f.GetPlayerName(), "Average Zub");
}

TEST(SarvokSettingsFile, ForeignOrDamagedImagesAreRefused) {
  std::vector<uint8_t> good = Image(Defaults());
  CSarvokSettings keep;
  keep.SetPlayerName("Unchanged");
  // One object serves all the cases: a refused image must leave the name and the count as they
  // were.
  auto refuses = [&](std::vector<uint8_t> b, const char* what) {
    CByteReader r(b.data(), b.size());
    EXPECT_FALSE(keep.Deserialize(r)) << what;
    EXPECT_EQ(keep.GetPlayerName(), "Unchanged") << what;
    EXPECT_EQ(keep.iActionCount, 0) << what;
  };
  std::vector<uint8_t> v27 = good;
  v27[0] = 27;
  refuses(v27, "engine version");
  refuses(std::vector<uint8_t>(good.begin(), good.end() - 1), "name cut short");
  refuses(std::vector<uint8_t>(good.begin(), good.begin() + 90), "header cut short");
  std::vector<uint8_t> count = good;
  // 72 rows end at 92 + 72 * 24 = 1820, which leaves only 40 bytes for the 64-byte name.
  count[88] = 72;
  refuses(count, "count beyond the image");
  std::vector<uint8_t> negative = good;
  // Byte 91 is the top byte of the count, so 0x80 sets its sign bit.
  negative[91] = 0x80;
  refuses(negative, "negative count");

  std::vector<uint8_t> unterminated = good;
  std::memset(&unterminated[92 + 71 * 24], 'x', 64);
  CSarvokSettings s;
  CByteReader r(unterminated.data(), unterminated.size());
  ASSERT_TRUE(s.Deserialize(r));
  // The 64th byte is not taken as text, even when no terminator comes before it.
  EXPECT_EQ(s.GetPlayerName(), std::string(63, 'x'));
}

TEST(SarvokSettingsFile, LoadKeepsTheStoredNameAndReplacesOldVersions) {
  CTempDir dir;
  CSarvokSettings s = Defaults();
  s.SetPlayerName("Saved Name");
  s.SetFileName(dir.File("settings.dat"));
  ASSERT_TRUE(s.Save());
  CSarvokSettings t;
  t.SetFileName(dir.File("settings.dat"));
  t.Load(RegistryRoot::LocalMachine, CSettings::kRegistryKey);
  EXPECT_EQ(t.GetPlayerName(), "Saved Name");
  EXPECT_EQ(t.iActionCount, 71);

  std::vector<uint8_t> old = Image(s);
  // The rest of the image stays valid, so finding the default name below shows that an old version
  // is dropped whole, not read in part.
  old[0] = 27;
  dir.Write("settings.dat", old);
  CSarvokSettings u;
  u.SetFileName(dir.File("settings.dat"));
  u.Load(RegistryRoot::LocalMachine, CSettings::kRegistryKey);
  EXPECT_EQ(u.GetPlayerName(), "Average Zub");
  EXPECT_EQ(u.iVersion, 35);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("settings.dat"), saved));
  EXPECT_EQ(saved.size(), 1860u);  // the defaults were written at once
}

}  // namespace
