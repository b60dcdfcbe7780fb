/*
 * These tests pin down how stored images are measured, validated and loaded, using tiny images
 * built byte by byte. Sound rows establish what each row code costs and which pixels count towards
 * the bounds. The damage tests start from an image that is first shown to be accepted, then change
 * one thing per case, so a refusal can be traced to that change. Each damaged copy is also given
 * to CPalettizedImage, which has to stay empty after a failed SetData.
 */
#include <gtest/gtest.h>

#include "ImageTestUtil.h"
#include "image/ImageFormat.h"
#include "image/PalettizedImage.h"

using namespace imgtest;

namespace {

const std::vector<uint16_t> kPal{0x001F, 0x03E0, 0x7C00, 0x7FFF};

TEST(ImageFormat, RowCodeLengthPerCode) {
  struct Case {
    std::vector<uint8_t> row;
    int len;
  };
  // The expected length includes the end byte. For example 0x02 with count 2 takes 1 code byte, 2
  // count bytes and 2 bytes per pixel, so 3 + 4 + 1 = 8.
  const Case cases[] = {
      {{0x00}, 1},
      {{0xC3, 1, 2, 3, 0x00}, 5},
      {{0x85, 2, 0x00}, 3},
      {{0x01, 4, 0, 0x00}, 4},
      {{0x02, 2, 0, 1, 9, 2, 9, 0x00}, 8},
      {{0x03, 2, 0, 1, 1, 0x00}, 6},
      {{0x04, 3, 0, 5, 6, 7, 0x00}, 7},
      {{0x05, 9, 0, 12, 0x00}, 5},
      {{0xC1, 1, 0x42, 0xC1, 1}, 3},  // a byte that starts no code ends the row
  };
  for (const Case& c : cases) EXPECT_EQ(GetRowCodeLength(c.row.data(), c.row.size(), 0), c.len);
  // Rows that run past their buffer.
  const std::vector<uint8_t> cut[] = {{0xC3, 1, 2}, {0x02, 5, 0, 1, 1}, {0x01, 4}, {0x85, 2}};
  // The four rows break off in different places: inside the literals, inside the index and level
  // pairs, inside the 16-bit count, and after a complete run that lacks its end byte.
  for (const auto& r : cut) EXPECT_EQ(GetRowCodeLength(r.data(), r.size(), 0), -1);
}

TEST(ImageFormat, BoundsOfCodedRows) {
  // Row 0 empty, row 1 skips 2 then 3 pixels, row 2 a shadow at 1, row 3 only a skip.
  auto img =
      Coded(10, kPal, {{0x00}, {0x01, 2, 0, 0x83, 1, 0x00}, {0x01, 1, 0, 0x05, 1, 0, 7, 0x00}, {0x01, 5, 0, 0x00}});
  // Right and bottom are inclusive. Row 1 covers columns 2 to 4 and the shadow sits at column 1 of
  // row 2, which gives 1..4 by 1..2; the skip in row 3 adds nothing.
  ImageRect b = GetImageBounds(img.data(), img.size());
  EXPECT_EQ(b.left, 1);
  EXPECT_EQ(b.top, 1);
  EXPECT_EQ(b.right, 4);
  EXPECT_EQ(b.bottom, 2);
  auto none = Coded(4, kPal, {{0x00}, {0x01, 4, 0, 0x00}});
  b = GetImageBounds(none.data(), none.size());
  // The OR is 0 only if all four edges are 0, the answer for an image that draws nothing.
  EXPECT_EQ(b.left | b.top | b.right | b.bottom, 0);
  auto plain = Plain(3, 2, kPal, {0, 1, 2, 3, 0, 1});
  b = GetImageBounds(plain.data(), plain.size());
  EXPECT_EQ(b.right, 2);
  EXPECT_EQ(b.bottom, 1);
}

TEST(ImageFormat, DamagedImagesAreRefused) {
  auto good = Coded(4, kPal, {{0x84, 1, 0x00}, {0xC2, 0, 1, 0x00}});
  ASSERT_TRUE(ValidateImageData(good.data(), good.size()));
  // The row offset table follows the header and the palette, with 4 bytes per row, so table + 4
  // below is the entry of row 1.
  size_t table = kImageHeaderSize + 2 * kPal.size();
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
  auto negW = good;
  // The width is a signed 16-bit field, so 0xFFFF reads back as -1.
  WriteU16(negW.data() + kImgOffWidth, 0xFFFF);
  cases.push_back({"negative width", negW});
  auto bigPal = good;
  WriteU16(bigPal.data() + kImgOffPaletteCount, 2000);
  cases.push_back({"palette past end", bigPal});
  auto coding = good;
  coding[kImgOffRowCoding] = 7;
  cases.push_back({"unknown coding", coding});
  auto tall = good;
  // A height of 500 calls for 2000 bytes of row offsets, far more than the image holds.
  WriteU16(tall.data() + kImgOffHeight, 500);
  cases.push_back({"row table past end", tall});
  auto offset = good;
  WriteU32(offset.data() + table + 4, 100000);
  cases.push_back({"row offset past end", offset});
  auto unterminated = good;
  unterminated.pop_back();
  cases.push_back({"row not terminated", unterminated});
  auto literal = good;
  // The last row is 4 bytes long, so this position is its 0xC2 code.
  literal[literal.size() - 4] = 0xFF;  // 63 literals in a 3-byte row
  cases.push_back({"literal past end", literal});
  // A 4 by 4 plain image needs 16 index bytes and gets 15.
  auto plainShort = Plain(4, 4, kPal, std::vector<uint8_t>(15, 1));
  cases.push_back({"plain block short", plainShort});
  for (auto& c : cases) {
    EXPECT_FALSE(ValidateImageData(c.data.data(), c.data.size())) << c.what;
    CPalettizedImage img;
    EXPECT_FALSE(img.SetData(c.data.data(), c.data.size())) << c.what;
    EXPECT_FALSE(img.HasData()) << c.what;
    EXPECT_EQ(img.HitTest(0, 0), -1) << c.what;
    uint16_t target[16] = {};
    EXPECT_FALSE(img.DrawToRaw(target, {0, 0, 3, 3}, {0, 0, 3, 3}, 4, 4, 8, 16)) << c.what;
  }
}

TEST(ImageFormat, DamagedPackedImagesAreRefused) {
  auto plain = Coded(40, kPal, {{0x01, 10, 0, 0xA0, 2, 0x00}, {0x00}, {0x88, 3, 0xC2, 1, 1, 0x00}});
  CPalettizedImage src;
  ASSERT_TRUE(src.SetData(plain.data(), plain.size()));
  src.SetOptionFlags(kImgOptPack);
  std::vector<uint8_t> packed;
  ASSERT_TRUE(src.BuildStoredForm(packed));
  ASSERT_EQ(packed[kImgOffPacked], 1);
  {
    CPalettizedImage ok;
    ASSERT_TRUE(ok.SetData(packed.data(), packed.size()));
    // The 32-pixel run after the skip of 10 covers columns 10 to 41. The bounds follow the codes
    // and are not cut to the width of 40.
    EXPECT_EQ(ok.GetBounds().right, 41);
  }
  // In the packed form a 32-bit bit count comes right after the palette, ahead of the stream.
  size_t bitsAt = kImageHeaderSize + 2 * kPal.size();
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  auto bits = packed;
  WriteU32(bits.data() + bitsAt, 0xFFFFFF);
  cases.push_back({"bit count past stream", bits});
  auto total = packed;
  WriteU32(total.data() + kImgOffTotalSize, ReadU32(total.data() + kImgOffTotalSize) - 5);
  cases.push_back({"total size too small for the stream", total});
  auto huge = packed;
  WriteU32(huge.data() + kImgOffTotalSize, 0xFFFFFFF0u);
  cases.push_back({"total size absurd", huge});
  auto cut = packed;
  cut.resize(cut.size() - 3);
  cases.push_back({"stream cut", cut});
  // Keeps only 2 of the 4 bytes of the bit count.
  auto noBits = std::vector<uint8_t>(packed.begin(), packed.begin() + long(bitsAt) + 2);
  cases.push_back({"no bit count", noBits});
  for (auto& c : cases) {
    CPalettizedImage img;
    EXPECT_FALSE(img.SetData(c.data.data(), c.data.size())) << c.what;
    EXPECT_FALSE(img.HasData()) << c.what;
  }
}

}  // namespace
