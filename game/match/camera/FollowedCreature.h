#pragma once
// The debug walk of the match camera round the creatures of the world: the
// next creature after the followed one in the world's object table, or
// the one before it (found by walking once round the table).
#include <cstdint>
#include <vector>

class CGameWorld;

// The ID of the creature after (backwards: before) current in the table's
// walk order, wrapping round; from an ID not in the table (-1) the first
// (backwards: the last) creature. -1 when the world holds no creature.
// scratch is reused for the table's IDs.
int32_t StepFollowedCreature(const CGameWorld& world, int32_t current, bool backwards, std::vector<int32_t>& scratch);
