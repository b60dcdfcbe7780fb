/*
 * Exercises CMeshSpriteSet from its bytes to its owner: converting pixels, refusing short files,
 * finding a set's file from the mesh name, and attaching sets when a ShadedMesh loads. SpriteFile
 * builds the bytes that the reading, lookup and loading tests share. The last two tests cover
 * effects, which a set owns and deletes, and which a registered source can add when the set is
 * given an instance. The rasterizer and the effect source stay registered between calls, so the
 * tests that set them put null back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/sprite/MeshSpriteSet.h"
#include "support/RecordingRasterizer.h"
#include "support/TempDir.h"

namespace {
// A set of one block whose first pixel is given, two entries and an index
// table of three values.
std::vector<uint8_t> SpriteFile(uint16_t firstPixel, uint32_t values = 3) {
  CByteWriter w;
  // The index table starts after 16 header bytes, one block of 256 two-byte pixels and two
  // four-byte values, at 536.
  const uint32_t table = 16 + 512 + 8;
  w.U32(7), w.U32(1), w.U32(2), w.U32(table);
  w.U16(firstPixel);
  for (int i = 1; i < 256; ++i) w.U16(uint16_t(i));
  w.U32(11), w.U32(12);
  // The fifth of these six numbers says how many values follow them, so the table holds 6 + 3 = 9
  // numbers.
  for (uint32_t k = 0; k < 6; ++k) w.U32(k == 4 ? values : 100 + k);
  for (uint32_t k = 0; k < 3; ++k) w.U32(200 + k);
  return w.Buffer();
}
}  // namespace

TEST(MeshSpriteSetTest, PixelsFollowTheScreenFormat) {
  CMeshSpriteSet set;
  std::vector<uint8_t> bytes = SpriteFile(0x7fff);
  ASSERT_TRUE(set.ReadFromMemory(bytes.data(), bytes.size(), 16));
  // White in 5-5-5 widens to 0xf800 | 0x07c0 | 0x001f = 0xffdf in 5-6-5: the added lowest green
  // bit stays 0.
  EXPECT_EQ(set.vPixelBlocks[0][0], 0xffdf);
  EXPECT_EQ(set.vValues, (std::vector<uint32_t>{11, 12}));
  EXPECT_EQ(set.vIndexTable.size(), 9u);
  EXPECT_EQ(set.vIndexTable[8], 202u);
  // Reading again into the same set replaces its contents; at these depths the pixels stay as
  // stored.
  for (uint32_t depth : {15u, 32u}) {
    ASSERT_TRUE(set.ReadFromMemory(bytes.data(), bytes.size(), depth));
    EXPECT_EQ(set.vPixelBlocks[0][0], 0x7fff);
  }
}

TEST(MeshSpriteSetTest, FilesShorterThanTheirHeaderSaysAreRefused) {
  const std::vector<uint8_t> good = SpriteFile(1);
  CMeshSpriteSet set;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The cuts fall in different parts of the 572 bytes: 12 is inside the header, 300 inside the
  // pixels, and the last one drops a table value. A count of 0x40000000 times four bytes is 2^32,
  // which would wrap to 0 in 32-bit arithmetic and seem to fit.
  std::vector<Case> cases = {{"header", {good.begin(), good.begin() + 12}},
                             {"blocks", {good.begin(), good.begin() + 300}},
                             {"values", {good.begin(), good.end() - 4}},
                             {"too many values", SpriteFile(1, 0x40000000u)}};
  std::vector<uint8_t> farTable = good;
  // These are the low bytes of the table offset, so 536 becomes 65535.
  farTable[12] = 0xff, farTable[13] = 0xff;
  cases.push_back({"table beyond the end", farTable});
  for (const Case& c : cases) {
    EXPECT_FALSE(set.ReadFromMemory(c.bytes.data(), c.bytes.size(), 16)) << c.what;
    // A refused read must leave nothing half filled, even when the blocks themselves were
    // complete.
    EXPECT_TRUE(set.vPixelBlocks.empty() && set.vValues.empty() && set.vIndexTable.empty()) << c.what;
  }
}

TEST(MeshSpriteSetTest, CompanionNamesAreFoundBesideTheMeshOrInHighDetail) {
  CTempDir dir;
  dir.Write("a.spr", SpriteFile(1));
  dir.Write("b.SHAD", SpriteFile(1));
  dir.Write("highdetail/c.spr", SpriteFile(1));
  EXPECT_EQ(FindMeshSpriteSetFile(dir.File("a.MESH"), ".spr"), dir.File("a.spr"));
  // The name is cut at its first .mesh, whatever follows, so this also leads to a.spr.
  EXPECT_EQ(FindMeshSpriteSetFile(dir.File("a.mesh/b.mesh"), ".spr"), dir.File("a.spr"));
  EXPECT_NE(FindMeshSpriteSetFile(dir.File("b.mesh"), ".shad"), "");
  EXPECT_EQ(FindMeshSpriteSetFile(dir.File("c.mesh"), ".spr"), dir.Path() + "\\highdetail\\c.spr");
  EXPECT_EQ(FindMeshSpriteSetFile(dir.File("d.mesh"), ".spr"), "");
  // Here a.spr does exist, but a name without .mesh has no companion.
  EXPECT_EQ(FindMeshSpriteSetFile(dir.File("a.msh"), ".spr"), "");
  EXPECT_EQ(FindMeshSpriteSetFile("a.mesh", ".spr"), "");
  // Names that would not fit the set's 260 characters are not looked up.
  std::string deep = dir.Path() + "/" + std::string(300, 'x') + ".mesh";
  EXPECT_EQ(FindMeshSpriteSetFile(deep, ".spr"), "");
}

TEST(MeshSpriteSetTest, LoadingAMeshAttachesItsSetsAndReleaseDropsThem) {
  CTempDir dir;
  MeshDescription d;
  d.sName = "statue";
  d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0);
  d.AddUv(0, 0);
  d.AddFace(0, 1, 2, -1, 0, 0, 0);
  ASSERT_TRUE(WriteMesh(d, dir.File("statue.mesh")));
  dir.Write("statue.spr", SpriteFile(0x7fff));
  CRecordingRasterizer screen;  // 16 bits, 5-6-5
  // Registered before Load, because the set's pixels are converted for this screen while loading.
  SetMeshSpriteSetRasterizer(&screen);
  ShadedMesh mesh;
  ASSERT_TRUE(mesh.Load(dir.File("statue.mesh").c_str(), nullptr, 0, false, false, true));
  ASSERT_NE(mesh.pSpriteSet, nullptr);
  EXPECT_EQ(mesh.pShadowSpriteSet, nullptr);
  EXPECT_EQ(mesh.pSpriteSet->pOwningMesh, &mesh);
  EXPECT_EQ(mesh.pSpriteSet->vPixelBlocks[0][0], 0xffdf);
  EXPECT_TRUE(mesh.pSpriteSet->uObjectFlags & ObjectFlags::Renderable);

  // A second load finds the shadow set that appeared and loses the other.
  std::filesystem::remove(dir.File("statue.spr"));
  dir.Write("statue.shad", SpriteFile(1));
  ASSERT_TRUE(mesh.Load(dir.File("statue.mesh").c_str(), nullptr, 0, false, false, true));
  EXPECT_EQ(mesh.pSpriteSet, nullptr);
  ASSERT_NE(mesh.pShadowSpriteSet, nullptr);
  mesh.Release();
  EXPECT_EQ(mesh.pShadowSpriteSet, nullptr);
  // The screen is a local of this test, so its pointer must not stay registered once the test
  // ends.
  SetMeshSpriteSetRasterizer(nullptr);
}

TEST(MeshSpriteSetTest, EffectsAreDrawnAfterTheSetAndDeletedWithIt) {
  struct CCountingEffect : CMeshEffect {
    int* draws;
    int* deaths;
    CCountingEffect(int* a, int* b) : draws(a), deaths(b) {}
    ~CCountingEffect() override { ++*deaths; }
    void Draw(CRenderManager*) override { ++*draws; }
  };
  // The counters are declared outside the block because the effect's destructor still writes to
  // them when the set goes at its end.
  int draws = 0, deaths = 0;
  {
    CMeshSpriteSet set;
    set.AddEffect(new CCountingEffect(&draws, &deaths));
    set.AddEffect(nullptr);
    set.DrawEffects(nullptr);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(set.GetEffects().size(), 1u);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(MeshSpriteSetTest, TheRegisteredSourceGivesAnInstanceItsEffectsWhichGoBeforeIt) {
  // Static, because member functions of local classes cannot use the test's automatic variables.
  // It therefore keeps its entries if the test runs again in one process, hence the clear.
  static std::vector<std::string> events;
  events.clear();
  struct CLoggingEffect : CMeshEffect {
    CMeshInstance* pInstance;
    explicit CLoggingEffect(CMeshInstance* i) : pInstance(i) {}
    ~CLoggingEffect() override { events.push_back("effect deleted"); }
    void Update(float) override { events.push_back("update"); }
    void Draw(CRenderManager*) override { events.push_back("draw"); }
  };
  struct CLoggingInstance : CMeshInstance {
    ~CLoggingInstance() override { events.push_back("instance deleted"); }
  };
  SetMeshEffectSource([](CMeshInstance* instance, MeshEffectSink add, void* owner) {
    // The source never sees the set itself, only an opaque owner that it passes back to the sink
    // along with the new effect.
    add(owner, new CLoggingEffect(instance));
  });
  {
    CMeshSpriteSet set;
    set.SetInstance(std::make_unique<CLoggingInstance>());
    ASSERT_EQ(set.GetEffects().size(), 1u);
    EXPECT_EQ(static_cast<CLoggingEffect*>(set.GetEffects()[0])->pInstance, set.pInstance.get());
    set.Update(0.1f);
    set.DrawEffects(nullptr);
  }
  SetMeshEffectSource(nullptr);
  // The effect holds a plain pointer to its instance, so the set has to delete its effects first
  // or that pointer would dangle.
  EXPECT_EQ(events, (std::vector<std::string>{"update", "draw", "effect deleted", "instance deleted"}));
  // Without a source an instance brings no effects.
  CMeshSpriteSet plain;
  plain.SetInstance(std::make_unique<CMeshInstance>());
  EXPECT_TRUE(plain.GetEffects().empty());
}
