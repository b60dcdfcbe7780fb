// Mode and depth-format choice, device loss and reset, formats and texts.
#include <cstdio>
#include <filesystem>

#include "NullRasterizer.h"
#include "device/d3d/D3DFormat.h"
#include "support/TempDir.h"

using namespace gfx;

// The choice puts size before colour depth: a mode of the right size is taken even if it has fewer
// bits than asked. If no size matches, the first listed mode is used, not the nearest: 1280 by
// 1024 gets 800 by 600 although 1024 by 768 is there.
TEST_F(NullRasterizerTest, ModeChoiceTable) {
  struct Case {
    const char* name;
    std::vector<DisplayMode> modes;
    DisplaySettings display;
    uint32_t width, height;
    Format format;
  };
  const Case cases[] = {
      {"32 bits asked, only 16-bit modes listed", {{800, 600, 60, FMT_R5G6B5}, {1024, 768, 60, FMT_R5G6B5}},
       MakeDisplay(1024, 768, 32, true), 1024, 768, FMT_R5G6B5},
      {"no mode of the wanted size takes the first", {{800, 600, 60, FMT_X8R8G8B8}, {1024, 768, 60, FMT_X8R8G8B8}},
       MakeDisplay(1280, 1024, 32, true), 800, 600, FMT_X8R8G8B8},
      {"adapter beyond the count falls back to 0", {{640, 480, 60, FMT_R5G6B5}}, MakeDisplay(640, 480, 16, true, 3),
       640, 480, FMT_R5G6B5},
      {"the 16-bit ladder takes X1R5G5B5", {{640, 480, 60, FMT_X1R5G5B5}}, MakeDisplay(640, 480, 16, true), 640, 480,
       FMT_X1R5G5B5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNullScript script;
    script.modes = c.modes;
    ASSERT_TRUE(Start(script, c.display));
    EXPECT_EQ(rasterizer->Holder().params.uBackBufferWidth, c.width);
    EXPECT_EQ(rasterizer->Holder().params.uBackBufferHeight, c.height);
    EXPECT_EQ(rasterizer->Holder().params.backBufferFormat, c.format);
    TearDown();
  }
}

TEST_F(NullRasterizerTest, HighestRefreshIsPickedButDeviceRunsAtDefault) {
  CNullScript script;
  // The fastest mode stands in the middle of the list, so taking the first or last one would not
  // find it.
  script.modes = {{800, 600, 60, FMT_R5G6B5}, {800, 600, 85, FMT_R5G6B5}, {800, 600, 70, FMT_R5G6B5}};
  ASSERT_TRUE(Start(script, MakeDisplay(800, 600, 16, true)));
  // A rate of 0 tells Direct3D to use its default rate. The 85 Hz of the chosen mode must not
  // reach the parameters.
  EXPECT_EQ(rasterizer->Holder().params.uRefreshRate, 0u);
  EXPECT_EQ(rasterizer->Holder().params.uPresentationInterval, present::kIntervalOne);
  EXPECT_FALSE(rasterizer->IsDeviceReady());  // full screen
}

// In a window the requested 640 by 480 at 16 bits is overruled: the size comes from the client
// area and the format from the desktop, which a windowed device has to share.
TEST_F(NullRasterizerTest, WindowedTakesClientSizeAndDesktopFormat) {
  CNullScript script;
  script.uWindowWidth = 700;
  script.uWindowHeight = 500;
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, false)));
  const PresentParameters& p = rasterizer->Holder().params;
  EXPECT_EQ(p.uBackBufferWidth, 700u);
  EXPECT_EQ(p.uBackBufferHeight, 500u);
  EXPECT_EQ(p.backBufferFormat, script.desktop.format);
  EXPECT_TRUE(p.bWindowed);
  EXPECT_EQ(p.uPresentationInterval, present::kIntervalDefault);
  EXPECT_TRUE(p.uFlags & present::kFlagLockableBackBuffer);
  EXPECT_TRUE(rasterizer->IsDeviceReady());
  EXPECT_EQ(rasterizer->GetSurfaceDesc()->uWidth, 700u);
}

