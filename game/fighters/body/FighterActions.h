#pragma once
// The fighter's action table: the engine creature's 71 action ids bound to
// the fighter's own clip names, and the ids the fighter code names.
#include <cstdint>

namespace FighterAction {
constexpr int Idle = 0;
constexpr int Walk = 3;
constexpr int WalkBack = 4;
constexpr int Run = 11;
constexpr int RunBack = 12;
constexpr int CrouchIdle = 20;
constexpr int PeekLeftIn = 30;
constexpr int PeekLeftHold = 31;
constexpr int PeekLeftOut = 32;
constexpr int PeekRightIn = 33;
constexpr int PeekRightHold = 34;
constexpr int PeekRightOut = 35;
constexpr int CrouchPeekFirst = 36;
constexpr int PeekLast = 41;
constexpr int HitFirst = 42;
constexpr int Hit = 43;
constexpr int KnockOutFirst = 51;
constexpr int DeadHitFirst = 58;
constexpr int Throw = 66;
constexpr int LookLeft = 67;
constexpr int LookRight = 68;
constexpr int Count = 71;
}  // namespace FighterAction

// The clip name of an action id in the fighter's table; "" for the ids
// without a clip, null outside 0..70.
const char* GetFighterActionName(int action);

// Ids 21-22, 30-65 and 67-70: actions whose motion comes from the action.
bool IsFighterSpecialAction(int action);

inline bool IsPeekAction(int action) { return action >= FighterAction::PeekLeftIn && action <= FighterAction::PeekLast; }
