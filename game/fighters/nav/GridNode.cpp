/*
 * Keeps each cell's list of occupant ids free of duplicates, so one removal clears a fighter, and
 * tells a search whether somebody else stands there.
 */
#include "game/fighters/nav/GridNode.h"

#include <algorithm>

void CGridNode::AddOccupant(int32_t id) {
  if (std::find(viOccupants.begin(), viOccupants.end(), id) == viOccupants.end()) viOccupants.push_back(id);
}

void CGridNode::RemoveOccupant(int32_t id) {
  viOccupants.erase(std::remove(viOccupants.begin(), viOccupants.end(), id), viOccupants.end());
}

bool CGridNode::HasOtherOccupant(int32_t searcherId, int32_t targetId) const {
  for (int32_t id : viOccupants)
    if (id != searcherId && id != targetId) return true;
  return false;
}
