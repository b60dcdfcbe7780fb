/*
 * Finds an enemy for the standing members of a team that have a control AI. UpdatePlainTeamAI
 * leaves a target alone while it stands and otherwise stores NearestEnemy's choice, or -1 when
 * nobody qualifies. Teams and objects are looked up again on every call, so what lasts between
 * calls is the target in the control AI and the fighter's command.
 */
#include "game/match/team/PlainTeamAI.h"

#include <limits>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"
#include "world/GameWorld.h"

namespace {

bool IsStanding(const CSarvokAvatar* a) { return a && !a->IsDead() && a->IsAlive(); }

CSarvokAvatar* NearestEnemy(CSarvokTeam& team, CSarvokAvatar& fighter, CSessionManager& session) {
  TVector3 here{0, 0, 0};
  fighter.GetPosition(&here);
  CSarvokAvatar* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t t = 1; t < session.GetTeamCount(); ++t) {
    auto* other = dynamic_cast<CSarvokTeam*>(session.GetTeam(static_cast<int>(t)));
    if (!other || other == &team || other->bAvoidTeam) continue;
    // A truce spares both sides: this team passes over team 1, and the next test makes team 1 pass
    // over a team that keeps the truce.
    if (team.bPlayerTruce && other->iTeamIndex == 1) continue;
    if (other->bPlayerTruce && team.iTeamIndex == 1) continue;
    for (size_t m = 0; m < other->GetMemberCount(); ++m) {
      auto* enemy = dynamic_cast<CSarvokAvatar*>(other->GetMember(m));
      if (!IsStanding(enemy)) continue;
      TVector3 there{0, 0, 0};
      enemy->GetPosition(&there);
      const TVector3 d = there - here;
      // The squared distance gives the same order without a root: an offset of (3, 0, 4) counts as
      // 25. On a tie the first enemy found stays.
      const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = enemy;
      }
    }
  }
  return best;
}

}  // namespace

void UpdatePlainTeamAI(CSarvokTeam& team) {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  if (!session || team.iTeamIndex < 1) return;
  for (size_t m = 0; m < team.GetMemberCount(); ++m) {
    auto* fighter = dynamic_cast<CSarvokAvatar*>(team.GetMember(m));
    if (!IsStanding(fighter)) continue;
    CZubControlAI* ai = GetControlAI(*fighter);
    if (!ai) continue;
    CGameWorld* w = GetGameWorld();
    auto* current = dynamic_cast<CSarvokAvatar*>(w ? w->FindObject(ai->GetAttackTarget()) : nullptr);
    if (!IsStanding(current)) {
      CSarvokAvatar* enemy = NearestEnemy(team, *fighter, *session);
      ai->SetAttackTarget(enemy ? enemy->GetObjectId() : -1);
    }
    // Only team 1 is given a command here, and only in place of -1, so an order already set is
    // kept.
    if (team.iTeamIndex == 1 && fighter->iCurrentCommand == -1 && ai->GetAttackTarget() != -1)
      fighter->iCurrentCommand = 0;
  }
}
