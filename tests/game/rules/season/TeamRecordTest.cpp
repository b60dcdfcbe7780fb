/*
 * Pins down the stored layout and checksum of a team record, then the fighter slots and alliances
 * of the team object around it. The layout tests read single offsets out of ToBytes, so moving a
 * field shows up as a failure here. The slot tests keep two counts apart: live fighters, and slots
 * used, which includes freed ones.
 */
#include <gtest/gtest.h>

#include "core/Crc32.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(TeamRecordLayout, DefaultsAndOffsets) {
  TeamRecord t;
  t.iCash = 0x11223344;
  t.iMatchesPlayed = 7;
  t.uNextChallenge = 2;
  t.uChecksum = 0xA1B2C3D4;
  std::vector<uint8_t> b = t.ToBytes();
  ASSERT_EQ(b.size(), TeamRecord::kStoredSize);
  EXPECT_EQ(b[1680], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1682])), "Unnamed");
  EXPECT_EQ(U32At(b, 1707), 0x11223344u);
  EXPECT_EQ(b[1730], 1);  // hard
  EXPECT_EQ(U32At(b, 1732), 7u);
  EXPECT_EQ(b[1737], 2);
  EXPECT_EQ(U32At(b, 1743), 0xA1B2C3D4u);

  TeamRecord fresh;
  fresh.uChecksum = 5;
  InitTeamRecord(fresh);
  // InitTeamRecord resets the cash but does not touch the checksum, so a caller cannot take the
  // stored sum as valid afterwards.
  EXPECT_EQ(fresh.uChecksum, 5u);  // left as it was
  EXPECT_EQ(fresh.iCash, 1500);
}

TEST(TeamRecordLayout, ChecksumCoversEveryByteButItsOwn) {
  TeamRecord t;
  std::vector<uint8_t> b = t.ToBytes();
  uint32_t base = TeamRecord::ComputeChecksum(b.data());
  std::vector<uint8_t> zeroed = b;
  // The checksum is a CRC, started from 0, over the whole record with its own four bytes taken as
  // zero. That lets it be computed on a record that already holds one.
  for (size_t i = 0; i < 4; ++i) zeroed[TeamRecord::kChecksumOffset + i] = 0;
  EXPECT_EQ(base, UpdateCrc32(0, zeroed.data(), static_cast<int>(zeroed.size())));
  EXPECT_EQ(t.ComputeChecksum(), base);
  // Bytes from a fighter, the slot count, the deleted mark and near the end; flipping one bit in
  // each must change the sum.
  for (size_t at : {size_t{133}, size_t{1681}, TeamRecord::kDeletedOffset, TeamRecord::kStoredSize - 5}) {
    std::vector<uint8_t> c = b;
    c[at] ^= 0x40;
    EXPECT_NE(TeamRecord::ComputeChecksum(c.data()), base) << at;
  }
  std::vector<uint8_t> c = b;
  c[TeamRecord::kChecksumOffset] ^= 0xFF;
  EXPECT_EQ(TeamRecord::ComputeChecksum(c.data()), base);
}

FighterRecord Named(const char* name) { return FighterRecord::Make(name, 10, 10, 10, 10); }

TEST(TeamSettings, AddFreeAndRemoveFighters) {
  CSarvokTeamSettings team;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(team.AddFighterIndex(Named(std::to_string(i).c_str())), i);
  EXPECT_EQ(team.AddFighter(Named("extra")), nullptr);
  EXPECT_EQ(team.record.uLiveFighters, 10);

  // Freeing leaves the other fighters where they are. GetNthFighter skips the free slot, so live
  // index 3 now means slot 4, and with nine live fighters index 9 finds nothing.
  team.FreeFighterSlot(3);
  EXPECT_EQ(team.record.uLiveFighters, 9);
  EXPECT_EQ(team.GetNthFighter(3)->GetName(), "4");
  EXPECT_EQ(team.GetNthFighter(9), nullptr);
  team.FreeFighterSlot(3);  // already free
  EXPECT_EQ(team.record.uLiveFighters, 9);
  team.FreeFighterSlot(9);  // at or above the live count: nothing, though slot 9 is live
  EXPECT_EQ(team.record.fighters[9].uFree, 0);

  EXPECT_EQ(team.AddFighterIndex(Named("new")), 3);  // the freed slot is filled
  EXPECT_EQ(team.record.uSlotsUsed, 10);
  EXPECT_EQ(team.record.uLiveFighters, 10);

  // Removing closes the gap, unlike freeing: slots 3 to 9 move down by one, so "new" lands in 2
  // and "9" in 8. A slot index kept from before the call then names another fighter.
  team.RemoveFighter(2);
  EXPECT_EQ(team.record.uLiveFighters, 9);
  EXPECT_EQ(team.record.uSlotsUsed, 9);
  EXPECT_EQ(team.GetFighter(2)->GetName(), "new");
  EXPECT_EQ(team.GetFighter(8)->GetName(), "9");
  EXPECT_EQ(team.GetFighter(9), nullptr);

  CSarvokTeamSettings two;
  two.AddFighter(Named("a"));
  two.AddFighter(Named("b"));
  two.RemoveFighter(1);  // the last live slot: only the counts drop
  EXPECT_EQ(two.record.uLiveFighters, 1);
  EXPECT_EQ(two.record.fighters[1].GetName(), "b");
  two.RemoveFighter(5);
  two.RemoveFighter(-1);
  EXPECT_EQ(two.record.uLiveFighters, 1);
  EXPECT_EQ(two.GetFighter(-1), nullptr);
  EXPECT_EQ(two.GetNthFighter(-1), nullptr);
}

TEST(TeamSettings, AlliancesFollowTheChallengeTeams) {
  // Declared before the roster, so they are destroyed after it and the raw pLevelTeam pointers
  // stay valid for the roster's whole life.
  LevelTeamInfo friendOfPlayer, loner;
  friendOfPlayer.viTeamAlliances = {1, 4};
  TeamRoster roster;
  CSarvokTeamSettings* player = roster.GetTeam(1);
  CSarvokTeamSettings* a = roster.GetTeam(2);
  CSarvokTeamSettings* b = roster.GetTeam(3);
  a->pLevelTeam = &friendOfPlayer;
  b->pLevelTeam = &loner;
  a->iRosterIndex = 2;
  b->iRosterIndex = 3;
  player->iRosterIndex = 1;
  // A team counts as its own ally, although its list holds only 1 and 4.
  EXPECT_TRUE(a->IsAllied(2));
  EXPECT_TRUE(a->IsAllied(1));
  EXPECT_TRUE(a->IsAllied(4));
  EXPECT_FALSE(a->IsAllied(3));
  EXPECT_FALSE(b->IsAllied(1));
  // The player has no level team and so no list of its own; its alliances are found by looking for
  // team 1 in the other team's list.
  EXPECT_TRUE(player->IsAllied(1));
  EXPECT_TRUE(player->IsAllied(2));   // team 2 lists the player
  EXPECT_FALSE(player->IsAllied(3));
  EXPECT_FALSE(player->IsAllied(40));  // no such team
}

}  // namespace
