/*
 * Checks how a manager passes input, time and drawing to its children and how it searches them by
 * state. Children sit in an ordered list and are also linked in a ring through pPrev and pNext.
 * The search for an activated child keeps its place between calls, so asking twice can give two
 * answers. The last test needs no manager and polls one element for its tooltip.
 */
#include <gtest/gtest.h>

#include "support/UITestSupport.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/element/UIManager.h"

using namespace UIElementState;

namespace {

// An element that draws nothing and counts what reaches it.
class CProbe : public CUIElement {
public:
  explicit CProbe(int id, int32_t state = Off) {
    iId = id;
    iState = state;
  }
  void Draw(const Draw2DTarget&, int dx, int) override { iLastDx = dx; }
  void HandleKey(int, int) override { ++iKeys; }
  void Update(float ms) override { fTime += ms; }
  void HandleMouse(int x, int y, bool down) override {
    // The base call keeps the hover count and tooltip that the last test relies on.
    CUIElement::HandleMouse(x, y, down);
    ++iMice;
  }
  int iKeys = 0, iMice = 0, iLastDx = -1;
  float fTime = 0.0f;
};

CProbe* Add(CUIManager& m, int id, int32_t state = Off) {
  auto* p = new CProbe(id, state);
  m.AddElement(p);
  return p;
}

TEST(ManagerTest, EmptyManagerAnswersNothing) {
  CUIManager m;
  EXPECT_EQ(m.GetActivatedId(), -1);
  EXPECT_EQ(m.FindIdInState(Off), -1);
  EXPECT_EQ(m.GetSearchIndex(), 0);
  EXPECT_EQ(m.GetHoveredId(), -1);
  m.FocusNext();
  // An id that no child has must be ignored by both calls.
  m.BringToFront(3);
  m.RemoveById(3);
}

TEST(ManagerTest, SearchCyclesThroughActivatedChildren) {
  CUIManager m;
  Add(m, 10);
  Add(m, 11, On);
  Add(m, 12);
  Add(m, 13, OnHovered);
  std::vector<int> seen;
  // Both On and OnHovered count as activated. Each call resumes after the child last reported and
  // wraps, hence 11, 13, 11, 13.
  for (int i = 0; i < 4; ++i) seen.push_back(m.GetActivatedId());
  EXPECT_EQ(seen, (std::vector<int>{11, 13, 11, 13}));
  // Exact state matching for other states; GetIdInState is exact too.
  EXPECT_EQ(m.FindIdInState(OnHovered), 13);
  EXPECT_EQ(m.FindById(11)->GetIdInState(OnHovered), -1);
  EXPECT_TRUE(m.FindById(13)->IsActive());
  // A child left on keeps being reported.
  m.SetStateById(13, Off);
  EXPECT_EQ(m.GetActivatedId(), 11);
  EXPECT_EQ(m.GetActivatedId(), 11);
}

TEST(ManagerTest, NestedManagersAnswerWithTheirOwnSearch) {
  CUIManager outer;
  Add(outer, 1);
  auto* inner = new CUIManager();
  inner->iId = 50;
  Add(*inner, 7, On);
  outer.AddElement(inner);
  // The answer is the inner child's id 7, not the nested manager's own 50.
  EXPECT_EQ(outer.GetActivatedId(), 7);
  outer.SetStateById(7, Off);
  EXPECT_EQ(outer.GetActivatedId(), -1);
}

TEST(ManagerTest, FocusRingSelectionAndRemoval) {
  CUIManager m;
  CProbe* a = Add(m, 1, On);
  CProbe* b = Add(m, 2);
  Add(m, 3, Hidden);
  // The ring is closed, so the first child's previous is the last, and a hidden child is still
  // linked in.
  EXPECT_EQ(a->pPrev->iId, 3);
  EXPECT_EQ(b->pNext->iId, 3);
  m.FocusNext();
  EXPECT_EQ(a->iState, Off);
  EXPECT_EQ(b->iState, On);
  m.SelectOnly(1);
  EXPECT_EQ(a->iState, On);
  EXPECT_EQ(b->iState, Off);
  // No child has id -1, so this switches all of them off.
  m.SelectOnly(-1);
  EXPECT_EQ(a->iState, Off);
  // The ring closes over a removed element.
  m.RemoveById(2);
  EXPECT_EQ(m.GetCount(), 2);
  EXPECT_EQ(a->pNext->iId, 3);
  EXPECT_EQ(m.GetSearchIndex(), 1);
  // The front is the end of the list: child 1 moves from index 0 to index 1.
  m.BringToFront(1);
  EXPECT_EQ(m.GetChild(1), a);
}

TEST(ManagerTest, ForwardingRules) {
  CUIManager m;
  CProbe* a = Add(m, 1, Disabled);
  CProbe* b = Add(m, 2, OnHovered);
  m.HandleKey(65, 65);
  m.HandleMouse(0, 0, false);
  m.Update(16.0f);
  // The child is Disabled and still gets the key; ignoring it is left to the element.
  EXPECT_EQ(a->iKeys, 1);
  EXPECT_EQ(b->iMice, 1);
  EXPECT_FLOAT_EQ(b->fTime, 16.0f);
  m.SetInputBlocked(true);
  m.HandleKey(65, 65);
  m.HandleMouse(0, 0, false);
  EXPECT_EQ(a->iKeys, 1);
  EXPECT_EQ(b->iMice, 1);
  m.SetInputBlocked(false);
  // Disabling reaches the children, not the manager's own forwarding.
  m.SetEnabled(false);
  EXPECT_FALSE(a->IsEnabled());
  EXPECT_TRUE(m.IsEnabled());
  m.HandleKey(65, 65);
  EXPECT_EQ(a->iKeys, 2);
  // Clears hover and selection but leaves a disabled child disabled.
  m.ResetStates();
  EXPECT_EQ(a->iState, Disabled);
  EXPECT_EQ(b->iState, Off);
  uitest::CPixelBuffer16 buf(4, 4);
  m.Draw(buf.target, 9, 0);
  EXPECT_EQ(b->iLastDx, 9);
}

TEST(ManagerTest, TooltipShowsAfterTenHoveredPollsForAWhile) {
  CProbe e(1, OffHovered);
  e.SetText("Buy this fighter");
  for (int i = 1; i <= 250; ++i) {
    // Cleared before each poll, so that text left by the previous one can't pass as shown.
    SharedTooltipText.clear();
    e.HandleMouse(0, 0, false);
    bool shown = SharedTooltipText == "Buy this fighter";
    // Shown on polls 11 to 199; polls 10 and 200 are already outside.
    EXPECT_EQ(shown, i > 10 && i < 200) << i;
  }
  e.iState = Off;
  // One poll outside a hovered state zeroes the count, so the next hover waits again.
  e.HandleMouse(0, 0, false);
  EXPECT_EQ(e.iHoverCount, 0);
}

}  // namespace
