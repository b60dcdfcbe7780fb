#include "core/ini/IniHashTable.h"

namespace ini_detail {

uint32_t PrimeNotBelow(uint64_t n) {
  static const uint32_t kPrimes[] = {53,        97,        193,       389,       769,       1543,      3079,
                                     6151,      12289,     24593,     49157,     98317,     196613,    393241,
                                     786433,    1572869,   3145739,   6291469,   12582917,  25165843,  50331653,
                                     100663319, 201326611, 402653189, 805306457, 1610612741, 3221225473u, 4294967291u};
  for (uint32_t p : kPrimes)
    if (p >= n) return p;
  return kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1];
}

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
