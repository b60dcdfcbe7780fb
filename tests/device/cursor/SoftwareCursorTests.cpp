// The software cursor over a plain 32-bit screen: save-under, composition,
// its redraw cadence and its surfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/cursor/SoftwareCursor.h"
#include "platform/PlatformClock.h"
#include "scene/render/Draw2DTarget.h"

namespace {
// A block of one colour, the hot spot at its top-left corner plus an offset.
class CBlockSprite : public CCursorSprite {
public:
  CBlockSprite(int w, int h, uint32_t argb) : iW(w), iH(h), uArgb(argb) {}
  void Advance(float ms) override { fAdvanced += ms; }
  int GetWidth() const override { return iW; }
  int GetHeight() const override { return iH; }
  int GetImageX() const override { return -1; }
  int GetImageY() const override { return -2; }
  bool IsVisible() const override { return true; }
  void DrawImageAt(const Draw2DTarget& t, int x, int y) override {
    for (int r = 0; r < iH; ++r)
      for (int c = 0; c < iW; ++c)
        if (x + c >= 0 && y + r >= 0 && uint32_t(x + c) < t.uWidth && uint32_t(y + r) < t.uHeight)
          std::memcpy(t.pPixels + (y + r) * t.iPitch + (x + c) * 4, &uArgb, 4);
  }
  int iW, iH;
  uint32_t uArgb;
  float fAdvanced = 0.0f;
};

class CScreen : public CRasterizerInterface {
public:
  CScreen(uint32_t w, uint32_t h) : vPixels(size_t(w) * h) {
    desc.uWidth = w, desc.uHeight = h, desc.iPitch = int32_t(w * 4), desc.uBytesPerPixel = 4, desc.uColorDepth = 32;
    desc.uRedMask = 0xFF0000, desc.uGreenMask = 0xFF00, desc.uBlueMask = 0xFF;
    Fill(0xFF204060u);
  }
  void Fill(uint32_t argb) { std::fill(vPixels.begin(), vPixels.end(), argb); }
  uint32_t At(int x, int y) const { return vPixels[size_t(y) * desc.uWidth + size_t(x)]; }
  SurfaceDesc* GetSurfaceDesc() override { return &desc; }
  SurfaceDesc* LockBackBuffer() override {
    ++iBackLocks;
    desc.pPixels = reinterpret_cast<uint8_t*>(vPixels.data());
    return &desc;
  }
  SurfaceDesc* LockPrimarySurface() override {
    ++iPrimaryLocks;
    desc.pPixels = reinterpret_cast<uint8_t*>(vPixels.data());
    return &desc;
  }
  void UnlockPrimarySurface() override { ++iPrimaryUnlocks; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  std::vector<uint32_t> vPixels;
  SurfaceDesc desc;
  int iBackLocks = 0, iPrimaryLocks = 0, iPrimaryUnlocks = 0;
};

int gMouseX = 20, gMouseY = 30;

class CursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetClock(&clock);
    clock.Set(1000);
    GetCursorServices().pfnGetMousePosition = [](int& x, int& y) {
      x = gMouseX, y = gMouseY;
      return true;
    };
    gMouseX = 20, gMouseY = 30;
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    GetCursorServices() = CursorServices();
  }
  plat::CManualClock clock;
};

