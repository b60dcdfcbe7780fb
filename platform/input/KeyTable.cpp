/*
 * Translates SDL scancodes to virtual-key codes, by arithmetic for the runs that are consecutive
 * in both numberings and by a switch for the rest. A scancode names a key's position, so the
 * result doesn't follow the user's keyboard layout.
 */
#include "platform/input/KeyTable.h"

#include <SDL2/SDL.h>

#include "platform/input/VirtualKeys.h"

namespace plat {

// Takes a plain int so that callers need no SDL header; a number that matches nothing falls
// through to 0.
int VirtualKeyFromScancode(int scancode) {
  const SDL_Scancode s = static_cast<SDL_Scancode>(scancode);
  // Relies on SDL numbering A to Z without gaps: the C key is two past A and gives 'A' + 2, which
  // is 'C'.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  // The top row runs 1..9 then 0.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  // F3 gives 0x70 + 2 = 0x72. Function keys above F12 have no case below and give 0.
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return VKey::F1 + (s - SDL_SCANCODE_F1);
  // SDL places keypad 0 after keypad 9, so the run starts at 1 (keypad 1 gives 0x60 + 1 = 0x61)
  // and 0 needs its own case.
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return VKey::Numpad0 + 1 + (s - SDL_SCANCODE_KP_1);
  switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return VKey::Numpad0;
    case SDL_SCANCODE_KP_MULTIPLY: return VKey::Multiply;
    case SDL_SCANCODE_KP_PLUS: return VKey::Add;
    case SDL_SCANCODE_KP_MINUS: return VKey::Subtract;
    case SDL_SCANCODE_KP_PERIOD: return VKey::Decimal;
    case SDL_SCANCODE_KP_DIVIDE: return VKey::Divide;
    // Both Enter keys give one code, so bindings can't tell them apart.
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN: return VKey::Return;
    case SDL_SCANCODE_BACKSPACE: return VKey::Back;
    case SDL_SCANCODE_TAB: return VKey::Tab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VKey::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VKey::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VKey::Menu;
    case SDL_SCANCODE_PAUSE: return VKey::Pause;
    case SDL_SCANCODE_CAPSLOCK: return VKey::Capital;
    case SDL_SCANCODE_ESCAPE: return VKey::Escape;
    case SDL_SCANCODE_SPACE: return VKey::Space;
    case SDL_SCANCODE_PAGEUP: return VKey::Prior;
    case SDL_SCANCODE_PAGEDOWN: return VKey::Next;
    case SDL_SCANCODE_END: return VKey::End;
    case SDL_SCANCODE_HOME: return VKey::Home;
    case SDL_SCANCODE_LEFT: return VKey::Left;
    case SDL_SCANCODE_UP: return VKey::Up;
    case SDL_SCANCODE_RIGHT: return VKey::Right;
    case SDL_SCANCODE_DOWN: return VKey::Down;
    case SDL_SCANCODE_PRINTSCREEN: return VKey::Snapshot;
    case SDL_SCANCODE_INSERT: return VKey::Insert;
    case SDL_SCANCODE_DELETE: return VKey::Delete;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VKey::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return VKey::Scroll;
    case SDL_SCANCODE_SEMICOLON: return VKey::OemSemicolon;
    case SDL_SCANCODE_EQUALS: return VKey::OemPlus;
    case SDL_SCANCODE_COMMA: return VKey::OemComma;
    case SDL_SCANCODE_MINUS: return VKey::OemMinus;
    case SDL_SCANCODE_PERIOD: return VKey::OemPeriod;
    case SDL_SCANCODE_SLASH: return VKey::OemSlash;
    case SDL_SCANCODE_GRAVE: return VKey::OemTilde;
    case SDL_SCANCODE_LEFTBRACKET: return VKey::OemOpenBracket;
    case SDL_SCANCODE_BACKSLASH: return VKey::OemBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return VKey::OemCloseBracket;
    case SDL_SCANCODE_APOSTROPHE: return VKey::OemQuote;
    // The key-state functions reject 0 as out of range, so an unknown key changes no state there.
    default: return 0;
  }
}

}  // namespace plat
