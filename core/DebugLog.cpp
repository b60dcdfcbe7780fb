#include "core/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "platform/PlatformDebug.h"
#include "platform/PlatformFile.h"

namespace {

// once: a message already written in this run is not written again.
void PrintLine(const char* format, va_list args, bool once) {
  char buf[1024];
  std::vsnprintf(buf, sizeof(buf), format, args);
  if (once) {
    static std::set<std::string, std::less<>> told;
    if (!told.emplace(buf).second) return;
  }
  // The debugger stream and the error stream are one stream here, so the
  // text is written once.
  plat::DebugOutput(buf);
}

}  // namespace

void DebugPrintf(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  PrintLine(format, args, false);
  va_end(args);
}

void DebugPrintfOnce(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  PrintLine(format, args, true);
  va_end(args);
}

void LogFileLoadError(std::string_view name) {
  std::string msg = "Error Loading File: '" + std::string(name) + "' - Check Path and File Exists!\n";
  plat::DebugOutput(msg.c_str());
  std::string cwd = "Current Working Directory: " + plat::GetWorkingDirectory() + "\n";
  plat::DebugOutput(cwd.c_str());
}


void LogFileCreateError(std::string_view name) {
  std::string msg = "Error Creating File: '" + std::string(name) + "' - Check Path and File Attributes!\n";
  plat::DebugOutput(msg.c_str());
}
