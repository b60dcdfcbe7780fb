// Small pixel tests of the OpenGL backend through the rasterizer and the
// device: vertex mapping, blending, alpha test, culling, fog, addressing,
// render-to-texture orientation and the back-buffer lock round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "GlDisplay.h"
#include "device/d3d/D3DRasterizer.h"
#include "platform/PlatformFile.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"

using namespace gfx;

namespace {

// The channels are ints rather than bytes so that Pixel can return -1 for a failed lock, a colour
// no real pixel has.
struct Rgb {
  int r, g, b;
};

class GlTest : public ::testing::Test {
protected:
  // Every test gets a new rasterizer, so fog, filtering and blend state set by one test does not
  // reach the next. After a skip gtest still calls TearDown, with rasterizer still null, which
  // reset() accepts.
  void SetUp() override {
    if (!CGlDisplay::Get().Open(640, 480)) GTEST_SKIP() << "no display for OpenGL";
    SetD3DSystem(nullptr);
    rasterizer = std::make_unique<CD3DRasterizer>();
    DisplaySettings d;
    d.uWidth = 640, d.uHeight = 480, d.uBitsPerPixel = 32, d.uFullScreen = 0;
    ASSERT_TRUE(rasterizer->Init(GetMainWindowHandle(), d, false, false));
    // The tests address pixels by absolute position, so a back buffer of another size has to stop
    // the test here.
    ASSERT_EQ(rasterizer->GetSurfaceDesc()->uWidth, 640u);
  }
  void TearDown() override {
    rasterizer.reset();
    SetD3DSystem(nullptr);
  }
  CGfxDevice& Dev() { return *rasterizer->Device(); }

  // Reads one pixel through a full lock and unlock, with y counted down from the top row. The
  // bytes are taken as blue, green, red, which holds for the 32-bit back buffer only; at two bytes
  // per pixel p[2] would already belong to the next pixel. A failed lock is reported and returns
  // -1 in each channel, so the colour check after it fails too.
  Rgb Pixel(int x, int y) {
    SurfaceDesc* d = rasterizer->LockBackBuffer();
    EXPECT_NE(d, nullptr);
    if (!d) return {-1, -1, -1};
    const uint8_t* p = d->pPixels + size_t(y) * d->iPitch + size_t(x) * d->uBytesPerPixel;
    Rgb c{p[2], p[1], p[0]};
    rasterizer->UnlockBackBuffer();
    return c;
  }
  static void ExpectNear(Rgb got, Rgb want, int tolerance = 6) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }
  // The corners run clockwise from the top left, the order that the index list in Draw expects.
  // Texture coordinates go from 0 at the left and top to u1 and v1 at the right and bottom. The
  // default specular alpha of 255 means no fog.
  static std::vector<TLVertex> Rect(float x0, float y0, float x1, float y1, uint32_t argb, float u1 = 1, float v1 = 1,
                                    uint32_t specular = 0xFF000000u) {
    return {{x0, y0, 0.5f, 1, argb, specular, 0, 0, 0, 0},
            {x1, y0, 0.5f, 1, argb, specular, u1, 0, 0, 0},
            {x1, y1, 0.5f, 1, argb, specular, u1, v1, 0, 0},
            {x0, y1, 0.5f, 1, argb, specular, 0, v1, 0, 0}};
  }
  // The index list is fixed to two triangles that share the diagonal from corner 0 to corner 2, so
  // v must hold the four corners of one rectangle.
  void Draw(const std::vector<TLVertex>& v, CTexture* t = nullptr) {
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    rasterizer->DrawTriangles(v.data(), int(v.size()), idx, 2, t, nullptr, 1.0f);
  }
  // The default clear colour is (0, 0, 128), and the expected values in BlendModes are worked out
  // over it.
  bool Begin(uint32_t clear = 0xFF000080u) {
    if (!rasterizer->BeginFrame()) return false;
    rasterizer->Clear(true, true, clear);
    return true;
  }
  // pixels must hold size * size entries in ARGB order, since only the bare pointer is passed on.
  // The flags are assigned after creation and replace whatever CreateFromPixels left there.
  static std::unique_ptr<CTexture> Solid(uint32_t size, const std::vector<uint32_t>& pixels, uint32_t flags,
                                         uint32_t material = 0) {
    auto t = std::make_unique<CTexture>();
    t->CreateFromPixels(pixels.data(), 4, size, size, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "gl", true);
    t->uFlags = flags;
    t->uMaterial = material;
    return t;
  }

