/*
 * Moves the weapon of each killed fighter into the killer's record and puts the player's team's
 * equipment back afterwards. OnAdded takes the snapshot that RestoreTeam copies from, so it has to
 * run before the first hand-over. Every change during the match goes into a fighter's record first
 * and is then applied to the fighter.
 */
#include "game/match/logic/InheritWeaponGameLogic.h"

#include <cstring>

#include "core/DebugLog.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/tables/ItemInfo.h"

namespace {
constexpr int kHandOverSlot = FighterRecord::kInventorySlots - 1;

// The argument is a copy so that the source stays unchanged while the call writes to the fighter
// that owns the original record.
void Reapply(CSarvokAvatar& fighter) {
  const FighterRecord copy = fighter.record;
  fighter.ApplyFighterRecord(&copy, false);
}

// The twelfth slot takes the weapon; when the killer already keeps an item
// there, the first free slot does, so nothing the killer owns is lost. -1
// when every slot is taken.
int HandOverSlot(const FighterRecord& record) {
  // With slot 11 taken and slots 0 to 3 filled, the search below gives 4.
  if (record.iInventory[kHandOverSlot] == FighterRecord::kEmptySlot) return kHandOverSlot;
  for (int slot = 0; slot < FighterRecord::kInventorySlots; ++slot)
    if (record.iInventory[slot] == FighterRecord::kEmptySlot) return slot;
  return -1;
}
}  // namespace

void CInheritWeaponGameLogic::OnAdded(bool created) {
  CTeamEliminationGameLogic::OnAdded(created);
  if (CSarvokWorld* w = World()) savedTeam.CopyFrom(*w->GetPlayerTeam());
}

void CInheritWeaponGameLogic::OnFighterKilled(CSarvokAvatar* killer, CSarvokAvatar* victim) {
  if (!killer || !victim || !victim->pWeapon || !victim->pWeapon->pInfo) return;
  // Kept as a plain number, so the steps below don't depend on the victim's weapon object while
  // records are reapplied.
  const int32_t id = static_cast<int32_t>(victim->pWeapon->pInfo->uId);
  const int slot = HandOverSlot(killer->record);
  if (slot < 0) {
    DebugPrintf("GameLogic: no free inventory slot for the handed-over weapon.\n");
  } else {
    killer->record.iInventory[slot] = id;
    killer->record.WearItem(slot);
    Reapply(*killer);
  }
  // Runs even when the killer had no room, so the victim's weapon comes off either way. The break
  // stops at the first match, leaving a second item with the same id alone.
  for (int slot = 0; slot < FighterRecord::kInventorySlots; ++slot) {
    if (victim->record.iInventory[slot] != id) continue;
    victim->record.TakeOffItem(slot);
    Reapply(*victim);
    break;
  }
}

void CInheritWeaponGameLogic::RestoreTeam() {
  CSarvokWorld* w = World();
  if (!w) return;
  CSarvokTeamSettings* team = w->GetPlayerTeam();
  // Fighters are paired by slot number, which relies on each keeping its place in the team record
  // during the match.
  for (int slot = 0; slot < TeamRecord::kFighterSlots; ++slot) {
    FighterRecord& now = team->record.fighters[slot];
    const FighterRecord& before = savedTeam.record.fighters[slot];
    std::memcpy(now.uWorn, before.uWorn, sizeof now.uWorn);
    std::memcpy(now.iInventory, before.iInventory, sizeof now.iInventory);
  }
}
