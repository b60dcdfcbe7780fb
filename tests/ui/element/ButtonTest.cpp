/*
 * Drives single buttons, then groups of them, by feeding mouse positions, key codes and time steps
 * straight into their handlers and reading back state, frame and pixels. The sprites are built in
 * memory and loaded by the base fixture, and the group fixture adds a group on top of it. A mouse
 * call carries only a position and whether the button is down, so a click is a sequence of calls
 * that walks the state table. Radio rules are partly applied in the handlers and partly in the
 * group's Update, which is why the group's click helper ends with a step.
 */
#include <gtest/gtest.h>

#include "support/UITestSupport.h"
#include "ui/toolkit/button/UIAniButton.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace UIElementState;
using namespace uitest;

namespace {

// One channel each at 0x80, so that the frames differ in a 16-bit buffer and none looks like the
// cleared value 0. In 5:6:5 they become 0x8000, 0x0400 and 0x0010.
constexpr uint32_t kA = 0xFF800000, kB = 0xFF008000, kC = 0xFF000080;

class ButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUIPixelFormat(16);
    // Buttons at x 10..19, y 10..19.
    std::vector<SpriteDesc> s{Sprite("Six", {kA, kB, kC, kA, kB, kC}, 10, 10, 10, 10),
                              Sprite("Three", {kA, kB, kC}, 10, 10, 10, 10),
                              Sprite("Anim", {kA, kB}, 10, 10, 10, 10)};
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to look up
    // sprites in a set that didn't load.
    ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile(s), "buttons"));
  }
  // The pixel format is set through a free function and outlives the fixture, so it is put to 15
  // here instead of leaving 16 for later tests.
  void TearDown() override { SetUIPixelFormat(15); }
  // Returns a raw pointer that the caller must place: the single-button tests wrap it in a
  // unique_ptr, the group tests hand it to AddElement.
  CUIButton* Make(int id, const char* sprite = "Six", int hotKey = -1, int click = 0) {
    return new CUIButton(id, set.FindSprite(sprite), 0, 0, hotKey, click, 0, 0, false, false);
  }
  CUISpriteSet set;
};

// The table is not symmetric. A press over an Off button goes straight to OffPressed, but a press
// over an On button leaves it On until it has been hovered. Letting go over the button toggles it
// (OffPressed to On, OnPressed to Off), while leaving it drops the press and restores the earlier
// side.
TEST_F(ButtonTest, MouseStateTable) {
  // (state before, over, down) -> state after.
  struct {
    int32_t from;
    bool over, down;
    int32_t to;
  } cases[] = {
      {Off, true, true, OffPressed},       {Off, true, false, OffHovered},     {Off, false, false, Off},
      {Off, false, true, Off},             {OffHovered, false, false, Off},    {OffHovered, true, true, OffPressed},
      {OffHovered, true, false, OffHovered}, {OffPressed, false, false, Off},  {OffPressed, false, true, Off},
      {OffPressed, true, true, OffPressed}, {OffPressed, true, false, On},     {OnPressed, false, false, On},
      {OnPressed, true, true, OnPressed},  {OnPressed, true, false, Off},      {On, true, false, OnHovered},
      {On, true, true, On},                {On, false, false, On},             {OnHovered, false, true, On},
      {OnHovered, true, true, OnPressed},  {OnHovered, true, false, OnHovered}, {Disabled, true, true, DisabledHovered},
      {Disabled, false, false, Disabled},  {DisabledHovered, false, false, Disabled},
      {DisabledHovered, true, true, DisabledHovered}, {Hidden, true, true, Hidden},
  };
  for (auto& c : cases) {
    // A new button for each row, so that no hover or frame left by one case reaches the next.
    // Point 12,12 lies inside the sprite and 40,40 outside.
    std::unique_ptr<CUIButton> b(Make(1));
    b->iState = c.from;
    b->HandleMouse(c.over ? 12 : 40, c.over ? 12 : 40, c.down);
    EXPECT_EQ(b->iState, c.to) << "from " << c.from << " over " << c.over << " down " << c.down;
  }
}

TEST_F(ButtonTest, ClickWithoutSoundIsPressAndReleaseOver) {
  std::unique_ptr<CUIButton> b(Make(1));
  // The three calls walk Off, OffHovered, OffPressed, On.
  b->HandleMouse(12, 12, false);
  b->HandleMouse(12, 12, true);
  b->HandleMouse(12, 12, false);
  EXPECT_EQ(b->iState, On);
  // Sliding off a pressed button lets it go, back on frame 0.
  b->iState = OffPressed;
  // Moved off frame 0 by hand, so that the reset checked below can be seen.
  b->GetPlayer()->SetFrame(2);
  b->HandleMouse(50, 50, true);
  EXPECT_EQ(b->iState, Off);
  EXPECT_EQ(b->GetPlayer()->GetFrameIndex(), 0);
  // Disabled (flag) or without a player: nothing.
  b->bEnabled = 0;
  b->HandleMouse(12, 12, true);
  EXPECT_EQ(b->iState, Off);
  CUIButton none(2, nullptr, 0, 0, -1, 0, 0, 0, false, false);
  none.HandleMouse(12, 12, true);
  EXPECT_EQ(none.iState, Off);
}

