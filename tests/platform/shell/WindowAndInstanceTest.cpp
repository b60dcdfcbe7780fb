#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/PlatformClock.h"
#include "platform/instance/SingleInstance.h"
#include "platform/window/PlatformWindow.h"

TEST(SingleInstance, SecondCopyIsRefusedAndRaisesTheFirst) {
  std::string name = "sarvok-test-" + std::to_string(plat::GetPerformanceCounter());
  plat::CSingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  EXPECT_FALSE(first.PollRaiseRequest());
  {
    plat::CSingleInstance second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());
  }
  EXPECT_TRUE(first.PollRaiseRequest());
  EXPECT_FALSE(first.PollRaiseRequest());
  // Once the first lets go, a new copy may start.
  first.Release();
  plat::CSingleInstance third(name);
  EXPECT_TRUE(third.Acquire());
}

TEST(NullWindow, EventsComeBackInOrder) {
  ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, true));
  EXPECT_EQ(plat::GetWindowBackend(), plat::WindowBackend::Null);
  plat::WindowEvent e;
  ASSERT_TRUE(plat::PollWindowEvent(e));  // a new window starts active
  EXPECT_EQ(e.type, plat::WindowEventType::Activate);
  EXPECT_TRUE(e.bActive);
  EXPECT_FALSE(plat::PeekWindowEvent());

  plat::WindowEvent size;
  size.type = plat::WindowEventType::Size;
  size.iWidth = 800;
  size.iHeight = 600;
  plat::PostWindowEvent(size);
  plat::WindowEvent key;
  key.type = plat::WindowEventType::KeyDown;
  key.iKey = plat::VKey::F12;
  plat::PostWindowEvent(key);
  // A waiting event ends the wait at once.
  uint64_t t0 = plat::GetPerformanceCounter();
  EXPECT_TRUE(plat::WaitWindowEvent(5000));
  EXPECT_LT(static_cast<double>(plat::GetPerformanceCounter() - t0) / plat::GetPerformanceFrequency(), 1.0);
  ASSERT_TRUE(plat::PollWindowEvent(e));
  EXPECT_EQ(e.type, plat::WindowEventType::Size);
  int w = 0, h = 0;
  plat::GetClientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  ASSERT_TRUE(plat::PollWindowEvent(e));
  EXPECT_EQ(e.iKey, plat::VKey::F12);
  EXPECT_FALSE(plat::WaitWindowEvent(1));

  plat::SetWindowTitle("Time To Render");
  EXPECT_EQ(plat::GetWindowTitle(), "Time To Render");
  plat::DestroyMainWindow();
  EXPECT_FALSE(plat::HasMainWindow());
}

// A second copy that knocks just as the first shuts down finds the
// connection closed under it: that must be a refusal, not a SIGPIPE that
// kills the knocking process.
TEST(SingleInstance, KnockingOnAClosingInstanceDoesNotKillTheCaller) {
  std::string name = "sarvok-test-knock-" + std::to_string(plat::GetPerformanceCounter());
  std::atomic<bool> stop{false};
  std::thread holder([&] {
    plat::CSingleInstance first(name);
    while (!stop.load()) {
      first.Acquire();
      first.Release();
    }
  });
  for (int i = 0; i < 5000; ++i) {
    plat::CSingleInstance second(name);
    if (second.Acquire()) second.Release();
  }
  stop = true;
  holder.join();
}
