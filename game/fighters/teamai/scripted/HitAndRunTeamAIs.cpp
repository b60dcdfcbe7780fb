// The kinds that fight by the team weights and walk off now and then: hit
// and run, the helpful opponent and the beast man.
#include <vector>

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "platform/PlatformRandom.h"

namespace {

// Used only for the first choice in state 0; after a flight the member chooses by the team
// weights.
const float kWeaknessFirst[7] = {0.5f, 1.0f, 0, 0, 0, 0, 0};

// From 2 to 8 for draws of 0 to 32767; a draw of 16384 gives about 5.
float RandomRadius() { return 2.0f + 6.0f * static_cast<float>(plat::Rand()) / 32767.0f; }

// The grid navigation of the fighter, null when it walks straight.
CZubNavAI* GridNavigation(CZubControlAI& ai) {
  // The reference is cast by pointer, so another kind of navigation gives null instead of
  // throwing.
  auto* nav = dynamic_cast<CGridNavScript*>(&ai.GetNav());
  return nav ? &nav->GetGridScript() : nullptr;
}

}  // namespace

CTamskWithDaggerAI::CTamskWithDaggerAI() {
  fFleeDistance = 5.0f;
  // Only slot 0 falls back on command 3; the other slots keep command 0.
  aiDefaultCommand[0] = 3;
  bUseSpecials = false;
}

void CTamskWithDaggerAI::UpdateMember(CSarvokAvatar* f, int) {
  const TVector3 at = f->transform.origin;
  switch (State()) {
    case 0:
      SetState(1);
      Target(f, kWeaknessFirst);
      break;
    case 1: {
      // One hit taken is enough to flee, but it takes two landed. Both counters are cleared before
      // the node is sought, so when none is found the member fights on in state 1 until new hits
      // come.
      if (!(f->iHitsTaken > 0 || f->iHitsLanded > 1)) break;
      f->iHitsTaken = 0;
      f->iHitsLanded = 0;
      DropCommands(f);
      const int node = FindRandomNodeNear(at.x, at.y, at.z, nullptr, RandomRadius(), fFleeDistance, 10);
      SetOutFor(f, node);
      break;
    }
    case 3:
      if (IsRouteDone(f) && TargetByTeamWeights(f)) {
        // State 2 is a pause before the next strike: the driver feeds commands in state 1 only, so
        // the member has a target here but gets no attack order.
        SetState(2);
        ResetCounters(f);
      }
      break;
    case 2:
      if (SubState() == 0) {
        CZubControlAI* ai = GetControlAI(*f);
        // The pause starts counting only once command 0 has a target. SetSubState resets the time,
        // so the 3.0 below runs from this moment, and a hit taken ends it early.
        if (ai && ai->GetCombat().HasTargetForCommand(0)) SetSubState(1);
      } else if (SubState() == 1) {
        if (afSubStateTime[iCurrentSlot] > 3.0f || f->iHitsTaken > 0) SetState(1);
      }
      break;
    default: break;
  }
}

CHelpfulTeamAI::CHelpfulTeamAI() { bUseSpecials = true; }

void CHelpfulTeamAI::UpdateMember(CSarvokAvatar* f, int) {
  CZubControlAI* ai = GetControlAI(*f);
  const TVector3 at = f->transform.origin;
  switch (State()) {
    case 0:
      EngageFirstTarget(f);
      break;
    case 1: {
      // The driver calls the think step only for members with a control AI, so ai is not null
      // here. The branches below are in order of priority and only one runs per pass.
      CZubNavAI* nav = GridNavigation(*ai);
      if (!GetTarget(f)) {
        f->iAttacksMade = 0;
        TargetByTeamWeights(f);
      } else if (nav && nav->IsStuckLong()) {
        // Cleared before the search, so a failed one is not repeated on every pass while the
        // member stays stuck.
        nav->fStuckTime = 0.0f;
        const int node = FindRandomNodeNear(at.x, at.y, at.z, nullptr, 7.0f, 7.0f, 10);
        SetOutFor(f, node);
      } else if (IsLosing(f)) {
        // With both counters at 0 IsLosing answers false, so if no node is found the retreat is
        // not tried again until another hit is exchanged.
        f->iHitsLanded = 0;
        f->iHitsTaken = 0;
        static const std::vector<int> kPlayers{1};
        const int node = FindRandomNodeNear(at.x, at.y, at.z, &kPlayers, 5.0f, fFleeDistance, 10);
        if (node != -1) {
          Sprint(f);
          WalkTo(f, node);
          // State 4 instead of SetOutFor's 3, because ReturnFromRoute holds the attack back only
          // after a retreat.
          SetState(4);
        }
      } else if (f->iAttacksMade > 0) {
        f->iAttacksMade = 0;
        if (plat::Rand() % 4 == 0) {
          const int node = FindRandomNodeNear(at.x, at.y, at.z, nullptr, RandomRadius(), 8.0f, 10);
          SetOutFor(f, node);
        }
      } else if (f->iAttacksReceived > 0) {
        f->iAttacksReceived = 0;
        if (CSarvokAvatar* a = FindAttackerBehind(f)) {
          TVector3 away = a->transform.origin - f->transform.origin;
          // Standing on the member gives no direction to circle to.
          if (away.Normalize()) {
            // Aims 2 past the attacker, on its far side: with the member at x = 0 and the attacker
            // at x = 3, the point is x = 5.
            const int node = NearestNode(a->transform.origin + away * 2.0f);
            SetOutFor(f, node);
          }
        }
      } else {
        QueueIfIdle(f, 0);
      }
      break;
    }
    case 3:
    case 4:
      ReturnFromRoute(f);
      break;
    default: break;
  }
}

CBeastManAI::CBeastManAI() { bUseSpecials = true; }

void CBeastManAI::UpdateMember(CSarvokAvatar* f, int) {
  if (State() == 0) {
    EngageFirstTarget(f);
  } else if (State() == 1 && !GetTarget(f)) {
    // Only the target is renewed here; in state 1 the driver's FeedCommands supplies all the
    // attacks.
    f->iAttacksMade = 0;
    TargetByTeamWeights(f);
  }
}
