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
#include "device/d3d/D3DRasterizer.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"

using namespace gfx;

namespace {

struct Bmp {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bgr;  // rows top first
};

bool ReadBmp(const std::string& file, Bmp& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  out.width = u32(18);
  out.height = u32(22);
  uint32_t offset = u32(10);
  uint32_t row = (out.width * 3 + 3) & ~3u;
  if (b[28] != 24 || out.width > 4096 || out.height > 4096 || offset + size_t(row) * out.height > b.size()) return false;
  out.bgr.resize(size_t(out.width) * out.height * 3);
  for (uint32_t y = 0; y < out.height; ++y)
    std::copy_n(b.begin() + offset + size_t(out.height - 1 - y) * row, out.width * 3,
                out.bgr.begin() + size_t(y) * out.width * 3);
  return true;
}

std::unique_ptr<CTexture> Checker() {
  std::vector<uint32_t> p(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[size_t(y * 32 + x)] = ((x / 8 + y / 8) % 2) ? 0xFFE0C040u : 0xFF2040A0u;
  auto t = std::make_unique<CTexture>();
  t->CreateFromPixels(p.data(), 4, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "checker", true);
  t->uFlags = 0;
  return t;
}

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
  Quad(*r, 20, 20, 150, 150, 0xFFFFFFFFu, 0xFFFFFFFFu, checker.get(), 0xFF000000u, 2.0f);
  Quad(*r, 100, 60, 300, 220, 0xFFFF0000u, 0xFF0000FFu, nullptr, 0x00000000u);
  Quad(*r, 170, 10, 310, 120, 0x80FFFFFFu, 0x80FFFFFFu, additive.get());
  Quad(*r, 10, 170, 90, 230, 0x8000FF00u, 0x8000FF00u, checker.get());
  r->EndScene();
  ASSERT_TRUE(r->EndFrame());
  r.reset();
  SetD3DSystem(nullptr);

  Bmp got, want;
  ASSERT_TRUE(ReadBmp(shot, got));
  ASSERT_EQ(got.width, 320u);
  ASSERT_EQ(got.height, 240u);
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  std::string reference = std::string(source ? source : ".") + "/tests/device/gl/data/scene.bmp";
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
    if (worst > 8) ++off;
  }
  // Rasterisers may differ on edge pixels; the scene itself must match.
  EXPECT_LE(off, got.bgr.size() / 3 / 200) << off << " pixels differ";
}
