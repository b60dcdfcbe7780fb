/*
 * Turns a mode and a route into goals for the navigation script. The setters change the mode and
 * the lists, then call MoveToCurrentPoint to send the matching goal. Update runs the navigation
 * script and acts when it reports idle: it returns to the guard node, steps along the route or
 * leaves the finished route.
 */
#include "game/fighters/scripts/ZubSearchAI.h"

#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ScriptRoute.h"
#include "game/fighters/scripts/ZubNavAI.h"

namespace {

bool IsKnownMode(int32_t mode) { return mode == 0 || mode == 1; }

}  // namespace

TVector3 CZubSearchAI::GetFighterPosition() {
  TVector3 p{0, 0, 0};
  if (pControl) pControl->GetPosition(&p);
  return p;
}

// Leaves the mode, the queued mode and the guard node alone.
void CZubSearchAI::ClearLists() {
  viSideList.clear();
  viRoute.clear();
  viThirdList.clear();
  iRoutePosition = -1;
  iThirdPosition = -1;
}

void CZubSearchAI::Start() {
  MoveToCurrentPoint();
  if (pNav) pNav->fArrivalTolerance = 0.5f;
}

void CZubSearchAI::MoveToCurrentPoint() {
  if (!pNav) return;
  CNavGrid* grid = pNav->GetGrid();
  if (iMode == 0) {
    if (grid && iGuardNode >= 0)
      if (const CGridNode* n = grid->GetNode(iGuardNode)) pNav->MoveTo(n->position);
    return;
  }
  if (iMode != 1) return;
  const int32_t length = static_cast<int32_t>(viRoute.size());
  // An unset position (-1) starts at the route's last node, as a position
  // past the end does.
  if (iRoutePosition < 0 || iRoutePosition >= length) iRoutePosition = length - 1;
  if (iRoutePosition >= 0 && grid)
    if (const CGridNode* n = grid->GetNode(viRoute[static_cast<size_t>(iRoutePosition)])) pNav->MoveTo(n->position);
}

void CZubSearchAI::SetMode(int32_t mode) {
  viSideList.clear();
  viRoute.clear();
  iRoutePosition = -1;
  iMode = mode;
  if (mode == 0 && pNav && pNav->GetGrid()) iGuardNode = pNav->GetGrid()->FindNearestNode(GetFighterPosition());
  MoveToCurrentPoint();
}

void CZubSearchAI::RequestMode(int32_t mode) {
  if (iMode == 1) {
    if (mode != 1 && iQueuedMode == -1) iQueuedMode = mode;
  } else {
    // The route is empty afterwards, so mode 1 needs points added before an idle Update, which
    // would otherwise end it.
    ClearLists();
    iMode = mode;
    iQueuedMode = -1;
  }
  MoveToCurrentPoint();
}

void CZubSearchAI::AddRoutePoint(int node) {
  // Adding 5 and then 9 in mode 1 sets position 0 and sends node 5 both times; 9 follows on
  // arrival.
  if (viRoute.empty() || viRoute.back() != node) viRoute.push_back(node);
  MoveToCurrentPoint();
}

void CZubSearchAI::SetRoute(const ScriptRoute& route) {
  iMode = IsKnownMode(route.iMode) ? route.iMode : 0;
  iQueuedMode = IsKnownMode(route.iQueuedMode) ? route.iQueuedMode : -1;
  ClearLists();
  CNavGrid* grid = pNav ? pNav->GetGrid() : nullptr;
  if (grid) {
    auto convert = [grid](const std::vector<TVector3>& points, std::vector<int>& out) {
      for (const TVector3& p : points) {
        const int node = grid->FindNearestNode(p);
        // Ends the list at the first point without a node, keeping those before it.
        if (node < 0) break;
        out.push_back(node);
      }
    };
    convert(route.vFirstPoints, viRoute);
    convert(route.vSecondPoints, viSideList);
  }
  MoveToCurrentPoint();
}

void CZubSearchAI::TurnTowardLookPoint(float seconds) {
  if (pControl && pNav) pControl->TurnToward(pNav->GetLookPoint(), seconds);
}

bool CZubSearchAI::Update(float seconds) {
  if (!pNav) return false;
  // Looking aside skips the navigation script as well, so the walk waits.
  if (pControl && (pControl->IsLookingLeft() || pControl->IsLookingRight())) return false;
  const bool arrived = pNav->Update(seconds);
  if (iMode == 0) {
    CNavGrid* grid = pNav->GetGrid();
    const CGridNode* guard = grid ? grid->GetNode(iGuardNode) : nullptr;
    if (arrived && guard) {
      if ((GetFighterPosition() - guard->position).LengthSquared() > kGuardDistance * kGuardDistance)
        pNav->MoveTo(guard->position);
    } else if (!arrived) {
      TurnTowardLookPoint(seconds);
    }
  } else if (iMode == 1) {
    if (arrived) {
      const int32_t length = static_cast<int32_t>(viRoute.size());
      if (iRoutePosition < length - 1) {
        ++iRoutePosition;
        MoveToCurrentPoint();
      } else if (iQueuedMode != -1) {
        // Sends no goal here: the navigation script is still idle at the next Update, where the
        // new mode's branch acts. The route is kept.
        iMode = iQueuedMode;
        iRoutePosition = 0;
        iThirdPosition = 0;
        iQueuedMode = -1;
      } else {
        bOrdered = false;
        SetMode(0);
      }
    }
    // Runs after the step above, so the fighter already turns toward the new goal.
    TurnTowardLookPoint(seconds);
  }
  return false;
}