// Keys with a character match by it, case ignored above space; keys without
// one (Escape, Enter, the arrows) match a hot key equal to their virtual key,
// but the keypad's codes, which are those of '`' and a to o, press no
// letter's button.
TEST_F(ButtonTest, HotKeysMatchCharactersAndCharacterlessKeysByTheirVirtualKey) {
  // The character decides when there is one: 'P' matches character 112 ('p'), and '1' fails
  // against '!' although the virtual key is the same. Zero and -1 must match nothing, even when
  // hot key and input are equal, as in the row of three zeros.
  struct {
    int hotKey, virtualKey, character;
    bool match;
  } cases[] = {
      {'X', 'X', 'x', true},     {'X', 'X', 'X', true},    {112, 'P', 'p', true},    {112, 'P', 'P', true},
      {'P', 112, 112, true},     {' ', ' ', ' ', true},    {'A', 'B', 'b', false},   {'1', '1', '!', false},
      {27, 27, 0, true},         {13, 13, 0, true},        {37, 37, 0, true},        {39, 39, 0, true},
      {39, 37, 0, false},        {13, 27, 0, false},       {' ', 0, 0, false},       {-1, 27, 0, false},
      {'A', 97, 0, false},       {'a', 97, 0, false},      {'`', 96, 0, false},      {'o', 111, 0, false},
      {-1, 0, 0xFF, false},      {-1, 0, -1, false},       {0, 0, 0, false},         {'1', 97, 0, false},
  };
  for (auto& c : cases)
    EXPECT_EQ(CUIButton::HotKeyMatches(c.hotKey, c.virtualKey, c.character), c.match)
        << c.hotKey << " " << c.virtualKey << " " << c.character;

  std::unique_ptr<CUIButton> b(Make(1, "Six", 'X'));
  // A key toggles in one call, with no release to wait for.
  b->HandleKey(0, 'x');
  EXPECT_EQ(b->iState, On);
  b->HandleKey(0, 'X');
  EXPECT_EQ(b->iState, Off);
  for (int32_t st : {Disabled, DisabledHovered, Hidden}) {
    b->iState = st;
    b->HandleKey(0, 'x');
    EXPECT_EQ(b->iState, st);
  }
}

TEST_F(ButtonTest, FramesFollowTheState) {
  // Indexed by state number, with -1 for no frame. The rows differ only at 4 to 6, where six
  // frames give 5, 3, 4 and a three-frame sprite falls back on 0, 2, 2. The last two entries stay
  // 3 and 4 even for three frames, so the player has to wrap them.
  const int many[9] = {-1, 0, 1, 2, 5, 3, 4, 3, 4}, few[9] = {-1, 0, 1, 2, 0, 2, 2, 3, 4};
  for (int st = 0; st <= 8; ++st) {
    EXPECT_EQ(CUIButton::FrameForState(st, 6), many[st]) << st;
    EXPECT_EQ(CUIButton::FrameForState(st, 3), few[st]) << st;
  }
  std::unique_ptr<CUIButton> b(Make(1, "Three"));
  CPixelBuffer16 buf(32, 32, 16);
  b->iState = OnHovered;
  b->Draw(buf.target, 0, 0);
  EXPECT_EQ(b->GetPlayer()->GetFrameIndex(), 2);
  EXPECT_EQ(buf.At(10, 10), Pixel16(kC, 16));
  // Frame 3 of a three-frame looping sprite wraps to 0.
  b->iState = Disabled;
  b->Draw(buf.target, 0, 0);
  EXPECT_EQ(b->GetPlayer()->GetFrameIndex(), 0);
  // Wipes the earlier draws, so that a single pixel drawn while hidden would be counted.
  buf.Fill(0);
  b->iState = Hidden;
  b->Draw(buf.target, 0, 0);
  EXPECT_EQ(buf.CountNot(0), 0);
  // The button's offset moves its sprite and its hit area.
  b->iState = Off;
  // The sprite's 10..19 becomes 110..119, so x 12 now misses and 112 hits.
  b->SetPosition(100, 0);
  b->HandleMouse(12, 12, false);
  EXPECT_EQ(b->iState, Off);
  b->HandleMouse(112, 12, false);
  EXPECT_EQ(b->iState, OffHovered);
}

