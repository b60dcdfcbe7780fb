/*
 * Fills a Guid with sixteen bytes from the kernel, or from a clock-seeded mixer when the kernel
 * hands back nothing, and then stamps the version and variant bits over either result.
 */
#include "platform/PlatformGuid.h"

#include <sys/random.h>

#include <atomic>
#include <chrono>
#include <cstring>

namespace plat {
namespace {

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool FillFromSystem(uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, GRND_NONBLOCK);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

void FillFromClock(uint8_t* out) {
  // Two calls that read the same clock tick still start from different states, because the counter
  // moves on with each call.
  static std::atomic<uint64_t> counter{0};
  uint64_t state = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (counter.fetch_add(1) * 0xD1B54A32D192ED03ull);
  uint64_t a = SplitMix(state), b = SplitMix(state);
  std::memcpy(out, &a, 8);
  std::memcpy(out + 8, &b, 8);
}

}  // namespace

Guid CreateGuid() {
  Guid g;
  if (!FillFromSystem(g.bytes, sizeof g.bytes)) FillFromClock(g.bytes);
  // The upper half becomes 4 and the lower half stays random: 0xAB turns into 0x4B.
  g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);
  g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
  return g;
}

}  // namespace plat
