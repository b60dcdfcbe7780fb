/*
 * Exercises the vlights.bin cache of static vertex lighting: building it, reading it back,
 * refusing damaged or mismatched data and sharing one file between scenes. CLevel sets up two
 * floor meshes whose lit corner colour is known, 0xff404040. Tests overwrite the colours with a
 * marker before a load, so the colours afterwards tell whether the load wrote to the instances.
 * Files live in a temporary directory, and their bytes are compared or edited directly.
 */
#include "scene/lighting/StaticLightsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "support/TempDir.h"

namespace {
// Makes a 4 × 4 square of two triangles. The stamp word fills the first 4 bytes of a 16-byte
// reference attribute, so two floors with equal geometry still differ in their stamp.
MeshDescription Floor(const char* name, uint32_t stampWord) {
  MeshDescription d;
  d.sName = name;
  d.vTextures.push_back({std::string(name) + "_tex", 8, 8, 0xff808080u, {}});
  d.AddVertex(0, 0, 0);
  d.AddVertex(4, 0, 0);
  d.AddVertex(4, 4, 0);
  d.AddVertex(0, 4, 0);
  uint32_t u = d.AddUv(0, 0);
  d.AddFace(0, 2, 1, 0, u, u, u);
  d.AddFace(0, 3, 2, 0, u, u, u);
  for (auto& f : d.vFaces) f.color[0] = f.color[1] = f.color[2] = 0xff808080u;
  MeshDescription::Attribute stamp;
  stamp.iType = meshattr::kReference;
  stamp.vData.assign(16, 0);
  std::memcpy(stamp.vData.data(), &stampWord, 4);
  d.vAttributes.push_back(stamp);
  return d;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Two static floor meshes lit by one grey ambient light; the second one at
// secondAt along x.
struct CLevel {
  // relight is handed to InitFromMesh and decides whether the floors take part in the lighting
  // file; secondAt moves the second floor's box, which is part of what a file is matched against.
  explicit CLevel(bool relight = true, float secondAt = 10.0f) : lights(&tree) {
    ResetRenderGlobals();
    tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
    ambient = std::make_unique<CAmbientLight>(TVector3(0.5f, 0.5f, 0.5f),
                                              TAabb(TVector3(-60, -60, -60), TVector3(60, 60, 60)), lightflag::kOn,
                                              0.0f);
    lights.AddLight(ambient.get());
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(BuildMesh(Floor(i ? "floor_b" : "floor_a", 100u + uint32_t(i)), meshes[i]));
      TMatrix4 m;
      TTransform t = TTransform::Identity();
      t.origin.Set(i ? secondAt : 0.0f, 0, 0);
      t.ToMatrix4(m);
      EXPECT_TRUE(instances[i].InitFromMesh(&meshes[i], false, false, relight, 0.5f, 1.5f, &m, true, nullptr));
      objects[i].pMeshInstance = &instances[i];
      objects[i].uObjectFlags = ObjectFlags::StaticTerrain;
      instances[i].GetWorldBounds(objects[i].box, true);
      EXPECT_TRUE(tree.Insert(&objects[i]));
    }
  }
  ~CLevel() {
    // The tree and the manager were given raw pointers, so both let go of them here, while the
    // members are still alive.
    for (auto& o : objects) tree.Remove(&o);
    lights.RemoveLight(ambient.get());
  }
  // 0x12345678 is a marker that the lighting in these tests does not produce; where it survives,
  // nothing was written.
  void ScrambleColours() {
    for (auto& i : instances) std::fill(i.vCornerColours.begin(), i.vCornerColours.end(), 0x12345678u);
  }
  bool AllColoursAre(uint32_t argb) const {
    for (const auto& i : instances)
      for (uint32_t c : i.vCornerColours)
        if (c != argb) return false;
    return true;
  }

  COctree tree;
  CLightManager lights;
  std::unique_ptr<CAmbientLight> ambient;
  ShadedMesh meshes[2];
  CMeshInstance instances[2];
  CBoundedObject objects[2];
};
}  // namespace

TEST(StaticLightsFile, BuiltOnceThenReadBackWithoutRecomputing) {
  CTempDir dir;
  const std::string folder = dir.Path() + "/";
  CLevel level;
  ASSERT_TRUE(LoadOrBuildStaticLights(&level.tree, &level.lights, folder.c_str()));
  // 0x80 × 0.5 in every channel, alpha kept.
  EXPECT_TRUE(level.AllColoursAre(0xff404040u));
  const std::vector<uint8_t> first = ReadAll(folder + "vlights.bin");
  // Both floors have the same geometry, so the size for one instance holds for the other.
  const size_t perMesh = level.instances[0].GetStaticLightingSize(true);
  EXPECT_EQ(first.size(), kStaticLightsHeaderSize + 2 * (kStaticLightsRecordHead + perMesh));

  // A brighter light would give other colours: the cache must be what is used.
  level.ambient->colour.Set(1, 1, 1);
  level.ScrambleColours();
  // Recomputing with the light at 1 would leave 0x80 as 0x80 instead of halving it, so 0x40 here
  // proves that the file was read.
  ASSERT_TRUE(LoadOrBuildStaticLights(&level.tree, &level.lights, folder.c_str()));
  EXPECT_TRUE(level.AllColoursAre(0xff404040u));
  EXPECT_EQ(ReadAll(folder + "vlights.bin"), first);
}

