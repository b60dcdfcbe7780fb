/*
 * Runs the walk as a state machine. MoveTo picks the first state from the distance to the goal,
 * the line of sight and the nearest node; each Update then handles one state and may choose the
 * next. Search fills viPath and FollowPath walks it from high index to low, since the goal node is
 * stored first. The walking states share one stuck clock, and the owner, control and grid are
 * pointers set from outside.
 */
#include "game/fighters/scripts/ZubNavAI.h"

#include <cmath>

#include "core/DebugLog.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ZubNavOwner.h"
#include "platform/PlatformRandom.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"

namespace {

constexpr float kPathLift = 0.2f;

float RandomFraction() { return static_cast<float>(plat::Rand()) / static_cast<float>(plat::RandMax); }

// Without an octree or its root every point is accepted; otherwise the box's faces count as
// inside.
bool InsideWorld(const TVector3& p) {
  const COctree* octree = COctree::GetCurrent();
  if (!octree || !octree->GetRoot()) return true;
  const TAabb& b = octree->GetRoot()->box;
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
}

}  // namespace

TVector3 CZubNavAI::GetFighterPosition() {
  TVector3 p{0, 0, 0};
  if (pControl) pControl->GetPosition(&p);
  return p;
}

// A box test, not a distance: with a tolerance of 0.5, a fighter 0.5 off in both x and y has
// arrived although it is about 0.71 away.
bool CZubNavAI::At(const TVector3& point) {
  const TVector3 p = GetFighterPosition();
  return std::fabs(p.x - point.x) <= fArrivalTolerance && std::fabs(p.y - point.y) <= fArrivalTolerance &&
         std::fabs(p.z - point.z) <= kArrivalHalfHeight;
}

bool CZubNavAI::DirectPathClear() {
  const TVector3 p = GetFighterPosition();
  return (vGoal - p).LengthSquared() < kDirectDistanceSquared && pControl && pControl->HasLineOfSight(vGoal);
}

// Progress is measured from vLastPosition, which moves only after more than about 0.14 units (the
// root of 0.02), so slow steps add up across ticks. Reporting stuck restarts the clock, which
// gives the next state a full second again.
bool CZubNavAI::IsStuck(float seconds) {
  const TVector3 p = GetFighterPosition();
  if ((p - vLastPosition).LengthSquared() > kProgressSquared) {
    vLastPosition = p;
    fStuckTime = 0.0f;
    return false;
  }
  fStuckTime += seconds;
  if (fStuckTime > kStuckSeconds) {
    fStuckTime = 0.0f;
    return true;
  }
  return false;
}

void CZubNavAI::MoveToward(const TVector3& point, float seconds) {
  if (pControl) pControl->MoveToward(point, seconds, 1.0f, fArrivalTolerance);
}

// A missing grid or node gives the world origin, so callers check the index first where that would
// matter.
TVector3 CZubNavAI::NodePosition(int index) const {
  const CGridNode* n = pGrid ? pGrid->GetNode(index) : nullptr;
  return n ? n->position : TVector3{0, 0, 0};
}

int CZubNavAI::PathNode(int position) const {
  return position >= 0 && static_cast<size_t>(position) < viPath.size() ? viPath[static_cast<size_t>(position)] : -1;
}

// Decides afresh on every call: a goal given in the middle of a path abandons that path, even when
// the goal is the same.
void CZubNavAI::MoveTo(const TVector3& requested) {
  if (!InsideWorld(requested)) {
    DebugPrintf("ZubNav: Bogus Position! (%f,%f,%f)\n", requested.x, requested.y, requested.z);
    return;
  }
  TVector3 goal = requested;
  bNoPath = false;
  TVector3 centre;
  float radius = -1.0f;
  if (pOwner && pOwner->GetTether(centre, radius) && radius >= 0.0f) {
    const TVector3 away = goal - centre;
    const float distance = away.Length();
    // Scales the offset from the centre: a goal 40 away on a radius of 10 is multiplied by 0.25.
    // distance is above a radius of at least 0 here, so the division cannot be by zero.
    if (distance > radius) goal = centre + away * (radius / distance);
  }
  vGoal = goal;
  const TVector3 p = GetFighterPosition();
  if ((goal - p).LengthSquared() < kArrivedDistanceSquared) {
    iState = kArrived;
  } else if (DirectPathClear()) {
    iState = kWalkStraight;
  } else {
    iCurrentNode = pGrid ? pGrid->FindNearestNode(p) : -1;
    if (iCurrentNode < 0)
      iState = kNoPath;
    else
      iState = At(NodePosition(iCurrentNode)) ? kSearch : kWalkToNode;
  }
}

