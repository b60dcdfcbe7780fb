#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputHooks.h"
#include "platform/input/KeyState.h"
#include "platform/input/KeyTable.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PlatformWindow.h"

namespace {

class KeyInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, true));
    plat::WindowEvent e;
    while (plat::PollWindowEvent(e)) {
    }
  }
  void TearDown() override { plat::DestroyMainWindow(); }
};

std::vector<std::string> gOrder;

void RecordKey(void* tag, int vk, bool released, bool wasDown) {
  gOrder.push_back(std::string(static_cast<const char*>(tag)) + ":" + std::to_string(vk) + (released ? "u" : "d") +
                   (wasDown ? "r" : ""));
}

void RecordMouse(void*, int button, bool released, int x, int y) {
  gOrder.push_back("mouse" + std::to_string(button) + (released ? "u" : "d") + "@" + std::to_string(x) + "," +
                   std::to_string(y));
}

}  // namespace

TEST(KeyTable, ScancodesToVirtualKeys) {
  // Scancodes are the keyboard's USB usage numbers.
  struct Case {
    int sc;
    int vk;
  } cases[] = {
      {4, 'A'},    {29, 'Z'},   {39, '0'},   {30, '1'},   {38, '9'},   {225, 16},  {229, 16},  {224, 17},
      {228, 17},   {58, 112},   {69, 123},   {98, 96},    {97, 105},   {85, 106},  {87, 107},  {86, 109},
      {47, 219},   {48, 221},   {72, 19},    {70, 44},    {57, 20},    {44, 32},   {41, 27},   {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::VirtualKeyFromScancode(c.sc), c.vk) << "scancode " << c.sc;
}

TEST_F(KeyInputTest, PressedSinceBitIsClearedByAnyQuery) {
  const int kA = 'A';
  EXPECT_EQ(plat::GetAsyncKeyState(kA), 0);
  plat::InjectKey(kA, true);
  EXPECT_EQ(static_cast<uint16_t>(plat::GetAsyncKeyState(kA)), 0x8001);
  EXPECT_EQ(static_cast<uint16_t>(plat::GetAsyncKeyState(kA)), 0x8000);  // the first query took the bit
  plat::InjectKey(kA, true, true);                                        // a repeat is no new press
  EXPECT_EQ(static_cast<uint16_t>(plat::GetAsyncKeyState(kA)), 0x8000);
  plat::InjectKey(kA, false);
  EXPECT_EQ(plat::GetAsyncKeyState(kA), 0);
  // A tap between two queries still shows as pressed, no longer down.
  plat::InjectKey(kA, true);
  plat::InjectKey(kA, false);
  EXPECT_TRUE(plat::IsKeyHeld(kA) == false);
  EXPECT_EQ(plat::GetAsyncKeyState(kA), 1);
  EXPECT_EQ(plat::GetAsyncKeyState(kA), 0);
  // Holding does not clear the bit for another reader.
  plat::InjectKey(kA, true);
  EXPECT_TRUE(plat::IsKeyHeld(kA));
  EXPECT_EQ(plat::GetAsyncKeyState(kA) & 1, 1);
  plat::InjectKey(kA, false);
}

TEST_F(KeyInputTest, CapsLockToggles) {
  EXPECT_FALSE(plat::IsKeyToggled(plat::VKey::Capital));
  plat::InjectKey(plat::VKey::Capital, true);
  plat::InjectKey(plat::VKey::Capital, false);
  EXPECT_TRUE(plat::IsKeyToggled(plat::VKey::Capital));
  plat::InjectKey(plat::VKey::Capital, true);
  plat::InjectKey(plat::VKey::Capital, true, true);  // repeat: no flip
  plat::InjectKey(plat::VKey::Capital, false);
  EXPECT_FALSE(plat::IsKeyToggled(plat::VKey::Capital));
}

// While an input is handled the modifier keys answer as they stood at it,
// whatever they are now; other keys, and every key outside, answer live.
TEST_F(KeyInputTest, AHandledInputAnswersTheModifiersOfItsOwnPress) {
  namespace K = plat::VKey;
  plat::InjectKey('Q', true);
  {
    plat::CHandledInput outer(plat::KeyModifier::Shift | plat::KeyModifier::CapsLock);
    EXPECT_TRUE(plat::IsKeyDownNoQuery(K::Shift));
    EXPECT_TRUE(plat::IsKeyHeld(K::Shift));
    EXPECT_EQ(static_cast<uint16_t>(plat::GetAsyncKeyState(K::Shift)) & 0x8000u, 0x8000u);
    EXPECT_TRUE(plat::IsKeyToggled(K::Capital));
    EXPECT_FALSE(plat::IsKeyDownNoQuery(K::Control));
    EXPECT_FALSE(plat::IsKeyDownNoQuery(K::Capital)) << "the Caps Lock key itself is not down";
    EXPECT_TRUE(plat::IsKeyDownNoQuery('Q')) << "not a modifier: live";
    {
      plat::CHandledInput inner(plat::KeyModifier::Control);
      EXPECT_FALSE(plat::IsKeyHeld(K::Shift));
      EXPECT_TRUE(plat::IsKeyHeld(K::Control));
      EXPECT_EQ(plat::GetInputModifiers(), plat::KeyModifier::Control);
    }
    EXPECT_EQ(plat::GetInputModifiers(), plat::KeyModifier::Shift | plat::KeyModifier::CapsLock);
  }
  plat::InjectKey('Q', false);
  EXPECT_FALSE(plat::IsKeyHeld(K::Shift));
  EXPECT_FALSE(plat::IsKeyToggled(K::Capital));
  EXPECT_EQ(plat::GetInputModifiers(), 0);
  // The backend hands each input on with the modifiers it has taken so
  // far: the hooks of a letter typed with Shift see Shift.
  static uint8_t seen = 0;
  const int hook = plat::InstallKeyboardHook(
      [](void*, int vk, bool released, bool) {
        if (vk == 'H' && !released) seen = plat::GetInputModifiers();
      },
      nullptr);
  plat::InjectKey(K::Shift, true);
  plat::InjectKey('H', true);
  plat::InjectKey('H', false);
  plat::InjectKey(K::Shift, false);
  EXPECT_EQ(seen, plat::KeyModifier::Shift);
  EXPECT_EQ(plat::GetTakenModifiers(), 0);
  plat::RemoveInputHook(hook);
}

TEST_F(KeyInputTest, HooksRunBeforeTheWindowProcedure) {
  gOrder.clear();
  static char kFirst[] = "k1", kSecond[] = "k2";
  int h1 = plat::InstallKeyboardHook(&RecordKey, kFirst);
  int h2 = plat::InstallKeyboardHook(&RecordKey, kSecond);
  int hm = plat::InstallMouseHook(&RecordMouse, nullptr);
  ASSERT_NE(h1, 0);
  plat::InjectKey('Q', true);
  plat::InjectKey('Q', true, true);
  plat::InjectKey('Q', false);
  plat::InjectMouseButton(2, true, 10, 20);
  // Every hook saw the input before the window procedure takes any of it.
  EXPECT_EQ(gOrder, (std::vector<std::string>{"k1:81d", "k2:81d", "k1:81dr", "k2:81dr", "k1:81ur", "k2:81ur",
                                              "mouse2d@10,20"}));
  plat::WindowEvent e;
  std::vector<plat::WindowEventType> window;
  while (plat::PollWindowEvent(e)) window.push_back(e.type);
  // Both the press and its repeat reach the window procedure; the release
  // does not (it only takes key presses).
  EXPECT_EQ(window, (std::vector<plat::WindowEventType>{plat::WindowEventType::KeyDown,
                                                        plat::WindowEventType::KeyDown,
                                                        plat::WindowEventType::ButtonDown}));
  EXPECT_EQ(e.iButton, 1);  // right, counted from 0 by the window
  EXPECT_EQ(static_cast<uint16_t>(plat::GetAsyncKeyState(plat::VKey::RButton)), 0x8001);
  plat::RemoveInputHook(h1);
  plat::RemoveInputHook(h2);
  plat::RemoveInputHook(hm);
  gOrder.clear();
  plat::InjectKey('Q', true);
  EXPECT_TRUE(gOrder.empty());
  plat::InjectKey('Q', false);
}

TEST_F(KeyInputTest, NullCursorAndFocus) {
  plat::InjectMouseMove(300, 200);
  int x = 0, y = 0;
  ASSERT_TRUE(plat::GetCursorClientPos(x, y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  plat::SetCursorClientPos(5, 6);
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(plat::IsMainWindowForeground());
  plat::SetNullWindowForeground(false);
  EXPECT_FALSE(plat::IsMainWindowForeground());
  plat::DestroyMainWindow();
  EXPECT_FALSE(plat::GetCursorClientPos(x, y));
  EXPECT_FALSE(plat::IsMainWindowForeground());
}
