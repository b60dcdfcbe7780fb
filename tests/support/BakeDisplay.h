#pragma once
// The bake device's OpenGL on a private virtual display, for as long as the
// scope lives; DISPLAY and SDL_VIDEODRIVER are put back as they were after,
// so the other tests of the program keep the headless window they run with.
#include <cstdlib>
#include <string>

#include "game/match/audience/CrowdBakeDevice.h"
#include "support/DisplayEnv.h"
#include "support/PrivateDisplay.h"

class CBakeDisplayScope {
public:
  // The OpenGL device on the display; false where none can be had (no
  // Xvfb, no OpenGL).
  bool OpenGl(CCrowdBakeDevice& device) {
    const std::string& display = CPrivateDisplay::Get().Name();
    if (display.empty()) return false;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    return device.OpenGl();
  }

private:
  CScopedDisplayEnv env;
};
