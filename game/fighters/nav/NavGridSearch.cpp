// A* over the grid's cells, and the costs it uses.
#include <algorithm>
#include <cmath>

#include "game/fighters/nav/NavGrid.h"

namespace {

// Shared by every search: the search is not reentrant.
CPriorityQueue gOpen;
// Refilled by GetNeighbours for each cell taken from the open queue.
std::vector<int> gNeighbours;

constexpr float kThreatBase = 20.0f;
constexpr float kThreatNear = 24.0f;
constexpr float kThreatFalloff = 6.0f;

}  // namespace

float CNavGrid::GetNodeCost(int index) const {
  const CGridNode* n = GetNode(index);
  if (!n) return 0.0f;
  // An occupied cell costs this flat amount; threats are not added to it.
  if (n->HasOtherOccupant(iSearcherId, iSearcherTargetId)) return kOccupiedCost;
  float cost = 0.0f;
  for (const NavThreat& t : vThreats) {
    const float reach2 = t.fReach * t.fReach;
    // Also protects the division below from a zero reach.
    if (!(reach2 > 0.0f)) continue;
    if ((n->position - t.vTetherCentre).LengthSquared() > reach2) continue;
    const float d2 = (t.vPosition - n->position).LengthSquared();
    // Costs of overlapping threats add up. A cell at the fighter's own position costs 20 + 24 =
    // 44, and one a full reach away costs 20 + 24 - 6 = 38.
    cost += kThreatBase + (kThreatNear - kThreatFalloff * d2 / reach2);
  }
  return cost;
}

float CNavGrid::GetStepCost(int from, int to) const {
  const CGridNode& a = vNodes[static_cast<size_t>(from)];
  const CGridNode& b = vNodes[static_cast<size_t>(to)];
  // Replaces the distance and the node cost rather than adding to them. In a search this falls on
  // diagonals rising between 1 and 1.414.
  if (std::fabs(a.position.z - b.position.z) > kFloodStepLimit) return kSteepStepCost;
  const float dx = std::fabs(a.position.x - b.position.x), dy = std::fabs(a.position.y - b.position.y);
  // With cells of size 1, a straight step costs 1 and a diagonal one 1.25, before the target
  // cell's cost.
  return std::max(dx, dy) + 0.25f * std::min(dx, dy) + GetNodeCost(to);
}

float CNavGrid::GetEstimate(int from, int goal) const {
  const CGridNode& a = vNodes[static_cast<size_t>(from)];
  const CGridNode& b = vNodes[static_cast<size_t>(goal)];
  const float dx = std::fabs(a.position.x - b.position.x), dy = std::fabs(a.position.y - b.position.y);
  // One and a half times the step formula, so it can exceed the real cost: for dx 4 and dy 2 it
  // gives 6.75 where the steps cost 4.5. The search heads for the goal faster, but its path need
  // not be the cheapest.
  return 1.5f * std::max(dx, dy) + 0.375f * std::min(dx, dy) + GetNodeCost(from);
}

uint32_t CNavGrid::NextSearchStamp() {
  // A new stamp reopens all cells without touching them.
  if (++uSearchStamp == 0) {
    // Wrapped: no old stamp may match a coming search.
    for (CGridNode& n : vNodes) n.uClosedStamp = 0;
    uSearchStamp = 1;
  }
  return uSearchStamp;
}

bool CNavGrid::FindPath(int32_t searcherId, int32_t targetId, int start, int goal, std::vector<int>& path,
                        bool keepGoing) {
  iSearcherId = searcherId;
  iSearcherTargetId = targetId;
  const uint32_t stamp = NextSearchStamp();
  path.clear();
  // Every exit passes through here. gOpen holds pointers into vNodes, so none may remain once the
  // search ends.
  auto finish = [this](bool found) {
    gOpen.Clear();
    iSearcherId = iSearcherTargetId = -1;
    vThreats.clear();
    return found;
  };
  if (!IsValid(start) || !IsValid(goal)) {
    path.push_back(goal);
    return finish(false);
  }
  if (start == goal) {
    path.push_back(start);
    return finish(true);
  }
  vThreats.clear();
  if (CNavThreatSource* source = GetNavThreatSource(); source && searcherId != -1)
    source->CollectThreats(searcherId, vThreats);
  if (gOpen.Size() == 0) gOpen.Reserve(vNodes.size());

  CGridNode& s = vNodes[static_cast<size_t>(start)];
  s.g = s.h = s.f = 0.0f;
  s.iParent = -1;
  gOpen.Push(&s);
  while (!gOpen.Empty()) {
    CGridNode* n = static_cast<CGridNode*>(gOpen.Pop());
    n->uClosedStamp = stamp;
    if (n->iIndex == goal) {
      for (int i = goal; i != -1; i = vNodes[static_cast<size_t>(i)].iParent) {
        path.push_back(i);
        if (i == start) break;
      }
      // Drops the start: a path from A through B to goal C leaves C, B.
      path.pop_back();
      return finish(true);
    }
    GetNeighbours(n->iIndex, gNeighbours);
    for (int mi : gNeighbours) {
      CGridNode& m = vNodes[static_cast<size_t>(mi)];
      // Closed cells are never reopened, even for a lower cost.
      if (m.uClosedStamp == stamp) continue;
      const float g = n->g + GetStepCost(n->iIndex, mi);
      if (m.IsQueued()) {
        if (g < m.g) {
          m.g = g;
          m.f = g + m.h;
          m.iParent = n->iIndex;
          gOpen.Update(&m);
        }
      } else {
        m.g = g;
        m.h = GetEstimate(mi, goal);
        m.f = m.g + m.h;
        m.iParent = n->iIndex;
        gOpen.Push(&m);
      }
    }
    // Emptying the queue ends the loop, and the search fails with an empty path.
    if (!keepGoing && !gOpen.Empty() && static_cast<CGridNode*>(gOpen.Top())->f >= kGiveUpCost) gOpen.Clear();
  }
  return finish(false);
}
