/*
 * Key state is kept in two tables of the same shape: one follows input as it arrives, the other
 * follows it as the program takes it. Transitions reach either table through the same
 * edge-detecting step, so presses and toggles are counted alike in both. Polls read the live
 * table, after letting the backend deliver waiting input where a fresh answer matters. A
 * per-thread modifier value can stand in front of that table: while a scope object has it set,
 * Shift, Control, Alt and Caps Lock are answered from it instead.
 */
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
  // A latch set on the up-to-down edge and left set on release, so a key tapped between two polls
  // is still seen by the second.
  std::atomic<uint8_t> pressed[256];
  std::atomic<uint8_t> toggled[256];
};

KeyTable& Keys() {
  static KeyTable t{};
  return t;
}

// As far as the program has taken its input.
KeyTable& TakenKeys() {
  static KeyTable t{};
  return t;
}

// The modifiers of the input this thread handles, -1 for none.
thread_local int tHandledModifiers = -1;

// Code 0 is refused along with the out-of-bounds ones, since it is what the scancode translation
// gives for a key it doesn't know.
bool InRange(int vk) { return vk > 0 && vk < 256; }
bool IsToggleKey(int vk) { return vk == VKey::Capital || vk == VKey::NumLock || vk == VKey::Scroll; }

// The bit of a held modifier key, 0 for other keys.
uint8_t HeldModifierOf(int vk) {
  switch (vk) {
    case VKey::Shift: return KeyModifier::Shift;
    case VKey::Control: return KeyModifier::Control;
    case VKey::Menu: return KeyModifier::Alt;
    default: return 0;
  }
}

// The exchange yields the former state, so an auto-repeated press sets no latch and flips no
// toggle: Caps Lock down, down, up, down leaves the toggle at 1, 1, 1, 0. Callers check the range
// first.
void Note(KeyTable& t, int virtualKey, bool down) {
  bool wasDown = t.down[virtualKey].exchange(down ? 1 : 0) != 0;
  if (down && !wasDown) {
    t.pressed[virtualKey].store(1);
    if (IsToggleKey(virtualKey)) t.toggled[virtualKey].store(t.toggled[virtualKey].load() ? 0 : 1);
  }
}

// Shift held with Caps Lock on gives 1 | 8 = 9. Caps Lock counts by its toggle, not by whether its
// key is down.
uint8_t ModifiersOf(const KeyTable& t) {
  uint8_t m = 0;
  if (t.down[VKey::Shift].load()) m |= KeyModifier::Shift;
  if (t.down[VKey::Control].load()) m |= KeyModifier::Control;
  if (t.down[VKey::Menu].load()) m |= KeyModifier::Alt;
  if (t.toggled[VKey::Capital].load()) m |= KeyModifier::CapsLock;
  return m;
}

void Clear(KeyTable& t) {
  for (int i = 0; i < 256; ++i) {
    t.down[i].store(0);
    t.pressed[i].store(0);
    t.toggled[i].store(0);
  }
}

// Ask only after IsAnsweredByHandledInput: with no input handled the value is -1, whose bits are
// all set, and each modifier would read as held.
bool IsHandledDown(int virtualKey) { return (tHandledModifiers & HeldModifierOf(virtualKey)) != 0; }

}  // namespace

int16_t GetAsyncKeyState(int virtualKey) {
  if (!InRange(virtualKey)) return 0;
  PumpInputBackend();
  KeyTable& t = Keys();
  int16_t r = 0;
  const bool down = IsAnsweredByHandledInput(virtualKey) ? IsHandledDown(virtualKey) : t.down[virtualKey].load() != 0;
  if (down) r = static_cast<int16_t>(r | kKeyDownBit);
  // Read and cleared in one step, so one press is reported to one query only. The latch is the
  // live one even for a modifier whose down bit came from the handled input.
  if (t.pressed[virtualKey].exchange(0)) r = static_cast<int16_t>(r | kKeyPressedBit);
  return r;
}

bool IsKeyToggled(int virtualKey) {
  if (!InRange(virtualKey)) return false;
  // Num Lock and Scroll Lock have no bit in the handled modifiers, so they go on to the live
  // table.
  if (virtualKey == VKey::Capital && tHandledModifiers >= 0) return (tHandledModifiers & KeyModifier::CapsLock) != 0;
  PumpInputBackend();
  return Keys().toggled[virtualKey].load() != 0;
}

bool IsKeyDownNoQuery(int virtualKey) {
  if (!InRange(virtualKey)) return false;
  if (IsAnsweredByHandledInput(virtualKey)) return IsHandledDown(virtualKey);
  return Keys().down[virtualKey].load() != 0;
}

void NoteKeyTransition(int virtualKey, bool down) {
  if (InRange(virtualKey)) Note(Keys(), virtualKey, down);
}

void SetKeyToggled(int virtualKey, bool on) {
  if (!InRange(virtualKey)) return;
  Keys().toggled[virtualKey].store(on ? 1 : 0);
  TakenKeys().toggled[virtualKey].store(on ? 1 : 0);
}

// Clears the handled modifiers of the calling thread only. A scope still open there puts its own
// saved value back when it ends.
void ResetKeyStates() {
  Clear(Keys());
  Clear(TakenKeys());
  tHandledModifiers = -1;
}

void NoteTakenKeyTransition(int virtualKey, bool down) {
  if (InRange(virtualKey)) Note(TakenKeys(), virtualKey, down);
}

uint8_t GetTakenModifiers() { return ModifiersOf(TakenKeys()); }

// The outer value is saved before it is replaced. Modifiers of 0 still count as an input being
// handled, as only -1 means none. Scopes must end in reverse order of their start.
CHandledInput::CHandledInput(uint8_t modifiers) : iOuter(tHandledModifiers) { tHandledModifiers = modifiers; }

CHandledInput::~CHandledInput() { tHandledModifiers = iOuter; }

uint8_t GetInputModifiers() {
  return tHandledModifiers >= 0 ? static_cast<uint8_t>(tHandledModifiers) : ModifiersOf(Keys());
}

bool IsAnsweredByHandledInput(int virtualKey) { return tHandledModifiers >= 0 && HeldModifierOf(virtualKey) != 0; }

}  // namespace plat
