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
