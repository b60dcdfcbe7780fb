// A crowd page on its own chained surface, drawn by OpenGL at a fraction of
// its size, as the far seats of an arena draw it.
#include <gtest/gtest.h>

#include <vector>

#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "game/match/audience/CrowdBakeDevice.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/texture/Texture.h"
#include "support/BakeDisplay.h"
#include "CrowdTestSupport.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb BackBufferPixel(CD3DRasterizer& r, int x, int y) {
  SurfaceDesc* d = r.LockBackBuffer();
  if (!d) return {-1, -1, -1};
  const uint8_t* p = d->pPixels + size_t(y) * size_t(d->iPitch) + size_t(x) * d->uBytesPerPixel;
  Rgb c{p[2], p[1], p[0]};
  r.UnlockBackBuffer();
  return c;
}

// The whole page as a size by size square at the window's corner.
void DrawPage(CD3DRasterizer& r, CTexture* page, float size) {
  const TLVertex v[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0, 0, 0},
                         {size, 0, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 1, 0, 0, 0},
                         {size, size, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 1, 1, 0, 0},
                         {0, size, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 1, 0, 0}};
  static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(v, 4, idx, 2, page, nullptr, 1.0f);
}

}  // namespace

TEST(CrowdPageDraw, APageDrawnSmallerThanItsSizeShowsItsSpectators) {
  CBakeDisplayScope display;
  CCrowdBakeDevice device;
  if (!display.OpenGl(device)) GTEST_SKIP() << "no display for OpenGL";
  CD3DRasterizer& r = *device.GetRasterizer();
  // Twelve 48-texel spectators on one page, transparent between them.
  CrowdSpriteSet set = crowdtest::BuildSet(1, 48);
  CCrowdSpriteCache cache;
  cache.Init(1, &r);
  CTexture* page = cache.GetPageTexture(0, set, 0, &r);
  ASSERT_NE(page, nullptr);
  auto* entry = static_cast<CCachedTexture*>(page->GetBitmap()->pDeviceTexture);
  ASSERT_NE(entry, nullptr);
  ASSERT_GE(entry->iCustom, 0);  // the page's own surface

  for (float size : {256.0f, 64.0f, 32.0f}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(r.BeginFrame());
    r.Clear(true, true, 0xFF000000u);
    DrawPage(r, page, size);
    r.EndScene();
    gfx::CGfxTexture* surface = r.TextureCache()->SlotTexture(entry);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->LevelCount(), 7u);  // 256 down to 4
    const float scale = size / float(kCrowdPageSize);
    int shown = 0;
    for (int d = 0; d < kCrowdDirections; ++d) {
      const SpriteFrameRecord& s = set.avTables[d][0];
      if (s.uPage != 0) continue;
      int x = int(0.5f * (s.fX0 + s.fX1) * scale), y = int(0.5f * (s.fY0 + s.fY1) * scale);
      Rgb got = BackBufferPixel(r, x, y);
      // The spectator's coat: red 40 + 15 d, no green, blue 0x30.
      EXPECT_NEAR(got.r, 40 + 15 * d, 20) << d;
      EXPECT_LT(got.g, 20) << d;
      EXPECT_NEAR(got.b, 0x30, 20) << d;
      ++shown;
    }
    EXPECT_GE(shown, 6);
    r.EndFrame();
  }
}
