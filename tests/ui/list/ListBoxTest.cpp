/*
 * Drives a list box by direct calls, without a layer or a world: rows go in, selections and mouse
 * states are passed by hand, and drawing goes to a small buffer and a test font that records each
 * text call. Most expected numbers follow from the font's row height of 10 and its 6 pixels per
 * character.
 */
#include <gtest/gtest.h>

#include "support/UITestSupport.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace UIElementState;
using namespace uitest;

namespace {

class CFont14 : public CFixedFont {
public:
  int GetLineHeight() override { return 14; }
};

TEST(ListBoxTest, RowsAreAWholeNumberHigh) {
  CFont14 font;
  CUIListBox box(1, &font, nullptr, 10, 110, 200, 366, 5, 0, 0);
  // A row is the line height 14 plus the spacing 5. Thirteen whole rows fit between 110 and 366,
  // and 110 + 13 * 19 - 1 = 356 becomes the bottom.
  EXPECT_EQ(box.iRowHeight, 19);
  EXPECT_EQ(box.iBottom, 356);
  EXPECT_EQ(box.iState, On);
  EXPECT_FALSE(box.IsEnabled());
}

TEST(ListBoxTest, NumberRowsAndSelectedText) {
  CFixedFont font;
  CUIListBox box(1, &font, nullptr, 0, 0, 99, 99, 0, 0, 0);
  // The flag puts a dollar sign in front, and a negative amount then reads NEG. Rows end in a
  // newline, which GetSelectedText returns too.
  box.AddNumberRow(1234, true);
  box.AddNumberRow(0, false);
  box.AddNumberRow(-7, true);
  box.AddRow("Marcus");
  EXPECT_EQ(box.GetRow(0), "$1234\n");
  EXPECT_EQ(box.GetRow(1), "0\n");
  EXPECT_EQ(box.GetRow(2), "$NEG\n");
  EXPECT_EQ(box.GetSelectedText(), nullptr);
  box.Select(3, true);
  EXPECT_STREQ(box.GetSelectedText(), "Marcus\n");
  // An index past the last row is ignored and the selection stays.
  box.Select(10, false);
  EXPECT_EQ(box.GetSelectedIndex(), 3);
  box.RemoveRow(3);  // the selected last row: the new last row is selected
  EXPECT_EQ(box.GetSelectedIndex(), 2);
  box.RemoveRow(7);
  box.Clear();
  EXPECT_EQ(box.GetSelectedIndex(), CUIListBox::kNoSelection);
  box.Select(0, true);
  // Selecting in an empty box must not switch the highlight on, even when asked to.
  EXPECT_EQ(box.bShowHighlight, 0);
}

TEST(ListBoxTest, ClickSelectsTheRowUnderTheCursor) {
  CFixedFont font;  // rows 10 high
  CUIListBox box(1, &font, nullptr, 0, 0, 99, 49, 0, 0, 0);
  for (const char* n : {"a", "b", "c"}) box.AddRow(n);
  box.iState = Off;
  box.HandleMouse(5, 25, true);
  // y 25 falls in row 25 / 10 = 2.
  EXPECT_EQ(box.GetSelectedIndex(), 2);
  EXPECT_EQ(box.bShowHighlight, 1);
  box.HandleMouse(5, 25, false);
  EXPECT_EQ(box.iState, On);
  // Below the last row: only the focus changes.
  box.HandleMouse(5, 45, true);
  // y 45 would be row 4, but there are only three rows.
  EXPECT_EQ(box.GetSelectedIndex(), 2);
  // Right and bottom edges are outside.
  box.HandleMouse(99, 5, true);
  EXPECT_EQ(box.iState, Off);
  EXPECT_EQ(box.GetSelectedIndex(), 2);
}

TEST(ListBoxTest, DrawsRowsAlignedWithTheHighlightUnderTheSelection) {
  SetUIPixelFormat(16);
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile({Sprite("Bar", {0xFFFFFFFF}, 200, 10)}), "bar"));
  CFixedFont font;
  CUIListBox box(1, &font, set.FindSprite("Bar"), 10, 20, 109, 49, 0, 4, 1);
  for (const char* n : {"ab", "", "cd  ", "e", "f"}) box.AddRow(n);
  box.vRows[1].clear();  // an empty row takes no space
  box.iAlignment = 2;
  box.Select(2, true);
  CPixelBuffer16 buf(200, 80, 16);
  box.Draw(buf.target, 0, 0);
  ASSERT_EQ(font.vCalls.size(), 2u);  // rows 0 to 2 fit; row 1 is empty
  // Right alignment: left edge 10 plus width 99, less the margin 4 and the text width 2 * 6 = 12.
  EXPECT_EQ(font.vCalls[0].x, 10 + 99 - 4 - 12);
  EXPECT_EQ(font.vCalls[0].y, 21);
  EXPECT_EQ(font.vCalls[1].text, "cd  \n");
  EXPECT_EQ(font.vCalls[1].y, 31);
  // The highlight at row 2, clipped to the box.
  EXPECT_NE(buf.At(10, 40), 0);
  EXPECT_EQ(buf.At(10, 39), 0);
  EXPECT_EQ(buf.At(110, 40), 0);
  box.iAlignment = 1;
  font.vCalls.clear();
  box.Draw(buf.target, 0, 0);
  // Centred text leaves the margin out: 10 + 87 / 2 = 53.
  EXPECT_EQ(font.vCalls[0].x, 10 + (99 - 12) / 2);
  box.AppendWrapped(" and a tail that wraps");
  EXPECT_GT(box.GetRowCount(), 5);
  // No fixture resets the global format here, so the test does it for those that follow.
  SetUIPixelFormat(15);
}

}  // namespace
