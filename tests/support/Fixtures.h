#pragma once
// Files checked in beside the tests (tests/<folder>/data/...), made by other
// programs, so that no test needs those programs to run.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The path of tests/<relative> in the source tree.
inline std::string FixturePath(const std::string& relative) {
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/" + relative;
}

// The whole file, or nothing when it cannot be read.
inline std::vector<uint8_t> ReadFixture(const std::string& relative) {
  std::ifstream in(FixturePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
