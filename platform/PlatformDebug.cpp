#include "platform/PlatformDebug.h"

#include <cstdio>

namespace plat {

void DebugOutput(const char* text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace plat
