#include <gtest/gtest.h>

#include "support/WorldTestObjects.h"

// Buttons move the cursor and set held and released bytes; a new right
// press forgets an unhandled right release; other buttons change nothing.
TEST(WorldMouse, ButtonsAndWheel) {
  CWorldLog log;
  CProbeWorld world(log);
  world.OnMouseButton(0, true, 10, 20);
  EXPECT_TRUE(world.GetMouse().bLeftHeld);
  EXPECT_EQ(world.GetMouse().iCursorX, 10);
  world.OnMouseButton(0, false, 11, 21);
  EXPECT_FALSE(world.GetMouse().bLeftHeld);
  EXPECT_TRUE(world.GetMouse().bLeftReleased);
  EXPECT_EQ(world.GetMouse().iCursorY, 21);
  world.OnMouseButton(1, false, 5, 5);
  EXPECT_TRUE(world.GetMouse().bRightReleased);
  world.OnMouseButton(1, true, 6, 6);
  EXPECT_TRUE(world.GetMouse().bRightHeld);
  EXPECT_FALSE(world.GetMouse().bRightReleased);
  world.OnMouseButton(2, true, 99, 99);  // middle button
  EXPECT_EQ(world.GetMouse().iCursorX, 6);
  world.OnMouseWheel(-120);
  EXPECT_TRUE(world.GetMouse().bWheelDown);
  EXPECT_FALSE(world.GetMouse().bWheelUp);
  world.ClearMouseReleases();
  world.ClearMouseWheel();
  EXPECT_FALSE(world.GetMouse().bLeftReleased);
  EXPECT_FALSE(world.GetMouse().bWheelDown);
  EXPECT_TRUE(world.GetMouse().bRightHeld);
}
