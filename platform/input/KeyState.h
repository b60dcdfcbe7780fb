#pragma once
// The asynchronous key state: what a poll of a key answers between window
// events. The backend's event watch keeps it current as input arrives, with
// no game handler run, so a loop that only polls (a debug pause) sees keys.
#include <cstdint>

namespace plat {

constexpr int16_t kKeyDownBit = static_cast<int16_t>(0x8000);
constexpr int16_t kKeyPressedBit = 0x0001;

// High bit: the key is down now. Bit 0: the key was pressed since the last
// query of that key; the query clears it. Mouse buttons answer under their
// codes 1, 2 and 4.
int16_t GetAsyncKeyState(int virtualKey);
// True while a toggle key (Caps Lock, Num Lock, Scroll Lock) is switched on.
bool IsKeyToggled(int virtualKey);

// For the backend's event watch and for injected input: one transition. A
// press of a toggle key flips its toggle.
void NoteKeyTransition(int virtualKey, bool down);
// Sets a toggle as the backend reports it (at start).
void SetKeyToggled(int virtualKey, bool on);
// All keys up, nothing pressed, toggles off.
void ResetKeyStates();
// The backend's down state without a query (no pressed bit cleared).
bool IsKeyDownNoQuery(int virtualKey);

}  // namespace plat
