/*
 * Runs the application from the single-instance lock to the exit code, destroying the main window
 * last.
 */
#include "app/App.h"

#include <string>

#include "core/IniCache.h"
#include "core/cmdline/CommandLine.h"
#include "app/Shell.h"
#include "app/ShellState.h"
#include "platform/instance/SingleInstance.h"
#include "platform/window/PlatformWindow.h"

int RunApplication(int argc, char** argv) {
  plat::CSingleInstance lock;
  // A copy already running has been asked to show itself; this one ends.
  if (!lock.Acquire()) return 0;

  RecordInstallDirectory();
  if (!plat::CreateMainWindow("Kelvane", g_iClientWidth, g_iClientHeight)) return 0;
  SetInstanceLock(&lock);

  // Held in a local so that the pointer from c_str() stays valid through the main loop.
  std::string arguments = BuildArgumentText(argc, argv);
  InitGame(plat::GetMainWindowHandle(), plat::GetInstanceHandle(), arguments.c_str());
  int code = RunMainLoop();

  // Cleared while the local lock still exists.
  SetInstanceLock(nullptr);
  ShutdownGame();
  ShutdownIniCache();
  plat::DestroyMainWindow();
  return code;
}
