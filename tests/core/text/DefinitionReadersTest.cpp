/*
 * These tests cover the tokenizer that splits definition text and the readers that look up a key
 * in such text and return its value. Each reader is handed the text and a key, and the value
 * readers expect a delimiter such as = or ( between key and value. A missing key gives a neutral
 * result: zero, false, null, white, or an output string left unchanged. ParseString hands out one
 * shared buffer, so its result must be used or copied before the next call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/DefinitionReaders.h"
#include "core/text/TextTokenizer.h"

namespace {

// An empty token marks the end of the text, which is what stops the loop. Tokens are copied into
// strings so that the list doesn't depend on the tokenizer's own storage.
std::vector<std::string> Tokens(const char* text, const char* delims, int size = 256) {
  CTextTokenizer t(text, delims, "//", size);
  std::vector<std::string> out;
  for (const char* tok = t.NextToken(); *tok; tok = t.NextToken()) out.push_back(tok);
  return out;
}

TEST(TextTokenizer, WordsDelimitersAndComments) {
  using V = std::vector<std::string>;
  // Delimiters come back as tokens of their own, while blanks and line ends just separate words
  // and vanish.
  EXPECT_EQ(Tokens("  a=1,b (c)\n", ",=()"), (V{"a", "=", "1", ",", "b", "(", "c", ")"}));
  EXPECT_EQ(Tokens("// whole line\n  x // tail\ny", ",="), (V{"x", "y"}));
  // A comment may start right after a word and runs to the end of the line, so b=2 is lost and
  // reading resumes at c.
  EXPECT_EQ(Tokens("a=1//note b=2\nc", ",="), (V{"a", "=", "1", "c"}));
  EXPECT_EQ(Tokens("one two", ""), (V{"one", "two"}));
  EXPECT_EQ(Tokens("", ",="), V{});
  EXPECT_EQ(Tokens("// only a comment", ",="), V{});
  // A word longer than the buffer comes back in pieces.
  std::string word(300, 'w');
  V pieces = Tokens(word.c_str(), ",=");
  ASSERT_EQ(pieces.size(), 2u);
  // A buffer of 256 holds 255 characters and the NUL, which leaves 45 of the 300 for the second
  // piece.
  EXPECT_EQ(pieces[0].size(), 255u);
  EXPECT_EQ(pieces[1].size(), 45u);
}

TEST(TextTokenizer, ReportsDelimiterTokens) {
  CTextTokenizer t("k=v", "=", "//", 256);
  t.NextToken();
  EXPECT_FALSE(t.LastWasDelimiter());
  t.NextToken();
  EXPECT_TRUE(t.LastWasDelimiter());
  t.NextToken();
  EXPECT_FALSE(t.LastWasDelimiter());
  EXPECT_STREQ(t.NextToken(), "");
  // The empty end token doesn't count as a delimiter, although a delimiter was read earlier.
  EXPECT_FALSE(t.LastWasDelimiter());
}

TEST(DefinitionReaders, ScalarReaders) {
  const char* text =
      "speed = 2.5 // comment words\n"
      "Size 4\n"
      "count(3) visible = TRUEish hidden = false\n"
      "name = Gladius, label=, depth = -1.5e1 bad = x12\n";
  EXPECT_FLOAT_EQ(ParseFloat(text, "speed"), 2.5f);
  EXPECT_FLOAT_EQ(ParseFloat(text, "SPEED"), 2.5f);
  EXPECT_FLOAT_EQ(ParseFloat(text, "count"), 3.0f);
  EXPECT_FLOAT_EQ(ParseFloat(text, "depth"), -15.0f);
  EXPECT_FLOAT_EQ(ParseFloat(text, "size"), 0.0f);  // no delimiter between key and value
  // Text that isn't a number reads as 0, so a caller can't tell it from an absent key.
  EXPECT_FLOAT_EQ(ParseFloat(text, "bad"), 0.0f);
  EXPECT_FLOAT_EQ(ParseFloat(text, "absent"), 0.0f);
  // A flag needs just the key itself, so the missing delimiter that makes ParseFloat give 0
  // doesn't matter here.
  EXPECT_TRUE(ParseFlag(text, "size"));
  EXPECT_FALSE(ParseFlag(text, "comment"));  // inside a comment
  EXPECT_FALSE(ParseFlag(text, "absent"));
  // TRUEish passes, so the value need not be exactly the word true.
  EXPECT_TRUE(ParseBool(text, "visible"));
  EXPECT_FALSE(ParseBool(text, "hidden"));
  EXPECT_FALSE(ParseBool(text, "size"));
  EXPECT_STREQ(ParseString(text, "name"), "Gladius");
  EXPECT_EQ(ParseString(text, "absent"), nullptr);
  EXPECT_EQ(ParseString(text, "size"), nullptr);
}

TEST(DefinitionReaders, StringBufferIsShared) {
  const char* a = ParseString("k = first", "k");
  const char* b = ParseString("k = second", "k");
  // Both calls return the same address, so the second has already overwritten what a points to.
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a, "second");
}

TEST(DefinitionReaders, CountWithPositions) {
  const char* text = "emit = 1\n emit = 2 // emit\nEMIT";
  std::vector<const char*> pos;
  EXPECT_EQ(ParseCount(text, "emit", &pos), 3);
  ASSERT_EQ(pos.size(), 3u);
  EXPECT_EQ(pos[0] - text, 0);
  EXPECT_EQ(pos[1] - text, 10);
  // Positions point into the caller's text: the first line takes 9 characters and the second 18,
  // so EMIT starts at 27. The emit inside the comment is not counted.
  EXPECT_EQ(pos[2] - text, 27);
  EXPECT_EQ(ParseCount(text, "none"), 0);
}

TEST(DefinitionReaders, VectorsAndColours) {
  // Missing components repeat the last one given, a fourth is ignored, and a key without a
  // delimiter gives zeros.
  struct Case {
    const char* text;
    TVector3 expected;
  } vectors[] = {
      {"v = 1", {1, 1, 1}},
      {"v = 1, 2", {1, 2, 2}},
      {"V(1,2,3,4)", {1, 2, 3}},
      {"v 1 2 3", {0, 0, 0}},
      {"", {0, 0, 0}},
  };
  for (const Case& c : vectors) {
    // Starting from 9 shows that the zeros are really written and not just left over.
    TVector3 out(9, 9, 9);
    ParseVector(out, c.text, "v");
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.text;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.text;
    EXPECT_FLOAT_EQ(out.z, c.expected.z) << c.text;
  }
  TColor col;
  ParseColor(col, "Colour = 10, 20, 30", "colour");
  // Packed from the top byte down as alpha, red, green and blue; alpha is 0xFF when the text gives
  // three numbers.
  EXPECT_EQ(col.GetPacked(), 0xFF0A141Eu);
  ParseColor(col, "c = 256, -1, 7, 128", "c");  // low bytes of each
  // 256 keeps 00, -1 keeps FF, 7 stays 07, and the fourth number 128 becomes the alpha 80.
  EXPECT_EQ(col.GetPacked(), 0x8000FF07u);
  ParseColor(col, "", "c");
  EXPECT_EQ(col.GetPacked(), 0xFFFFFFFFu);
}

TEST(DefinitionReaders, QuotedStrings) {
  std::string out = "untouched";
  EXPECT_FALSE(ParseQuotedString("title = unquoted", "title", out));
  EXPECT_EQ(out, "untouched");
  // Between the quotes, delimiters and blanks are plain text.
  EXPECT_TRUE(ParseQuotedString("a = 1 title = \"Two words, = kept\" b = 2", "title", out));
  EXPECT_EQ(out, "Two words, = kept");
  // A backslash at the end of a line joins it to the next and drops the line break, while a bare
  // line break is kept.
  EXPECT_TRUE(ParseQuotedString("t = \"line one\\\r\nline two\nthree\"", "t", out));
  EXPECT_EQ(out, "line oneline two\nthree");
  // The first occurrence lacks a quote; the second one is taken.
  EXPECT_TRUE(ParseQuotedString("t = x t = \"second\"", "t", out));
  EXPECT_EQ(out, "second");
  // Without a closing quote the rest of the text is taken, and the call still succeeds.
  EXPECT_TRUE(ParseQuotedString("t = \"runs off the end", "t", out));
  EXPECT_EQ(out, "runs off the end");
}

TEST(DefinitionReaders, Blocks) {
  std::string out = "untouched";
  const char* two = "fx = { x = 1 } fx = { y = 2 }";
  EXPECT_TRUE(ParseBlock(two, "fx", out, 0));
  // The opening brace is dropped and the closing one kept. The index counts blocks from 0.
  EXPECT_EQ(out, " x = 1 }");
  EXPECT_TRUE(ParseBlock(two, "FX", out, 1));
  EXPECT_EQ(out, " y = 2 }");
  EXPECT_FLOAT_EQ(ParseFloat(out.c_str(), "y"), 2.0f);
  out = "untouched";
  EXPECT_FALSE(ParseBlock(two, "fx", out, 2));
  EXPECT_EQ(out, "untouched");
  // Inner braces are counted, so the block ends at the brace that matches its own opening one.
  EXPECT_TRUE(ParseBlock("m = { a = { b } c } d", "m", out));
  EXPECT_EQ(out, " a = { b } c }");
  EXPECT_TRUE(ParseBlock("m = { open { never closed", "m", out));
  EXPECT_EQ(out, " open { never closed");
  // An occurrence without a block does not use up the index.
  EXPECT_TRUE(ParseBlock("m = 3 m = { z }", "m", out, 0));
  EXPECT_EQ(out, " z }");
}

TEST(DefinitionReaders, EmptyTextGivesDefaults) {
  std::string s = "keep";
  TVector3 v;
  TColor c;
  EXPECT_FALSE(ParseFlag("", "k"));
  EXPECT_EQ(ParseCount("", "k"), 0);
  EXPECT_FLOAT_EQ(ParseFloat("", "k"), 0);
  EXPECT_FALSE(ParseBool("", "k"));
  EXPECT_FLOAT_EQ(ParseVector(v, "", "k").x, 0);
  EXPECT_EQ(ParseColor(c, "", "k").GetPacked(), 0xFFFFFFFFu);
  EXPECT_EQ(ParseString("", "k"), nullptr);
  EXPECT_FALSE(ParseQuotedString("", "k", s));
  EXPECT_FALSE(ParseBlock("", "k", s));
  // Checked after both string readers have failed, so neither may clear its output.
  EXPECT_EQ(s, "keep");
}

}  // namespace
