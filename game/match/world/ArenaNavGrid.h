#pragma once
// The world's view of the arena navigation grid. The grid itself lives with
// the fighters' navigation; the start-up registers a factory that wraps it.
// Until then the world builds a plain grid that only carries the stamp, so
// that the walkable flags still load and compute.
#include <cstdint>
#include <memory>

class CSarvokWorld;

class CArenaNavGrid {
public:
  virtual ~CArenaNavGrid() = default;
  // The four words navflags.bin must carry for this grid.
  virtual uint32_t* GetStampWords() = 0;
};

// The grid of a world that registered no factory (one without the
// fighters' navigation): a stamp and nothing else.
class CPlainArenaNavGrid : public CArenaNavGrid {
public:
  uint32_t* GetStampWords() override { return uStamp; }
  uint32_t uStamp[4] = {};
};

// Builds the grid of the level now in the world (its layout comes from the
// level's meshes); null when it cannot.
using ArenaNavGridFactory = std::unique_ptr<CArenaNavGrid> (*)(CSarvokWorld& world);
// Null brings back the plain grid.
void SetArenaNavGridFactory(ArenaNavGridFactory factory);
std::unique_ptr<CArenaNavGrid> MakeArenaNavGrid(CSarvokWorld& world);
