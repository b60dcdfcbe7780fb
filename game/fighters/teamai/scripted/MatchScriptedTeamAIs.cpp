// The kinds that lean on their match: the weapon scramble, the circle and
// the falling floor sections.
#include <strings.h>

#include <cmath>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

// Passed to Target together with kCirclePointWeight, which becomes the eighth weight, the one that
// goes with the circle's centre.
const float kCircleWeights[7] = {1.0f, 1.0f, 0.1f, 0, 1.0f, 0, 0};
constexpr float kCirclePointWeight = 3.0f;

bool IsUnarmed(const CSarvokAvatar* f) {
  const CSarvokWeaponInfo* w = f->GetWeaponInfo();
  // The comparison ignores case. A fighter without weapon info does not count as unarmed and so is
  // never sent for a weapon.
  return w && strcasecmp(w->sName.c_str(), "No Weapon") == 0;
}

}  // namespace

CThunderdomeAI::CThunderdomeAI() { bUseSpecials = true; }

void CThunderdomeAI::UpdateMember(CSarvokAvatar* f, int) {
  switch (State()) {
    case 0:
      EngageFirstTarget(f);
      break;
    case 1:
      if (!GetTarget(f)) {
        f->iAttacksMade = 0;
        TargetByTeamWeights(f);
      } else if (IsUnarmed(f)) {
        // An ordinary weapon first; a powerful one only when none is left.
        CScriptedMatchLink& link = GetScriptedMatchLink();
        int node = link.FindNearestWeapon(f->transform.origin, false);
        if (node == -1) node = link.FindNearestWeapon(f->transform.origin, true);
        // When both searches give -1 the member keeps state 1 and fights on with command 0.
        if (!SetOutFor(f, node)) QueueIfIdle(f, 0);
      } else {
        QueueIfIdle(f, 0);
      }
      break;
    case 3:
    case 4:
      ReturnFromRoute(f);
      break;
    default: break;
  }
}

CStandInCircleAI::CStandInCircleAI() { fCircleRadius = 1.25f; }

int CStandInCircleAI::PickCircleNode() {
  CNavGrid* grid = GetWorldNavGrid();
  if (!grid) return -1;
  for (int i = 0; i < 10; ++i) {
    const float angle = static_cast<float>(plat::Rand()) / 32767.0f * 6.2831853f;
    // Angle 0 lies on +y and a quarter turn on +x: a draw of 8192 with radius 1.25 gives a point
    // about 1.25 beyond the centre in x. The height is the centre's own.
    const TVector3 p(vCircleCentre.x + fCircleRadius * std::sin(angle),
                     vCircleCentre.y + fCircleRadius * std::cos(angle), vCircleCentre.z);
    const int node = grid->FindNearestNode(p);
    // The nearest node may be held by another fighter, in which case a new angle is drawn. After
    // ten failures the member stays where it is.
    if (node != -1 && !grid->HasOtherOccupant(node)) return node;
  }
  return -1;
}

void CStandInCircleAI::UpdateMember(CSarvokAvatar* f, int) {
  // Read once, at the first think step of any member. The flag is set even when the marker is
  // missing, so the search is not repeated and the centre stays at 0, 0, 0.
  if (!bCircleRead) {
    TTransform t;
    if (FindTerrainMarker("string,circle", t)) vCircleCentre = t.origin;
    bCircleRead = true;
  }
  switch (State()) {
    case 0:
      // A random start of 0 to 4 spreads the members' walks: one that draws 3 or 4 heads for the
      // circle on its next pass, one that draws 0 must make three attacks first.
      f->iAttacksMade = plat::Rand() % 5;
      Sprint(f);
      SetState(1);
      break;
    case 1:
      if (f->iAttacksMade > 2) {
        // Cleared even when no free node is found, so the next try comes only after three more
        // attacks.
        f->iAttacksMade = 0;
        const int node = PickCircleNode();
        SetOutFor(f, node);
      } else if (!GetTarget(f)) {
        Target(f, kCircleWeights, kCirclePointWeight, vCircleCentre);
      }
      break;
    case 3:
      if (IsRouteDone(f)) SetState(1);
      break;
    default: break;
  }
}

// The player's first member while it lives, then the next living one: held
// to the first member alone, the floor's last opponent never fought again
// once that fighter fell, and a match it could not lose never ended.
CSarvokAvatar* CPedestalAI::FirstLivingPlayer() {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  CTeam* players = session ? session->GetTeam(1) : nullptr;
  if (!players) return nullptr;
  for (size_t i = 0; i < players->GetMemberCount(); ++i) {
    CSarvokAvatar* member = AsFighter(players->GetMember(i));
    if (IsAliveFighter(member)) return member;
  }
  return nullptr;
}

void CPedestalAI::UpdateMember(CSarvokAvatar* f, int) {
  CScriptedMatchLink& link = GetScriptedMatchLink();
  switch (State()) {
    case 0: SetState(1); break;
    case 1:
      // Checked before any target, so leaving the dropping section comes before fighting. If no
      // node is found the member keeps state 1 and asks again on the next pass.
      if (link.IsOnDroppingSection(f->transform.origin)) {
        const int node = link.FindSafeNode(f->transform.origin, 3.0f);
        SetOutFor(f, node);
      } else if (!GetTarget(f)) {
        CSarvokAvatar* first = FirstLivingPlayer();
        // A player on the dropping section is not taken as a target, which would draw the member
        // onto it. The check is repeated each pass while there is no target.
        if (first && !link.IsOnDroppingSection(first->transform.origin))
          GetControlAI(*f)->SetAttackTarget(first->GetObjectId());
      } else if (f->iAttacksMade > 0) {
        // The target is given up after each attack, so the next pass looks again at who is the
        // first living player and where that fighter stands. The driver has already checked that
        // the member has a control AI.
        GetControlAI(*f)->SetAttackTarget(-1);
        f->iAttacksMade = 0;
      }
      break;
    case 3:
      // Back in state 1 the floor is checked again before any target is taken.
      if (IsRouteDone(f)) SetState(1);
      break;
    default: break;
  }
}
