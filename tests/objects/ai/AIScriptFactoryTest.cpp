/*
 * Checks how script text is turned into an AI script object: finding the key, looking up the type
 * word, cutting out the brace block and reporting on stderr. A recording script stands in for a
 * real one and keeps the parameter text it was handed. The registry of type words outlives a
 * single test, so the fixture fills it before each of its tests and empties it afterwards.
 * ExtractBraceBlock is also tested alone, as it needs no registered types.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/ai/AIScriptFactory.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

class CRecordingScript : public CAIActionScript {
public:
  void ReadParameters(const char* text) override { sParameters = text; }
  // The initial text tells a script that was never given parameters apart from one given an empty
  // string.
  std::string sParameters = "(not read)";
};

class AIScriptFactory : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterAIScriptType("Patrol", []() -> CAIActionScript* { return new CRecordingScript; });
  }
  void TearDown() override { ClearAIScriptTypes(); }
};

TEST_F(AIScriptFactory, TypeWordsBlocksAndLogLines) {
  // Key and type word match in any letter case, and a line commented out with // is ignored. A
  // NULL type or a missing equals sign yields no script and no log line, while an unknown word is
  // reported. The parameter text runs up to and including the brace that closes the block, so "
  // trailing" is lost, and a nested key such as detectAction gets only its own block.
  struct Case {
    const char* key;
    const char* text;
    bool made;
    const char* parameters;
    const char* log;
  } cases[] = {
      {"AI", "AI = NULL { pathID = 3 }", false, "", ""},
      {"AI", "AI = null", false, "", ""},
      {"AI", "AI = patrol", true, "", "AI: Creating Patrol AI.\nAI: No Parameters specified - using defaults!\n"},
      {"AI", "", false, "", "AI: Unknown AI Type! ''\n"},
      {"AI", "AI = Bogus { x = 1 }", false, "", "AI: Unknown AI Type! 'Bogus'\n"},
      {"AI", "AI Patrol { x = 1 }", false, "", ""},
      {"ai", "// AI = Bogus\nAI = Patrol { pathID = 3 detectAction = Attack { n = 3 } } trailing", true,
       " pathID = 3 detectAction = Attack { n = 3 } }", "AI: Creating Patrol AI.\n"},
      {"detectAction", " pathID = 3 detectAction = Patrol{ n = 3 } }", true, " n = 3 }",
       "AI: Creating Patrol AI.\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    std::unique_ptr<CAIActionScript> script(CreateAIScript(c.key, c.text));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script != nullptr, c.made) << c.text;
    EXPECT_EQ(log, c.log) << c.text;
    // For a null script the cast gives null too, so cases that make nothing skip the parameter
    // check.
    if (auto* s = dynamic_cast<CRecordingScript*>(script.get())) {
      EXPECT_EQ(s->sParameters, c.parameters) << c.text;
      EXPECT_EQ(s->GetControl(), nullptr) << "not attached yet";
    }
  }
}

TEST_F(AIScriptFactory, RegistrationReplacesByWord) {
  // NULL is refused as a type name because in script text it means no script.
  EXPECT_FALSE(RegisterAIScriptType("NULL", []() -> CAIActionScript* { return new CRecordingScript; }));
  EXPECT_FALSE(RegisterAIScriptType("", []() -> CAIActionScript* { return new CRecordingScript; }));
  EXPECT_FALSE(RegisterAIScriptType("Attack", nullptr));
  // Replaces the Patrol entry from SetUp, since words differing only in case are the same type.
  // The log below shows the registered spelling, PATROL, not the one in the text.
  EXPECT_TRUE(RegisterAIScriptType("PATROL", []() -> CAIActionScript* { return nullptr; }));
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateAIScript("AI", "AI = Patrol {}"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "AI: Creating PATROL AI.\n");
  ClearAIScriptTypes();
  testing::internal::CaptureStderr();
  // With the registry empty, the message quotes the word as the text spells it.
  EXPECT_EQ(CreateAIScript("AI", "AI = Patrol {}"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "AI: Unknown AI Type! 'Patrol'\n");
}

TEST(ExtractBraceBlock, FromAfterTheBraceToItsMatch) {
  // Blanks before the opening brace are allowed, but other text there means no block. An unclosed
  // block yields everything up to the end of the text.
  struct Case {
    const char* text;
    const char* block;  // null: none
  } cases[] = {
      {"{ a = 1 { b = 2 } c = 3 } after = 4", " a = 1 { b = 2 } c = 3 }"},
      {"  {x}", "x}"},
      {"{ a // } not a brace\n b }", " a // } not a brace\n b }"},
      {"{ never closed", " never closed"},
      {"x { a }", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<char[]> block = ExtractBraceBlock(c.text);
    if (!c.block) {
      EXPECT_EQ(block, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(block, nullptr) << c.text;
    EXPECT_STREQ(block.get(), c.block);
  }
  EXPECT_EQ(ExtractBraceBlock(nullptr), nullptr);
}

}  // namespace
