#pragma once
// What the match modes share: the aborted-result test, a team's first
// fighter, the terrain's named markers and the walk of a fighter to a
// navigation node.
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CGameWorld;
class CSarvokAvatar;
class CSessionManager;
class CStructureBody;
class CTeam;

namespace modes {

// Session result 6 or 7.
bool IsAborted(const CSessionManager& session);
// A team of the session by index; null when it does not exist.
CTeam* TeamAt(CSessionManager& session, int index);
// Member 0 of a team as a fighter; null without team or member.
CSarvokAvatar* FirstFighter(CSessionManager& session, int teamIndex);
// A team with members still standing (a missing team is not standing).
bool HasLiving(CSessionManager& session, int teamIndex);
// The player's side of a mode won by a goal: the player wins once the goal
// is reached and loses once no fighter of it stands; true when decided.
bool DecideForPlayer(CSessionManager& session, CTeam& player, bool goalReached);
// The first text marker of the terrain (the world's static meshes) named
// so, compared without regard to case: its transform, with the position in
// world space. False when the level has none.
bool FindTerrainMarker(CGameWorld& world, const char* name, TTransform& out);
// The fighter's control AI walks a route made of the node nearest to the
// point and drops its attack target. False (nothing done) without a grid,
// a node or a control AI: a fighter under the player's direct control has
// none.
bool WalkToward(CSarvokAvatar& fighter, const TVector3& point);
// A structure of the mesh file placed at the transform and added to the
// world (owner -1); null, logged, when the mesh does not load.
CStructureBody* PlaceStructure(CGameWorld& world, const char* meshFile, const TTransform& at);
// Whether the mode clocks stand still now: before the fighters take
// orders, while paused, under the escape menu, or once the match is over.
bool ClocksHeld(CGameWorld& world);
// The fighter's position (zero for an object that has none).
TVector3 PositionOf(CSarvokAvatar& fighter);

}  // namespace modes
