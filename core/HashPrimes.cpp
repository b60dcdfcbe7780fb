/*
 * Scans the ascending list and returns the first prime that reaches n: 0 and 53 give 53, 54 gives
 * 97, and above 4294967291 the last entry is returned.
 */
#include "core/HashPrimes.h"

uint32_t HashPrimeNotBelow(uint64_t n) {
  static const uint32_t kPrimes[] = {53,        97,        193,       389,       769,       1543,      3079,
                                     6151,      12289,     24593,     49157,     98317,     196613,    393241,
                                     786433,    1572869,   3145739,   6291469,   12582917,  25165843,  50331653,
                                     100663319, 201326611, 402653189, 805306457, 1610612741, 3221225473u, 4294967291u};
  for (uint32_t p : kPrimes)
    if (p >= n) return p;
  return kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1];
}