  std::unique_ptr<CD3DRasterizer> rasterizer;
};

}  // namespace

// The rectangle covers pixels 10 to 19 both ways: the left and top edges are in, the right and
// bottom edges are out. A mapping that is one pixel off in any direction, or upside down, misses
// at least one of the five samples.
TEST_F(GlTest, PretransformedVerticesLandOnTheirPixels) {
  ASSERT_TRUE(Begin(0xFF000000u));
  Draw(Rect(10, 10, 20, 20, 0xFFFF0000u));
  rasterizer->EndScene();
  ExpectNear(Pixel(10, 10), {255, 0, 0});
  ExpectNear(Pixel(19, 19), {255, 0, 0});
  ExpectNear(Pixel(20, 20), {0, 0, 0});
  ExpectNear(Pixel(9, 10), {0, 0, 0});
  ExpectNear(Pixel(15, 9), {0, 0, 0});
}

TEST_F(GlTest, BlendModes) {
  struct Case {
    const char* name;
    uint32_t flags, vertex;
    Rgb expected;  // over a background of (0, 0, 128)
  };
  // Worked over blue 128: vertex alpha 0x80 is about one half, so "alpha" gives red 128 and leaves
  // blue 64, while "additive with alpha" adds the same red and keeps blue at 128. Darkening by mid
  // grey halves blue to 64. Plain additive adds 64 to each channel, so blue becomes 192.
  const Case cases[] = {
      {"alpha", 0, 0x80FF0000u, {128, 0, 64}},
      {"additive with alpha", 0x100000, 0x80FF0000u, {128, 0, 128}},
      {"darkening", 0x200000, 0xFF808080u, {0, 0, 64}},
      {"additive", 0x300000, 0xFF404040u, {64, 64, 192}},
      {"opaque", 0, 0xFF00FF00u, {0, 255, 0}},
  };
  // White texels leave the vertex colour unchanged when the two are multiplied, so the results
  // depend on the vertex colour and the blend mode alone.
  auto white = Solid(4, std::vector<uint32_t>(16, 0xFFFFFFFFu), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    white->uFlags = c.flags;
    ASSERT_TRUE(Begin());
    Draw(Rect(0, 0, 64, 64, c.vertex), white.get());
    rasterizer->EndScene();
    // The pixel is read before EndFrame, because a back buffer need not keep its contents once it
    // has been presented.
    ExpectNear(Pixel(32, 32), c.expected, 8);
    rasterizer->EndFrame();
  }
}

TEST_F(GlTest, AlphaTestDropsTexelsBelowTheReference) {
  std::vector<uint32_t> pixels(16);
  // Columns 0 and 1 get alpha 16 and columns 2 and 3 alpha 255, all in white. Blending alone would
  // turn the left half into grey 16, outside the tolerance of 6, so only dropped pixels give the
  // expected black.
  for (int i = 0; i < 16; ++i) pixels[size_t(i)] = (i % 4 < 2) ? 0x10FFFFFFu : 0xFFFFFFFFu;
  auto t = Solid(4, pixels, 0x4);
  t->uAlphaRef = 0x80;
  // With filtering on, alpha would be mixed between neighbouring columns and the edge of the test
  // would blur.
  rasterizer->SetTextureFiltering(false);
  ASSERT_TRUE(Begin(0xFF000000u));
  Draw(Rect(0, 0, 64, 64, 0xFFFFFFFFu), t.get());
  rasterizer->EndScene();
  ExpectNear(Pixel(8, 30), {0, 0, 0});
  ExpectNear(Pixel(56, 30), {255, 255, 255});
}