TEST_F(NullRasterizerTest, DepthFormatLadder) {
  struct Case {
    // A format can fail in two ways. The device may not offer it at all, or it may exist but not
    // work with the chosen colour format. Both must move the choice on to the next one.
    std::set<uint32_t> refused, noMatch;
    Format expected;
  };
  // Formats without stencil are tried first, those with stencil only after them. In the third row
  // D24X8 is offered but doesn't match, so D16 is taken.
  const Case cases[] = {
      {{}, {}, FMT_D32},
      {{FMT_D32}, {}, FMT_D24X8},
      {{FMT_D32}, {FMT_D24X8}, FMT_D16},
      {{FMT_D32, FMT_D24X8, FMT_D16, FMT_D16_LOCKABLE}, {}, FMT_D24S8},
      {{FMT_D32, FMT_D24X8, FMT_D16, FMT_D16_LOCKABLE, FMT_D24S8, FMT_D24X4S4}, {}, FMT_D15S1},
  };
  for (const Case& c : cases) {
    CNullScript script;
    script.refusedFormats = c.refused;
    script.refusedDepthMatch = c.noMatch;
    ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
    EXPECT_EQ(rasterizer->Holder().params.autoDepthStencilFormat, c.expected);
    TearDown();
  }
}

// Start has to return false at each stage that can fail: no display mode, no depth format, and a
// refused device. TearDown between the cases clears what the failed start left behind.
TEST_F(NullRasterizerTest, InitFailures) {
  testing::internal::CaptureStderr();
  CNullScript noModes;
  noModes.modes.clear();
  EXPECT_FALSE(Start(noModes, MakeDisplay(640, 480, 16, true)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: D3D Hardware Display Mode Not Found!"),
            std::string::npos);
  TearDown();

  testing::internal::CaptureStderr();
  CNullScript noDepth;
  // All seven depth formats of the ladder must be listed here. One left out would be chosen, and
  // Start would succeed.
  noDepth.refusedFormats = {FMT_D32, FMT_D24X8, FMT_D16, FMT_D16_LOCKABLE, FMT_D24S8, FMT_D24X4S4, FMT_D15S1};
  EXPECT_FALSE(Start(noDepth, MakeDisplay(640, 480, 16, true)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error in D3DRasterizer Init!"), std::string::npos);
  TearDown();

  CNullScript refused;
  refused.createDeviceResult = kErrNotAvailable;
  EXPECT_FALSE(Start(refused, MakeDisplay(640, 480, 16, true)));
}

TEST_F(NullRasterizerTest, InitClearsAndPresentsThreeTimesAndBuildsObjects) {
  ASSERT_TRUE(Start());
  // The call log covers the start itself, so it must be read before any frame adds its own
  // Present.
  EXPECT_EQ(Dev().CountCalls(Call::Present), 3u);
  EXPECT_EQ(rasterizer->Shaders().size(), 8u);
  EXPECT_EQ(rasterizer->SoftwareVertices().uCapacity, 12000u);
  EXPECT_EQ(rasterizer->SoftwareIndices().uCapacity, 18000u);
  EXPECT_EQ(rasterizer->HardwareVertices().uCapacity, 4000u);
  EXPECT_EQ(rasterizer->HardwareIndices().uCapacity, 18000u);
}

TEST_F(NullRasterizerTest, ReinitReleasesTheOldDeviceCleanly) {
  ASSERT_TRUE(Start());
  testing::internal::CaptureStderr();
  // Init runs again on the live rasterizer with no TearDown between, so it must let go of the old
  // device's objects itself. Any object still held would be reported in the captured log.
  ASSERT_TRUE(rasterizer->Init(&windowToken, MakeDisplay(800, 600, 16, true), false, false));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("Release Error"), std::string::npos) << log;
  EXPECT_EQ(rasterizer->Holder().params.uBackBufferWidth, 800u);
}

TEST_F(NullRasterizerTest, NotResetDeviceIsResetInTheSameFrameAndResumesNext) {
  ASSERT_TRUE(Start());
  // The script gives one answer per check of the device and reports a working device once the list
  // is used up. That is why the next BeginFrame succeeds.
  system->script.cooperativeLevels = {kErrDeviceNotReset};
  Dev().ClearCalls();
  // The reset works, but this frame is still refused. A false result means the caller skips
  // drawing, not that the device is gone for good.
  EXPECT_FALSE(rasterizer->BeginFrame());
  EXPECT_EQ(Dev().CountCalls(Call::Reset), 1u);
  // The null device refuses a reset while any default-pool object is alive,
  // so a successful reset shows the release was complete.
  EXPECT_NE(rasterizer->Holder().defaults.pTarget, nullptr);
  EXPECT_EQ(rasterizer->Shaders().size(), 8u);
  EXPECT_EQ(rasterizer->SoftwareVertices().uCapacity, 12000u);
  EXPECT_FALSE(rasterizer->IsInScene());
  EXPECT_TRUE(rasterizer->BeginFrame());
  rasterizer->EndScene();
  EXPECT_TRUE(rasterizer->EndFrame());
}

TEST_F(NullRasterizerTest, LostDeviceSkipsFramesWithoutResetUntilItCanBeReset) {
  ASSERT_TRUE(Start());
  // Four answers serve four frames. A lost device can't be reset yet, so the first three frames
  // only check and give up, and the fourth does the single reset.
  system->script.cooperativeLevels = {kErrDeviceLost, kErrDeviceLost, kErrDeviceLost, kErrDeviceNotReset};
  Dev().ClearCalls();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rasterizer->BeginFrame());
  EXPECT_EQ(Dev().CountCalls(Call::Reset), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::BeginScene), 0u);
  EXPECT_FALSE(rasterizer->BeginFrame());
  EXPECT_EQ(Dev().CountCalls(Call::Reset), 1u);
  EXPECT_EQ(Dev().iLiveDefaultPool > 0, true);  // buffers made again
  EXPECT_TRUE(rasterizer->BeginFrame());
}

