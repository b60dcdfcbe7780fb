#pragma once
// The game's own object types: the world's factory asks the maker each
// owner registers at start-up (the game's player 2 and team 3, the fighter
// avatar 5, the flag 51 and flag base 52). A type without a maker goes to
// the engine's factory.
#include "world/GameObject.h"

namespace GameObjectType {
constexpr int Player = 2;
constexpr int Team = 3;
constexpr int Avatar = 5;
constexpr int Flag = 51;
constexpr int FlagBase = 52;
}  // namespace GameObjectType

using GameObjectMaker = CGameObject* (*)();

// False for a type that is not one of the game's own; null removes a maker.
bool SetGameObjectMaker(int type, GameObjectMaker maker);
// Null when the type has no maker.
GameObjectMaker GetGameObjectMaker(int type);
