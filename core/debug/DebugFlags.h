#pragma once
// The three process-wide debug switches: engine debugging, game debugging
// and cheats. Typed words switch them on during play (matched against the
// typed-character events of every world step), the all word on the command
// line switches on all three at start; nothing switches them off in a run.
#include <cstdint>

#include "core/input/InputEvent.h"

extern uint8_t g_bEngineDebugging;
extern uint8_t g_bGameDebugging;
extern uint8_t g_bCheats;

// Offered every event of a step, once for each live layer walked; only
// typed characters count, and a character equal to the last one seen is
// ignored (so a repeat, or the same event offered again, counts once).
void CheckDebugKeySequences(const InputEvent& event);
// Clears the flags (and the word matching), then sets all three when the
// process command line holds the all word anywhere, in any case.
void CheckDebugCommandLine();
void CheckDebugCommandLine(const char* commandLine);
// Reads and drops the pressed-since-last-query state of every letter of the
// words, so typing one does not also fire the single-key debug features.
void FlushDebugWordKeys();

// Where the on-screen confirmation goes (the message layer's line 0); none
// by default. The debugger output always gets its line.
using DebugConfirmationSink = void (*)(const char* text);
void SetDebugConfirmationSink(DebugConfirmationSink sink);
