/*
 * Passes debug text to one installed sink, or to stderr without one, and offers the same path as a
 * FILE* built on a cookie stream.
 */
#include "platform/PlatformDebug.h"

#include <sys/types.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace plat {

namespace {
std::atomic<DebugOutputSink> g_sink{nullptr};
}  // namespace

void DebugOutput(const char* text) {
  if (!text) return;
  if (DebugOutputSink sink = g_sink.load(std::memory_order_relaxed)) {
    sink(text);
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void SetDebugOutputSink(DebugOutputSink sink) { g_sink.store(sink, std::memory_order_relaxed); }

namespace {
ssize_t WriteToDebugOutput(void*, const char* bytes, size_t size) {
  // The stream's bytes have no terminating zero, so they are copied into a string first.
  DebugOutput(std::string(bytes, size).c_str());
  return static_cast<ssize_t>(size);
}
}  // namespace

std::FILE* GetDebugOutputFile() {
  static std::FILE* const file = [] {
    cookie_io_functions_t io{nullptr, WriteToDebugOutput, nullptr, nullptr};
    std::FILE* f = fopencookie(nullptr, "w", io);
    // Text written to this fallback goes past the sink.
    if (!f) return stderr;
    setvbuf(f, nullptr, _IOLBF, 0);
    return f;
  }();
  return file;
}

}  // namespace plat
