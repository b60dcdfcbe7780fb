#pragma once
// The asynchronous key state: what a poll of a key answers between window
// events. The backend's event watch keeps it current as input arrives, with
// no game handler run, so a loop that only polls (a debug pause) sees keys.
//
// Beside it, the state as far as the program has taken its input, and the
// input being handled: a burst of input (Shift down, a letter down and up,
// Shift up) arrives whole before the program takes its first event, so the
// live state is already past a letter when the letter is handled. While an
// input is handled, the modifier keys answer as they stood at that input.
#include <cstdint>

namespace plat {

constexpr int16_t kKeyDownBit = static_cast<int16_t>(0x8000);
constexpr int16_t kKeyPressedBit = 0x0001;

// The modifier keys that go with one input.
namespace KeyModifier {
constexpr uint8_t Shift = 1, Control = 2, Alt = 4, CapsLock = 8;  // held, held, held, switched on
}

// High bit: the key is down now. Bit 0: the key was pressed since the last
// query of that key; the query clears it. Mouse buttons answer under their
// codes 1, 2 and 4.
int16_t GetAsyncKeyState(int virtualKey);
// True while a toggle key (Caps Lock, Num Lock, Scroll Lock) is switched on.
bool IsKeyToggled(int virtualKey);

// For the backend's event watch and for injected input: one transition. A
// press of a toggle key flips its toggle.
void NoteKeyTransition(int virtualKey, bool down);
// Sets a toggle as the backend reports it (at start), in both states.
void SetKeyToggled(int virtualKey, bool on);
// All keys up, nothing pressed, toggles off, no input handled.
void ResetKeyStates();
// The backend's down state without a query (no pressed bit cleared).
bool IsKeyDownNoQuery(int virtualKey);

// For the backend as it hands each input on, in arrival order: the
// transition as the program's input has reached it.
void NoteTakenKeyTransition(int virtualKey, bool down);
// The modifiers as the program's input has reached them.
uint8_t GetTakenModifiers();

// The input being handled, for its lifetime on this thread: the key
// queries above answer Shift, Control and Alt (Menu) held and Caps Lock
// switched on from its modifiers. Scopes nest; the outer one is back when
// the inner ends.
class CHandledInput {
public:
  explicit CHandledInput(uint8_t modifiers);
  ~CHandledInput();
  CHandledInput(const CHandledInput&) = delete;
  CHandledInput& operator=(const CHandledInput&) = delete;

private:
  int iOuter;
};
// The modifiers of the input being handled, the live ones when none is.
uint8_t GetInputModifiers();
// True when the key is Shift, Control or Alt and an input is being
// handled, so that its down state is the input's and not the live one.
bool IsAnsweredByHandledInput(int virtualKey);

}  // namespace plat
