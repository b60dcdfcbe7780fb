// Builds the navigation grid over random terrain blocks and floods it from
// random start markers, with a random marker text for the layout; then
// searches a path and maps raw positions to cells.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ByteStream.h"
#include "game/fighters/nav/NavGrid.h"
#include "spatial/octree/Octree.h"
#include "support/TerrainBox.h"

namespace {

// The grid sizes a build is tried for; larger ones are only checked.
constexpr int64_t kBuildCells = 48 * 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static COctree octree;
  octree.Rebuild(TAabb{{0, 0, -16}, {64, 64, 48}});
  CByteReader in(data, size);

  // A marker text first: its length byte, then the text.
  const size_t textLength = in.U8();
  std::vector<char> text(textLength);
  in.Bytes(text.data(), text.size());
  int64_t width = 0, height = 0;
  if (!ReadGridMarkerSize(std::string_view(text.data(), text.size()), width, height)) {
    width = static_cast<int32_t>(in.U32());
    height = static_cast<int32_t>(in.U32());
  }
  TVector3 origin{in.F32(), in.F32(), in.F32()};

  CNavGrid grid(nullptr);
  const bool laidOut = grid.SetLayout(origin, width, height);
  if (!laidOut) (void)grid.SetLayout({2, 2, 0}, (width & 31) + 1, (height & 31) + 1);
  if (static_cast<int64_t>(grid.GetWidth()) * grid.GetHeight() > kBuildCells) return 0;

  std::vector<std::unique_ptr<CTerrainBox>> blocks;
  const int blockCount = in.U8() % 32;
  for (int i = 0; i < blockCount && in.Ok(); ++i) {
    const float x = static_cast<float>(in.U8() % 60), y = static_cast<float>(in.U8() % 60);
    const float w = 0.1f + static_cast<float>(in.U8() % 16) * 0.25f;
    const float top = static_cast<float>(in.I8()) * 0.1f;
    blocks.push_back(std::make_unique<CTerrainBox>(TAabb{{x, y, top - 1.0f}, {x + w, y + w, top}}));
    octree.Insert(blocks.back().get());
  }
  if (!grid.AllocateNodes()) __builtin_trap();
  const int markers = in.U8() % 9;
  for (int i = 0; i < markers && in.Ok(); ++i) grid.FloodFromPoint({in.F32(), in.F32(), in.F32()});

  const int count = grid.GetNodeCount();
  std::vector<int> path;
  for (int i = 0; i < 4 && in.Ok(); ++i) {
    const int a = grid.FindNearestNode({in.F32(), in.F32(), 0});
    const int b = grid.FindNearestNode({in.F32(), in.F32(), 0});
    if (a < 0 || a >= count || b < 0 || b >= count) __builtin_trap();
    const int occupant = grid.UpdateOccupancy(-1, 7 + i, grid.GetNode(b)->position);
    if (grid.FindPath(7, 8, a, b, path, (i & 1) != 0) && a != b) {
      for (int n : path)
        if (!grid.IsValid(n) || !grid.GetNode(n)->IsWalkable()) __builtin_trap();
    }
    grid.ClearOccupancy(occupant, 7 + i);
  }
  return 0;
}
