/*
 * Matches typed characters against a table of words and switches on the debug flags of each word
 * completed. Every word has its own progress counter, and all are advanced side by side by the
 * same character. CheckDebugCommandLine resets flags and progress, so it belongs before play, not
 * during it.
 */
#include "core/debug/DebugFlags.h"

#include <cstddef>
#include <cstring>

#include "core/DebugLog.h"
#include "core/cmdline/CommandLine.h"
#include "platform/input/KeyState.h"

uint8_t g_bEngineDebugging = 0;
uint8_t g_bGameDebugging = 0;
uint8_t g_bCheats = 0;

namespace {

constexpr uint8_t kEngine = 1, kGame = 2, kCheat = 4;

struct DebugWord {
  const char* pWord;  // upper case; no letter doubled in a row
  uint8_t uFlags;
  const char* pConfirmation;
};

constexpr DebugWord kWords[] = {
    {"MOXTRACE", kEngine | kGame | kCheat, "All debugging enabled."},
    {"CORETRACING", kEngine, "CoreTracingging enabled."},
    {"PLAYTRACE", kGame, "Game Debugging Enabled."},
    {"GRANTMEAWIN", kCheat, "Cheats enabled."},
};
constexpr const char* kAllWord = "MoxTrace";
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Index of the next letter expected in each word. It never rests on the terminator, since
// completing a word puts it back to 0.
size_t gPosition[kWordCount] = {};
char gLastChar = 0;
DebugConfirmationSink gSink = nullptr;

char Upper(int c) { return static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c); }

void SetFlags(uint8_t flags) {
  if (flags & kEngine) g_bEngineDebugging = 1;
  if (flags & kGame) g_bGameDebugging = 1;
  if (flags & kCheat) g_bCheats = 1;
}

}  // namespace

void SetDebugConfirmationSink(DebugConfirmationSink sink) { gSink = sink; }

void FlushDebugWordKeys() {
  for (const DebugWord& w : kWords)
    for (const char* p = w.pWord; *p; ++p) plat::GetAsyncKeyState(*p);
}

void CheckDebugKeySequences(const InputEvent& event) {
  if (event.iAction != 0) return;
  int ch = static_cast<int>(event.fY);
  if (ch <= 0) return;
  char c = Upper(ch);
  // The comparison comes after upper-casing, so "a" following "A" is also a repeat. This is why a
  // table word with a doubled letter could never be completed.
  if (c == gLastChar) return;
  gLastChar = c;
  for (size_t i = 0; i < kWordCount; ++i) {
    const DebugWord& w = kWords[i];
    if (c != w.pWord[gPosition[i]]) {
      // The mismatching character may itself start the word: after "MOX", another M sets the
      // position to 1, so "MOXMOXTRACE" still matches.
      gPosition[i] = (c == w.pWord[0]) ? 1 : 0;
      continue;
    }
    if (w.pWord[++gPosition[i]] != 0) continue;
    gPosition[i] = 0;
    SetFlags(w.uFlags);
    if (gSink) gSink(w.pConfirmation);
    DebugPrintf("%s\n", w.pConfirmation);
    FlushDebugWordKeys();
  }
}

void CheckDebugCommandLine(const char* commandLine) {
  FlushDebugWordKeys();
  g_bEngineDebugging = g_bGameDebugging = g_bCheats = 0;
  for (size_t& p : gPosition) p = 0;
  gLastChar = 0;
  if (commandLine && FindSubstringNoCase(commandLine, kAllWord)) SetFlags(kEngine | kGame | kCheat);
}

void CheckDebugCommandLine() { CheckDebugCommandLine(GetProcessCommandLine().c_str()); }
