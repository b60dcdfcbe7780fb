#pragma once
// A display for the OpenGL tests: the one in DISPLAY, or a private virtual
// X server started for this test program (and stopped at its end) when
// Xvfb is installed. The tests skip when neither exists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/window/PlatformWindow.h"

class CGlDisplay {
public:
  static CGlDisplay& Get() {
    static CGlDisplay d;
    return d;
  }
  // True when a real window with OpenGL could be opened.
  bool Open(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    // The driver is loaded and unloaded at run time and keeps allocations the
    // leak checker cannot place; the pixel tests run in the normal build.
    (void)width, (void)height;
    return false;
#endif
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    ::unsetenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") && !StartServer()) return false;
    plat::CreateMainWindow("gl test", width, height);
    return plat::GetWindowBackend() == plat::WindowBackend::Sdl;
  }
  ~CGlDisplay() {
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    if (!sPid.empty()) std::system(("kill " + sPid + " 2>/dev/null").c_str());
  }

private:
  bool StartServer() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return false;
    std::string pidFile = "/tmp/sarvok-gl-test-xvfb.pid";
    std::string display = ":" + std::to_string(90 + std::rand() % 9);
    std::string cmd = "Xvfb " + display + " -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & echo $! > " + pidFile;
    if (std::system(cmd.c_str()) != 0) return false;
    std::ifstream(pidFile) >> sPid;
    std::remove(pidFile.c_str());
    ::setenv("DISPLAY", display.c_str(), 1);
    std::string probe = "xdpyinfo -display " + display + " >/dev/null 2>&1";
    bool haveProbe = std::system("command -v xdpyinfo >/dev/null 2>&1") == 0;
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (haveProbe ? std::system(probe.c_str()) == 0 : i >= 10) return true;
    }
    return false;
  }
  std::string sPid;
};
