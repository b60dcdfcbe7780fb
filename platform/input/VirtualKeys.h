#pragma once
// Virtual-key codes: the key numbers used everywhere above the platform
// layer (stored in settings.dat and in the default binding tables). Letters
// and top-row digits are their upper-case ASCII codes.
namespace plat {
namespace VKey {
constexpr int LButton = 0x01, RButton = 0x02, MButton = 0x04;
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Pause = 0x13,
              Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24,
              Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr int Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr int F1 = 0x70, F12 = 0x7B;
constexpr int NumLock = 0x90, Scroll = 0x91;
constexpr int OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE,
              OemSlash = 0xBF, OemTilde = 0xC0, OemOpenBracket = 0xDB, OemBackslash = 0xDC,
              OemCloseBracket = 0xDD, OemQuote = 0xDE;
}  // namespace VKey
}  // namespace plat
