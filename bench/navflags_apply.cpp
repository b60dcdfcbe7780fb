// navflags.bin applied to a level's navigation grid: a terrain of 50 by 50
// cells of 2 units (5,000 polygons) under the default grid of 100 by 100
// cells, and a cache with one entry for each terrain polygon (found through
// the octree by its box and face) and one for each terrain part. Times
// LoadWalkableFlags as the grid's installation calls it: the read of the
// file, the stamp check and the application of every entry.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelLoader.h"
#include "game/match/world/NavFlagsFile.h"
#include "physics/terrain/StaticPrimitives.h"
#include "platform/PlatformRegistry.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshWriter.h"
#include "spatial/octree/Octree.h"
#include "support/TempDir.h"

namespace {

// The grid of 50 cells a side has 51 * 51 = 2601 vertices. Terrain() stores vertex numbers as
// uint16_t, so a larger kCells must keep (kCells + 1) squared within 65536.
constexpr uint32_t kCells = 50;
constexpr float kCellSize = 2.0f;
// Four bytes of 7, matching the sixteen bytes of 7 that Terrain() puts in the mesh's reference
// attribute. With all bytes equal, byte order makes no difference.
constexpr uint32_t kLevelWord = 0x07070707u;
constexpr uint32_t kCoverFlag = 0x4000000;

// Ground from 0 to 100 on both axes, rolling so the tree has depth.
MeshDescription Terrain() {
  MeshDescription d;
  d.sName = "terrain";
  d.vTextures.push_back({"terraintex", 8, 8, 0xff808080u, {}});
  for (uint32_t j = 0; j <= kCells; ++j)
    for (uint32_t i = 0; i <= kCells; ++i) {
      // Heights step through 0 to 0.8: vertex (1, 0) gives 7 % 5 = 2, so 0.4, and (0, 1) gives 13
      // % 5 = 3, so 0.6. One step along both axes adds 20, a multiple of 5, so opposite corners a
      // and e of a cell have equal heights.
      const float z = static_cast<float>((i * 7 + j * 13) % 5) * 0.2f;
      d.AddVertex(kCellSize * static_cast<float>(i), kCellSize * static_cast<float>(j), z);
      d.AddUv(static_cast<float>(i) / kCells, static_cast<float>(j) / kCells);
    }
  const uint32_t row = kCells + 1;
  for (uint32_t j = 0; j < kCells; ++j)
    for (uint32_t i = 0; i < kCells; ++i) {
      // Vertices were added row by row, so the one above a is row = 51 further on. The last cell,
      // i = j = 49, gives a = 2548, b = 2549, c = 2599 and e = 2600, the final vertex.
      const uint16_t a = static_cast<uint16_t>(i + j * row), b = static_cast<uint16_t>(a + 1);
      const uint16_t c = static_cast<uint16_t>(a + row), e = static_cast<uint16_t>(c + 1);
      // Both triangles share the edge from b to c and have the same winding, clockwise seen from
      // above. The last three arguments repeat the vertex numbers because AddUv ran once for each
      // vertex in the same order.
      d.AddFace(a, c, b, 0, a, c, b);
      d.AddFace(b, c, e, 0, b, c, e);
    }
  MeshDescription::Attribute stamp;
  stamp.iType = meshattr::kReference;
  stamp.vData.assign(16, 7);
  d.vAttributes.push_back(stamp);
  return d;
}

struct CNavFlagsLevel {
  // Loads the level first and writes navflags.bin afterwards, since the entries copy boxes and
  // face numbers from the loaded polygons. Any early return leaves ok false, which the benchmark
  // checks before it uses the level.
  CNavFlagsLevel() {
    InstallServices();
    folder = dir.Path() + "/data/terrain/Arena/";
    std::filesystem::create_directories(folder);
    plat::SetRegistryFile(dir.File("registry.txt"));
    if (!WriteMesh(Terrain(), folder + "terrain.mesh")) return;
    dir.WriteText("data/terrain/Arena/navpath.bin", "grid");
    world->SetResourceCache(cache.get());
    world->vArenaFolders = {folder};
    world->matchSettings.uLevelSet = 0;
    {
      // The inner scope ends the loader's life before the grid and the octree are looked at.
      CSarvokLevelLoader loader(*world);
      if (!loader.Load(world->matchSettings)) return;
    }
    CNavGrid* grid = GetWorldNavGrid();
    if (!grid || !world->GetNavGrid() || !world->GetOctree()) return;
    gridWidth = grid->GetWidth();
    gridHeight = grid->GetHeight();

    NavFlagsFile file;
    file.uVersion = navflags::kVersion;
    // All four words of both stamps get the same value. The benchmark reports a false result from
    // LoadWalkableFlags as a mismatch.
    for (int k = 0; k < 4; ++k) file.uLevelStamp[k] = file.uGridStamp[k] = kLevelWord;
    std::vector<CBoundedObject*> found;
    world->GetOctree()->QueryAll(&found, ObjectFlags::StaticTerrain);
    for (CBoundedObject* o : found)
      if (auto* p = dynamic_cast<CTerrainPolygon*>(o)) {
        NavFlagsEntry e;
        e.box = p->box;
        // The face number is needed beside the box: a and e are equally high, so the two triangles
        // of a cell span the same extents on all three axes and the box alone can't tell them
        // apart.
        e.uIndex = static_cast<uint32_t>(p->GetFaceIndex());
        e.uFlags = kCoverFlag;
        file.vEntries.push_back(e);
      }
    // Taken before the part entries are appended, so it counts polygons alone and can be compared
    // with Flagged().
    polygons = file.vEntries.size();
    const std::vector<CMeshInstance*>& statics = world->GetStaticMeshes();
    // Only the first static mesh supplies parts, and an empty list gives none instead of being
    // indexed.
    const size_t parts = statics.empty() ? 0 : statics[0]->GetSectionObjects().size();
    for (size_t i = 0; i < parts; ++i) {
      NavFlagsEntry e;
      // With bPart set, uIndex is a position in the section list rather than a face number, and
      // the box keeps its default.
      e.bPart = 1;
      e.uIndex = static_cast<uint32_t>(i);
      e.uFlags = kCoverFlag;
      file.vEntries.push_back(e);
    }
    entries = file.vEntries.size();
    std::vector<uint8_t> image;
    WriteNavFlagsFile(file, image);
    dir.Write("data/terrain/Arena/navflags.bin", image);
    ok = polygons > 0;
  }
  // The world is emptied, detached from the cache and destroyed while the cache member is still
  // alive.
  ~CNavFlagsLevel() {
    world->EnvironmentNuke();
    world->SetResourceCache(nullptr);
    world.reset();
    plat::SetRegistryFile("");
  }
  // How many terrain polygons carry the flag.
  size_t Flagged() const {
    std::vector<CBoundedObject*> found;
    world->GetOctree()->QueryAll(&found, ObjectFlags::StaticTerrain);
    size_t n = 0;
    for (CBoundedObject* o : found)
      if (dynamic_cast<CTerrainPolygon*>(o) && (o->uObjectFlags & kCoverFlag)) ++n;
    return n;
  }
  CTempDir dir;
  std::string folder;
  std::unique_ptr<CResourceCache> cache = std::make_unique<CResourceCache>();
  std::unique_ptr<CSarvokWorld> world = std::make_unique<CSarvokWorld>(nullptr, nullptr);
  int32_t gridWidth = 0, gridHeight = 0;
  size_t polygons = 0, entries = 0;
  bool ok = false;
};

void BM_NavFlagsApply(benchmark::State& state) {
  // Static, so the level is built once, outside the timed loop, and kept when the library calls
  // this function again with another iteration count. After the first pass the polygons already
  // carry the flag, and later passes apply the same entries again.
  static CNavFlagsLevel level;
  if (!level.ok) {
    state.SkipWithError("the level did not load");
    return;
  }
  const long before = gBenchAllocations.load();
  for (auto _ : state) {
    if (!level.world->LoadWalkableFlags()) {
      state.SkipWithError("navflags.bin did not match the grid");
      return;
    }
  }
  const double applies = static_cast<double>(state.iterations());
  state.counters["allocs_per_apply"] = static_cast<double>(gBenchAllocations.load() - before) / applies;
  state.counters["entries"] = static_cast<double>(level.entries);
  state.counters["polygons_flagged"] = static_cast<double>(level.Flagged());
  state.counters["polygons"] = static_cast<double>(level.polygons);
  state.counters["grid_cells"] = static_cast<double>(level.gridWidth) * level.gridHeight;
  // The rate is entries per second, and kInvert turns it into seconds per entry: 1,000 applies of
  // 5,000 entries in 5 seconds make 1,000,000 a second, shown as 1 microsecond.
  state.counters["time_per_entry"] = benchmark::Counter(applies * static_cast<double>(level.entries),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_NavFlagsApply)->Unit(benchmark::kMicrosecond);

}  // namespace
