/*
 * Builds the list of areas a searching fighter's path should avoid, by walking the other computer
 * teams of the roster and measuring each tethered member. It needs the roster set beforehand and a
 * running world and session; otherwise it adds nothing. Threats are appended to out, which is not
 * cleared.
 */
#include "game/fighters/nav/FighterThreats.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

// Only the weapon's first attack counts; without a weapon, an attack or its record the radius is
// 0.
float FirstAttackAreaRadius(const CSarvokAvatar& fighter) {
  const CSarvokWeaponInfo* weapon = fighter.GetWeaponInfo();
  if (!weapon || weapon->vAttacks.empty()) return 0.0f;
  const AttackInfo* attack = CGameRules::Get().GetAttackType(weapon->vAttacks.front().iAttackType);
  return attack ? attack->fAttackAreaRadiusEnd : 0.0f;
}

}  // namespace

void CFighterThreatSource::CollectThreats(int32_t searcherId, std::vector<NavThreat>& out) {
  CGameWorld* world = GetGameWorld();
  if (!world || !pRoster) return;
  auto* searcher = dynamic_cast<CSarvokAvatar*>(world->FindObject(searcherId));
  auto* sessions = dynamic_cast<CSessionManager*>(world->GetSessionManager());
  if (!searcher || !sessions) return;
  const int searcherTeam = sessions->GetTeamIndex(searcher->GetTeamId());
  // A searcher outside the computer teams, or with no team found, gets no threats.
  if (searcherTeam < TeamRoster::kFirstChallengeTeam) return;
  for (int t = TeamRoster::kFirstChallengeTeam; t < pRoster->Count(); ++t) {
    if (t == searcherTeam) continue;
    const CSarvokTeamSettings* settings = pRoster->FindTeam(t);
    if (!settings || !settings->pLevelTeam || !settings->pLevelTeam->bAvoidTeam) continue;
    const CTeam* team = sessions->GetTeam(t);
    if (!team) continue;
    for (size_t m = 0; m < team->GetMemberCount(); ++m) {
      auto* fighter = dynamic_cast<CSarvokAvatar*>(team->GetMember(m));
      // A negative tether distance marks a fighter that is not tethered.
      if (!fighter || fighter->fTetherDistance < 0.0f) continue;
      NavThreat threat;
      threat.vTetherCentre = fighter->vHomePosition;
      fighter->GetPosition(&threat.vPosition);
      // A tether of 5 and an attack radius of 2 reach 7.3.
      threat.fReach = fighter->fTetherDistance + FirstAttackAreaRadius(*fighter) + kReachMargin;
      out.push_back(threat);
    }
  }
}
