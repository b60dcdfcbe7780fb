/*
 * Checks how a CGameObject packs its network options into the low ten bits of uFlags, and what it
 * answers when nothing is set up around it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/WorldTestObjects.h"

TEST(GameObject, NetworkFlagsAndDefaults) {
  // 0x200 comes with notCritical false and is missing when it is true; local adds no bit of its
  // own.
  struct Case {
    bool net, all, rounds, owner, destroy, local, notCritical;
    uint32_t want;
  } cases[] = {
      {true, false, false, false, false, false, false, 0x201},
      {false, false, false, false, false, true, false, 0x200},
      {false, true, true, true, true, false, true, 0x12E},
  };
  for (const Case& c : cases) {
    // The low ten bits start clear and the rest set, so a write outside the ten shows up.
    CGameObject o(-1, 0xFFFFFFFFu & ~0x3FFu);
    o.SetNetworkFlags(c.net, c.all, c.rounds, c.owner, c.destroy, c.local, c.notCritical);
    EXPECT_EQ(o.uFlags & 0x3FFu, c.want);
    EXPECT_EQ(o.uFlags & ~0x3FFu, 0xFFFFFFFFu & ~0x3FFu);  // other bits kept
  }
  CGameObject plain;
  EXPECT_STREQ(plain.GetName(), "<Game Object>");
  EXPECT_FALSE(plain.HandleMessage(0, nullptr));
  EXPECT_EQ(plain.MakeStateMessage(true), nullptr);
  EXPECT_EQ(plain.GetUpdatePriority(0), 1.0f);
  plain.SetOwnedBlock(std::malloc(16));
  plain.SetOwnedBlock(std::malloc(8));  // the first is freed (ASan would tell)
}

TEST(GameObject, AccessorsWithoutWorld) {
  // The current world is global and may be left over from an earlier test.
  CGameWorld::SetCurrentWorld(nullptr);
  CGameObject o;
  EXPECT_EQ(o.GetOctree(), nullptr);
  EXPECT_EQ(o.GetNetworkMode(), 0);
  EXPECT_EQ(o.GetResource(0), nullptr);
  EXPECT_EQ(o.GetOwnerTeam(), nullptr);
  EXPECT_FALSE(o.IsLocalPlayerAvatar());
}
