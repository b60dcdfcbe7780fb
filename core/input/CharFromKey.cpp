#include "core/input/CharFromKey.h"

#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"

uint8_t CharFromKey(int vk, bool shiftHeld, bool capsLockOn) {
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint8_t>((shiftHeld || capsLockOn) ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<uint8_t>(shiftHeld ? kShiftedDigits[vk - '0'] : vk);
  if (vk == plat::VKey::Space || (vk >= plat::VKey::F1 && vk <= plat::VKey::F12)) return static_cast<uint8_t>(vk);
  return 0;
}

uint8_t CharFromKey(int vk) {
  // Caps Lock counts by its switch: reading its pressed-since bit would
  // upper-case only the first letter typed after each press of it.
  bool shift = (plat::GetAsyncKeyState(plat::VKey::Shift) & plat::kKeyDownBit) != 0;
  return CharFromKey(vk, shift, plat::IsKeyToggled(plat::VKey::Capital));
}
