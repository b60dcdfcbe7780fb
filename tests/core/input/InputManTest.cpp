/*
 * Injects keys, mouse input and a simulated joystick beneath CInputMan and checks the events, axis
 * values and action values that come out. Most tests bind a device code to an action, inject input
 * and then run one step, which polls, copies the events and ends the frame. Key, button and
 * joystick changes show up in the next step, whereas mouse motion is measured in one step and
 * becomes an axis in the following one. The fixture owns the joystick source and the manager, and
 * it resets the global window, source and settings after each test.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/input/CharFromKey.h"
#include "core/input/InputMan.h"
#include "core/settings/Settings.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyState.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PlatformWindow.h"

namespace {

using plat::VKey::Shift;

// Stands in for the hardware: a test edits the public fields and the next read returns them.
// Clearing bPlugged makes reads fail and the device count drop to 0, while the capabilities of
// index 0 stay available.
class CFakeJoysticks : public plat::IJoystickSource {
public:
  int DeviceCount() override { return bPlugged ? 1 : 0; }
  bool Read(int index, plat::JoystickPosition& out) override {
    if (index != 0 || !bPlugged) return false;
    out = pos;
    return true;
  }
  bool GetCaps(int index, plat::JoystickCaps& out) override {
    if (index != 0) return false;
    out = caps;
    return true;
  }
  bool bPlugged = true;
  plat::JoystickPosition pos;
  plat::JoystickCaps caps;
};

// Every axis runs from 0 to 1000, which puts the centre at 500. The presence mask has just its two
// lowest bits set, so Z has a range here but still counts as not reported.
plat::JoystickCaps StickCaps() {
  plat::JoystickCaps c;
  for (int a = 0; a < plat::kJoystickAxes; ++a) {
    c.iAxisMin[a] = 0;
    c.iAxisMax[a] = 1000;
  }
  c.iButtonCount = 4;
  c.uAxisPresent = 0x3;  // X and Y only
  return c;
}

class InputManTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, true));
    plat::SetJoystickSource(&sticks);
    // Unplugged before Init, so a test that wants a joystick must plug it in and call Init again.
    sticks.bPlugged = false;
    im.Init(nullptr, nullptr);
    Drain();
  }
  void TearDown() override {
    im.Shutdown();
    // The source is a member of this fixture, so the global pointer to it must not outlive the
    // test.
    plat::SetJoystickSource(nullptr);
    plat::DestroyMainWindow();
    // ActionValueIsTheStrongestBinding installs the address of a local object, which later tests
    // must not find.
    SetCurrentSettings(nullptr);
  }
  // One step's events.
  std::vector<InputEvent> Step() {
    // The events have to be copied out before EndFrame, which drops them.
    im.Poll();
    std::vector<InputEvent> out;
    im.GetEvents(out);
    im.EndFrame();
    return out;
  }
  void Drain() {
    // Discards events left from start-up, first those of the manager and then those of the window
    // queue, so that a test counts its own input only.
    Step();
    plat::WindowEvent e;
    while (plat::PollWindowEvent(e)) {
    }
  }
  void Tap(int vk) {
    plat::InjectKey(vk, true);
    plat::InjectKey(vk, false);
  }
  // Keeps an entry for every key press, with 0 for a key that has no character. That is why Shift
  // and Caps Lock appear as zeros in the expected lists.
  std::vector<int> TypedChars() {
    std::vector<int> chars;
    for (const InputEvent& e : Step())
      if (e.iAction == 0) chars.push_back(static_cast<int>(e.fY));
    return chars;
  }
  // Devices 1 and 2 are two independent key columns, 3 is the mouse, and 4 and 5 are joysticks 0
  // and 1.
  void Bind(int device, int code, int action) {
    InputBinding b;
    b.iDevice = device;
    b.iCode = code;
    b.iAction = action;
    im.AddBinding(b);
  }

  // Declared before the manager so that it is destroyed after it.
  CFakeJoysticks sticks;
  CInputMan im;
};

}  // namespace

// Shift and Caps Lock do not cancel out for letters, and Caps Lock leaves digits alone. F1 to F12
// return their own key code, so F1 gives 0x70, the same number as 'p'. Keys without a character
// give 0.
TEST(CharFromKey, UsLayout) {
  struct Case {
    int vk;
    bool shift, caps;
    int ch;
  } cases[] = {
      {'A', false, false, 'a'}, {'A', true, false, 'A'}, {'Z', false, true, 'Z'}, {'Q', true, true, 'Q'},
      {'2', true, false, '@'},  {'0', true, false, ')'}, {'9', true, false, '('}, {'6', true, false, '^'},
      {'5', false, true, '5'},  {plat::VKey::Space, true, false, 0x20}, {plat::VKey::F1, false, false, 0x70},
      {plat::VKey::F12, false, false, 0x7B}, {plat::VKey::Return, false, false, 0}, {0xBD, true, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CharFromKey(c.vk, c.shift, c.caps), c.ch) << "key " << c.vk;
}

TEST_F(InputManTest, TypedCharacters) {
  // Holding a key down types once: repeats reach only the window procedure.
  plat::InjectKey('A', true);
  // The third argument marks an automatic repeat.
  plat::InjectKey('A', true, true);
  plat::InjectKey('A', true, true);
  plat::InjectKey('A', false);
  EXPECT_EQ(TypedChars(), std::vector<int>{'a'});

  plat::InjectKey(Shift, true);
  Tap('A');
  Tap('2');
  plat::InjectKey(Shift, false);
  Tap(plat::VKey::F1);
  EXPECT_EQ(TypedChars(), (std::vector<int>{0, 'A', '@', 0x70}));  // Shift itself types nothing

  // Caps Lock counts by its switch, for every letter until it goes off.
  Tap(plat::VKey::Capital);
  Tap('B');
  Tap('C');
  Tap(plat::VKey::Capital);
  Tap('D');
  EXPECT_EQ(TypedChars(), (std::vector<int>{0, 'B', 'C', 0, 'd'}));
}

// A burst typed before the step takes it: each event keeps the modifier
// keys of its own press, which the live state has already left behind.
TEST_F(InputManTest, EachEventKeepsTheModifiersOfItsOwnPress) {
  plat::InjectKey(Shift, true);
  Tap('A');
  plat::InjectKey(Shift, false);
  Tap('B');
  // Polls directly instead of using Step, because ending the frame would also discard the
  // modifiers queried below.
  im.Poll();
  std::vector<InputEvent> events;
  im.GetEvents(events);
  std::vector<std::pair<int, int>> typed;  // character, modifiers
  // The modifiers are looked up by position in the full event list. Shift's own event has
  // character 0 and is skipped, but it still takes up an index.
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].iAction == 0 && events[i].fY != 0.0f)
      typed.push_back({static_cast<int>(events[i].fY), im.GetEventModifiers(i)});
  EXPECT_EQ(typed, (std::vector<std::pair<int, int>>{{'A', plat::KeyModifier::Shift}, {'b', 0}}));
  // An index past the last event gives -1, and so does index 0 once the frame has ended.
  EXPECT_EQ(im.GetEventModifiers(events.size()), -1);
  im.EndFrame();
  EXPECT_EQ(im.GetEventModifiers(0), -1);
}

TEST_F(InputManTest, KeyEventsCarryTheKeyAndBoundActions) {
  Bind(1, 'W', 7);
  Bind(2, 'W', 9);
  plat::InjectKey('W', true);
  plat::InjectKey('W', false);
  // With the cursor not free: the character, then both columns' actions,
  // and their negations on release.
  std::vector<InputEvent> ev = Step();
  // One character, two actions on the press and two on the release make five. The release adds no
  // character event.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].iAction, 0);
  EXPECT_EQ(ev[0].fX, 'W');
  EXPECT_EQ(ev[0].fY, 'w');
  EXPECT_EQ(ev[1].iAction, 7);
  EXPECT_EQ(ev[2].iAction, 9);
  // A bound key has no cursor position, so fX holds -1 where a mouse button event holds its x
  // coordinate.
  EXPECT_EQ(ev[1].fX, -1.0f);
  EXPECT_EQ(ev[3].iAction, -7);
  EXPECT_EQ(ev[4].iAction, -9);
  // A free cursor keeps only the character.
  im.SetFreeCursor(true);
  Tap('W');
  ev = Step();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].iAction, 0);
}

TEST_F(InputManTest, MouseButtons) {
  Bind(3, 2, 12);
  im.SetFreeCursor(true);
  plat::InjectMouseButton(1, true, 40, 50);
  // The held state changes as soon as the button message arrives, before any poll.
  EXPECT_TRUE(im.IsButtonHeld(1));
  std::vector<InputEvent> ev = Step();
  ASSERT_EQ(ev.size(), 1u);
  // Read as a signed number this is -0x10000001, the negative of the release code checked below.
  // The signs thus run opposite to bound actions, where the press is positive.
  EXPECT_EQ(static_cast<uint32_t>(ev[0].iAction), 0xEFFFFFFFu);
  EXPECT_EQ(ev[0].fX, 40.0f);
  EXPECT_EQ(ev[0].fY, 50.0f);
  plat::InjectMouseButton(1, false, 41, 51);
  ev = Step();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].iAction, 0x10000001);
  EXPECT_FALSE(im.IsButtonHeld(1));

  // A right click with a free cursor only moves the held byte.
  plat::InjectMouseButton(2, true, 1, 1);
  EXPECT_TRUE(im.IsButtonHeld(2));
  plat::InjectMouseButton(2, false, 1, 1);
  EXPECT_FALSE(im.IsButtonHeld(2));
  EXPECT_TRUE(Step().empty());

  im.SetFreeCursor(false);
  plat::InjectMouseButton(2, true, 3, 4);
  plat::InjectMouseButton(2, false, 3, 4);
  ev = Step();
  ASSERT_EQ(ev.size(), 2u);
  // With the cursor no longer free, the same button yields its bound action, and the event carries
  // the click position.
  EXPECT_EQ(ev[0].iAction, 12);
  EXPECT_EQ(ev[0].fX, 3.0f);
  EXPECT_EQ(ev[1].iAction, -12);
}

TEST_F(InputManTest, MouseAxesFollowSensitivity) {
  Bind(3, 7, 21);  // right motion
  plat::InjectMouseMove(100, 100);
  // Two steps take this first motion through measuring and conversion, so that its events do not
  // end up in the first case.
  Step();
  Step();
  struct Case {
    float sensitivity;
    int move;
    float axis;
  } cases[] = {{1.0f, 100, 1.0f}, {1.0f, 6, 0.4f}, {0.5f, 30, 0.8f}, {0.5f, 100, 1.0f}};
  // At sensitivity 1 a motion of 6 gives 6 / 15 = 0.4, and at 0.5 a motion of 30 gives 30 / 37.5 =
  // 0.8. A motion of 100 exceeds both divisors and is clamped to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    im.SetSensitivity(c.sensitivity, c.sensitivity);
    int x = 0, y = 0;
    // The cursor stays where the previous case left it, so the target is computed from the current
    // position.
    im.GetMousePosition(x, y);
    plat::InjectMouseMove(x + c.move, y);
    Step();                              // the motion is measured here
    std::vector<InputEvent> ev = Step();  // and turned into axes at the next poll
    float ax = 0, ay = 0;
    im.GetMouseAxes(ax, ay);
    EXPECT_NEAR(ax, c.axis, 1e-5f);
    EXPECT_EQ(ay, 0.0f);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0].iAction, 21);
    EXPECT_NEAR(ev[0].fValue, c.axis, 1e-5f);
    EXPECT_NEAR(im.KeyValue(3, 7), c.axis, 1e-5f);
    // Each direction has its own code and value: motion to the right fills code 7 and leaves its
    // opposite, code 6, at 0.
    EXPECT_EQ(im.KeyValue(3, 6), 0.0f);
    ev = Step();  // no motion: the half-axis is released
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].iAction, -21);
  }
  // A sensitivity past the usable range still gives a finite, clamped axis.
  im.SetSensitivity(5.0f, 5.0f);
  int x = 0, y = 0;
  im.GetMousePosition(x, y);
  // Three pixels to the left must still come out as a full negative axis, so the sign has to
  // survive the clamping.
  plat::InjectMouseMove(x - 3, y);
  Step();
  Step();
  float ax = 0, ay = 0;
  im.GetMouseAxes(ax, ay);
  EXPECT_EQ(ax, -1.0f);
}

TEST_F(InputManTest, HeldMouseStaysPut) {
  plat::InjectMouseMove(200, 200);
  Step();
  // The cursor is put back to (200, 200), yet the motion of (10, -5) still counts and reaches the
  // axes one step later as 10 / 15 and -5 / 15.
  im.HoldMouseThisFrame();
  plat::InjectMouseMove(210, 195);
  Step();
  int x = 0, y = 0;
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 200);
  Step();
  float ax = 0, ay = 0;
  im.GetMouseAxes(ax, ay);
  EXPECT_NEAR(ax, 10.0f / 15.0f, 1e-5f);
  EXPECT_NEAR(ay, -5.0f / 15.0f, 1e-5f);
}

TEST_F(InputManTest, NormalizedPositionAndCentring) {
  plat::InjectMouseMove(640, 0);
  float x = 0, y = 0;
  im.GetNormalizedMousePosition(x, y);
  EXPECT_FLOAT_EQ(x, 1.0f);
  // Both coordinates are divided by half the width, which keeps the aspect ratio: (0 - 240) / 320
  // = -0.75.
  EXPECT_FLOAT_EQ(y, -0.75f);
  im.CenterMouse();
  int cx = 0, cy = 0;
  plat::GetCursorClientPos(cx, cy);
  EXPECT_EQ(cx, 320);
  EXPECT_EQ(cy, 240);
  // A free cursor or a window in the background is never moved.
  im.SetFreeCursor(true);
  im.SetMousePosition(1, 1);
  plat::GetCursorClientPos(cx, cy);
  EXPECT_EQ(cx, 320);
  im.SetFreeCursor(false);
  plat::SetNullWindowForeground(false);
  im.SetMousePosition(1, 1);
  plat::GetCursorClientPos(cx, cy);
  EXPECT_EQ(cx, 320);
}

TEST(JoystickAxis, DeadZoneAndEnds) {
  plat::JoystickCaps caps = StickCaps();
  struct Case {
    int pos;
    float towardsMin, towardsMax;
  } cases[] = {
      {0, 0.99f, 0.0f}, {1000, 0.0f, 0.99f}, {496, 0.0f, 0.0f}, {500, 0.0f, 0.0f},
      {504, 0.0f, 0.0f}, {248, 0.5f, 0.0f}, {752, 0.0f, 0.5f},
  };
  // The value grows from the edge of the dead zone, here 4 units either side of 500, and not from
  // the centre. Position 248 is 252 away, which gives (252 - 4) / (500 - 4) = 0.5. A full
  // deflection is capped at 0.99.
  for (const Case& c : cases) {
    plat::JoystickPosition p;
    // Each axis takes two codes starting at 33, first towards the minimum and then towards the
    // maximum: X has 33 and 34, Y has 35 and 36.
    p.iAxis[1] = c.pos;  // Y: codes 35 and 36
    EXPECT_NEAR(CInputMan::AxisDirectionValue(caps, p, 35), c.towardsMin, 1e-4f) << c.pos;
    EXPECT_NEAR(CInputMan::AxisDirectionValue(caps, p, 36), c.towardsMax, 1e-4f) << c.pos;
  }
  // Capabilities without a range give nothing rather than a division by 0.
  EXPECT_EQ(CInputMan::AxisDirectionValue(plat::JoystickCaps{}, plat::JoystickPosition{}, 33), 0.0f);
}

TEST_F(InputManTest, JoystickChangesArePostedAndPolledByTheClock) {
  sticks.bPlugged = true;
  sticks.caps = StickCaps();
  for (int& a : sticks.pos.iAxis) a = 500;
  // Run again because SetUp initialised the manager with no stick plugged in.
  im.Init(nullptr, nullptr);
  ASSERT_TRUE(im.IsJoystickPresent(0));
  EXPECT_FALSE(im.IsJoystickPresent(1));
  EXPECT_TRUE(im.IsJoystickPolling());
  Bind(4, 2, 30);   // button 2
  Bind(4, 34, 31);  // X towards maximum
  Bind(4, 37, 32);  // Z: not reported by this stick

  // Button n is bit n - 1, so 0x2 presses button 2.
  sticks.pos.uButtons = 0x2;
  sticks.pos.iAxis[0] = 1000;
  sticks.pos.iAxis[2] = 0;
  im.JoystickTimerProc();
  std::vector<InputEvent> ev = Step();
  // Three inputs moved, but Z is missing from the presence mask, so two events remain.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].iAction, 30);
  EXPECT_EQ(ev[1].iAction, 31);
  // The posted event carries a plain 1 for pressed, whereas KeyValue reports the capped
  // deflection.
  EXPECT_EQ(ev[1].fValue, 1.0f);
  EXPECT_EQ(im.KeyValue(4, 2), 1.0f);
  EXPECT_NEAR(im.KeyValue(4, 34), 0.99f, 1e-6f);
  EXPECT_EQ(im.KeyValue(5, 2), 0.0f);  // joystick 1 is absent

  sticks.pos.uButtons = 0;
  im.JoystickTimerProc();
  ev = Step();
  // X is still held at its end. Only changes are posted, so the button release comes alone.
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].iAction, -30);

  // An unplugged stick keeps its last state and posts nothing.
  sticks.bPlugged = false;
  sticks.pos.iAxis[0] = 500;
  im.JoystickTimerProc();
  EXPECT_TRUE(Step().empty());
  EXPECT_NEAR(im.KeyValue(4, 34), 0.99f, 1e-6f);
}

TEST_F(InputManTest, PendingQueueHoldsAHundred) {
  for (int i = 0; i < 3; ++i) Bind(4, 1, 40 + i);
  // Each post matches three bindings, so 50 posts would make 150 events; what exceeds 100 is
  // dropped.
  for (int i = 0; i < 50; ++i) im.PostInput(4, 1, (i & 1) != 0, 1.0f);
  EXPECT_EQ(Step().size(), 100u);
  // A free cursor also keeps bound joystick actions out of the queue.
  im.SetFreeCursor(true);
  im.PostInput(4, 1, false, 1.0f);
  EXPECT_TRUE(Step().empty());
}

TEST_F(InputManTest, ActionValueIsTheStrongestBinding) {
  sticks.bPlugged = true;
  sticks.caps = StickCaps();
  for (int& a : sticks.pos.iAxis) a = 500;
  im.Init(nullptr, nullptr);
  CSettings settings;
  settings.SetDefaultBindings();
  const int action = 3;
  // Code 0 empties the action's binding in every column, so only the two set next can contribute.
  for (int c = 0; c < CSettings::kColumns; ++c) settings.SetBinding(c, action, 0, false);
  settings.SetBinding(1, action, 'K', false);
  settings.SetBinding(4, action, 33, false);  // X towards minimum
  SetCurrentSettings(&settings);

  sticks.pos.iAxis[0] = 248;
  im.JoystickTimerProc();
  // The stick alone gives 0.5. Holding K as well gives 1 and not 1.5, because the largest value
  // wins and nothing is summed.
  EXPECT_NEAR(im.GetActionValue(action), 0.5f, 1e-3f);
  plat::InjectKey('K', true);
  // Read without a step in between, so the value follows the live key state and not queued events.
  EXPECT_EQ(im.GetActionValue(action), 1.0f);
  plat::InjectKey('K', false);
  sticks.pos.iAxis[0] = 500;
  im.JoystickTimerProc();
  EXPECT_EQ(im.GetActionValue(action), 0.0f);
}

TEST_F(InputManTest, SettingsFillTheBindingTable) {
  CSettings settings;
  settings.SetDefaultBindings();
  settings.ApplyToInput(im);
  EXPECT_FALSE(im.GetBindings().empty());
  // Checks the table against its source: the device serves as the settings column and the action
  // as the row, and the code found there must be the one in the binding.
  for (const InputBinding& b : im.GetBindings()) EXPECT_EQ(settings.GetBinding(b.iDevice, b.iAction), b.iCode);
  EXPECT_GT(im.GetSensitivityX(), 0.0f);
}
