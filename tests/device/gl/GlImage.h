/*
 * Turns 24-bit BMP files into plain pixel arrays and holds a test's screenshot against a stored
 * picture. ReadBmp undoes the file's row padding and bottom-up order, so the comparison can walk
 * two arrays of equal layout with one index. A failed assertion or a skip in
 * ExpectMatchesReference leaves just that function, so the tests call it as their last step.
 */
#pragma once
// Screenshots of the OpenGL tests and their stored references.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct Bmp {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bgr;  // rows top first
};

inline bool ReadBmp(const std::string& file, Bmp& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  out.width = u32(18);
  out.height = u32(22);
  uint32_t offset = u32(10);
  // File rows are padded to 4 bytes: 5 pixels take 15 bytes, stored as 16.
  uint32_t row = (out.width * 3 + 3) & ~3u;
  // The limits bound the allocation below. A negative height, BMP's mark for top-down rows, reads
  // as a huge unsigned number and is refused too.
  if (b[28] != 24 || out.width > 4096 || out.height > 4096 || offset + size_t(row) * out.height > b.size()) return false;
  out.bgr.resize(size_t(out.width) * out.height * 3);
  for (uint32_t y = 0; y < out.height; ++y)
    std::copy_n(b.begin() + offset + size_t(out.height - 1 - y) * row, out.width * 3,
                out.bgr.begin() + size_t(y) * out.width * 3);
  return true;
}

// Compares a screenshot with tests/device/gl/data/<name>; SARVOK_WRITE_REFERENCE=1
// writes the reference again instead.
inline void ExpectMatchesReference(const std::string& shot, const std::string& name) {
  Bmp got, want;
  ASSERT_TRUE(ReadBmp(shot, got));
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  std::string reference = std::string(source ? source : ".") + "/tests/device/gl/data/" + name;
  if (const char* w = std::getenv("SARVOK_WRITE_REFERENCE"); w && *w == '1') {
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "reference written to " << reference;
  }
  ASSERT_TRUE(ReadBmp(reference, want)) << reference;
  ASSERT_EQ(want.width, got.width);
  ASSERT_EQ(want.height, got.height);
  size_t off = 0;
  for (size_t i = 0; i < got.bgr.size(); i += 3) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(got.bgr[i + c]) - int(want.bgr[i + c])));
    // A pixel is off when its worst channel differs by more than 8. At 320 by 240, 384 of 76800
    // pixels may be.
    if (worst > 8) ++off;
  }
  // Rasterisers may differ on edge pixels; the scene itself must match.
  EXPECT_LE(off, got.bgr.size() / 3 / 200) << off << " pixels differ";
}
