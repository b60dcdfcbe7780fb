#pragma once
// A cell of the arena navigation grid as the A* search sees it: the search
// state lives in the node itself (cost so far, estimate, queue key, the
// number of the search that closed it, the parent index), so nothing is
// reset between searches.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "core/queue/PriorityQueue.h"

class CSearchNode : public CQueueableObject {
public:
  // Strictly lower f leaves the open queue first.
  bool ComesBefore(const CSearchNode& other) const { return f < other.f; }
  bool HasPriorityOver(const CQueueableObject& other) const override {
    return ComesBefore(static_cast<const CSearchNode&>(other));
  }

  float g = 0.0f;
  float h = 0.0f;
  float f = 0.0f;
  uint32_t uClosedStamp = 0;
  int32_t iParent = -1;
};

namespace GridNodeFlags {
constexpr uint32_t Walkable = 0x1;
}

class CGridNode : public CSearchNode {
public:
  bool IsWalkable() const { return (uFlags & GridNodeFlags::Walkable) != 0; }

  // Not added twice.
  void AddOccupant(int32_t id);
  void RemoveOccupant(int32_t id);
  // An occupant that is neither the searcher nor its target; with both -1
  // (outside a search) every occupant counts.
  bool HasOtherOccupant(int32_t searcherId, int32_t targetId) const;

  TVector3 position{0, 0, 0};
  int32_t iColumn = 0;
  int32_t iRow = 0;
  int32_t iIndex = 0;
  uint32_t uFlags = 0;
  std::vector<int32_t> viOccupants;
};
