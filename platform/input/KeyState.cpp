#include "platform/input/KeyState.h"

#include <atomic>

#include "platform/input/VirtualKeys.h"
#include "platform/input/WindowInput.h"

namespace plat {
namespace {

// Atomics so a poll from any thread reads a whole state; every writer runs
// on the main thread.
struct KeyTable {
  std::atomic<uint8_t> down[256];
  std::atomic<uint8_t> pressed[256];
  std::atomic<uint8_t> toggled[256];
};

KeyTable& Keys() {
  static KeyTable t{};
  return t;
}

bool InRange(int vk) { return vk > 0 && vk < 256; }
bool IsToggleKey(int vk) { return vk == VKey::Capital || vk == VKey::NumLock || vk == VKey::Scroll; }

}  // namespace

int16_t GetAsyncKeyState(int virtualKey) {
  if (!InRange(virtualKey)) return 0;
  PumpInputBackend();
  KeyTable& t = Keys();
  int16_t r = 0;
  if (t.down[virtualKey].load()) r = static_cast<int16_t>(r | kKeyDownBit);
  if (t.pressed[virtualKey].exchange(0)) r = static_cast<int16_t>(r | kKeyPressedBit);
  return r;
}

bool IsKeyToggled(int virtualKey) {
  if (!InRange(virtualKey)) return false;
  PumpInputBackend();
  return Keys().toggled[virtualKey].load() != 0;
}

bool IsKeyDownNoQuery(int virtualKey) { return InRange(virtualKey) && Keys().down[virtualKey].load() != 0; }

void NoteKeyTransition(int virtualKey, bool down) {
  if (!InRange(virtualKey)) return;
  KeyTable& t = Keys();
  bool wasDown = t.down[virtualKey].exchange(down ? 1 : 0) != 0;
  if (down && !wasDown) {
    t.pressed[virtualKey].store(1);
    if (IsToggleKey(virtualKey)) t.toggled[virtualKey].store(t.toggled[virtualKey].load() ? 0 : 1);
  }
}

void SetKeyToggled(int virtualKey, bool on) {
  if (InRange(virtualKey)) Keys().toggled[virtualKey].store(on ? 1 : 0);
}

void ResetKeyStates() {
  KeyTable& t = Keys();
  for (int i = 0; i < 256; ++i) {
    t.down[i].store(0);
    t.pressed[i].store(0);
    t.toggled[i].store(0);
  }
}

}  // namespace plat
