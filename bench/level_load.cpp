// A level load with its caches present (skeleton.bin, vlights.bin and
// navflags.bin from an earlier load): terrain of 64 x 64 cells (8,192
// faces), fog, the default light, cameras and the navigation grid. The
// target is under 1 s per load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelLoader.h"
#include "platform/PlatformRegistry.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/MeshWriter.h"
#include "support/TempDir.h"

namespace {

// Heights stay within 0 to 10: at i = 2, j = 1 the ground is at (14 + 13) % 11 = 5.
MeshDescription BenchTerrain(uint32_t cells, float size) {
  MeshDescription d;
  d.sName = "terrain";
  d.vTextures.push_back({"terraintex", 8, 8, 0xff808080u, {}});
  // Rolling ground, so the tree has depth.
  d.AddGrid(cells, size, 0, 0.0f, [](uint32_t i, uint32_t j) { return static_cast<float>((i * 7 + j * 13) % 11); });
  MeshDescription::Attribute stamp;
  stamp.iType = meshattr::kReference;
  stamp.vData.assign(16, 7);
  d.vAttributes.push_back(stamp);
  return d;
}

// Construction writes the arena into a scratch folder and loads it once, so the caches exist
// before the first timed load. Later loads reuse the folder but start with a new world and a new
// resource cache.
struct CLevelFolder {
  CLevelFolder() {
    folder = dir.Path() + "/data/terrain/Arena/";
    std::filesystem::create_directories(folder);
    plat::SetRegistryFile(dir.File("registry.txt"));
    RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
    ok = WriteMesh(BenchTerrain(64, 4.0f), folder + "terrain.mesh");
    dir.WriteText("data/terrain/Arena/terrain.ini", "fog = { fogStartElevation = 0 fogEndElevation = 50 }");
    dir.WriteText("data/terrain/Arena/navpath.bin", "grid");
    if (ok) ok = Load();  // writes the caches
  }
  bool Load() {
    auto cache = std::make_unique<CResourceCache>();
    auto world = std::make_unique<CSarvokWorld>(nullptr, nullptr);
    world->SetResourceCache(cache.get());
    world->vArenaFolders = {folder};
    world->matchSettings.uLevelSet = 0;
    bool loaded;
    {
      // The loader works on the world, so its scope ends before the world is torn down; what the
      // benchmark needs from the report is copied out first.
      CSarvokLevelLoader loader(*world);
      loaded = loader.Load(world->matchSettings);
      fromCache = loader.report.bSkeletonFromCache && loader.report.bLightsFromCache;
    }
    // The world is emptied while its resource cache is still attached, then detached and destroyed
    // before the cache goes. This teardown counts towards each timed load.
    world->EnvironmentNuke();
    world->SetResourceCache(nullptr);
    world.reset();
    return loaded;
  }
  CTempDir dir;
  std::string folder;
  bool ok = false;
  bool fromCache = false;
};

void BM_LevelLoadWithCaches(benchmark::State& state) {
  static CLevelFolder level;
  if (!level.ok) {
    state.SkipWithError("the level did not load");
    return;
  }
  for (auto _ : state) {
    // A failed load, or one that missed the skeleton or light cache, stops the run with an error,
    // so a rebuild of either is not timed as a cached load.
    if (!level.Load() || !level.fromCache) {
      state.SkipWithError("the caches were not used");
      return;
    }
  }
}
BENCHMARK(BM_LevelLoadWithCaches)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
