/*
 * Checks how crowd sprites are cut to their opaque texels and placed on atlas pages 256 texels
 * wide. The free functions are tried first on plain rectangles, whose right and bottom edges are
 * inclusive. The packer is then driven in its working order: PrepareFrames fills the set's tables
 * and opens a page, then PackSprite or PackUnusedFrame fills the record of one direction and
 * frame, and the tests read records and pages back.
 */
#include <gtest/gtest.h>

#include "game/match/audience/CrowdSpritePacker.h"
#include "CrowdTestSupport.h"

namespace {

TEST(CrowdSpritePacker, FreeRectanglesFillRowsLeftToRight) {
  CrowdRect r;
  ASSERT_TRUE(FindFreeRect({}, 30, 20, 256, 256, r));
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 0);
  EXPECT_EQ(r.x1, 29);
  EXPECT_EQ(r.y1, 19);

  // Columns 0 to 99 are taken, so the 40-wide request starts at 100 and ends at 139, still inside
  // 256.
  std::vector<CrowdRect> used{{0, 0, 99, 49}};
  ASSERT_TRUE(FindFreeRect(used, 40, 40, 256, 256, r));
  EXPECT_EQ(r.x0, 100);
  EXPECT_EQ(r.y0, 0);
  // 200 texels do not fit beside it: the next row.
  ASSERT_TRUE(FindFreeRect(used, 200, 30, 256, 256, r));
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 50);
  EXPECT_EQ(r.x1, 199);

  // Beside the block 200 + 200 passes 256, and below it 200 + 100 does too, so neither place is
  // left.
  used = {{0, 0, 199, 199}};
  EXPECT_FALSE(FindFreeRect(used, 200, 100, 256, 256, r));
  EXPECT_FALSE(FindFreeRect({}, 257, 10, 256, 256, r));
  EXPECT_FALSE(FindFreeRect({}, 0, 10, 256, 256, r));
}

TEST(CrowdSpritePacker, OverlapCountsInclusiveEdges) {
  EXPECT_TRUE(RectsOverlap({0, 0, 9, 9}, {9, 9, 20, 20}));
  EXPECT_FALSE(RectsOverlap({0, 0, 9, 9}, {10, 0, 20, 9}));
  EXPECT_FALSE(RectsOverlap({0, 0, 9, 9}, {0, 10, 9, 20}));
}

TEST(CrowdSpritePacker, OpaqueBoundsIncludeTheFirstColumn) {
  CrowdRect r;
  auto edge = crowdtest::View(64, 64, 0, 5, 0, 9, 0xFF112233u);
  ASSERT_TRUE(FindOpaqueBounds(edge.data(), 64, 64, r));
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.x1, 0);
  EXPECT_EQ(r.y0, 5);
  EXPECT_EQ(r.y1, 9);
  // White texels with a zero alpha byte: colour does not count, so the view has no bounds.
  std::vector<uint32_t> clear(64 * 64, 0x00FFFFFFu);
  EXPECT_FALSE(FindOpaqueBounds(clear.data(), 64, 64, r));
}

TEST(CrowdSpritePacker, SpritesArePlacedCroppedWithTheirAnchor) {
  CrowdSpriteSet set;
  CCrowdSpritePacker packer;
  packer.PrepareFrames(set, 3, 0.25f);
  ASSERT_EQ(packer.GetPages().size(), 1u);
  EXPECT_FLOAT_EQ(set.avTables[4][2].fTime, 0.5f);

  auto img = crowdtest::View(256, 256, 100, 60, 139, 199, 0xFF804020u);
  ASSERT_TRUE(packer.PackSprite(set, img.data(), 256, 256, 0, 0));
  // The box is cut to 139 - 100 + 1 = 40 by 199 - 60 + 1 = 140 texels; record edges are exclusive.
  // The anchor is the view's centre within the crop: 128 - 100 = 28 and 128 - 60 = 68.
  const SpriteFrameRecord& r = set.avTables[0][0];
  EXPECT_EQ(r.uPage, 0u);
  EXPECT_EQ(r.fX0, 0.0f);
  EXPECT_EQ(r.fX1, 40.0f);
  EXPECT_EQ(r.fY1, 140.0f);
  EXPECT_EQ(r.fAnchorX, 28.0f);
  EXPECT_EQ(r.fAnchorY, 68.0f);
  EXPECT_EQ(packer.GetPages()[0].vPixels[0], 0xFF804020u);

  // An empty view keeps the prepared record.
  std::vector<uint32_t> clear(256 * 256, 0);
  ASSERT_TRUE(packer.PackSprite(set, clear.data(), 256, 256, 1, 0));
  EXPECT_EQ(set.avTables[1][0].fX1, 0.0f);

  ASSERT_TRUE(packer.PackUnusedFrame(set, 2, 1));
  const SpriteFrameRecord& p = set.avTables[2][1];
  EXPECT_EQ(p.fX0, 0.0f);
  EXPECT_EQ(p.fX1, 1.0f);
  EXPECT_EQ(p.fY1, 1.0f);
  EXPECT_EQ(p.fAnchorX, 0.0f);
}

TEST(CrowdSpritePacker, FullPagesOpenNewOnesAndGapsAreReused) {
  CrowdSpriteSet set;
  CCrowdSpritePacker packer;
  packer.PrepareFrames(set, 4, 0.1f);
  // Two sprites of 200 texels would need 400 in either direction, so a page of 256 holds just one.
  auto big = crowdtest::View(256, 256, 0, 0, 199, 199, 0xFF00FF00u);
  ASSERT_TRUE(packer.PackSprite(set, big.data(), 256, 256, 0, 0));
  ASSERT_TRUE(packer.PackSprite(set, big.data(), 256, 256, 0, 1));
  ASSERT_TRUE(packer.PackSprite(set, big.data(), 256, 256, 0, 2));
  EXPECT_EQ(packer.GetPages().size(), 3u);
  EXPECT_EQ(set.avTables[0][2].uPage, 2u);
  // A small sprite goes into the gap on the page before the current one.
  auto small = crowdtest::View(256, 256, 0, 0, 19, 19, 0xFF0000FFu);
  ASSERT_TRUE(packer.PackSprite(set, small.data(), 256, 256, 1, 0));
  EXPECT_EQ(set.avTables[1][0].uPage, 1u);
  EXPECT_EQ(set.avTables[1][0].fX0, 200.0f);
  // Page 0 is no longer tried once the current page has moved past it.
  EXPECT_EQ(packer.GetCurrentPage(), 1);
}

TEST(CrowdSpritePacker, TheFirstSpriteOfASetStartsOnPageZero) {
  CrowdSpriteSet set;
  CCrowdSpritePacker packer;
  packer.PrepareFrames(set, 1, 0.1f);
  ASSERT_TRUE(packer.PackUnusedFrame(set, 0, 0));
  EXPECT_EQ(set.avTables[0][0].uPage, 0u);
  EXPECT_EQ(packer.GetPages().size(), 1u);
  // Directions run from 0 to 11 and one frame was prepared, so direction 12 and frame 1 are both
  // refused.
  EXPECT_FALSE(packer.PackUnusedFrame(set, 12, 0));
  EXPECT_FALSE(packer.PackUnusedFrame(set, 0, 1));
}

}  // namespace
