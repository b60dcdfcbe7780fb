// Arbitrary paths through the resolver and the wildcard matcher.
#include <cstdint>
#include <string>

#include "platform/PlatformFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  if (s.find('\0') != std::string::npos) return 0;
  (void)plat::ResolvePath(s);
  size_t mid = s.size() / 2;
  (void)plat::WildcardMatch(s.substr(0, mid), s.substr(mid));
  return 0;
}
