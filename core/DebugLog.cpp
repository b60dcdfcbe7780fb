#include "core/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "platform/PlatformDebug.h"
#include "platform/PlatformFile.h"

void DebugPrintf(const char* format, ...) {
  if (!format) return;
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  // The debugger stream and the error stream are one stream here, so the
  // text is written once.
  plat::DebugOutput(buf);
}

void LogFileLoadError(std::string_view name) {
  std::string msg = "Error Loading File: '" + std::string(name) + "' - Check Path and File Exists!\n";
  plat::DebugOutput(msg.c_str());
  std::string cwd = "Current Working Directory: " + plat::GetWorkingDirectory() + "\n";
  plat::DebugOutput(cwd.c_str());
}

void DebugPrintfOnce(const char* format, ...) {
  if (!format) return;
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  static std::set<std::string, std::less<>> told;
  if (!told.emplace(buf).second) return;
  plat::DebugOutput(buf);
}

void LogFileCreateError(std::string_view name) {
  std::string msg = "Error Creating File: '" + std::string(name) + "' - Check Path and File Attributes!\n";
  plat::DebugOutput(msg.c_str());
}
