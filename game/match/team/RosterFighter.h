#pragma once
// A fighter's roster record from its team in a match world.
#include <cstdint>

class CGameWorld;
struct FighterRecord;

// The session's team index is the team's number, which is its roster slot:
// the record at the position of that roster team. Null outside a game
// world, without a session, or for a team or position the roster lacks.
FighterRecord* FindRosterFighter(CGameWorld* world, int32_t teamId, int position);
