/*
 * Feeds typed characters and whole command lines to the debug word recogniser, then compares three
 * global flags and the confirmation texts with what is expected. The flags outlive a test, so the
 * fixture clears them before and after each one with an empty command line, and it installs a sink
 * that records the texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "platform/input/KeyState.h"

namespace {

// Global because the sink is a plain function pointer, which can carry no object to write to.
std::vector<std::string> gShown;
void Show(const char* text) { gShown.push_back(text); }

struct Flags {
  bool engine, game, cheats;
  bool operator==(const Flags& o) const { return engine == o.engine && game == o.game && cheats == o.cheats; }
};

Flags Current() { return {g_bEngineDebugging != 0, g_bGameDebugging != 0, g_bCheats != 0}; }

// Action 0 marks a typed character. Going through unsigned char keeps a byte above 127 positive:
// 0xE9 becomes 233, not -23 where char is signed.
InputEvent Char(char c) { return InputEvent{0, 0.0f, static_cast<float>(static_cast<unsigned char>(c)), 1.0f}; }

void Type(const std::string& text) {
  for (char c : text) CheckDebugKeySequences(Char(c));
}

class DebugFlagsTest : public ::testing::Test {
protected:
  void SetUp() override {
    CheckDebugCommandLine("");
    gShown.clear();
    SetDebugConfirmationSink(&Show);
  }
  void TearDown() override {
    SetDebugConfirmationSink(nullptr);
    CheckDebugCommandLine("");
  }
};

}  // namespace

TEST_F(DebugFlagsTest, TypedWords) {
  struct Case {
    const char* typed;
    Flags flags;
  } cases[] = {
      {"coretracing", {true, false, false}},
      {"PlayTrace", {false, true, false}},
      {"grantmeawin", {false, false, true}},
      {"MOXTRACE", {true, true, true}},
      {"xxMoxTracexx", {true, true, true}},
      {"MoxZTrace", {false, false, false}},       // a letter between breaks the word
      {"PlayTrac", {false, false, false}},        // unfinished
      {"MMoxTrace", {true, true, true}},          // a repeat counts once
      {"PPPlayTrace", {false, true, false}},
      {"GrGrantMeAWin", {false, false, true}},   // a wrong letter that starts the word restarts it
      {"CoreTraMoxTrace", {true, true, true}},
  };
  for (const Case& c : cases) {
    // Flags from earlier words stay set, so each case has to start from none.
    CheckDebugCommandLine("");
    Type(c.typed);
    EXPECT_EQ(Current(), c.flags) << c.typed;
  }
}

TEST_F(DebugFlagsTest, WordsAddUpAndConfirm) {
  Type("CoreTracing");
  EXPECT_EQ(Current(), (Flags{true, false, false}));
  Type("MoxTrace");
  EXPECT_EQ(Current(), (Flags{true, true, true}));
  EXPECT_EQ(gShown, (std::vector<std::string>{"CoreTracingging enabled.", "All debugging enabled."}));
}

TEST_F(DebugFlagsTest, OnlyTypedCharactersCount) {
  for (char c : std::string("MoxTrace")) {
    // The letter itself would match; the nonzero action alone has to keep it from counting.
    CheckDebugKeySequences(InputEvent{5, 0.0f, static_cast<float>(c), 1.0f});  // a bound action
    CheckDebugKeySequences(InputEvent{0, 0.0f, 0.0f, 1.0f});                 // a key without a character
  }
  EXPECT_EQ(Current(), (Flags{false, false, false}));
}

TEST_F(DebugFlagsTest, CommandLineInAnyCase) {
  CheckDebugCommandLine("-l3 MOXtrace safemode");
  EXPECT_EQ(Current(), (Flags{true, true, true}));
  // A command line replaces the flags instead of adding to them, and this word, though accepted
  // when typed, sets nothing here.
  CheckDebugCommandLine("-l3 coretracing");
  EXPECT_EQ(Current(), (Flags{false, false, false}));
  CheckDebugCommandLine(nullptr);
  EXPECT_EQ(Current(), (Flags{false, false, false}));
}

TEST_F(DebugFlagsTest, FinishedWordFlushesItsLetterKeys) {
  // A press and release can leave the key marked as pressed since the last query. Finishing a word
  // that contains T must use that mark up, so the later query reads 0.
  plat::NoteKeyTransition('T', true);
  plat::NoteKeyTransition('T', false);
  Type("PlayTrace");
  EXPECT_EQ(plat::GetAsyncKeyState('T'), 0);
}
