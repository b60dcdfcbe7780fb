#pragma once
// DISPLAY and SDL_VIDEODRIVER put back as they were when the scope ends, so a
// test that points the window at another display cannot leave the rest of
// its program on it, even when an assertion returns early.
#include <cstdlib>
#include <string>

class CScopedDisplayEnv {
public:
  CScopedDisplayEnv() {
    for (int i = 0; i < 2; ++i)
      if (const char* v = std::getenv(kNames[i])) asSaved[i] = v, abSet[i] = true;
  }
  ~CScopedDisplayEnv() {
    for (int i = 0; i < 2; ++i)
      if (abSet[i])
        ::setenv(kNames[i], asSaved[i].c_str(), 1);
      else
        ::unsetenv(kNames[i]);
  }
  CScopedDisplayEnv(const CScopedDisplayEnv&) = delete;
  CScopedDisplayEnv& operator=(const CScopedDisplayEnv&) = delete;

private:
  static constexpr const char* kNames[2] = {"DISPLAY", "SDL_VIDEODRIVER"};
  std::string asSaved[2];
  bool abSet[2] = {false, false};
};
