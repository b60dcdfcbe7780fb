/*
 * Pairs a flag with a condition variable, so a Set made before anyone waits is kept; repeated Sets
 * before a wake-up merge into one.
 */
#include "platform/sound/SoundEvent.h"

#include <chrono>

namespace plat {

void CSoundEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    bSignalled = true;
  }
  cond.notify_one();
}

void CSoundEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex);
  bSignalled = false;
}

bool CSoundEvent::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex);
  ++iWaiters;
  bool got;
  if (timeoutMs == kWaitInfinite) {
    cond.wait(lock, [this] { return bSignalled.load(); });
    got = true;
  } else {
    got = cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return bSignalled.load(); });
  }
  --iWaiters;
  if (got) bSignalled = false;
  return got;
}

bool CSoundEvent::HasIdleWaiter() const {
  // The flag must be read before the count: a cleared flag then means the woken waiter has already
  // left the count.
  if (bSignalled) return false;
  return iWaiters > 0;
}

}  // namespace plat
