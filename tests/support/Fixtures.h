#pragma once
// Files of the source tree the tests read: those checked in beside the tests
// (tests/<folder>/data/...), made by other programs so that no test needs
// those programs to run, and the fuzz seeds that once showed a fault.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The path of <relative> in the source tree.
inline std::string SourcePath(const std::string& relative) {
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  return std::string(source ? source : ".") + "/" + relative;
}

// The whole file, or nothing when it cannot be read.
inline std::vector<uint8_t> ReadSourceFile(const std::string& relative) {
  std::ifstream in(SourcePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of tests/<relative>.
inline std::vector<uint8_t> ReadFixture(const std::string& relative) { return ReadSourceFile("tests/" + relative); }