TEST_F(CursorTest, CompositesOverTheFrameAndRestoresTheSaveUnder) {
  CScreen screen(100, 80);
  auto* sprite = new CBlockSprite(17, 20, 0xFFFFFFFFu);
  CSoftwareCursor cursor{std::unique_ptr<CCursorSprite>(sprite)};
  ASSERT_TRUE(cursor.HasImage());
  SurfaceDesc* lock = nullptr;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(lock, &screen.desc);  // locked here, handed back for unlocking
  // 17 x 20 takes an 18 x 20 rectangle at the hot spot plus the placement.
  EXPECT_EQ(cursor.GetLeft(), 19);
  EXPECT_EQ(cursor.GetTop(), 28);
  EXPECT_EQ(cursor.GetRight() - cursor.GetLeft() + 1, 18);
  EXPECT_EQ(cursor.GetBottom() - cursor.GetTop() + 1, 20);
  EXPECT_EQ(screen.At(19, 28), 0xFFFFFFFFu);
  EXPECT_EQ(screen.At(35, 47), 0xFFFFFFFFu);
  EXPECT_EQ(screen.At(36, 47), 0xFF204060u);  // the padding column keeps the background
  // Moving restores what was under the old place before drawing at the new.
  gMouseX = 60;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(screen.iBackLocks, 1);  // the caller's lock is reused
  EXPECT_EQ(screen.At(19, 28), 0xFF204060u);
  EXPECT_EQ(screen.At(59, 28), 0xFFFFFFFFu);
  // A redrawn frame has nothing to restore: Reset forgets the save-under.
  screen.Fill(0xFF00FF00u);
  cursor.Reset();
  gMouseX = 10;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(screen.At(60, 30), 0xFF00FF00u);
  EXPECT_EQ(cursor.GetSaveUnder().uWidth, 18u);
}

TEST_F(CursorTest, BetweenFramesItRedrawsAtItsCadenceAndOnlyWhenMoved) {
  CScreen screen(64, 64);
  auto* sprite = new CBlockSprite(8, 8, 0xFFFF0000u);
  CSoftwareCursor cursor{std::unique_ptr<CCursorSprite>(sprite)};
  SurfaceDesc* lock = nullptr;
  cursor.DrawInto(&screen, true, &lock);
  gMouseX = 40;
  clock.Advance(40);
  cursor.Update();  // drawing outside frames is off as made
  EXPECT_EQ(cursor.uDraws, 1u);
  cursor.SetDrawOutsideFrame(true);
  cursor.Update();
  EXPECT_EQ(cursor.uDraws, 2u);
  EXPECT_EQ(screen.iPrimaryUnlocks, 1);
  EXPECT_FLOAT_EQ(sprite->fAdvanced, 40.0f);  // the animation steps by the time between draws
  gMouseX = 50;
  clock.Advance(30);
  cursor.Update();  // within 31 ms of the last draw
  EXPECT_EQ(cursor.uDraws, 2u);
  clock.Advance(1);
  cursor.Update();
  EXPECT_EQ(cursor.uDraws, 3u);
  clock.Advance(100);
  cursor.Update();  // the mouse stands still
  EXPECT_EQ(cursor.uDraws, 3u);
  EXPECT_EQ(screen.At(49, 28), 0xFFFF0000u);
  EXPECT_EQ(screen.At(39, 28), 0xFF204060u);
}

TEST_F(CursorTest, ANewScreenFormatOrSizeRemakesTheSurfaces) {
  CScreen screen(64, 64);
  auto* sprite = new CBlockSprite(8, 8, 0xFFFF0000u);
  CSoftwareCursor cursor{std::unique_ptr<CCursorSprite>(sprite)};
  SurfaceDesc* lock = nullptr;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(cursor.GetSaveUnder().uColorDepth, 32u);
  sprite->iW = 11;  // the next frame of the animation is wider
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(cursor.GetSaveUnder().uWidth, 12u);
  screen.desc.uColorDepth = 24;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(cursor.GetSaveUnder().uColorDepth, 24u);
}

TEST_F(CursorTest, WithoutAFactoryOrFileThereIsNoImage) {
  CSoftwareCursor cursor("data/ui/global/mousecursor.bin");
  EXPECT_FALSE(cursor.HasImage());
  CScreen screen(16, 16);
  SurfaceDesc* lock = nullptr;
  cursor.DrawInto(&screen, true, &lock);
  EXPECT_EQ(screen.iBackLocks, 0);
}

}  // namespace