TEST_F(ButtonTest, AnimatedButtonPlaysThePlayerOfItsState) {
  // Three lookups of one name must give three separate players: further down, hover reaches frame
  // 1 while normal stays on 0.
  CSpriteAnimPlayer* normal = set.FindSprite("Anim");
  CSpriteAnimPlayer* hover = set.FindSprite("Anim");
  CSpriteAnimPlayer* pressed = set.FindSprite("Anim");
  CUIAniButton b(1, normal, hover, pressed, 0, 0, -1, 0, 0, 0, false, false);
  b.HandleMouse(12, 12, false);  // no current player before the first draw
  EXPECT_EQ(b.iState, Off);
  CPixelBuffer16 buf(32, 32, 16);
  b.Draw(buf.target, 0, 0);
  EXPECT_EQ(b.GetPlayer(), normal);
  b.HandleMouse(12, 12, false);
  // The mouse changes only the state; the player for that state becomes current at the next Draw.
  b.Draw(buf.target, 0, 0);
  EXPECT_EQ(b.GetPlayer(), hover);
  // Frames last 100 ms, so 150 ms moves the current player on by one and leaves the others alone.
  b.Update(150.0f);
  EXPECT_EQ(hover->GetFrameIndex(), 1);
  EXPECT_EQ(normal->GetFrameIndex(), 0);
  b.SetPlayback(false, true, false);
  EXPECT_EQ(pressed->bLoop, 0);
  EXPECT_EQ(pressed->bPlaying, 0);
}

class ButtonGroupTest : public ButtonTest {
protected:
  // Two radio buttons: id 1 at x 10..19, id 2 at x 30..39.
  void MakeRadio() {
    group.MakeRadio();
    auto* a = Make(1);
    auto* b = Make(2);
    b->SetPosition(20, 0);
    group.AddElement(a);
    group.AddElement(b);
  }
  // Press, release, then one step, because the group also does part of its radio bookkeeping in
  // Update.
  void Click(int x) {
    group.HandleMouse(x, 12, true);
    group.HandleMouse(x, 12, false);
    group.Update(33.0f);
  }
  int32_t State(int id) { return group.FindById(id)->iState; }
  // Belongs to the derived fixture, so it is destroyed before the inherited sprite set that its
  // buttons draw from.
  CUIButtonGroup group;
};

TEST_F(ButtonGroupTest, RadioKeepsOneSelected) {
  MakeRadio();
  Click(12);
  EXPECT_EQ(group.GetSelectedId(), 1);
  Click(12);  // the selected one stays selected
  // By the single-button table the second press leaves On as it is and the release over it gives
  // OnHovered, so both count as selected.
  EXPECT_EQ(State(1) == On || State(1) == OnHovered, true);
  EXPECT_EQ(group.GetSelectedId(), 1);
  group.HandleMouse(32, 12, true);  // pressing the other switches the first off at once
  EXPECT_EQ(State(1), Off);
  group.HandleMouse(32, 12, false);
  group.Update(33.0f);
  EXPECT_EQ(group.GetSelectedId(), 2);
  // Switched off from code, the remembered member comes back next step.
  group.SelectOnly(-1);
  // A point outside both buttons: mouse input alone must not bring the selection back, only the
  // Update after it.
  group.HandleMouse(80, 80, false);
  EXPECT_EQ(group.GetSelectedId(), -1);
  group.Update(33.0f);
  EXPECT_EQ(State(2), On);
}

TEST_F(ButtonGroupTest, HotKeysAndRequestsGoThroughTheGroupRules) {
  group.MakeRadio();
  group.AddElement(Make(1, "Six", 'A'));
  group.AddElement(Make(2, "Six", 'B'));
  group.HandleKey(0, 'a');
  EXPECT_EQ(group.GetSelectedId(), 1);
  group.HandleKey(0, 'a');  // would switch it off: kept on
  EXPECT_EQ(State(1), On);
  group.HandleKey(0, 'b');
  EXPECT_EQ(State(1), Off);
  EXPECT_EQ(group.GetSelectedId(), 2);
  // A requested selection arrives as a press.
  group.SetStateById(1, On);
  EXPECT_EQ(State(1), OffPressed);
  // Unlike On, Disabled is stored as given, with no press in between.
  group.SetStateById(2, Disabled);
  EXPECT_EQ(State(2), Disabled);
}

TEST_F(ButtonGroupTest, FrozenGroupIsInvisibleAndInert) {
  MakeRadio();
  group.bFrozen = 1;
  CPixelBuffer16 buf(64, 32, 16);
  group.Draw(buf.target, 0, 0);
  Click(12);
  group.HandleKey(0, 'a');
  EXPECT_EQ(buf.CountNot(0), 0);
  EXPECT_EQ(State(1), Off);
  group.bFrozen = 0;
  // The group's offset shifts hit testing and drawing alike. A click at 112 lands on button 1 at
  // 12, and drawing with -100 cancels the offset, so the sprite is back at 10.
  group.bOffsetOn = 1;
  group.iDx = 100;
  Click(112);
  EXPECT_EQ(group.GetSelectedId(), 1);
  group.Draw(buf.target, -100, 0);
  EXPECT_NE(buf.At(10, 10), 0);
}

}  // namespace
