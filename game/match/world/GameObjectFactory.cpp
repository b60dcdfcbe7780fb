/*
 * Keeps one maker function per known object type, in a table that runs parallel to the type list.
 */
#include "game/match/world/GameObjectFactory.h"

#include <cstddef>

namespace {
constexpr int kTypes[] = {GameObjectType::Player, GameObjectType::Team, GameObjectType::Avatar, GameObjectType::Flag,
                          GameObjectType::FlagBase};
GameObjectMaker gMakers[sizeof(kTypes) / sizeof(kTypes[0])] = {};

// The position in kTypes is also the index into gMakers: type 51 gives 3, an unlisted type -1.
int Slot(int type) {
  for (std::size_t i = 0; i < sizeof(kTypes) / sizeof(kTypes[0]); ++i)
    if (kTypes[i] == type) return static_cast<int>(i);
  return -1;
}
}  // namespace

bool SetGameObjectMaker(int type, GameObjectMaker maker) {
  const int slot = Slot(type);
  if (slot < 0) return false;
  gMakers[slot] = maker;
  return true;
}

GameObjectMaker GetGameObjectMaker(int type) {
  const int slot = Slot(type);
  return slot < 0 ? nullptr : gMakers[slot];
}
