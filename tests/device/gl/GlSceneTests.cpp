// A small test scene drawn on OpenGL, saved through the screenshot path and
// compared with the stored image tests/device/gl/data/scene.bmp. Set
// SARVOK_WRITE_REFERENCE=1 to write the stored image again after a wanted
// change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "GlDisplay.h"
#include "GlImage.h"
#include "device/d3d/D3DRasterizer.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"

using namespace gfx;

namespace {

// Squares of 8 texels, four each way, starting with the blue colour at the top left because (0 +
// 0) % 2 is 0.
std::unique_ptr<CTexture> Checker() {
  std::vector<uint32_t> p(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[size_t(y * 32 + x)] = ((x / 8 + y / 8) % 2) ? 0xFFE0C040u : 0xFF2040A0u;
  auto t = std::make_unique<CTexture>();
  t->CreateFromPixels(p.data(), 4, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "checker", true);
  t->uFlags = 0;
  return t;
}

// c0 colours the left edge and c1 the right, which gives a horizontal gradient. fog applies to the
// two top corners only; the bottom corners stay at 255, so any fog fades out downwards.
void Quad(CD3DRasterizer& r, float x0, float y0, float x1, float y1, uint32_t c0, uint32_t c1, CTexture* t,
          uint32_t fog = 0xFF000000u, float uv = 1.0f) {
  TLVertex v[4] = {{x0, y0, 0.5f, 1, c0, fog, 0, 0, 0, 0},
                   {x1, y0, 0.5f, 1, c1, fog, uv, 0, 0, 0},
                   {x1, y1, 0.5f, 1, c1, 0xFF000000u, uv, uv, 0, 0},
                   {x0, y1, 0.5f, 1, c0, 0xFF000000u, 0, uv, 0, 0}};
  const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(v, 4, idx, 2, t, nullptr, 1.0f);
}

}  // namespace

TEST(GlScene, ScreenshotMatchesTheStoredImage) {
  if (!CGlDisplay::Get().Open(320, 240)) GTEST_SKIP() << "no display for OpenGL";
  SetD3DSystem(nullptr);
  auto r = std::make_unique<CD3DRasterizer>();
  DisplaySettings d;
  d.uWidth = 320, d.uHeight = 240, d.uBitsPerPixel = 32, d.uFullScreen = 0;  // the window's own size
  d.fDetail[5] = 1.0f;
  ASSERT_TRUE(r->Init(GetMainWindowHandle(), d, false, false));
  auto checker = Checker();
  auto additive = Checker();
  additive->uFlags = 0x300000;
  CTempDir dir;
  std::string shot = dir.File("scene.bmp");
  r->SetFogColor(0xFF808080u);
  r->SetScreenshotFileName(shot.c_str());
  ASSERT_TRUE(r->BeginFrame());
  r->Clear(true, true, 0xFF102030u);
  // A uv of 2 repeats the pattern twice each way.
  Quad(*r, 20, 20, 150, 150, 0xFFFFFFFFu, 0xFFFFFFFFu, checker.get(), 0xFF000000u, 2.0f);
  Quad(*r, 100, 60, 300, 220, 0xFFFF0000u, 0xFF0000FFu, nullptr, 0x00000000u);
  // All the quads share depth 0.5 and this one overlaps the gradient before it, so changing the
  // order of the calls can change the picture.
  Quad(*r, 170, 10, 310, 120, 0x80FFFFFFu, 0x80FFFFFFu, additive.get());
  Quad(*r, 10, 170, 90, 230, 0x8000FF00u, 0x8000FF00u, checker.get());
  r->EndScene();
  ASSERT_TRUE(r->EndFrame());
  // The rasterizer goes before the textures, which would otherwise be destroyed first, as they
  // were declared after it.
  r.reset();
  SetD3DSystem(nullptr);

  Bmp got;
  ASSERT_TRUE(ReadBmp(shot, got));
  // A wrong size is reported here by itself, before the picture is compared.
  ASSERT_EQ(got.width, 320u);
  ASSERT_EQ(got.height, 240u);
  ExpectMatchesReference(shot, "scene.bmp");
}
