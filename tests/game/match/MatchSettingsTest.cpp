/*
 * Pins the byte layout of the match settings and checks how a world takes in such a block and
 * looks up arena folders.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/match/SarvokWorld.h"

TEST(MatchSettings, DefaultsPackInto85Bytes) {
  MatchSettings m;
  CByteWriter w;
  m.Write(w);
  ASSERT_EQ(w.Size(), 85u);
  const std::vector<uint8_t>& b = w.Buffer();
  // The flags 0x0AC0 are stored low byte first.
  EXPECT_EQ(b[4], 0xC0);
  EXPECT_EQ(b[5], 0x0A);
  EXPECT_EQ(b[6], 2);
  EXPECT_EQ(b[7], 20);
  EXPECT_EQ(b[9], 1);
  EXPECT_EQ(b[17] | b[18] << 8 | b[19] << 16 | b[20] << 24, 1000000);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[25]), "Paintball Game");
  m.SetHostFlag(true);
  EXPECT_EQ(m.uFlags, 0x0AC0);  // the host bit is among the defaults
  m.SetHostFlag(false);
  // Clearing the host bit takes 0x0200 away: 0x0AC0 becomes 0x08C0.
  EXPECT_EQ(m.uFlags, 0x08C0);
}

TEST(MatchSettings, GameSettingsBlockRoundTripsAndChecksSize) {
  CSarvokWorld world(nullptr, nullptr);
  EXPECT_EQ(world.GetGameSettingsSize(), 85);
  world.matchSettings.uLevelSet = 7;
  uint8_t block[85];
  std::memcpy(block, world.GetGameSettings(), 85);
  // The name fills bytes 25 to 84, the last 60 of the block. With no terminator in it, 59
  // characters are kept and the last place ends the string.
  std::memset(block + 25, 'x', 60);  // an unterminated name
  world.matchSettings.uLevelSet = 0;
  EXPECT_FALSE(world.SetGameSettings(block, 84));
  EXPECT_EQ(world.matchSettings.uLevelSet, 0);
  EXPECT_TRUE(world.SetGameSettings(block, 85));
  EXPECT_EQ(world.matchSettings.uLevelSet, 7);
  EXPECT_EQ(std::strlen(world.matchSettings.szGameName), 59u);

  EXPECT_EQ(world.GetArenaFolder(0)->back(), '/');
  EXPECT_EQ(*world.GetArenaFolder(12), "data/terrain/Colosseum/Ortho/");
  EXPECT_EQ(world.GetArenaFolder(13), nullptr);
  EXPECT_EQ(world.GetArenaFolder(-1), nullptr);
}
