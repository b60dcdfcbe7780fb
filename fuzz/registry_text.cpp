// Feeds arbitrary bytes to the registry store as its text file: values are
// looked up, one is written back (which rewrites the whole file from what was
// read) and must then read as written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PlatformFile.h"
#include "platform/PlatformRegistry.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchFolder("registry_text");
  static const bool ready = [] {
    plat::SetRegistryFile("data/registry.txt");
    return true;
  }();
  (void)ready;
  if (!WriteFuzzInput("data/registry.txt", data, size)) return 0;
  std::string value;
  plat::RegistryGetString("Software\\Sarvok", "Name", value);
  plat::RegistryGetString("", "", value);
  // The first line's key, whatever it is, is looked up as written.
  std::string text(reinterpret_cast<const char*>(data), size);
  const size_t eq = text.find('='), slash = text.rfind('\\', eq);
  if (eq != std::string::npos && slash != std::string::npos && text.find('\n') > eq)
    plat::RegistryGetString(text.substr(0, slash), text.substr(slash + 1, eq - slash - 1), value);
  if (plat::RegistrySetString("Software\\Sarvok", "Fuzz", "written")) {
    if (!plat::RegistryGetString("Software\\Sarvok", "Fuzz", value) || value != "written") std::abort();
  }
  return 0;
}
