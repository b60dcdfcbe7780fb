// Linked into every fuzz target. While fuzzing, the program's own log lines
// (the readers log nearly every input) go nowhere: a long run would write
// gigabytes of them. The sanitizers' and libFuzzer's reports do not pass
// through that log and stay. Run on files alone, as when a crash input is
// replayed, a target keeps its log on the error stream.
#include <filesystem>

#include "platform/PlatformDebug.h"

namespace {
void DropLogLine(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  int inputs = 0;
  bool onlyFiles = true;
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    if (arg[0] == '-') continue;  // libFuzzer's options
    ++inputs;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arg, ec)) onlyFiles = false;
  }
  if (inputs == 0 || !onlyFiles) plat::SetDebugOutputSink(DropLogLine);
  return 0;
}
