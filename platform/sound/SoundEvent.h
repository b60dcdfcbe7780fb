#pragma once
// An auto-reset event: Set wakes one waiter (or the next one to wait), and
// waking clears it. Shared by a streaming sound, its decode thread and the
// buffer's position notifications.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

class CSoundEvent {
public:
  explicit CSoundEvent(bool signalled = false) : bSignalled(signalled) {}
  CSoundEvent(const CSoundEvent&) = delete;
  CSoundEvent& operator=(const CSoundEvent&) = delete;
  void Set();
  void Reset();
  // True when signalled within the time (the signal is consumed).
  bool Wait(uint32_t timeoutMs = kWaitInfinite);
  // A thread is blocked in Wait with nothing pending to wake it. Takes no
  // lock, so polling it does not slow the waiter down.
  bool HasIdleWaiter() const;

private:
  // Written under the mutex; read without it by HasIdleWaiter. A waking
  // waiter leaves the count before it clears the signal.
  std::mutex mutex;
  std::condition_variable cond;
  std::atomic<bool> bSignalled;
  std::atomic<int> iWaiters{0};
};

}  // namespace plat
