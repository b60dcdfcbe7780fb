/*
 * Opens a yes/no dialog and checks the answer byte it writes, how it closes and what it lets
 * through to a screen below. The dialog finds its layout by a fixed file name, so the fixture
 * writes that file into a temp directory and makes this the current directory for the length of a
 * test. Clicks are polled and need several Ticks, and the tests that answer run one more Tick
 * before they expect the dialog to be gone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/input/InputMan.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameWorld.h"

using namespace UIElementState;
using namespace uitest;

namespace {

// A screen below the dialog: one button over 0..639, counting its updates.
class CScreen : public CUIActionLayer {
public:
  explicit CScreen(const char* layout) : CUIActionLayer(layout) {
    pManager->AddElement(new CUIButton(9, pSpriteSet->FindSprite("Screen"), 0, 0, -1, 0, 0, 0, false, false));
  }
  void Update(float seconds) override {
    // The base update still runs, so the screen acts as a normal layer; the counter shows whether
    // Update was called at all.
    CUIActionLayer::Update(seconds);
    ++iUpdates;
  }
  int iUpdates = 0;
};

class YesNoDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Background 200 x 100 centred at (220, 190); yes at +20, +60, no at
    // +120, +60 (each 40 x 20).
    SpriteDesc yes = Sprite("yes_button", {0xFF00FF00, 0xFF00FF00, 0xFF00FF00}, 40, 20, 20, 60);
    SpriteDesc no = Sprite("no_button", {0xFFFF0000, 0xFFFF0000, 0xFFFF0000}, 40, 20, 120, 60);
    dir.Write(CYesNoDialog::kLayoutFile,
              BuildSpriteSetFile({Sprite("background", {0xFF202020}, 200, 100), yes, no}));
    dir.Write("screen.bin", BuildSpriteSetFile({Sprite("Screen", {0xFF000000}, 640, 480)}));
  }
  // TearDown runs before the members are destroyed, so the process leaves the temp directory while
  // dir still exists.
  void TearDown() override { std::filesystem::current_path(previous); }
  void Cursor(int x, int y, bool down) {
    world.OnMouseButton(0, down, x, y);
  }
  // The world keeps only the latest mouse state and layers see it once per Tick. Up, down and up
  // therefore need a Tick each, or the press would be overwritten unseen.
  void ClickAt(int x, int y) {
    Cursor(x, y, false);
    world.Tick(0.033f);
    Cursor(x, y, true);
    world.Tick(0.033f);
    Cursor(x, y, false);
    world.Tick(0.033f);
  }
  CYesNoDialog* Open(bool blockUpdates) {
    auto* d = new CYesNoDialog(&answer, false, blockUpdates);
    world.PushLayer(d);
    return d;
  }

  CTempDir dir;
  std::filesystem::path previous;
  CGameWorld world{nullptr, nullptr};
  // 0xAA is neither 1 for yes nor 0 for no, so a missing answer shows up.
  uint8_t answer = 0xAA;
};

TEST_F(YesNoDialogTest, LaysOutCentred) {
  CYesNoDialog* d = Open(true);
  ASSERT_EQ(d->GetUIManager()->GetCount(), 3);
  auto* yes = static_cast<CUIButton*>(d->GetUIManager()->FindById(CYesNoDialog::kYesId));
  ASSERT_NE(yes->GetPlayer(), nullptr);
  // The element sits at the dialog's corner (220, 190), and the sprite's own offset comes on top:
  // yes covers x 240..279 and y 250..269.
  EXPECT_EQ(yes->iX, 640 / 2 - 100);
  EXPECT_EQ(yes->iY, 480 / 2 - 50);
  EXPECT_TRUE(d->BlocksInputBelow());
  EXPECT_TRUE(d->BlocksUpdateBelow());
}

TEST_F(YesNoDialogTest, MouseAnswersYesOrNoOnceAndCloses) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    answer = 0xAA;
    Open(true);
    // The points are (250, 260) on yes and (350, 260) on no.
    ClickAt(yes ? 220 + 30 : 220 + 130, 190 + 70);
    EXPECT_EQ(answer, yes ? 1 : 0);
    world.Tick(0.033f);
    EXPECT_FALSE(world.HasLayers());
  }
}

TEST_F(YesNoDialogTest, KeysAnswerToo) {
  for (int key : {'y', 'N'}) {
    answer = 0xAA;
    CYesNoDialog* d = Open(true);
    // The cursor is parked off both buttons, so only the key can give the answer.
    Cursor(0, 0, false);
    // Clearing bit 0x20 makes the upper-case virtual key, 'y' to 'Y', while the character goes in
    // as typed.
    d->HandleInput(InputEvent{0, float(key & ~0x20), float(key), 1.0f});
    world.Tick(0.033f);
    EXPECT_EQ(answer, (key | 0x20) == 'y' ? 1 : 0);
    world.Tick(0.033f);
    EXPECT_FALSE(world.HasLayers());
  }
}

TEST_F(YesNoDialogTest, ScreenBelowIgnoresTheMouseAndUpdatesOnlyWhenAllowed) {
  auto* screen = new CScreen("screen.bin");
  world.PushLayer(screen);
  for (bool block : {true, false}) {
    SCOPED_TRACE(block);
    // Both rounds share one screen, so its button is put back to Off first.
    screen->GetUIManager()->FindById(9)->iState = Off;
    Open(block);
    int before = screen->iUpdates;
    // (5, 5) is on the screen's button but outside the dialog, so a press there would show if it
    // got through.
    Cursor(5, 5, true);
    world.Tick(0.033f);
    world.Tick(0.033f);
    EXPECT_EQ(screen->GetUIManager()->FindById(9)->iState, Off);
    EXPECT_EQ(screen->iUpdates - before, block ? 0 : 2);
    ClickAt(250, 260);
    EXPECT_EQ(answer, 1);
    world.Tick(0.033f);
    // Just the screen may be left, or the next round would open its dialog above the old one.
    ASSERT_EQ(world.GetLayers().size(), 1u);
  }
  Cursor(5, 5, false);
  world.Tick(0.033f);
  // The same point hovers once no dialog is open, so the dialogs were what kept the mouse away.
  EXPECT_EQ(screen->GetUIManager()->FindById(9)->iState, OffHovered);
}

}  // namespace
