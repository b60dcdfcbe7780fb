#pragma once
// A display for the OpenGL tests: the one in DISPLAY, or a private virtual
// X server started for this test program (and stopped at its end) when
// Xvfb is installed. The tests skip when neither exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/PlatformWindow.h"
#include "support/PrivateDisplay.h"

class CGlDisplay {
public:
  static CGlDisplay& Get() {
    // The server is made first so that it outlives the window closed at exit.
    CPrivateDisplay::Get();
    static CGlDisplay d;
    return d;
  }
  // True when a real window with OpenGL could be opened.
  bool Open(int width, int height) {
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    ::unsetenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY")) {
      const std::string& display = CPrivateDisplay::Get().Name();
      if (display.empty()) return false;
      ::setenv("DISPLAY", display.c_str(), 1);
    }
    plat::CreateMainWindow("gl test", width, height);
    return plat::GetWindowBackend() == plat::WindowBackend::Sdl;
  }
  ~CGlDisplay() {
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
  }
};
