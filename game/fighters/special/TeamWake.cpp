/*
 * Passes a wake-up for a team's member slot on to the flags of that team's AI through one
 * registered lookup; until SetTeamWakeLookup has given it a function, WakeTeamSlot refuses every
 * slot.
 */
#include "game/fighters/special/TeamWake.h"

namespace {
TeamWakeLookup g_lookup = nullptr;
}

void SetTeamWakeLookup(TeamWakeLookup lookup) { g_lookup = lookup; }

bool WakeTeamSlot(CGameObject* team, int slot) {
  if (!team || !g_lookup || slot < 0 || slot >= CTeamWakeFlags::kMaxSlots) return false;
  CTeamWakeFlags* flags = g_lookup(team);
  return flags && flags->SetWakeFlag(slot);
}

bool CWakeFlagSet::SetWakeFlag(int slot) {
  if (slot < 0 || slot >= kMaxSlots) return false;
  abWake[slot] = true;
  return true;
}

bool CWakeFlagSet::IsAwake(int slot) const { return slot >= 0 && slot < kMaxSlots && abWake[slot]; }

void CWakeFlagSet::Clear() {
  for (bool& b : abWake) b = false;
}
