#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scene/lightmap/LightmapPacker.h"
#include "scene/texture/Texture.h"

namespace {
struct Block {
  int32_t w, h;
};

// Coordinates of one block: corners at texel centres of its first texel.
struct Coords {
  float uv[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
};

uint32_t PageTexel(const LightmapPage& page, int32_t x, int32_t y) {
  const TextureBitmap* b = page.pTexture->GetBitmap();
  return reinterpret_cast<const uint32_t*>(b->GetMipData(0))[size_t(y) * b->uWidth + size_t(x)];
}
}  // namespace

TEST(LightmapPacker, PlacesBlockSetsIntoPages) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    std::vector<int32_t> pages;  // expected page of each block
  };
  const Case cases[] = {
      {"all fit", {{100, 50}, {100, 50}, {56, 50}, {10, 10}}, {0, 0, 0, 0}},
      {"one too big", {{8, 8}, {257, 4}, {8, 8}}, {0, -1, 0}},
      {"exactly full", {{128, 128}, {128, 128}, {128, 128}, {128, 128}, {2, 2}}, {0, 0, 0, 0, 1}},
      {"a whole page", {{256, 256}, {1, 1}}, {0, 1}},
      // A block that does not fit the last page starts a new one; the next
      // small block goes to that new page, never back to the first.
      {"never revisited", {{200, 200}, {100, 100}, {50, 50}}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    LightmapPacker packer;
    std::vector<Coords> coords(c.blocks.size());
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      std::vector<uint32_t> texels(size_t(std::max(c.blocks[i].w, 1)) * size_t(std::max(c.blocks[i].h, 1)),
                                   0xFF000000u | uint32_t(i));
      EXPECT_EQ(packer.AddRect(coords[i].uv, c.blocks[i].w, c.blocks[i].h, texels.data()), c.pages[i])
          << c.name << " block " << i;
    }
    // Placed blocks never share a texel, and each block's texels landed
    // where its coordinates point.
    for (size_t p = 0; p < packer.GetPageCount(); ++p) {
      const auto& rects = packer.GetPage(p)->vRects;
      for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(RectsOverlap(rects[i], rects[j])) << c.name;
        EXPECT_LE(rects[i].iRight, 255);
        EXPECT_LE(rects[i].iBottom, 255);
      }
    }
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      if (c.pages[i] < 0) continue;
      const LightmapPage& page = *packer.GetPage(size_t(c.pages[i]));
      int32_t x = int32_t(coords[i].uv[0] * 256.0f), y = int32_t(coords[i].uv[1] * 256.0f);
      EXPECT_EQ(PageTexel(page, x, y), 0xFF000000u | uint32_t(i)) << c.name << " block " << i;
    }
  }
}

TEST(LightmapPacker, NeighboursStartRightAfterAndBelow) {
  std::vector<LightmapRect> rects;
  LightmapRect r;
  ASSERT_TRUE(FindFreeLightmapRect(rects, 10, 6, 256, 256, r));
  EXPECT_EQ(r.iLeft, 0);
  EXPECT_EQ(r.iRight, 9);
  rects.push_back(r);
  ASSERT_TRUE(FindFreeLightmapRect(rects, 5, 5, 256, 256, r));
  EXPECT_EQ(r.iLeft, 10);  // right + 1: no shared texel, no gap
  EXPECT_EQ(r.iTop, 0);
  rects.push_back(r);
  // A block too wide for the rest of the row goes down to the row below the
  // lowest bottom met before the overlap: the first block's, 5.
  ASSERT_TRUE(FindFreeLightmapRect(rects, 250, 2, 256, 256, r));
  EXPECT_EQ(r.iLeft, 0);
  EXPECT_EQ(r.iTop, 6);
  rects.push_back(r);
  EXPECT_FALSE(FindFreeLightmapRect(rects, 256, 250, 256, 256, r));
}

TEST(LightmapPacker, OrdersRectanglesLongestSideFirst) {
  auto rect = [](int32_t w, int32_t h) {
    LightmapRect r;
    r.iRight = w - 1;
    r.iBottom = h - 1;
    return r;
  };
  EXPECT_LT(CompareLightmapRects(rect(10, 2), rect(4, 4)), 0);
  EXPECT_LT(CompareLightmapRects(rect(10, 8), rect(10, 2)), 0);
  EXPECT_GT(CompareLightmapRects(rect(2, 2), rect(2, 3)), 0);
  EXPECT_EQ(CompareLightmapRects(rect(3, 5), rect(5, 3)), 0);
}

TEST(LightmapPacker, OptimisingShrinksTheLastPageAndMovesItsBlocks) {
  LightmapPacker packer;
  // Three blocks that end within 31 texels once repacked: a 32 × 32 page.
  const std::array<Block, 3> blocks = {{{8, 4}, {20, 20}, {10, 10}}};
  std::array<Coords, 3> coords;
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::vector<uint32_t> texels(size_t(blocks[i].w) * size_t(blocks[i].h), 0xFF000010u + uint32_t(i));
    coords[i].uv[2] = float(blocks[i].w) - 0.5f;  // corner 1 at the block's last column
    ASSERT_EQ(packer.AddRect(coords[i].uv, blocks[i].w, blocks[i].h, texels.data()), 0);
  }
  packer.OptimizeLastPage();
  const LightmapPage& page = *packer.GetPage(0);
  ASSERT_EQ(page.pTexture->GetBitmap()->uWidth, 32u);
  ASSERT_EQ(page.pTexture->GetBitmap()->uHeight, 32u);
  // The largest block went to the corner; every block's coordinates follow
  // its texels into the new page.
  EXPECT_EQ(page.vRects[0].iLeft, 0);
  EXPECT_EQ(page.vRects[0].iRight - page.vRects[0].iLeft, 19);
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (int k = 0; k < 2; ++k) {
      int32_t x = int32_t(coords[i].uv[2 * k] * 32.0f), y = int32_t(coords[i].uv[2 * k + 1] * 32.0f);
      EXPECT_EQ(PageTexel(page, x, y), 0xFF000010u + uint32_t(i)) << "block " << i << " corner " << k;
    }
    EXPECT_NEAR(coords[i].uv[2] - coords[i].uv[0], float(blocks[i].w - 1) / 32.0f, 1e-6f);
  }
  EXPECT_EQ(page.pTexture->uFlags & 0x3000u, 0u);  // light shift 0
  for (const LightmapRect& r : page.vRects) EXPECT_TRUE(r.vPixels.empty());
}

TEST(LightmapPacker, AFullLastPageKeepsItsPacking) {
  LightmapPacker packer;
  Coords c;
  std::vector<uint32_t> texels(256 * 256, 0xFF123456u);
  ASSERT_EQ(packer.AddRect(c.uv, 256, 256, texels.data()), 0);
  packer.OptimizeLastPage();
  EXPECT_EQ(packer.GetPage(0)->pTexture->GetBitmap()->uWidth, 256u);
  EXPECT_FLOAT_EQ(c.uv[0], 0.5f / 256.0f);
}
