/*
 * Collects the IDs of the world's objects and walks once round them from the current one until it
 * meets a creature.
 */
#include "game/match/camera/FollowedCreature.h"

#include <algorithm>

#include "game/fighters/body/SarvokCreature.h"
#include "world/GameWorld.h"

int32_t StepFollowedCreature(const CGameWorld& world, int32_t current, bool backwards, std::vector<int32_t>& scratch) {
  scratch.clear();
  world.GetIdTable().CollectIds(scratch);
  const auto isCreature = [&](int32_t id) { return dynamic_cast<CSarvokCreature*>(world.FindObject(id)) != nullptr; };
  const size_t n = scratch.size();
  const auto at = std::find(scratch.begin(), scratch.end(), current);
  // From outside the table the walk starts just before the first entry
  // (backwards: just after the last).
  const size_t from = at != scratch.end() ? static_cast<size_t>(at - scratch.begin()) : (backwards ? 0 : n - 1);
  // The last step returns to the starting entry, so a lone followed creature is found again.
  // Backwards from index 0 of 5, step 1 gives index 4. An empty table skips the loop and with it
  // the division by n.
  for (size_t step = 1; step <= n; ++step) {
    const size_t i = backwards ? (from + n - step % n) % n : (from + step) % n;
    if (isCreature(scratch[i])) return scratch[i];
  }
  return -1;
}