TEST_F(NullRasterizerTest, LostDeviceAtFrameEndPresentsNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->EndScene();
  // The loss is scripted after BeginFrame has passed its own check, so EndFrame has to check again
  // before it presents.
  system->script.cooperativeLevels = {kErrDeviceLost};
  Dev().ClearCalls();
  EXPECT_FALSE(rasterizer->EndFrame());
  EXPECT_EQ(Dev().CountCalls(Call::Present), 0u);
}

// Callers may go on drawing after a failed BeginFrame. Outside a scene DrawTriangles must drop the
// triangles without calling the device.
TEST_F(NullRasterizerTest, BeginSceneFailureSkipsTheFrame) {
  ASSERT_TRUE(Start());
  system->script.beginSceneResult = kErrInvalidCall;
  EXPECT_FALSE(rasterizer->BeginFrame());
  Dev().ClearCalls();
  auto q = Quad();
  rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, nullptr, nullptr, 1.0f);
  EXPECT_EQ(Dev().CountCalls(Call::DrawIndexedPrimitiveUP), 0u);
}

TEST_F(NullRasterizerTest, ScreenshotIsWrittenOnceAtTheEndOfTheFrame) {
  ASSERT_TRUE(Start());
  CTempDir dir;
  std::string file = dir.File("shot.bmp");
  rasterizer->SetScreenshotFileName(file.c_str());
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->Clear(true, true, 0xFF00FF00u);
  rasterizer->EndScene();
  // Ending the scene doesn't write the picture yet. EndFrame does, so the file holds the finished
  // frame.
  EXPECT_FALSE(std::filesystem::exists(file));
  rasterizer->EndFrame();
  ASSERT_TRUE(std::filesystem::exists(file));
  // A 24-bit bitmap has 54 bytes of headers. A row takes 640 times 3, or 1920 bytes, already a
  // multiple of four and so without padding, which makes 921654 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(file), 54u + 640u * 3u * 480u);
  // With the file gone, a second frame shows that the request was used up by the first. The name
  // must be set again for another picture.
  std::filesystem::remove(file);
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->EndScene();
  rasterizer->EndFrame();
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Saving copies into surfaces that Init doesn't make. Until CreateExtraSurfaces has run, both
// saves report failure instead of copying nowhere.
TEST_F(NullRasterizerTest, SaveAndRestoreNeedTheExtraSurfaces) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(rasterizer->SaveRenderTarget());
  EXPECT_FALSE(rasterizer->SaveDepthBuffer());
  ASSERT_TRUE(rasterizer->CreateExtraSurfaces());
  EXPECT_TRUE(rasterizer->SaveRenderTarget());
  EXPECT_TRUE(rasterizer->RestoreRenderTarget());
  EXPECT_TRUE(rasterizer->SaveDepthBuffer());
  EXPECT_TRUE(rasterizer->RestoreDepthBuffer());
}

