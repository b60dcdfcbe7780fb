// The shell's two display-mode switches on the null device.
#include <gtest/gtest.h>

#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "platform/window/PlatformWindow.h"

TEST(DisplayModeSwitch, FrontEndThenMatch) {
  plat::CreateMainWindow("switch", 640, 480, true);
  gfx::CNullScript script;
  script.modes.push_back({1024, 768, 60, gfx::FMT_X1R5G5B5});
  SetD3DSystem(new gfx::CGfxSystem(script));
  DisplaySettings settings;
  settings.uWidth = 1024, settings.uHeight = 768, settings.uBitsPerPixel = 32, settings.uFullScreen = 1;

  ASSERT_TRUE(SwitchDisplayMode(settings, true, false));
  CD3DRasterizer* r = GetD3DRasterizer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetSurfaceDesc()->uWidth, 640u);
  EXPECT_EQ(r->GetSurfaceDesc()->uBytesPerPixel, 2u);
  EXPECT_EQ(GetInterfacePixelFormat(), 16);
  EXPECT_EQ(r->GetCacheBuffer(), nullptr);

  ASSERT_TRUE(SwitchDisplayMode(settings, false, false));
  EXPECT_EQ(GetD3DRasterizer(), r);  // one rasterizer for the whole run
  EXPECT_EQ(r->GetSurfaceDesc()->uWidth, 1024u);
  EXPECT_NE(r->GetCacheBuffer(), nullptr);
  EXPECT_NE(r->GetSecondCacheBuffer(), nullptr);

  // Two 16-bit modes of that size at one refresh rate: the later, 5:5:5, wins
  // the tie and the interface draws in 15 bits.
  settings.uBitsPerPixel = 16;
  ASSERT_TRUE(SwitchDisplayMode(settings, false, false));
  EXPECT_EQ(GetInterfacePixelFormat(), 15);

  DestroyD3DRasterizer();
  SetD3DSystem(nullptr);
  plat::DestroyMainWindow();
}
