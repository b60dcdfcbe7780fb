/*
 * Drives CUITextField through appended text, timed updates, keys and mouse, then compares its
 * lines, caret and scroll position. CFixedFont gives 6 pixels per character and 10 per line and
 * records the draw calls, so expected positions follow by arithmetic. Line numbers go on counting
 * when old lines drop out, and caret and reveal position use these numbers. Update takes
 * milliseconds, while rates are per second and the line interval is in seconds. SetLineCapacity
 * comes before the text, since it also starts the field over.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/text/UITextField.h"

using namespace UIElementState;
using namespace uitest;
namespace K = plat::VKey;

namespace {

// A field 60 pixels (ten characters) wide and 30 high (three lines).
class TextFieldTest : public ::testing::Test {
protected:
  // Right and bottom are inclusive: 0 to 59 makes 60 pixels and 0 to 29 makes 30.
  TextFieldTest() : field(1, &font, nullptr, 0, 0, 59, 29, true) {}
  // Key states are global, so a Shift or Caps Lock left by one test would change the letters typed
  // in the next.
  void SetUp() override { plat::ResetKeyStates(); }
  void TearDown() override { plat::ResetKeyStates(); }
  std::vector<std::string> Lines() const { return field.vLines; }
  void Focus() {
    field.iState = On;
    field.SetEnabled(true);
  }
  // The key code stays 0x41 whatever the character, as typed text is taken from the second
  // argument.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) field.HandleKey(0x41, *p);
  }
  // Declared before field, which is given its address, so it is built first and destroyed last.
  CFixedFont font;
  CUITextField field;
};

TEST_F(TextFieldTest, AppendWrapsAndTrimsToCapacity) {
  field.SetLineCapacity(10);
  field.AppendText("Hello");
  field.AppendText(" there");  // eleven characters: only the last one overflows
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello there"}));
  field.AppendText("!");
  // Now 12 characters, 72 pixels: the overflow no longer falls on the last one, and the line
  // breaks after the space at index 5.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello ", "there!"}));
  field.AppendText(" a longwordthatneverends");
  // The long word has no space to fall back to, so its first line keeps eleven characters, the
  // last of which overflows.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello ", "there! a ", "longwordtha", "tneverends"}));
  EXPECT_EQ(field.iCaretLine, 3);
  EXPECT_EQ(field.iCaretColumn, 10);
  field.AppendText(nullptr);
  EXPECT_EQ(field.GetLineCount(), 4);

  // Capacity 2: the oldest line drops, line numbers keep counting.
  field.SetLineCapacity(2);
  field.AppendText("one\ntwo");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one\n", "two"}));
  field.AppendText("\nsun");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"two\n", "sun"}));
  EXPECT_EQ(field.GetFirstLineNumber(), 1);
  EXPECT_EQ(field.iCaretLine, 2);
  EXPECT_EQ(field.iCaretColumn, 3);
  EXPECT_EQ(field.GetLineLength(2), 3);
  EXPECT_EQ(field.GetLineLength(0), 0);  // gone

  field.bNoWrap = 1;
  field.SetLineCapacity(3);
  field.AppendText("a line much wider than the field");
  EXPECT_EQ(field.GetLineCount(), 1);
}

TEST_F(TextFieldTest, SetLineToNumberAndBackspace) {
  field.SetLineCapacity(3);
  field.AppendText("x\ny");
  field.SetLineToNumber(-5, 0, true);
  field.SetLineToNumber(42, 1, false);
  field.SetLineToNumber(7, 9, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"$-5", "42"}));
  field.iCaretColumn = 2;
  field.Backspace();
  EXPECT_EQ(field.GetLine(1), "4");
  EXPECT_EQ(field.iCaretColumn, 1);
  field.iCaretColumn = 0;
  // At column 0 nothing is removed, and the line is not joined to the one above.
  field.Backspace();
  EXPECT_EQ(field.GetLine(1), "4");
}

TEST_F(TextFieldTest, RevealShowsCharactersAtTheRateAndScrollsToThem) {
  field.SetLineCapacity(10);
  field.SetAutoScrollRate(20.0f);
  field.bNoWrap = 1;
  field.AppendText(std::string(40, 'x').c_str());
  EXPECT_EQ(field.iRevealLine, 0);
  field.Update(1000.0f);
  EXPECT_EQ(field.iRevealColumn, 20);
  CPixelBuffer16 buf(64, 32);
  field.Draw(buf.target, 0, 0);
  ASSERT_EQ(font.vCalls.size(), 1u);
  EXPECT_EQ(font.vCalls[0].text, std::string(20, 'x'));
  field.Update(1000.0f);
  EXPECT_EQ(field.iRevealLine, 1);  // all shown
  EXPECT_EQ(field.iRevealColumn, 0);

  // Several lines: the line being revealed sits at the bottom.
  field.SetLineCapacity(10);
  field.bNoWrap = 0;
  field.AppendText("aaaa\nbbbb\ncccc\ndddd\neeee");
  field.Update(50.0f * 1000.0f / 20.0f);  // 50 characters: past the end
  EXPECT_EQ(field.iRevealLine, field.GetEndLineNumber());
  EXPECT_FLOAT_EQ(field.fScroll, (4 + 2) * 10 - 30);
  font.vCalls.clear();
  field.Draw(buf.target, 0, 0);
  // The view keeps a row free below the last line.
  ASSERT_EQ(font.vCalls.size(), 2u);
  EXPECT_EQ(font.vCalls[0].text, "dddd\n");
  EXPECT_EQ(font.vCalls[0].y, 0);
  EXPECT_EQ(font.vCalls[1].text, "eeee");
  EXPECT_EQ(font.vCalls[1].y, 10);
  EXPECT_EQ(font.vCalls[0].clip.right, 60);
}

TEST_F(TextFieldTest, ScrollsAtItsSpeedWithinTheText) {
  field.SetLineCapacity(10);
  field.AppendText("1\n2\n3\n4\n5\n6");
  field.SetScrollSpeed(10.0f);
  field.Update(1500.0f);
  EXPECT_FLOAT_EQ(field.fScroll, 15.0f);
  CPixelBuffer16 buf(64, 32);
  field.Draw(buf.target, 0, 0);
  // Smooth scrolling: line 1 partly out at the top (-5), then 2, 3, 4.
  ASSERT_GE(font.vCalls.size(), 3u);
  EXPECT_EQ(font.vCalls[0].text, "2\n");
  EXPECT_EQ(font.vCalls[0].y, -5);
  field.Update(1e6f);
  // The upper limit is the full text height, 6 lines of 10 pixels, so the text may scroll out of
  // view entirely.
  EXPECT_FLOAT_EQ(field.fScroll, 60.0f);
  field.SetScrollSpeed(-10.0f);
  field.Update(1e6f);
  EXPECT_FLOAT_EQ(field.fScroll, 0.0f);
}

TEST_F(TextFieldTest, LineIntervalAppendsEmptyLines) {
  field.SetLineCapacity(1);
  field.AppendText("x");
  field.fLineInterval = 0.5f;
  // Four times 300 ms is 1.2 s, which holds two intervals of 0.5 s. Both new lines push an older
  // one out of the capacity of 1, so the first number becomes 2.
  for (int i = 0; i < 4; ++i) field.Update(300.0f);
  EXPECT_EQ(field.GetLineCount(), 1);
  EXPECT_EQ(field.GetFirstLineNumber(), 2);
  EXPECT_EQ(field.GetLine(0), "");
}

TEST_F(TextFieldTest, AlignmentAndCaret) {
  field.SetLineCapacity(3);
  field.AppendText("abc ");
  field.iAlignment = 2;
  CPixelBuffer16 buf(64, 32);
  field.Draw(buf.target, 4, 2);
  ASSERT_EQ(font.vCalls.size(), 1u);
  EXPECT_EQ(font.vCalls[0].x, 4 + 60 - 18);  // trailing blank not counted
  EXPECT_EQ(font.vCalls[0].y, 2);
  EXPECT_TRUE(font.vTextCalls.empty());  // unfocused: no caret
  field.iAlignment = 1;
  Focus();
  font.vCalls.clear();
  field.Draw(buf.target, 0, 0);
  // Alignment 1 centres the text without its blank: (60 - 18) / 2.
  EXPECT_EQ(font.vCalls[0].x, 21);
  ASSERT_EQ(font.vTextCalls.size(), 1u);
  // The caret's line is aligned with its trailing blank kept: (60 - 24) / 2.
  EXPECT_EQ(font.vTextCalls[0].x, 18 + 24);
  EXPECT_EQ(font.vTextCalls[0].text, "_");
}

TEST_F(TextFieldTest, KeepCaretInViewShiftsTheLine) {
  field.SetLineCapacity(1);
  field.bNoWrap = 1;
  field.bKeepCaretInView = 1;
  field.AppendText("abcdefghijklmno");  // 90 pixels in 60
  Focus();
  CPixelBuffer16 buf(64, 32);
  field.Draw(buf.target, 0, 0);
  // The caret stands at 15 * 6 = 90, past the right edge at 60, so the line moves 30 to the left.
  EXPECT_EQ(font.vCalls[0].x, 60 - 90);
  EXPECT_EQ(font.vTextCalls[0].x, 60);
  field.HandleKey(K::Home, 0);
  font.vCalls.clear();
  field.Draw(buf.target, 0, 0);
  EXPECT_EQ(font.vCalls[0].x, 0);
}

TEST_F(TextFieldTest, CaretEditing) {
  field.SetLineCapacity(3);
  field.iMaxLineLength = 6;
  Focus();
  Type(" ab");  // no leading space
  EXPECT_EQ(field.GetCaretLineText(), "ab");
  field.HandleKey(K::Left, 0);
  Type("X");
  EXPECT_EQ(field.GetCaretLineText(), "aXb");
  field.HandleKey(K::Home, 0);
  field.HandleKey(K::Delete, 0);
  EXPECT_EQ(field.GetCaretLineText(), "Xb");
  field.HandleKey(K::End, 0);
  field.HandleKey(K::Delete, 0);  // at the end: nothing
  field.HandleKey(K::Back, 8);
  EXPECT_EQ(field.GetCaretLineText(), "X");
  Type("12345678");
  EXPECT_EQ(field.GetCaretLineText(), "X12345");  // maximum length
  field.HandleKey(K::Right, 0);
  EXPECT_EQ(field.iCaretColumn, 6);
  Type("\x01");
  EXPECT_EQ(field.GetCaretLineText(), "X12345");
  // Keys need focus and editability; typing needs the enabled flag.
  field.bEditable = 0;
  field.HandleKey(K::Back, 8);
  field.bEditable = 1;
  field.SetEnabled(false);
  // With the enabled flag off, Backspace is refused like a typed character.
  field.HandleKey(K::Back, 8);
  Type("z");
  EXPECT_EQ(field.GetCaretLineText(), "X12345");
  field.SetEnabled(true);
  field.HandleKey(K::Return, 13);
  EXPECT_EQ(field.iState, On);
  field.SetFinishOnEnter();
  field.HandleKey(K::Return, 13);
  EXPECT_EQ(field.iState, Disabled);
}

TEST_F(TextFieldTest, CaretMovedToAShorterLineStandsAtItsEnd) {
  field.SetLineCapacity(5);
  field.AppendText("long line\nab\n\nxyz");
  Focus();
  field.iCaretLine = 0;
  field.iCaretColumn = 9;
  field.HandleKey(K::Down, 0);
  EXPECT_EQ(field.iCaretLine, 1);
  EXPECT_EQ(field.iCaretColumn, 3);  // "ab\n"
  field.HandleKey(K::Down, 0);
  // This line holds just its newline, which counts as one column.
  EXPECT_EQ(field.iCaretColumn, 1);
  field.HandleKey(K::Next, 0);
  EXPECT_EQ(field.iCaretLine, 3);
  field.HandleKey(K::Prior, 0);
  EXPECT_EQ(field.iCaretLine, 0);
  field.HandleKey(K::Up, 0);
  EXPECT_EQ(field.iCaretLine, 0);
  // A column set past the end from outside is placed at the end to type.
  field.iCaretLine = 3;
  field.iCaretColumn = 99;
  Type("!");
  EXPECT_EQ(field.GetCaretLineText(), "xyz!");
  field.iCaretColumn = 99;
  field.HandleKey(K::Back, 8);
  EXPECT_EQ(field.GetCaretLineText(), "xyz");
  field.iCaretColumn = 99;
  field.HandleKey(K::Left, 0);
  EXPECT_EQ(field.iCaretColumn, 2);
}

TEST_F(TextFieldTest, ShiftCaseAndDigitsOnly) {
  field.SetLineCapacity(1);
  field.bShiftCase = 1;
  Focus();
  Type("a");
  // Shift and Caps Lock cancel each other: 'B' with Shift, 'c' with both, 'D' with Caps Lock
  // alone.
  plat::NoteKeyTransition(K::Shift, true);
  Type("b");
  plat::NoteKeyTransition(K::Capital, true);  // Caps Lock on, Shift held
  // Caps Lock toggles on the press; the release leaves it on.
  plat::NoteKeyTransition(K::Capital, false);
  Type("c");
  plat::NoteKeyTransition(K::Shift, false);
  Type("d");
  EXPECT_EQ(field.GetCaretLineText(), "aBcD");
  field.bDigitsOnly = 1;
  Type("x9");
  EXPECT_EQ(field.GetCaretLineText(), "aBcD9");
}

TEST_F(TextFieldTest, MouseFocusesAndPlacesTheCaretLine) {
  field.SetLineCapacity(5);
  field.AppendText("a\nb\nc");
  field.HandleMouse(10, 15, false);
  EXPECT_EQ(field.iState, OffHovered);
  field.HandleMouse(10, 15, true);
  EXPECT_EQ(field.iState, On);
  EXPECT_EQ(field.iCaretLine, 1);
  // Moving out keeps the focus; it takes a press outside to lose it.
  field.HandleMouse(100, 15, false);
  EXPECT_EQ(field.iState, On);
  field.HandleMouse(100, 15, true);
  EXPECT_EQ(field.iState, Off);
  field.iState = Disabled;
  // A press outside takes a Disabled field back to Off as well.
  field.HandleMouse(100, 100, true);
  EXPECT_EQ(field.iState, Off);
}

// Wrapping always ends, whatever the width and the text.
TEST_F(TextFieldTest, WrappingEndsForAnyWidth) {
  // With inclusive edges the widths are -9, 1, 4, 7, 8 and 101, so some are narrower than one
  // character. A wrap that used up no character would hang here and not fail.
  for (int right : {-10, 0, 3, 6, 7, 100}) {
    CUITextField f(1, &font, nullptr, 0, 0, right, 29, false);
    f.SetLineCapacity(1000);
    f.AppendText("aaaaaaaaaaaaaaaaaaaa bbbb\n\n  cc\n");
    EXPECT_GE(f.GetLineCount(), 1) << right;
  }
}

}  // namespace
