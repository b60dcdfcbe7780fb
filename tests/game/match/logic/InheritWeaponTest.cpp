/*
 * Plays a challenge match in which a kill hands the victim's weapon to the killer. The tests start
 * the match, fetch the running logic and one fighter from either team, then call OnFighterKilled
 * directly instead of letting them fight. Outcomes are read from the fighters' records; the first
 * test also ticks the world until the results appear and reads the player team's record again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/match/logic/InheritWeaponGameLogic.h"
#include "game/match/team/TeamSpawn.h"
#include "game/rules/tables/ItemInfo.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {
using matchtest::MatchTest;
using matchtest::Opponent;
class InheritWeapon : public MatchTest {};
}  // namespace

// A killer takes its victim's weapon for the match; a victim without one
// changes nothing; after the match the player's fighters have the
// equipment they began with and keep the match's counts.
TEST_F(InheritWeapon, TheKillerWearsTheVictimsWeaponForTheMatchOnly) {
  PrepareChallenge(matchtest::OneJackal(), {0}, 7);
  // Copied by value before the start, so nothing the match does can alter what the end is compared
  // with.
  const FighterRecord began = *PlayerTeam().GetFighter(0);
  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CInheritWeaponGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  auto* ours = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(1)->GetMember(0));
  auto* jackal = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(2)->GetMember(0));
  ASSERT_TRUE(ours && jackal);
  ASSERT_NE(jackal->pWeapon, nullptr);
  // The id is noted now, since the kill takes the weapon from the jackal.
  const int32_t sword = static_cast<int32_t>(jackal->pWeapon->pInfo->uId);

  // A victim without a weapon object hands nothing over.
  CSarvokWeapon* held = ours->pWeapon;
  // The pointer is parked in held and put back after the check, so the next kill finds ours armed
  // again.
  ours->pWeapon = nullptr;
  const FighterRecord killerBefore = jackal->record;
  logic->OnFighterKilled(jackal, ours);
  EXPECT_EQ(std::memcmp(jackal->record.iInventory, killerBefore.iInventory, sizeof killerBefore.iInventory), 0);
  ours->pWeapon = held;

  logic->OnFighterKilled(ours, jackal);
  EXPECT_EQ(ours->record.iInventory[FighterRecord::kInventorySlots - 1], sword);
  EXPECT_TRUE(ours->record.IsSlotWorn(FighterRecord::kInventorySlots - 1));
  // A negative slot means no weapon is worn, so it is tested before it can index the inventory.
  const int jackalSlot = jackal->record.GetWornSlot(kEquipWeapon);
  EXPECT_TRUE(jackalSlot < 0 || jackal->record.iInventory[jackalSlot] != sword);

  StartLocalFighters(World());
  jackal->fDamage = jackal->fMaxDamage;
  jackal->pendingClip.pClip = nullptr;
  // Set by hand to tell the two apart at the end: the count must survive while the borrowed weapon
  // goes.
  ours->record.uMatchKills = 1;
  // At most 300 ticks, so a match that does not end fails the assertion below instead of hanging.
  for (int i = 0; i < 30 * 10 && logic->GetResultsPushCount() == 0; ++i) World().Tick(kDt);
  ASSERT_EQ(logic->GetResultsPushCount(), 1);
  const FighterRecord& after = *PlayerTeam().GetFighter(0);
  EXPECT_EQ(std::memcmp(after.iInventory, began.iInventory, sizeof began.iInventory), 0);
  EXPECT_EQ(std::memcmp(after.uWorn, began.uWorn, sizeof began.uWorn), 0);
  EXPECT_EQ(after.uMatchKills, 1);
}

// An item the killer already keeps in the twelfth slot stays: the weapon
// goes into the first free slot instead.
TEST_F(InheritWeapon, TheKillersOwnTwelfthSlotItemIsKept) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
  opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  matchtest::AddChallenge(std::move(opponents), 7);
  WriteArena();
  MakePlayerTeam({0});
  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CInheritWeaponGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  auto* ours = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(1)->GetMember(0));
  auto* jackal = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(2)->GetMember(0));
  ASSERT_TRUE(ours && jackal && jackal->pWeapon);
  const int32_t sword = static_cast<int32_t>(jackal->pWeapon->pInfo->uId);
  constexpr int kTwelfth = FighterRecord::kInventorySlots - 1;
  // A real item id is needed to occupy the slot; the sword's serves when slot 0 is empty.
  const int32_t kept = ours->record.iInventory[0] != FighterRecord::kEmptySlot ? ours->record.iInventory[0] : sword;
  ours->record.iInventory[kTwelfth] = kept;
  // Finds the slot the logic is expected to pick, lowest index first and the twelfth left out.
  // With slots 0 and 1 filled it gives 2.
  int firstFree = -1;
  for (int slot = 0; slot < kTwelfth && firstFree < 0; ++slot)
    if (ours->record.iInventory[slot] == FighterRecord::kEmptySlot) firstFree = slot;
  ASSERT_GE(firstFree, 0);

  logic->OnFighterKilled(ours, jackal);
  EXPECT_EQ(ours->record.iInventory[kTwelfth], kept);
  EXPECT_EQ(ours->record.iInventory[firstFree], sword);
  EXPECT_TRUE(ours->record.IsSlotWorn(firstFree));
}
