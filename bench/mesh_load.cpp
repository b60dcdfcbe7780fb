/*
 * Times the loading of a terrain mesh against a plain read and copy of the same file, compares two
 * ways to quantize normals, and reports how well the built index order suits a vertex cache. The
 * two file benchmarks share a terrain written to a scratch folder on first use, while the cache
 * measurement builds from the description in memory. Both normal benchmarks use the same seeded
 * directions, so their times can be compared.
 */
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/mesh/NormalTable.h"

namespace {

// A 159 × 159 vertex terrain: 49,928 faces, gently rolling.
MeshDescription Terrain() {
  // 158 × 158 cells of two faces give the 49,928 faces, and the 25,281 vertices keep each index
  // within the uint16_t casts below.
  const uint32_t n = 159;
  MeshDescription d;
  d.sName = "terrain";
  d.vTextures.push_back({"ground", 8, 8, 0xff40a040, {}});
  for (uint32_t j = 0; j < n; ++j)
    for (uint32_t i = 0; i < n; ++i) {
      d.AddVertex(float(i), float(j), std::sin(float(i) * 0.1f) * std::cos(float(j) * 0.13f) * 4.0f);
      d.AddUv(float(i) / 8, float(j) / 8);
    }
  for (uint32_t j = 0; j + 1 < n; ++j)
    for (uint32_t i = 0; i + 1 < n; ++i) {
      // Vertices lie row by row, so i = 2, j = 1 gives corners 161, 162, 320 and 321. Both faces
      // wind the same way and share the edge from b to c.
      uint32_t a = i + n * j, b = a + 1, c = a + n, e = c + 1;
      d.AddFace(uint16_t(a), uint16_t(c), uint16_t(b), 0, a, c, b);
      d.AddFace(uint16_t(b), uint16_t(c), uint16_t(e), 0, b, c, e);
    }
  return d;
}

struct TerrainFile {
  std::string path;
  TerrainFile() {
    // The process id keeps simultaneous runs out of each other's folder, which the destructor
    // removes whole.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sarvok-bench-mesh-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "terrain.mesh").string();
    WriteMesh(Terrain(), path);
  }
  ~TerrainFile() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
  }
};

const TerrainFile& File() {
  static TerrainFile f;
  return f;
}

// The same bytes read and copied field by field twice: the floor the loader
// is measured against.
void CopyFields(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& out) {
  CByteReader r(bytes.data(), bytes.size());
  // Rounds down to whole words, so the reads stay inside the buffer: 10 bytes give 2 words and the
  // last 2 bytes are left.
  out.resize(bytes.size() / 4);
  for (uint32_t& w : out) w = r.U32();
}

}  // namespace

static void BM_MeshLoadTerrain50k(benchmark::State& state) {
  const std::string& path = File().path;
  for (auto _ : state) {
    ShadedMesh m;
    bool ok = m.Load(path.c_str(), nullptr, 0, false, false, false);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_MeshLoadTerrain50k)->Unit(benchmark::kMillisecond);

static void BM_MeshReadAndCopyFieldsTwice(benchmark::State& state) {
  const std::string& path = File().path;
  std::vector<uint32_t> a, b;
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(path, bytes);
    CopyFields(bytes, a);
    CopyFields(bytes, b);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_MeshReadAndCopyFieldsTwice)->Unit(benchmark::kMillisecond);

namespace {
std::vector<TVector3> Directions() {
  plat::SRand(3);
  std::vector<TVector3> v(4096);
  for (TVector3& d : v) {
    // Maps 0 to -1 and 32767 to 1.
    d.Set(float(plat::Rand()) / 16383.5f - 1, float(plat::Rand()) / 16383.5f - 1, float(plat::Rand()) / 16383.5f - 1);
    if (!d.Normalize()) d.Set(0, 0, 1);
  }
  return v;
}
}  // namespace

static void BM_QuantizeNormalLinear(benchmark::State& state) {
  std::vector<TVector3> dirs = Directions();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(QuantizeNormalLinear(dirs[i++ & 4095]));
}
BENCHMARK(BM_QuantizeNormalLinear);

static void BM_QuantizeNormal(benchmark::State& state) {
  std::vector<TVector3> dirs = Directions();
  // One call ahead of the loop keeps any first-use setup out of the timing.
  QuantizeNormal(dirs[0]);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(QuantizeNormal(dirs[i++ & 4095]));
}
BENCHMARK(BM_QuantizeNormal);

// Average cache miss ratio of a 16-entry vertex cache over the terrain, in
// authored face order and in the order the section build leaves.
static void BM_SectionOrderCacheMissRatio(benchmark::State& state) {
  MeshDescription d = Terrain();
  std::vector<unsigned> before;
  for (const auto& f : d.vFaces) before.insert(before.end(), {f.v[0], f.v[1], f.v[2]});
  const size_t vertices = d.vPositions.size();
  float acmrBefore = 0, acmrAfter = 0;
  for (auto _ : state) {
    ShadedMesh m;
    BuildMesh(d, m);
    std::vector<unsigned> after(m.vIndices.begin(), m.vIndices.end());
    // The ratio is vertices transformed per triangle: 3 is the worst, and this terrain cannot go
    // below 25,281 / 49,928, about 0.51. Each order is measured with its own vertex count, as the
    // build may change it.
    acmrBefore = meshopt_analyzeVertexCache(before.data(), before.size(), vertices, 16, 0, 0).acmr;
    acmrAfter = meshopt_analyzeVertexCache(after.data(), after.size(), m.uVertexCount, 16, 0, 0).acmr;
  }
  state.counters["acmr_authored"] = acmrBefore;
  state.counters["acmr_sections"] = acmrAfter;
}
BENCHMARK(BM_SectionOrderCacheMissRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
