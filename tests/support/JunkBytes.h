#pragma once
// Bytes that are no file of ours, for the readers' refusals: the same on
// every run, every byte value among them, NULs included.
#include <cstddef>
#include <string>

inline std::string JunkBytes(size_t size) {
  std::string junk(size, '\0');
  for (size_t i = 0; i < size; ++i) junk[i] = static_cast<char>((i * 37 + 11) & 0xff);
  return junk;
}
