#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/BlendTables.h"
#include "image/ImageFormat.h"
#include "image/PaletteCopyPairs.h"
#include "image/PaletteCopyWide.h"
#include "image/PaletteSpans.h"

namespace {

// Every palette quarter, and colours whose halves differ, so a lookup in
// the wrong quarter or lane shows.
std::vector<uint16_t> Palette() {
  std::vector<uint16_t> pal(256);
  for (int i = 0; i < 256; ++i) pal[size_t(i)] = uint16_t(i * 0x9E37u + 0x1234u);
  return pal;
}

std::vector<uint8_t> Indices(size_t n) {
  std::vector<uint8_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = uint8_t(i * 101 + i / 7);
  return idx;
}

constexpr int kGuard = 64;
constexpr uint8_t kFill = 0xA5;

// Draws count pixels through draw at a given byte offset and checks them
// against palette[index] and the bytes on both sides untouched.
template <class Draw>
void CheckSpan(int count, int offset, const std::vector<uint8_t>& idx, const std::vector<uint16_t>& pal,
               Draw draw) {
  std::vector<uint8_t> buf(size_t(kGuard + offset + 2 * count + kGuard), kFill);
  uint8_t* dst = buf.data() + kGuard + offset;
  draw(dst);
  for (int i = 0; i < count; ++i) {
    uint16_t got;
    std::memcpy(&got, dst + 2 * i, 2);
    ASSERT_EQ(got, pal[idx[size_t(i)]]) << "count " << count << " offset " << offset << " pixel " << i;
  }
  for (uint8_t* p = buf.data(); p < dst; ++p) ASSERT_EQ(*p, kFill) << "count " << count << " written before";
  for (uint8_t* p = dst + 2 * count; p < buf.data() + buf.size(); ++p)
    ASSERT_EQ(*p, kFill) << "count " << count << " written past the end";
}

const int kCounts[] = {1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 640};

TEST(WidePaletteCopy, PlainAndLiteralSpansMatchThePalette) {
  const std::vector<uint16_t> pal = Palette();
  for (int count : kCounts)
    for (int offset : {0, 1, 2, 63}) {
      // The index buffer ends exactly at the span: nothing may be read past it.
      std::vector<uint8_t> idx = Indices(size_t(count));
      for (int bits : {15, 16})
        CheckSpan(count, offset, idx, pal, [&](uint8_t* dst) {
          DrawPalettizedRow(bits, dst, nullptr, idx.data(), 0, count, pal.data());
        });
      // A long literal entered 3 pixels in, as a clipped coded row draws it.
      std::vector<uint8_t> code(size_t(3 + 3 + count + 1), 9);
      code[0] = kRowLiteralLong;
      WriteU16(code.data() + 1, uint16_t(count + 3));
      std::memcpy(code.data() + 6, idx.data(), size_t(count));
      code.back() = kRowEnd;
      CheckSpan(count, offset, idx, pal, [&](uint8_t* dst) {
        DrawPalettizedRow(16, dst, code.data(), nullptr, 3, count, pal.data());
      });
      if (HasWidePaletteCopy16())
        CheckSpan(count, offset, idx, pal,
                  [&](uint8_t* dst) { CopyPaletteSpan16Wide(dst, idx.data(), count, pal.data()); });
    }
}

std::vector<uint32_t> PairTable(const std::vector<uint16_t>& pal) {
  std::vector<uint32_t> pairs(256 * 256);
  for (size_t i = 0; i < 256; ++i)
    for (size_t j = 0; j < 256; ++j) pairs[i * 256 + j] = uint32_t(pal[i]) << 16 | pal[j];
  return pairs;
}

// The vector pair copy writes what the portable pair copy writes, byte for
// byte, at every length and alignment, and stays inside each row of a
// rectangle.
TEST(PairPaletteCopy, MatchesThePortablePairCopy) {
  if (!HasPairPaletteCopy16()) GTEST_SKIP() << "no AVX2 here";
  const std::vector<uint16_t> pal = Palette();
  const std::vector<uint32_t> pairs = PairTable(pal);
  for (int count : kCounts)
    for (int offset : {0, 1, 2, 63}) {
      std::vector<uint8_t> idx = Indices(size_t(count));
      std::vector<uint8_t> portable(size_t(2 * count + 2 * kGuard), kFill), vector(portable);
      DrawPlainRowPairs16(portable.data() + kGuard, idx.data(), count, pairs.data());
      ASSERT_NO_FATAL_FAILURE(CheckSpan(count, offset, idx, pal, [&](uint8_t* dst) {
        CopyPaletteRect16Pairs(dst, 0, idx.data(), 0, count, 1, pairs.data());
        std::memcpy(vector.data() + kGuard, dst, size_t(2 * count));
      }));
      ASSERT_EQ(vector, portable) << "count " << count;
    }
  // Three rows of 37 out of an image 50 wide, into a target 90 pixels wide.
  const int width = 50, count = 37, rows = 3, pitch = 180;
  std::vector<uint8_t> idx = Indices(size_t(width * rows));
  std::vector<uint8_t> portable(size_t(pitch * rows), kFill), vector(portable);
  for (int r = 0; r < rows; ++r)
    DrawPlainRowPairs16(portable.data() + r * pitch + 1, idx.data() + r * width + 5, count, pairs.data());
  CopyPaletteRect16Pairs(vector.data() + 1, pitch, idx.data() + 5, width, count, rows, pairs.data());
  EXPECT_EQ(vector, portable);
}

// Translucent and shadow pixels come out as the blend and darken tables
// give them, for every level, source and target component, on 15, 16 and
// 32-bit targets.
TEST(PalettizedRowBlend, TranslucentAndShadowPixelsFollowTheTables) {
  BuildBlendTables();
  struct Depth {
    int bits, bytes;
    int shift[3];  // of the three components' top five bits
  };
  for (const Depth& t : {Depth{15, 2, {10, 5, 0}}, Depth{16, 2, {11, 6, 0}}, Depth{32, 4, {19, 11, 3}}}) {
    SCOPED_TRACE(t.bits);
    // Palette entry s is grey s in 5-5-5 (the form 32-bit targets read)
    // or in the 16-bit target's own form.
    std::vector<uint16_t> pal(256, 0);
    for (unsigned s = 0; s < 32; ++s)
      pal[s] = t.bits == 16 ? uint16_t(s << 11 | s << 6 | s) : uint16_t(s << 10 | s << 5 | s);
    auto grey = [&](unsigned d) {
      uint32_t v = 0;
      for (int shift : t.shift) v |= d << shift;
      return v;
    };
    auto component = [&](const uint8_t* p, int c) {
      uint32_t v = 0;
      std::memcpy(&v, p, size_t(t.bytes));
      return (v >> t.shift[c]) & 31;
    };
    for (unsigned level = 0; level < 32; ++level) {
      std::vector<uint8_t> blend = {kRowTranslucent, 0, 0}, shadow = {kRowShadow, 0, 0};
      WriteU16(blend.data() + 1, 32);
      WriteU16(shadow.data() + 1, 32);
      for (unsigned s = 0; s < 32; ++s) {
        blend.push_back(uint8_t(s));
        blend.push_back(uint8_t(level));
        shadow.push_back(uint8_t(level));
      }
      blend.push_back(kRowEnd);
      shadow.push_back(kRowEnd);
      for (unsigned d = 0; d < 32; ++d) {
        std::vector<uint8_t> row(size_t(32 * t.bytes)), dark(size_t(32 * t.bytes));
        for (int i = 0; i < 32; ++i) {
          const uint32_t v = grey(d);
          std::memcpy(row.data() + i * t.bytes, &v, size_t(t.bytes));
          std::memcpy(dark.data() + i * t.bytes, &v, size_t(t.bytes));
        }
        DrawPalettizedRow(t.bits, row.data(), blend.data(), nullptr, 0, 32, pal.data());
        DrawPalettizedRow(t.bits, dark.data(), shadow.data(), nullptr, 0, 32, pal.data());
        for (unsigned s = 0; s < 32; ++s)
          for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(component(row.data() + s * t.bytes, c), g_aBlendTable[level][s][d])
                << "level " << level << " source " << s << " target " << d;
            ASSERT_EQ(component(dark.data() + s * t.bytes, c), g_aDarkenTable[level][d])
                << "level " << level << " target " << d;
          }
      }
    }
  }
}

}  // namespace
