// Compiles arbitrary text as a timing function and evaluates it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/timing/TimingFunction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> stream;
  TimingFunction::Parse(text.c_str(), stream);
  for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.99f, 3.7f}) (void)TimingFunction::Evaluate(stream, t);
  return 0;
}
