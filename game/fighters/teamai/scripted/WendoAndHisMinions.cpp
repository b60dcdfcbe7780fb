/*
 * Directs a boss in slot 0 and minions in slots 1 and 2 between two sets of level markers. The
 * first update places them on set 0; the boss is then held back until a player's fighter comes
 * close to a minion, which gives him command 4 and the right to attack. Once his special is far
 * enough along, the other set is chosen and the group walks there. UpdateMember runs per member,
 * yet the marker, provocation and special checks act on shared team state, so whichever member is
 * updated first triggers them.
 */
#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

const float kNearest[7] = {1.0f, 0, 0, 0, 0, 0, 0};
constexpr float kProvokeDistance = 2.0f;

// Seconds a slot waits at its marker before it may fight again; members
// past the boss and his two minions do not wait.
float MarkerWait(int slot) { return slot == 1 ? 0.2f : 0.0f; }

}  // namespace

const char* const CWendoAndHisMinions::kMarkerNames[2][kMarkers] = {
    {"string,wendo_0", "string,friend0_0", "string,friend1_0"},
    {"string,wendo_1", "string,friend0_1", "string,friend1_1"},
};

CWendoAndHisMinions::CWendoAndHisMinions() {
  bUseSpecials = false;
  for (auto& set : aMarkers)
    for (TTransform& t : set) t.SetIdentity();
}

void CWendoAndHisMinions::ReadMarkers() {
  for (int s = 0; s < 2; ++s)
    for (int m = 0; m < kMarkers; ++m) {
      abMarkerFound[s][m] = FindTerrainMarker(kMarkerNames[s][m], aMarkers[s][m]);
      if (!abMarkerFound[s][m]) DebugPrintf("Boss team AI: the level has no marker \"%s\"\n", kMarkerNames[s][m]);
    }
  bMarkersRead = true;
}

void CWendoAndHisMinions::SendToMarkers() {
  bWalkingToMarkers = true;
  // Only the boss and his two minions have markers.
  for (int i = 0; i < GetSlotCount() && i < kMarkers; ++i) {
    CSarvokAvatar* f = GetSlotFighter(i);
    if (!IsAliveFighter(f) || !GetControlAI(*f)) continue;
    // A member without a marker in this set stays where it is but still loses its attack right and
    // enters state 4; one whose marker yields no node is skipped with its state unchanged.
    const int node = abMarkerFound[iSelectedSet][i] ? NearestNode(aMarkers[iSelectedSet][i].origin) : -1;
    if (abMarkerFound[iSelectedSet][i] && node == -1) continue;
    if (node != -1) WalkTo(f, node);
    SetMayAttack(f, false);
    SetMemberState(4, i);
  }
}

bool CWendoAndHisMinions::IsMinionAlive(int slot) const { return IsAliveFighter(GetSlotFighter(slot)); }

void CWendoAndHisMinions::UpdateMember(CSarvokAvatar* f, int slot) {
  if (!bMarkersRead) {
    ReadMarkers();
    iSelectedSet = 0;
    SendToMarkers();
    for (int i = 0; i < GetSlotCount() && i < kMarkers; ++i) {
      CSarvokAvatar* m = GetSlotFighter(i);
      CZubControlAI* ai = IsAliveFighter(m) ? GetControlAI(*m) : nullptr;
      if (!ai) continue;
      if (ai->GetSearchScript()) ai->GetSearch().SetMode(1);
      if (!abMarkerFound[0][i]) continue;
      TTransform at = aMarkers[0][i];
      // The marker supplies the position, while the member keeps the rotation it has.
      at.rot = m->transform.rot;
      m->PlaceAt(at);
    }
  }

  CSarvokAvatar* boss = GetSlotFighter(0);
  if (!IsAliveFighter(boss)) boss = nullptr;
  CZubControlAI* bossAI = boss ? GetControlAI(*boss) : nullptr;

  if (bWalkingToMarkers) {
    bool done = true;
    for (int i = 0; i < GetSlotCount() && done; ++i) {
      CSarvokAvatar* m = GetSlotFighter(i);
      if (IsAliveFighter(m) && GetControlAI(*m) && !IsRouteDone(m)) done = false;
    }
    if (done || bBossAlone) bWalkingToMarkers = false;
  }

  // Waits for the walk to end, so a player's fighter met on the way does not set the boss off.
  if (!bWalkingToMarkers && boss && aiDefaultCommand[0] != 4) {
    CSessionManager* session = GetSessionManager(GetGameWorld());
    CTeam* players = session ? session->GetTeam(1) : nullptr;
    bool provoked = false;
    for (size_t k = 0; players && k < players->GetMemberCount() && !provoked; ++k) {
      CSarvokAvatar* p = AsFighter(players->GetMember(k));
      if (!p) continue;
      for (int m = 1; m <= 2 && !provoked; ++m) {
        CSarvokAvatar* minion = GetSlotFighter(m);
        if (IsAliveFighter(minion) && (p->transform.origin - minion->transform.origin).Length() < kProvokeDistance)
          provoked = true;
      }
    }
    if (provoked) {
      // Zeroed so that the check further down reacts to a special used from now on, not to an
      // older count.
      boss->iSpecialsUsed = 0;
      DropCommands(boss);
      boss->fSpecialMeter2 = 0.0f;
      aiDefaultCommand[0] = 4;
      SetMayAttack(boss, true);
    }
  }

  if (!bBossAlone && !IsMinionAlive(1) && !IsMinionAlive(2)) bBossAlone = true;

  if (boss && bossAI && boss->iSpecialsUsed > 0) {
    const CZubAggressiveAI& combat = bossAI->GetCombat();
    const float duration = combat.fAttackDuration;
    const bool running = combat.fAttackTimer > 0.0f;
    // The group moves once the attack has ended or more than a quarter of it has passed: with a
    // duration of 2.0, a timer at 1.4 gives 0.3 and moves them, 1.6 gives 0.2 and does not.
    if (!running || (duration > 0.0f && (duration - combat.fAttackTimer) / duration > 0.25f)) {
      iSelectedSet = 1 - iSelectedSet;
      SendToMarkers();
      boss->iSpecialsUsed = 0;
      DropCommands(boss);
      aiDefaultCommand[0] = 0;
      SetMayAttack(boss, false);
    }
  }

  // Comes after SendToMarkers, so once both minions are dead the attack ban set there is lifted
  // again on each member's own update.
  if (bBossAlone) SetMayAttack(f, true);

  switch (aiState[slot]) {
    case 0:
      SetMayAttack(f, false);
      SetState(5);
      break;
    case 5:
      if (IsRouteDone(f)) SetState(1);
      break;
    case 4:
      // State 4 ends on time alone, without waiting for the route as state 5 does.
      if (afStateTime[slot] > MarkerWait(slot)) SetState(1);
      break;
    case 1: {
      // Every half second: the nearest enemy again after a swing, and all
      // the time for a member that may not close in.
      if (!(afSubStateTime[slot] > 0.5f)) break;
      SetSubState(0);
      CZubControlAI* ai = GetControlAI(*f);
      if (!GetTarget(f) || f->iAttacksMade > 0) {
        f->iAttacksMade = 0;
        Target(f, kNearest);
      } else if (ai && !ai->GetCombat().bMayAttack) {
        Target(f, kNearest);
      }
      break;
    }
    default: break;
  }
}
