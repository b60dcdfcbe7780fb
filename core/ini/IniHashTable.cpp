/*
 * Hashes a name to 32 bits with ASCII letters lower-cased, so "AB" and "ab" both give 583.
 */
#include "core/ini/IniHashTable.h"

namespace ini_detail {

uint32_t HashNameNoCase(const char* s) {
  uint32_t h = 0;
  for (; *s; ++s) {
    char c = *s;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = 5 * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  }
  return h;
}

}  // namespace ini_detail
