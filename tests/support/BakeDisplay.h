#pragma once
// The bake device's OpenGL on a private virtual display, for as long as the
// scope lives; DISPLAY and SDL_VIDEODRIVER are put back as they were after,
// so the other tests of the program keep the headless window they run with.
#include <cstdlib>
#include <string>

#include "game/match/audience/CrowdBakeDevice.h"
#include "support/PrivateDisplay.h"

class CBakeDisplayScope {
public:
  CBakeDisplayScope() {
    for (int i = 0; i < 2; ++i)
      if (const char* v = std::getenv(kNames[i])) asSaved[i] = v, abSet[i] = true;
  }
  ~CBakeDisplayScope() {
    for (int i = 0; i < 2; ++i)
      if (abSet[i])
        ::setenv(kNames[i], asSaved[i].c_str(), 1);
      else
        ::unsetenv(kNames[i]);
  }
  CBakeDisplayScope(const CBakeDisplayScope&) = delete;
  CBakeDisplayScope& operator=(const CBakeDisplayScope&) = delete;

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
  static constexpr const char* kNames[2] = {"DISPLAY", "SDL_VIDEODRIVER"};
  std::string asSaved[2];
  bool abSet[2] = {false, false};
};
