/*
 * Checks the HUD table lookup by display width, and the searches for special attack names and for
 * text inside a string, both of which ignore case.
 */
#include <gtest/gtest.h>

#include "screens/tactics/HudLayout.h"

TEST(HudLayoutTest, OnlyTheThreeWidthsHaveATable) {
  for (int w : {640, 800, 1024}) {
    const HudLayout* l = FindHudLayout(w);
    ASSERT_NE(l, nullptr) << w;
    EXPECT_EQ(l->iWidth, w);
    EXPECT_EQ(l->aRows[5].iId, 200);
    EXPECT_EQ(l->aRows[5].iHotKey, 112);
  }
  for (int w : {0, 320, 1152, 1280}) EXPECT_EQ(FindHudLayout(w), nullptr) << w;
}

TEST(HudLayoutTest, SpecialNamesAndTextMatchIgnoringCase) {
  EXPECT_EQ(FindSpecialAttackIndex("cave"), 0);
  EXPECT_EQ(FindSpecialAttackIndex("WAIL"), 35);
  EXPECT_EQ(FindSpecialAttackIndex("Suspend"), 17);
  EXPECT_EQ(FindSpecialAttackIndex("BackFist"), 18);
  EXPECT_EQ(FindSpecialAttackIndex("Nothing"), -1);
  EXPECT_EQ(FindSpecialAttackIndex(nullptr), -1);
  const char* s = "KillBlowBUTTON";
  // "KillBlow" is eight letters long, so the match starts at s + 8, a pointer into the searched
  // string itself.
  EXPECT_EQ(FindTextNoCase(s, "button"), s + 8);
  EXPECT_EQ(FindTextNoCase(s, "base"), nullptr);
}
