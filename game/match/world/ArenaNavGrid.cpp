/*
 * Builds a world's grid through the registered factory, whose null result is passed on, not
 * replaced.
 */
#include "game/match/world/ArenaNavGrid.h"

namespace {
ArenaNavGridFactory gFactory = nullptr;
}

void SetArenaNavGridFactory(ArenaNavGridFactory factory) { gFactory = factory; }

std::unique_ptr<CArenaNavGrid> MakeArenaNavGrid(CSarvokWorld& world) {
  if (gFactory) return gFactory(world);
  return std::make_unique<CPlainArenaNavGrid>();
}
