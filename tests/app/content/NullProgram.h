#pragma once
// The whole program on the null window and device with a manual clock, in
// a game folder: what the tests that play through the screens and the
// frame loop open and close around each test.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Shell.h"
#include "app/ShellState.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "screens/common/ScreenKit.h"

namespace gendatatest {

class CNullProgram {
public:
  // Into the folder, with its own configuration; false when it cannot.
  bool Enter(const std::string& folder) {
    sOldDir = plat::GetWorkingDirectory();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return plat::SetWorkingDirectory(folder);
  }
  // A 640 by 480 program past its start-up; false when it did not open.
  bool Start() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!plat::CreateMainWindow("Kelvane", 640, 480, true)) return false;
    gfx::CNullScript script;
    SetD3DSystem(new gfx::CGfxSystem(script));
    plat::SetClock(&clock);
    clock.Set(100000);
    if (CSettings* s = GetCurrentSettings()) {
      s->display.uWidth = 640;
      s->display.uHeight = 480;
    }
    InitGame(plat::GetMainWindowHandle(), plat::GetInstanceHandle(), "");
    ScreenKit::SetExitAtMainMenu(false);
    bOpen = GetShellWorld() != nullptr;
    g_iClientWidth = 640;
    g_iClientHeight = 480;
    return bOpen;
  }
  void Close() {
    if (bOpen) ShutdownGame();
    bOpen = false;
    SetD3DSystem(nullptr);
    plat::DestroyMainWindow();
    plat::SetClock(nullptr);
    if (!sOldDir.empty()) plat::SetWorkingDirectory(sOldDir);
  }
  // Frames of the frame loop, the clock moved on before each.
  void Step(int n = 1, uint32_t ms = 33) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(ms);
      FrameTick();
    }
  }

  plat::CManualClock clock;
  std::string sOldDir;
  bool bOpen = false;
};

}  // namespace gendatatest
