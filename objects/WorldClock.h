#pragma once
// The running world's clock as the objects read it: 0 with no world.
#include "world/GameWorld.h"

inline float WorldClock() {
  CGameWorld* w = GetGameWorld();
  return w ? static_cast<float>(w->dGameTime) : 0.0f;
}

inline float WorldStep() {
  CGameWorld* w = GetGameWorld();
  return w ? w->fStep : 0.0f;
}
