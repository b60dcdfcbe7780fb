#include "app/NullProgram.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/PlayerFiles.h"
#include "app/Shell.h"
#include "app/ShellState.h"
#include "core/DebugLog.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "screens/common/ScreenKit.h"

bool CNullProgram::Enter(const std::string& folder, bool ownConfig) {
  sOldDir = plat::GetWorkingDirectory();
  if (!plat::DirectoryExists(folder)) {
    DebugPrintf("NullProgram: no game folder '%s'.\n", folder.c_str());
    return false;
  }
  const char* old = std::getenv("XDG_DATA_HOME");
  // The flag tells an unset variable from an empty one; the value is copied because setenv may
  // invalidate getenv's pointer.
  bHadDataHome = old != nullptr;
  sOldDataHome = old ? old : "";
  if (ownConfig) {
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  } else {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "sarvok-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    if (::mkdtemp(pattern.data())) {
      sTempDataHome = pattern;
      setenv("XDG_DATA_HOME", sTempDataHome.c_str(), 1);
    } else {
      DebugPrintf("NullProgram: no temporary folder for the player's files.\n");
      return false;
    }
  }
  if (!plat::SetWorkingDirectory(folder)) {
    DebugPrintf("NullProgram: no game folder '%s'.\n", folder.c_str());
    // bEntered is still false here, so Close would not put the data home back.
    RestoreDataHome();
    return false;
  }
  bEntered = true;
  return true;
}

bool CNullProgram::Start(const char* arguments) {
  // Set only when absent, so a caller's own choice of driver stands.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!plat::CreateMainWindow("Kelvane", 640, 480, true)) {
    DebugPrintf("NullProgram: the null window could not be made.\n");
    return false;
  }
  bWindow = true;
  gfx::CNullScript script;
  SetD3DSystem(new gfx::CGfxSystem(script));
  plat::SetClock(&clock);
  clock.Set(100000);
  if (CSettings* s = GetCurrentSettings()) {
    s->display.uWidth = 640;
    s->display.uHeight = 480;
  }
  // Must precede InitGame and is lifted right after it, so the setting covers the start-up alone.
  SetGameFolderFilesLeft(true);
  InitGame(plat::GetMainWindowHandle(), plat::GetInstanceHandle(), arguments ? arguments : "");
  SetGameFolderFilesLeft(false);
  ScreenKit::SetExitAtMainMenu(false);
  bOpen = GetShellWorld() != nullptr;
  g_iClientWidth = 640;
  g_iClientHeight = 480;
  return bOpen;
}

void CNullProgram::Close() {
  // The game goes first, while its window, device system and clock are still in place.
  if (bOpen) ShutdownGame();
  bOpen = false;
  if (bWindow) {
    SetD3DSystem(nullptr);
    plat::DestroyMainWindow();
    plat::SetClock(nullptr);
    bWindow = false;
  }
  if (bEntered) {
    plat::SetWorkingDirectory(sOldDir);
    RestoreDataHome();
  }
  bEntered = false;
}

void CNullProgram::RestoreDataHome() {
  if (bHadDataHome)
    setenv("XDG_DATA_HOME", sOldDataHome.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // Empty when Enter used the game folder itself, so that folder is never removed here.
  if (!sTempDataHome.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(sTempDataHome, ec);
    sTempDataHome.clear();
  }
}

void CNullProgram::Step(int frames, uint32_t ms) {
  for (int i = 0; i < frames; ++i) {
    // The manual clock moves only here: three frames of 33 ms take it from 100000 to 100099.
    clock.Advance(ms);
    FrameTick();
  }
}
