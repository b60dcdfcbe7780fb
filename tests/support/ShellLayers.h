#pragma once
// The layer a user of the running program faces: the top live layer of the
// shell's world, the message layer aside.
#include <string>

#include "app/Shell.h"
#include "game/match/SarvokWorld.h"
#include "world/GameActionLayer.h"

namespace shelltest {

inline CGameActionLayer* TopLayer() {
  CSarvokWorld* w = GetShellWorld();
  if (!w) return nullptr;
  const auto& layers = w->GetLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (!(*it)->IsDead() && *it != w->GetMessageLayer()) return *it;
  return nullptr;
}

inline std::string TopLayerName() {
  CGameActionLayer* t = TopLayer();
  return t ? t->GetName() : "(none)";
}

}  // namespace shelltest
