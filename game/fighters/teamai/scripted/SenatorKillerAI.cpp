/*
 * Runs each member through three states: 0 looks for a first target, 1 fights, and 3 runs to a
 * retreat node and goes back to 1 once the route is done. In state 1 a call takes just one branch,
 * so choosing a target, retreating and queueing an attack fall on separate calls.
 */
#include <vector>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"

namespace {
const float kNearestWeakest[7] = {1.0f, 0.3f, 0.1f, 0, 0, 0, 0};
// Any fighter not of the player's team (the senator first of all).
const float kNotPlayers[7] = {0, 0, 0, -1.0f, 0, 0, 0};
const float kHunters[7] = {1.0f, 0.2f, 0.2f, 5.0f, 5.0f, 0, 0};
}  // namespace

void CSenatorKillerAI::UpdateMember(CSarvokAvatar* f, int slot) {
  switch (State()) {
    case 0:
      if (Target(f, kNearestWeakest)) {
        SetState(1);
        f->iAttacksMade = 0;
      }
      break;
    case 1:
      if (!GetTarget(f)) {
        Target(f, slot <= 1 ? kNotPlayers : kHunters);
      } else if (IsLosing(f)) {
        f->iHitsLanded = 0;
        f->iHitsTaken = 0;
        static const std::vector<int> kPlayers{1};
        const TVector3 at = f->transform.origin;
        const int node = FindRandomNodeNear(at.x, at.y, at.z, &kPlayers, 5.0f, fFleeDistance, 10);
        // With no node found the state stays 1, but both hit counters are already back at zero.
        if (node != -1) {
          Sprint(f);
          WalkTo(f, node);
          SetState(3);
        }
      } else if (f->iAttacksMade > 0) {
        // Re-choose after every swing.
        f->iAttacksMade = 0;
        GetControlAI(*f)->SetAttackTarget(-1);
      } else {
        QueueIfIdle(f, 0);
      }
      break;
    case 3:
      if (IsRouteDone(f)) SetState(1);
      break;
    default: break;
  }
}