void CZubNavAI::Search(float seconds) {
  // Uses pGrid unchecked: Update has switched to kNoGrid before it could get here without a grid.
  const int goalNode = pGrid->FindNearestNode(vGoal);
  if (goalNode < 0 || iCurrentNode < 0) {
    iState = kNoPath;
    return;
  }
  viPath.clear();
  const int32_t self = pOwner ? pOwner->GetNavObjectId() : -1;
  const int32_t target = pOwner ? pOwner->GetNavTargetId() : -1;
  if (pGrid->FindPath(self, target, iCurrentNode, goalNode, viPath, false)) {
    // The one entry is the node nearest the goal, so the rest is walked straight.
    if (viPath.size() == 1) {
      iState = kWalkStraight;
      return;
    }
    // The path's last entry is the first node after the start; the walk
    // begins at the one after it.
    iPathPosition = static_cast<int32_t>(viPath.size()) - 2;
    MoveToward(NodePosition(PathNode(iPathPosition)), seconds);
    // From here the position counts down: a path of 5 entries is walked at positions 3, 2, 1, 0.
    iState = kFollowPath;
  } else if (!viBlockedSteps.empty()) {
    // A failure after stuck steps stands without setting bNoPath. The list is now empty, so
    // another failure before a new stuck step goes to kNoPath.
    viBlockedSteps.clear();
    iState = kSettle;
  } else {
    iState = kNoPath;
  }
}

void CZubNavAI::FollowPath(float seconds) {
  const int node = PathNode(iPathPosition);
  if (node < 0) {
    iState = kWalkStraight;
    return;
  }
  if (At(NodePosition(node))) {
    if (iPathPosition == 0) {
      iState = kWalkStraight;
      return;
    }
    --iPathPosition;
    // Heads for the next node in the same tick, so the fighter does not pause at each node.
    MoveToward(NodePosition(PathNode(iPathPosition)), seconds);
    return;
  }
  if (IsStuck(seconds)) {
    // The higher position is the node walked before this one. The fighter returns to it and
    // searches again from there.
    const int previous = PathNode(iPathPosition + 1);
    if (previous >= 0) {
      viBlockedSteps.push_back(previous - node);
      iCurrentNode = previous;
    }
    iState = kWalkToNode;
    return;
  }
  MoveToward(NodePosition(node), seconds);
}

bool CZubNavAI::Update(float seconds) {
  // Comes before everything else, so an attack freezes both the state and the stuck clock.
  if (pOwner && pOwner->IsAttackRunning()) return false;
  // Applies to straight walks too. Setting a grid later does not leave kNoGrid; a new MoveTo does.
  if (!pGrid) iState = kNoGrid;
  const int32_t state = iState;
  switch (state) {
    case kArrived:
      break;
    case kDecide:
      iState = DirectPathClear() ? kWalkStraight : kFindStartNode;
      break;
    case kWalkStraight:
      // Being stuck also ends in kArrived, so a true from Update does not prove that the goal was
      // reached.
      if (At(vGoal) || IsStuck(seconds))
        iState = kArrived;
      else
        MoveToward(vGoal, seconds);
      break;
    case kFindStartNode:
      iCurrentNode = pGrid->FindNearestNode(GetFighterPosition());
      iState = iCurrentNode >= 0 ? kWalkToNode : kNoPath;
      break;
    case kWalkToNode:
      if (At(NodePosition(iCurrentNode)))
        iState = kSearch;
      else if (IsStuck(seconds))
        iState = kArrived;
      else
        MoveToward(NodePosition(iCurrentNode), seconds);
      break;
    case kSearch:
      Search(seconds);
      break;
    case kFollowPath:
      FollowPath(seconds);
      break;
    case kNoPath: {
      bNoPath = true;
      viBlockedSteps.clear();
      const float first = RandomFraction();
      const float second = RandomFraction();
      // Maps each draw from 0..1 to -1..1: 0.75 becomes 0.5. The offset stays level with the
      // fighter.
      vLookOffset = {2.0f * second - 1.0f, 2.0f * first - 1.0f, 0.0f};
      iState = kLookAround;
      break;
    }
    case kLookAround:
      iState = kSettle;
      break;
    case kNoGrid:
      break;
    case kSettle:
      iState = kArrived;
      break;
    default:
      // Not a state of ours: stand.
      iState = kArrived;
      break;
  }
  // Tests the state the tick began in, so arrival is reported one Update after it happens.
  return state == kArrived || state == kNoGrid;
}

TVector3 CZubNavAI::GetLookPoint() {
  switch (iState) {
    case kWalkStraight:
      return vGoal;
    case kWalkToNode:
      return NodePosition(iCurrentNode);
    case kFollowPath:
      // Looks one node past the one being walked to, so the fighter turns ahead of its path.
      return NodePosition(PathNode(iPathPosition > 0 ? iPathPosition - 1 : 0));
    case kLookAround:
      return GetFighterPosition() + vLookOffset;
    default: {
      const TVector3 p = GetFighterPosition();
      const TTransform* t = pControl ? pControl->GetWorldTransform() : nullptr;
      return t ? p + t->rot.rows[0] : p;
    }
  }
}

void CZubNavAI::DebugRender(CRenderManager* renderManager) {
  if (!renderManager || !pGrid || iState != kFollowPath) return;
  const TColor colour(kPathColour);
  const TVector3 lift{0, 0, kPathLift};
  // Draws what is left of the path; nodes already passed have higher positions and are left out.
  for (int i = iPathPosition; i > 0; --i)
    renderManager->DrawLine(NodePosition(PathNode(i)) + lift, NodePosition(PathNode(i - 1)) + lift, colour);
  renderManager->DrawLine(GetFighterPosition(), NodePosition(PathNode(iPathPosition)), colour);
}
