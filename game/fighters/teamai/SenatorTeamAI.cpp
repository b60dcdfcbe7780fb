/*
 * Steers its members to grid nodes instead of giving them targets. Replan draws circles around the
 * homes of fighters in avoided teams, and Retarget sends each living member to the node that
 * PlanGuardNodes chose for it. A member with an enemy near flees and calls allied teams for a
 * rescuer; otherwise it takes a place behind its allies, seen from the enemies. Both cases go
 * through PickNodeAround, which tries directions around the wanted one until a walkable node
 * outside the circles turns up.
 */
#include <cmath>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

// Direction 0 first, then pairs ever further from it on either side, then
// the opposite direction.
struct DirectionRing {
  float c[CSenatorTeamAI::kRingSize];
  float s[CSenatorTeamAI::kRingSize];
  DirectionRing() {
    // A sixteenth of a half turn. The first entry, 15 pairs and the opposite direction fill
    // exactly kRingSize = 32 entries, so the step, the loop bound and the size must change
    // together.
    const float theta = 0.19634954f;
    int n = 0;
    auto add = [&](float a) {
      c[n] = std::cos(a);
      s[n] = std::sin(a);
      ++n;
    };
    add(0.0f);
    for (int i = 1; i <= 15; ++i) {
      add(static_cast<float>(i) * theta);
      add(-static_cast<float>(i) * theta);
    }
    add(3.14159265f);
  }
};

const DirectionRing& Ring() {
  static const DirectionRing ring;
  return ring;
}

}  // namespace

void CSenatorTeamAI::Replan() {
  CTeamAI::Replan();
  vZoneCentres.clear();
  vZoneRadiiSquared.clear();
  CTeamAIDirectory& dir = GetTeamAIDirectory();
  CSessionManager* session = GetSessionManager(GetGameWorld());
  const CGameRules& rules = CGameRules::Get();
  // Starting at 2 leaves the player's team without zones.
  for (int t = 2; t < dir.GetRosterSize(); ++t) {
    if (t == iTeamNumber || !dir.IsAvoided(t)) continue;
    CTeam* team = session ? session->GetTeam(t) : nullptr;
    if (!team) continue;
    for (size_t k = 0; k < team->GetMemberCount(); ++k) {
      CSarvokAvatar* f = AsFighter(team->GetMember(k));
      // A negative tether distance gives the fighter no zone.
      if (!f || f->fTetherDistance < 0.0f) continue;
      // A tether of 5 and a first attack with an end radius of 2 give 7.3, stored squared as 53.29
      // to match the squared distances in PickNodeAround.
      float radius = f->fTetherDistance + 0.3f;
      const CSarvokWeaponInfo* w = f->GetWeaponInfo();
      if (w && !w->vAttacks.empty())
        if (const AttackInfo* a = rules.GetAttackType(w->vAttacks[0].iAttackType)) radius += a->fAttackAreaRadiusEnd;
      vZoneCentres.push_back(f->vHomePosition);
      vZoneRadiiSquared.push_back(radius * radius);
    }
  }
}

void CSenatorTeamAI::Retarget() {
  PlanGuardNodes(viGuardNodes);
  size_t k = 0;
  for (TeamMemberRecord& r : vMembers) {
    CSarvokAvatar* f = FindFighter(r.iFighterId);
    if (!IsLiving(f)) continue;
    const int node = k < viGuardNodes.size() ? viGuardNodes[k] : -1;
    // Counted before the control AI test, because PlanGuardNodes adds one entry for each living
    // member, with or without a control AI. Counting later would hand members each other's nodes.
    ++k;
    CZubControlAI* ai = GetControlAI(*f);
    if (!ai) continue;
    ai->GiveMoveOrder(false);
    if (node != -1)
      if (CZubSearchAI* search = ai->GetSearchScript()) search->AddRoutePoint(node);
  }
}