TEST_F(GlTest, CullModesFollowTheScreenWinding) {
  // Clockwise on screen: (0,0) (40,0) (40,40); counter-clockwise: reversed.
  // Specular alpha 255: no fog.
  TLVertex cw[3] = {{100, 100, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0, 0, 0},
                    {140, 100, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0, 0, 0},
                    {140, 140, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0, 0, 0}};
  // Swapping the last two indices reverses the winding and leaves the triangle where it is, so one
  // sample point serves both cases.
  const uint16_t forward[3] = {0, 1, 2}, backward[3] = {0, 2, 1};
  struct Case {
    uint32_t cull;
    bool cwDrawn, ccwDrawn;
  };
  for (Case c : {Case{CULL_NONE, true, true}, Case{CULL_CCW, true, false}, Case{CULL_CW, false, true}}) {
    for (int winding = 0; winding < 2; ++winding) {
      ASSERT_TRUE(Begin(0xFF000000u));
      rasterizer->DrawTriangles(cw, 3, forward, 0, nullptr, nullptr, 1.0f);  // selects the screen shader
      Dev().SetTexture(0, nullptr);
      Dev().SetVertexShader(fvf::kTL);
      Dev().SetRenderState(RS_CULLMODE, c.cull);
      Dev().SetRenderState(RS_ALPHABLENDENABLE, 0);
      Dev().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
      Dev().SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
      Dev().DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, 3, 1, winding ? backward : forward, FMT_INDEX16, cw,
                                   sizeof(TLVertex));
      rasterizer->EndScene();
      // Pixel (135, 110) lies inside the triangle, 35 across and 10 down from its first corner.
      bool drawn = Pixel(135, 110).r > 128;
      EXPECT_EQ(drawn, winding ? c.ccwDrawn : c.cwDrawn) << "cull " << c.cull << " winding " << winding;
      rasterizer->EndFrame();
    }
  }
}

// The specular alpha is the share of the vertex colour that remains; the rest is fog colour. At
// 0x80 that is 128 of red and 127 of green.
TEST_F(GlTest, VertexFogFromTheSpecularAlpha) {
  rasterizer->SetFogColor(0xFF00FF00u);
  rasterizer->SetFogEnable(true);
  ASSERT_TRUE(Begin(0xFF000000u));
  Draw(Rect(0, 0, 32, 32, 0xFFFF0000u, 1, 1, 0x00000000u));   // fully fogged
  Draw(Rect(32, 0, 64, 32, 0xFFFF0000u, 1, 1, 0xFF000000u));  // clear
  Draw(Rect(64, 0, 96, 32, 0xFFFF0000u, 1, 1, 0x80000000u));  // half
  rasterizer->EndScene();
  ExpectNear(Pixel(16, 16), {0, 255, 0});
  ExpectNear(Pixel(48, 16), {255, 0, 0});
  ExpectNear(Pixel(80, 16), {128, 127, 0}, 10);
}

TEST_F(GlTest, AddressModes) {
  // Left half red, right half blue; drawn with u running to 2.
  std::vector<uint32_t> pixels(16);
  for (int i = 0; i < 16; ++i) pixels[size_t(i)] = (i % 4 < 2) ? 0xFFFF0000u : 0xFF0000FFu;
  struct Case {
    uint32_t flags;
    Rgb at80, at120;  // u = 1.26 and 1.88
  };
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  rasterizer->SetTextureFiltering(false);
  // The 128 pixels span u from 0 to 2, so pixel 80 has u = 80.5 / 64 = 1.26. Wrapping reads it at
  // 0.26, which is red; clamping stays on the last column, blue; mirroring reads it at 0.74, blue.
  // Pixel 120 at 1.88 gives 0.88 blue, the blue edge again, and 0.12 red.
  for (Case c : {Case{0, red, blue}, Case{0x10000, blue, blue}, Case{0x40000, blue, red}}) {
    auto t = Solid(4, pixels, c.flags);
    ASSERT_TRUE(Begin(0xFF000000u));
    Draw(Rect(0, 0, 128, 32, 0xFFFFFFFFu, 2.0f, 1.0f), t.get());
    rasterizer->EndScene();
    ExpectNear(Pixel(80, 16), c.at80);
    ExpectNear(Pixel(120, 16), c.at120);
    ExpectNear(Pixel(10, 16), {255, 0, 0});
    rasterizer->EndFrame();
  }
}