TEST(StaticLightsFile, DamagedFilesFailAndAreRebuilt) {
  CTempDir dir;
  const std::string folder = dir.Path() + "/";
  const std::string path = folder + "vlights.bin";
  std::vector<uint8_t> good;
  {
    CLevel level;
    BuildStaticLightsImage(&level.tree, &level.lights, good);
  }
  // The edits below reach byte 36 and cut 4 bytes off the end, so the image must be long enough
  // for them.
  ASSERT_GT(good.size(), 60u);
  // The edits imply the layout: version at byte 0, light shift at 4, record count at 8, and from
  // byte 12 the first record, a 24-byte box followed by the mesh stamp at 36. Setting byte 10 to
  // 0xff adds 255 × 65536 = 16,711,680 to the little-endian count.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"header cut", [](auto& b) { b.resize(8); }},
      {"other version", [](auto& b) { b[0] = 3; }},
      {"other light shift", [](auto& b) { b[4] = 1; }},
      {"count beyond the file", [](auto& b) { b[10] = 0xff; }},
      {"one record short", [](auto& b) { b.erase(b.end() - 4, b.end()); }},
      {"bytes after the last record", [](auto& b) { b.push_back(0); }},
      {"box moved", [](auto& b) { b[12] ^= 0x01; }},
      {"other mesh stamp", [](auto& b) { b[12 + 24] ^= 0x01; }},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so one kind of damage does not carry over to the next.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    dir.Write("vlights.bin", bytes);
    CLevel level;
    EXPECT_FALSE(LoadStaticLights(&level.tree, path.c_str())) << c.what;
    level.ScrambleColours();
    EXPECT_TRUE(LoadOrBuildStaticLights(&level.tree, &level.lights, folder.c_str())) << c.what;
    EXPECT_TRUE(level.AllColoursAre(0xff404040u)) << c.what;
    // The rebuild must also replace the damaged file, byte for byte equal to the image made in
    // memory.
    EXPECT_EQ(ReadAll(path), good) << c.what;
  }
}

TEST(StaticLightsFile, RecordsSizedForOtherGeometryAreRefused) {
  CTempDir dir;
  const std::string path = dir.File("vlights.bin");
  std::vector<uint8_t> image;
  {
    CLevel level;
    BuildStaticLightsImage(&level.tree, &level.lights, image);
  }
  // Same boxes and stamps, but the meshes now hold a face more than the
  // file's blocks were written for: the sizes come from the file, so the
  // records no longer add up and nothing is read past the end.
  CLevel level;
  const size_t before = level.instances[0].GetStaticLightingSize(true);
  level.meshes[0].vFaces.push_back(level.meshes[0].vFaces[0]);
  level.meshes[0].uFaceCount += 1;
  // Three corner colours go with each face, so this array grows along with vFaces and uFaceCount.
  level.instances[0].vCornerColours.resize(level.meshes[0].uFaceCount * 3);
  ASSERT_GT(level.instances[0].GetStaticLightingSize(true), before);
  dir.Write("vlights.bin", image);
  level.ScrambleColours();
  EXPECT_FALSE(LoadStaticLights(&level.tree, path.c_str()));
  EXPECT_TRUE(level.AllColoursAre(0x12345678u));
}

TEST(StaticLightsFile, MeshesThatDoNotRelightGiveAnEmptyFileThatLoads) {
  CTempDir dir;
  const std::string path = dir.File("vlights.bin");
  CLevel level(false);
  level.ScrambleColours();
  ASSERT_TRUE(SaveStaticLights(&level.tree, &level.lights, path.c_str()));
  EXPECT_EQ(ReadAll(path).size(), kStaticLightsHeaderSize);
  EXPECT_TRUE(LoadStaticLights(&level.tree, path.c_str()));
  EXPECT_TRUE(level.AllColoursAre(0x12345678u));
}

TEST(StaticLightsFile, AnUnwritablePathFailsCleanly) {
  CLevel level;
  EXPECT_FALSE(SaveStaticLights(&level.tree, &level.lights, "/nonexistent-dir/for/sure/vlights.bin"));
  // The combined call reports the failed write too, even though the scene itself can be lit.
  EXPECT_FALSE(LoadOrBuildStaticLights(&level.tree, &level.lights, "/nonexistent-dir/for/sure/"));
}

TEST(StaticLightsFile, ChallengesSharingAnArenaReuseOneFileForWhatTheyShare) {
  CTempDir dir;
  const std::string path = dir.File("vlights.bin");
  // The first floor is the arena's; the second is each challenge's own and
  // lies elsewhere in each.
  CLevel first(true, 10.0f), second(true, 30.0f);
  // Instances in these lists are left out when saving and skipped when loading, so the file holds
  // one record, for the shared floor.
  CMeshInstance* const firstOwn[] = {&first.instances[1]};
  CMeshInstance* const secondOwn[] = {&second.instances[1]};
  ASSERT_TRUE(SaveStaticLights(&first.tree, &first.lights, path.c_str(), firstOwn));
  const std::vector<uint8_t> file = ReadAll(path);
  EXPECT_EQ(file.size(), kStaticLightsHeaderSize + kStaticLightsRecordHead + first.instances[0].GetStaticLightingSize(true));

  second.ScrambleColours();
  ASSERT_TRUE(LoadStaticLights(&second.tree, path.c_str(), secondOwn));
  EXPECT_EQ(second.instances[0].vCornerColours[0], 0xff404040u);
  EXPECT_EQ(second.instances[1].vCornerColours[0], 0x12345678u) << "the file lights only what is shared";
  // A challenge's own mesh gets its colours from a direct computation instead, with the same
  // result.
  LightStaticRoot(&second.instances[1], &second.lights);
  EXPECT_TRUE(second.AllColoursAre(0xff404040u));

  // A file that holds one challenge's own mesh is stale for the other.
  ASSERT_TRUE(SaveStaticLights(&first.tree, &first.lights, path.c_str()));
  EXPECT_FALSE(LoadStaticLights(&second.tree, path.c_str(), secondOwn));
}