TEST_F(NullRasterizerTest, BackBufferLockDescribesTheFormat) {
  ASSERT_TRUE(Start());
  SurfaceDesc* d = rasterizer->LockBackBuffer();
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->pPixels, nullptr);
  EXPECT_EQ(d->uBytesPerPixel, 2u);
  EXPECT_EQ(d->uGreenMask, 0x7E0u);
  EXPECT_EQ(d->uColorDepth, 16u);
  // The pitch is in bytes: 640 pixels of 2 bytes each.
  EXPECT_EQ(d->iPitch, 1280);
  EXPECT_EQ(rasterizer->pLockedSurface, d);
  // Locks don't nest. The second call returns null and leaves the first lock in place until
  // UnlockBackBuffer.
  EXPECT_EQ(rasterizer->LockBackBuffer(), nullptr);  // already locked
  rasterizer->UnlockBackBuffer();
  // The description outlives the lock, but its pixel pointer is cleared so that a late write can't
  // go to memory no longer locked.
  EXPECT_EQ(d->pPixels, nullptr);
}

// Formats without alpha report a zero alpha mask. DXT3 stores 16 bytes for a block of 4 by 4
// pixels, hence 1 byte per pixel and no masks, and a depth format comes back as all zeros.
TEST(D3DFormat, DescriptionsAndTexts) {
  struct Case {
    Format f;
    FormatDescription d;
  };
  const Case cases[] = {
      {FMT_R8G8B8, {3, 0, 0xFF0000, 0xFF00, 0xFF}},       {FMT_A8R8G8B8, {4, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF}},
      {FMT_R5G6B5, {2, 0, 0xF800, 0x7E0, 0x1F}},          {FMT_A1R5G5B5, {2, 0x8000, 0x7C00, 0x3E0, 0x1F}},
      {FMT_A4R4G4B4, {2, 0xF000, 0xF00, 0xF0, 0xF}},      {FMT_A8, {1, 0xFF, 0, 0, 0}},
      {FMT_A8R3G3B2, {2, 0xFF00, 0xE0, 0x1C, 0x3}},       {FMT_DXT3, {1, 0, 0, 0, 0}},
      {FMT_D16, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FormatDescription d = DescribeFormat(c.f);
    EXPECT_EQ(d.uBytes, c.d.uBytes) << c.f;
    EXPECT_EQ(d.uAlpha, c.d.uAlpha) << c.f;
    EXPECT_EQ(d.uRed, c.d.uRed) << c.f;
    EXPECT_EQ(d.uGreen, c.d.uGreen) << c.f;
    EXPECT_EQ(d.uBlue, c.d.uBlue) << c.f;
  }
  EXPECT_STREQ(GetD3DErrorText(kOk), "No error occurred.\n");
  EXPECT_STREQ(GetD3DErrorText(kErrDeviceNotReset), "The device cannot be reset.\n");
  // A code that isn't in the table still gets a text, so callers can print the result without
  // testing it.
  EXPECT_STREQ(GetD3DErrorText(0x12345678u), "Error Type Unknown - see d3d8 docs\n");
}
