#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Shell.h"
#include "app/ShellState.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "world/GameActionLayer.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "game/match/SarvokWorld.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "scene/render/RenderManager.h"
#include "support/TempDir.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"

using namespace gfx;

namespace {

// The program's start-up and shutdown in this process, on the null window
// and a null device that records its calls, in a scratch folder.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    sOldDir = plat::GetWorkingDirectory();
    ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
    ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, true));
    CNullScript script;
    script.bRecordCalls = true;
    AdjustScript(script);
    SetD3DSystem(new CGfxSystem(script));
    InitGame(plat::GetMainWindowHandle(), plat::GetInstanceHandle(), "");
  }
  void TearDown() override {
    ShutdownGame();
    SetD3DSystem(nullptr);
    plat::DestroyMainWindow();
    plat::SetWorkingDirectory(sOldDir);
  }
  virtual void AdjustScript(CNullScript&) {}
  CTempDir dir;
  std::string sOldDir;
};

// A device whose 800 by 600 mode is 5-5-5: a match display of 15 bits.
class ShellTest555 : public ShellTest {
protected:
  void AdjustScript(CNullScript& script) override {
    script.modes.push_back(DisplayMode{800, 600, 60, FMT_X1R5G5B5});
  }
};

}  // namespace

TEST_F(ShellTest, FrontEndAndGameModesAttachTheRenderManager) {
  CD3DRasterizer* r = GetD3DRasterizer();
  ASSERT_NE(r, nullptr);
  CSarvokWorld* world = GetShellWorld();
  CRenderManager* rm = world->GetRenderManager();
  ASSERT_NE(rm, nullptr);  // made before the world, handed over with the input and sound
  EXPECT_EQ(rm->GetRasterizer(), r);
  EXPECT_EQ(rm->GetFog(), world->GetFog());
  EXPECT_EQ(rm->uRenderFlags, 31u);
  EXPECT_EQ(rm->fLodScale, 1.0f);
  EXPECT_EQ(r->Holder().params.uBackBufferWidth, 640u);
  EXPECT_EQ(r->Holder().params.uBackBufferHeight, 480u);
  EXPECT_EQ(g_iScreenColorDepth, 16);

  CSettings* s = GetCurrentSettings();
  s->display.uWidth = 800;
  s->display.uHeight = 600;
  s->display.uBitsPerPixel = 32;
  s->display.uFullScreen = 1;
  SetGameDisplayMode();
  EXPECT_TRUE(g_bMatchDisplayMode);
  EXPECT_EQ(r->Holder().params.uBackBufferWidth, 800u);
  EXPECT_EQ(g_iScreenColorDepth, 32);
  EXPECT_EQ(rm->GetRasterizer(), r);
  SetGameDisplayMode();  // already there: nothing happens
  EXPECT_EQ(r->Holder().params.uBackBufferWidth, 800u);

  SetFrontEndDisplayMode();
  EXPECT_FALSE(g_bMatchDisplayMode);
  EXPECT_EQ(r->Holder().params.uBackBufferWidth, 640u);
  EXPECT_EQ(g_iScreenColorDepth, 16);
}

// The fonts' sprite sets follow the pixel format of each new display mode.
TEST_F(ShellTest555, ADisplayModeSwitchReloadsTheFontImages) {
  CSarvokFonts* fonts = GetShellWorld()->GetFonts();
  ASSERT_NE(fonts, nullptr);
  ASSERT_NE(fonts->pCursorSet, nullptr);
  ASSERT_NE(fonts->pPopupSet, nullptr);
  EXPECT_EQ(fonts->pCursorSet->GetLoadedPixelFormat(), 16);
  CSettings* s = GetCurrentSettings();
  s->display.uWidth = 800;
  s->display.uHeight = 600;
  s->display.uBitsPerPixel = 16;
  s->display.uFullScreen = 1;
  SetGameDisplayMode();
  ASSERT_EQ(GetUIPixelFormat(), 15);
  EXPECT_EQ(fonts->pCursorSet->GetLoadedPixelFormat(), 15);
  EXPECT_EQ(fonts->pPopupSet->GetLoadedPixelFormat(), 15);
  SetFrontEndDisplayMode();
  EXPECT_EQ(fonts->pCursorSet->GetLoadedPixelFormat(), 16);
  EXPECT_EQ(fonts->pPopupSet->GetLoadedPixelFormat(), 16);
}

TEST_F(ShellTest, ActivationShowsABlankFrame) {
  CGfxDevice& dev = *GetD3DRasterizer()->Device();
  dev.ClearCalls();
  OnActivateApp(true, false);
  EXPECT_TRUE(g_bWindowActive);
  EXPECT_EQ(dev.CountCalls(Call::Clear), 1u);
  EXPECT_EQ(dev.CountCalls(Call::Present), 1u);
  dev.ClearCalls();
  OnActivateApp(true, true);  // minimised: muted, nothing drawn
  EXPECT_FALSE(g_bWindowActive);
  EXPECT_EQ(dev.CountCalls(Call::Present), 0u);
}

namespace {
std::vector<std::string> gShutdownTrace;

// Records when the world deletes it, and whether the device still exists.
class CTraceLayer : public CGameActionLayer {
public:
  ~CTraceLayer() override { gShutdownTrace.push_back(GetD3DRasterizer() ? "world, device alive" : "world"); }
};

void* MakeTraced(const char*, uint32_t&) { return new int(7); }
void FreeTraced(void* object) {
  delete static_cast<int*>(object);
  gShutdownTrace.push_back(GetD3DRasterizer() ? "cache, device alive" : "cache");
}
}  // namespace

// The world goes first (its layers with it), then the cache with its loaded
// resources, then the device; a second shutdown does nothing.
TEST_F(ShellTest, ShutdownRunsInOrderAndOnce) {
  gShutdownTrace.clear();
  GetShellWorld()->PushLayer(new CTraceLayer);
  dir.WriteText("data/trace.psys", "x");
  RegisterResourceType(kResourceTypeParticles, MakeTraced, FreeTraced);
  CResourceCache* cache = GetShellWorld()->GetResourceCache();
  int index = cache->GetIndex("data/trace.psys");
  ASSERT_GE(index, 0);
  ASSERT_NE(cache->GetResource(index), nullptr);
  cache->SetPersistent(index, true);  // outlives the world's own purge

  testing::internal::CaptureStderr();
  ShutdownGame();
  ShutdownGame();  // from a second source (the quit after the destroy): nothing more
  std::string log = testing::internal::GetCapturedStderr();
  RegisterResourceType(kResourceTypeParticles, nullptr, nullptr);
  EXPECT_EQ(gShutdownTrace, (std::vector<std::string>{"world, device alive", "cache, device alive"}));
  size_t quit = log.find("Program should quit normally now...");
  EXPECT_NE(quit, std::string::npos) << log;
  EXPECT_EQ(log.find("Program should quit normally now...", quit + 1), std::string::npos) << log;
  EXPECT_EQ(GetShellWorld(), nullptr);
  EXPECT_EQ(GetD3DRasterizer(), nullptr);
}
