// The fighters' link to the game's world: the pre-fight phase and whether
// the fighters' records go back to the roster.
#include <gtest/gtest.h>

#include "app/FighterServices.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/match/SarvokWorld.h"

namespace {

TEST(FighterServices, PreFightAndRecordRestoreComeFromTheWorld) {
  CSarvokWorld world(nullptr, nullptr);
  InstallFighterServices();
  CFighterWorldLink& link = GetFighterWorldLink();

  world.bMatchNotStarted = 1;
  EXPECT_TRUE(link.IsPreFight(&world));
  world.bMatchNotStarted = 0;
  EXPECT_FALSE(link.IsPreFight(&world));

  // Only the direct level start (0x0002) keeps the records from the roster.
  world.matchSettings.uFlags = static_cast<uint16_t>(~MatchFlags::DirectLevel);
  EXPECT_FALSE(link.IsRecordRestore(&world));
  world.matchSettings.uFlags = MatchFlags::DirectLevel;
  EXPECT_TRUE(link.IsRecordRestore(&world));

  // A plain engine world has neither.
  CGameWorld plain(nullptr, nullptr);
  EXPECT_FALSE(link.IsPreFight(&plain));
  EXPECT_FALSE(link.IsRecordRestore(&plain));
  EXPECT_FALSE(link.IsPreFight(nullptr));
  SetFighterWorldLink(nullptr);
}

}  // namespace
