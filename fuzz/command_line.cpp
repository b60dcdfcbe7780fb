// Feeds arbitrary text to the command-line readers: the option parser, the
// value and word searches for every option the program knows, and the
// substring search.
#include <cstdint>
#include <string>

#include "core/cmdline/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CommandLineOptions o = ParseCommandLine(text);
  if (o.sName.size() > 50) __builtin_trap();
  static const char* const kOptions[] = {"-l", "-n", "-safe", "pvs", "rays", "batch", "-a", "-b",
                                         "-host", "-connect", "-name", "-debug", ""};
  std::string value;
  for (const char* opt : kOptions) {
    GetCommandLineValue(text, opt, value, false);
    GetCommandLineValue(text, opt, value, true);
    const size_t at = FindCommandLineWord(text, opt);
    if (at != std::string::npos && at > text.size()) __builtin_trap();
  }
  // The first line is a pattern searched for in the rest.
  const size_t nl = text.find('\n');
  if (nl != std::string::npos) {
    const std::string pattern = text.substr(0, nl), rest = text.substr(nl + 1);
    GetCommandLineValue(rest, pattern, value, false);
    FindCommandLineWord(rest, pattern);
    FindSubstringNoCase(rest.c_str(), pattern.c_str());
  }
  return 0;
}