TEST_F(GlTest, RenderToTextureKeepsTheTopAtTheTop) {
  auto target = std::make_unique<CTexture>();
  target->CreateFromPixels(nullptr, 4, 64, 64, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x80, "target", true);
  ASSERT_TRUE(rasterizer->PrepareTexture(target.get()));
  ASSERT_TRUE(rasterizer->BeginFrame());
  ASSERT_TRUE(rasterizer->SetRenderTarget(target.get(), -1, 0, true));
  rasterizer->Clear(true, true, 0xFF0000FFu);
  Draw(Rect(0, 0, 64, 32, 0xFFFF0000u));  // top half red
  // The target has to be released before it is drawn from, since OpenGL leaves reading a texture
  // that is being rendered to undefined.
  ASSERT_TRUE(rasterizer->SetRenderTarget(nullptr, -1, 0, false));
  rasterizer->SetTextureFiltering(false);
  rasterizer->Clear(true, true, 0xFF000000u);
  Draw(Rect(0, 0, 128, 128, 0xFFFFFFFFu), target.get());
  rasterizer->EndScene();
  // The 64-pixel target is drawn at twice its size, so row 16 shows its row 8 (red) and row 112
  // its row 56 (blue). An upside-down copy would swap the two.
  ExpectNear(Pixel(64, 16), {255, 0, 0}, 10);
  ExpectNear(Pixel(64, 112), {0, 0, 255}, 10);
}

TEST_F(GlTest, BackBufferLockRoundTrip) {
  ASSERT_TRUE(Begin(0xFF000000u));
  rasterizer->EndScene();
  SurfaceDesc* d = rasterizer->LockBackBuffer();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->uBytesPerPixel, 4u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = d->pPixels + size_t(200 + y) * d->iPitch + size_t(300 + x) * 4;
      // Bytes are in blue, green, red, alpha order, so Pixel should read this back as (230, 20,
      // 10).
      p[0] = 10, p[1] = 20, p[2] = 230, p[3] = 255;
    }
  rasterizer->UnlockBackBuffer();
  // Drawn over after the unlock: the written pixels were taken back first.
  ASSERT_TRUE(rasterizer->BeginFrame());
  // Covers only the lower right quarter of the written block: (301, 201) must still show the
  // locked bytes and (306, 206) the later draw.
  Draw(Rect(304, 204, 312, 212, 0xFF00FF00u));
  rasterizer->EndScene();
  ExpectNear(Pixel(301, 201), {230, 20, 10}, 1);
  ExpectNear(Pixel(306, 206), {0, 255, 0}, 1);
  EXPECT_TRUE(rasterizer->EndFrame());
}

TEST_F(GlTest, SixteenBitBackBufferLocksInItsOwnFormat) {
  // Destroyed first on purpose: the assignment below would otherwise build the new rasterizer
  // while the old one still exists.
  rasterizer.reset();
  rasterizer = std::make_unique<CD3DRasterizer>();
  DisplaySettings d;
  d.uWidth = 640, d.uHeight = 480, d.uBitsPerPixel = 16, d.uFullScreen = 1;
  ASSERT_TRUE(rasterizer->Init(GetMainWindowHandle(), d, false, false));
  ASSERT_TRUE(Begin(0xFFFF0000u));
  rasterizer->EndScene();
  SurfaceDesc* s = rasterizer->LockBackBuffer();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->uBytesPerPixel, 2u);
  EXPECT_EQ(s->uGreenMask, 0x7E0u);
  uint16_t v = uint16_t(s->pPixels[0] | s->pPixels[1] << 8);
  // Full red in 5-6-5 is 31 << 11 = 0xF800. The two bytes are joined low byte first.
  EXPECT_EQ(v, 0xF800);
  rasterizer->UnlockBackBuffer();
}
