#pragma once
// The shell's process-wide state, read across the program.
#include <cstdint>

extern int g_iClientWidth;
extern int g_iClientHeight;
// True while the window is active and not minimised.
extern bool g_bWindowActive;
// True while the display is in the match's mode.
extern bool g_bMatchDisplayMode;
extern bool g_bSafeMode;
extern int g_iScreenColorDepth;
// The last typed key (virtual-key code) and the clock time it was typed.
extern int g_iLastTypedKey;
extern uint32_t g_uLastTypedKeyTime;