void CSenatorTeamAI::PlanGuardNodes(std::vector<int>& nodes) {
  nodes.clear();
  CNavGrid* grid = GetWorldNavGrid();
  if (!grid) return;
  TVector3 allyCentre(0, 0, 0), enemyCentre(0, 0, 0);
  int allies = 0, enemies = 0;
  for (int32_t id : viAllies)
    if (CSarvokAvatar* f = FindFighter(id); IsLiving(f)) {
      allyCentre = allyCentre + f->transform.origin;
      ++allies;
    }
  for (int32_t id : viEnemies)
    if (CSarvokAvatar* f = FindFighter(id); IsLiving(f)) {
      enemyCentre = enemyCentre + f->transform.origin;
      ++enemies;
    }
  if (allies) allyCentre = allyCentre * (1.0f / static_cast<float>(allies));
  if (enemies) enemyCentre = enemyCentre * (1.0f / static_cast<float>(enemies));
  for (const TeamMemberRecord& r : vMembers) {
    CSarvokAvatar* m = FindFighter(r.iFighterId);
    if (!IsLiving(m)) continue;
    const TVector3 at = m->transform.origin;
    // With no living enemy the member stays at the node nearest to it.
    if (enemies == 0) {
      nodes.push_back(grid->FindNearestNode(at));
      continue;
    }
    TVector3 threat(0, 0, 0);
    bool near = false;
    for (int32_t id : viEnemies) {
      CSarvokAvatar* e = FindFighter(id);
      if (!IsLiving(e)) continue;
      const TVector3 away = at - e->transform.origin;
      const float d2 = away.LengthSquared();
      if (d2 > 100.0f) continue;
      near = true;
      // Near enemies weigh more: one 2 units away pushes with about 0.5, one at 8 with about 0.12.
      // The added 0.01 prevents a division by zero when both stand on the same spot.
      threat = threat + away * (1.0f / (d2 + 0.01f));
    }
    if (near) {
      threat.Normalize();
      CallForHelp(r.iFighterId);
      nodes.push_back(PickNodeAround(at, threat * kFleeDistance, grid, true));
    } else {
      // The allies are fighters of other teams; without a living one the member backs away from
      // the enemies' centre, starting at its own place.
      const TVector3 centre = allies == 0 ? at : allyCentre;
      TVector3 dir = centre - enemyCentre;
      dir.Normalize();
      nodes.push_back(PickNodeAround(centre, dir * kAllyDistance, grid, false));
    }
  }
}

int CSenatorTeamAI::PickNodeAround(const TVector3& centre, const TVector3& offset, CNavGrid* grid,
                                   bool mayEnterZones) {
  if (!grid) return -1;
  const DirectionRing& ring = Ring();
  bool tried[kRingSize] = {};
  int last = -1;
  // Each attempt uses up one direction, so an untried one is always left for the inner walk to
  // find. A step is taken about one time in four, which favours directions close to the wanted one
  // without fixing the choice.
  for (int attempt = 0; attempt < kRingSize; ++attempt) {
    int pick = -1;
    // Every untried step draws once; the walk wraps until one is taken.
    for (int i = 0; pick == -1; i = (i + 1) % kRingSize)
      if (!tried[i] && plat::Rand() < 8191) pick = i;
    tried[pick] = true;
    const float c = ring.c[pick], s = ring.s[pick];
    // Turns the offset in the ground plane and keeps its height: (10, 0) turned by a quarter
    // becomes (0, -10).
    const TVector3 p(centre.x + offset.x * c + offset.y * s, centre.y + offset.y * c - offset.x * s,
                     centre.z + offset.z);
    const int node = grid->FindNearestNode(p);
    // A fleeing member may accept a node inside a zone about one time in twenty.
    const bool zoneAllowed = mayEnterZones && plat::Rand() < 1638;
    last = node;
    const CGridNode* n = grid->GetNode(node);
    if (!n || !n->IsWalkable()) continue;
    bool inside = false;
    for (size_t z = 0; z < vZoneCentres.size() && !inside; ++z)
      inside = !((n->position - vZoneCentres[z]).LengthSquared() > vZoneRadiiSquared[z]);
    if (!inside || zoneAllowed) return node;
  }
  // When all directions fail, the last node looked up is returned, even if it is blocked or inside
  // a zone.
  return last;
}

void CSenatorTeamAI::CallForHelp(int32_t fighterId) {
  CTeamAIDirectory& dir = GetTeamAIDirectory();
  const std::vector<int>* alliances = dir.GetAlliances(iTeamNumber);
  if (!alliances) return;
  for (int t : *alliances) {
    // The cast gives null for a team without an AI or with one of another kind, and both are
    // skipped. The first team that finds a rescuer ends the call.
    auto* helper = dynamic_cast<CSarvokTeamAI*>(dir.GetTeamAI(t));
    if (helper && helper->FindRescuer(fighterId) != -1) return;
  }
}
