/*
 * Checks meshes as files: that writing and reading lose nothing, how companion files are named and
 * filled, and how older files are brought up to date. Upgrade tests build a current mesh, take
 * away a block or clear a flag, write the result and load it. Loading fills in what is absent and
 * rewrites the file, so these tests compare the bytes on disk before and after. Several then load
 * the file a second time, where no further update may be logged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PlatformFile.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/MeshTestUtil.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"

using namespace meshtest;

namespace {

// The success of the read is not passed on, so a test that needs the file to exist has to check
// that bytes came back.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadWholeFile(path, b);
  return b;
}

// Loads with textures, which the fifth argument asks for, and hands back what was logged. It
// captures stderr itself, so it must not be called while a capture is open. The result is kept in
// a variable so that the capture ends on failure too.
bool Load(ShadedMesh& m, const std::string& path, std::string* log = nullptr) {
  testing::internal::CaptureStderr();
  bool ok = m.Load(path.c_str(), nullptr, 0, false, true, false);
  std::string out = testing::internal::GetCapturedStderr();
  if (log) *log = out;
  return ok;
}

}  // namespace

TEST(MeshFile, EveryBlockSurvivesAWriteAndAReadByteForByte) {
  std::vector<uint8_t> img = Image(Everything());
  ASSERT_FALSE(img.empty());
  ShadedMesh m;
  ASSERT_TRUE(m.ReadBody(img.data(), img.size()));
  // The size worked out in advance must agree with the bytes written.
  EXPECT_EQ(m.GetFileSize(), img.size());
  EXPECT_EQ(WriteImage(m), img);
  // Every block is present, so this round trip covers each reader.
  const uint32_t wanted = meshflag::kCurrentForm | meshflag::kPatch | meshflag::kKeyTracks | meshflag::kSkin |
                          meshflag::kAttributeBones;
  // Compared with the whole mask, since a plain test of the AND would pass with a single one of
  // these flags set.
  EXPECT_EQ(m.uFlags & wanted, wanted);
  EXPECT_TRUE(m.pFaceGroups);
  EXPECT_EQ(m.vSmoothing.size(), m.uFaceCount);
  // One normal per face for each of the two frames.
  EXPECT_EQ(m.vAllFaceNormals.size(), size_t(m.uFaceCount) * 2);
  EXPECT_EQ(m.uFrameCount, 2u);
  EXPECT_EQ(m.vChildAttachment, std::vector<uint32_t>{0});
  EXPECT_GE(m.FindAttributeByName("STRING,CIRCLE"), 0);
  int attr = m.FindAttributeByType(4);
  ASSERT_GE(attr, 0);
  EXPECT_EQ(m.GetAttributeBone(attr), 1);
  // An attribute has one transform per frame.
  EXPECT_EQ(m.vFrameTransforms[size_t(attr)].size(), 2u);
  ASSERT_TRUE(m.pSkin);
  EXPECT_EQ(m.pSkin->GetBoneCount(), 2u);
  EXPECT_EQ(m.pSkin->FindBone("arm", 7), 1);
  ASSERT_TRUE(m.pKeyTracks);
  EXPECT_NE(m.pKeyTracks->FindTrack("arm", 7), nullptr);
  ASSERT_TRUE(m.pPatch);
  EXPECT_EQ(m.pPatch->vSections[0].vItems[0][35], 9);
  int clips = m.FindAttributeByType(meshattr::kClipTable);
  ASSERT_GE(clips, 0);
  AnimationClipTable table;
  // A clip table is kept as raw attribute bytes and only decoded on demand, here with a reader of
  // its own.
  CByteReader r(m.vAttributes[size_t(clips)].vData.data(), m.vAttributes[size_t(clips)].vData.size());
  ASSERT_TRUE(table.Read(r));
  EXPECT_NE(table.FindClip("WALK"), nullptr);
}

TEST(MeshFile, WrittenMeshLoadsWithoutRewriteAndWritesBackIdentically) {
  CTempDir dir;
  std::string path = dir.File("everything.mesh");
  ASSERT_TRUE(WriteMesh(Everything(), path));
  // Taken before the load, since a load may rewrite files. The comparison after it proves that a
  // current mesh is left untouched on disk.
  std::vector<uint8_t> top = ReadAll(path), child = ReadAll(dir.File("everything-a.mesh"));
  std::vector<uint8_t> pack = ReadAll(dir.File("everything_materials.mob"));
  ASSERT_FALSE(child.empty());
  ASSERT_FALSE(pack.empty());

  ShadedMesh m;
  std::string log;
  ASSERT_TRUE(Load(m, path, &log));
  EXPECT_EQ(log.find("Updating"), std::string::npos) << log;
  EXPECT_EQ(log.find("Optimizing"), std::string::npos) << log;
  EXPECT_EQ(ReadAll(path), top);
  ASSERT_EQ(m.vChildren.size(), 1u);
  // A loaded child points back to the mesh that owns it and knows its place in the list.
  EXPECT_EQ(m.vChildren[0]->GetTop(), &m);
  EXPECT_EQ(m.vChildren[0]->GetChildIndex(), 0);
  ASSERT_NE(m.GetSlotTexture(0), nullptr);
  ASSERT_NE(m.GetSlotTexture(1), nullptr);
  EXPECT_EQ(m.GetFaceTexture(1), m.GetSlotTexture(1));

  CByteWriter w;
  // The body holds the top mesh alone. The child is written separately below and compared with its
  // own file.
  m.WriteBody(w);
  EXPECT_EQ(w.Buffer(), top);
  CByteWriter wc;
  m.vChildren[0]->WriteBody(wc);
  EXPECT_EQ(wc.Buffer(), child);
}

// A damaged grid companion is refused with the reader's reason and its
// file's name; the mesh itself loads.
TEST(MeshFile, ARefusedGridCompanionIsNamed) {
  CTempDir dir;
  const std::string path = dir.File("terrain.mesh");
  ASSERT_TRUE(WriteMesh(Everything(), path));
  const struct {
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {{1, 0, 0, 0}, "truncated header"},
      {[] {
         std::vector<uint8_t> b(28, 0);
         b[0] = 2, b[4] = 0xff, b[8] = 0xff;  // 255 x 255 cells in no bytes
         return b;
       }(),
       "cell count exceeds the file"},
  };
  // Each round overwrites the same companion beside the one mesh, so only the grid bytes differ
  // between cases.
  for (const auto& c : cases) {
    dir.Write("terrain.vxl", c.bytes);
    ShadedMesh m;
    std::string log;
    EXPECT_TRUE(Load(m, path, &log)) << c.why;
    // Searched for as one string, so the reason must come directly before the message with the
    // file's name.
    EXPECT_NE(log.find(std::string("Grid data refused: ") + c.why + "\nShadedMesh: '" + dir.File("terrain.vxl") +
                       "' was refused"),
              std::string::npos)
        << log;
  }
}

TEST(MeshFile, MaterialPackEntriesFollowTheSlotsAndAnEmptySlotHasNoBytes) {
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(Cube(3), m));
  // Empties the middle slot. The entries after it must still line up with their slots, so an empty
  // slot keeps its entry.
  m.SetTexture(1, nullptr);
  std::vector<uint8_t> pack;
  ASSERT_TRUE(m.BuildMaterialPack(pack));
  EXPECT_EQ(Word(pack, 0), 1u);
  ASSERT_EQ(Word(pack, 4), 3u);
  // The pack starts with two words, the second being the entry count. Entries of 76 bytes follow:
  // a 64-byte name and three words, of which word 1 is the data's offset and word 2 its size.
  auto entry = [&](int k, size_t field) { return Word(pack, 8 + 76 * size_t(k) + 64 + 4 * field); };
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.data()) + 8 + 76), "Texture1.map");
  EXPECT_EQ(entry(1, 0), 1u);
  EXPECT_EQ(entry(1, 2), 0u);
  // An entry without bytes does not move the write position, so the next one starts at the same
  // offset.
  EXPECT_EQ(entry(1, 1), entry(2, 1));
  // Data starts right behind the directory, at 8 + 3 × 76 = 236, and the last entry ends exactly
  // at the end of the pack.
  EXPECT_EQ(entry(0, 1), 8u + 3 * 76);
  EXPECT_EQ(entry(2, 1) + entry(2, 2), pack.size());
}

TEST(MeshFile, PackNameComesFromTheFileNameNotADottedFolder) {
  // Only the part after the last separator counts, and it is cut at its first dot: tree.big.mesh
  // gives tree, while the dot in v1.2 plays no part. Both kinds of slash separate folders.
  EXPECT_EQ(ShadedMesh::MakeMaterialPackName("data/v1.2/tree.big.mesh"), "tree_materials.mob");
  EXPECT_EQ(ShadedMesh::MakeMaterialPackName("data\\arena.old\\terrain.mesh"), "terrain_materials.mob");
  std::string longName(80, 'x');
  longName.append(".mesh");
  // Overlong names are cut to 63 characters.
  EXPECT_EQ(ShadedMesh::MakeMaterialPackName(longName).size(), 63u);
}

TEST(MeshFile, ChildFilesAreNamedInBaseTwentySixAndNotLoadedAlone) {
  EXPECT_EQ(ShadedMesh::MakeChildSuffix(0), "a");
  EXPECT_EQ(ShadedMesh::MakeChildSuffix(25), "z");
  // Plain base 26 with a as the digit 0: 26 is 1 × 26 + 0, which reads ba, so aa never follows z.
  EXPECT_EQ(ShadedMesh::MakeChildSuffix(26), "ba");
  EXPECT_EQ(ShadedMesh::MakeChildFileName("data/tree.mesh", 1), "data/tree-b.mesh");
  EXPECT_TRUE(ShadedMesh::IsChildFileName("tree-a.mesh"));
  EXPECT_FALSE(ShadedMesh::IsChildFileName("tree.mesh"));

  CTempDir dir;
  ASSERT_TRUE(WriteMesh(Everything(), dir.File("tree.mesh")));
  ShadedMesh child;
  // The file exists and was just written with its parent; it is refused for its child name.
  EXPECT_FALSE(child.Load(dir.File("tree-a.mesh").c_str(), nullptr, 0, false, false, false));
}

TEST(MeshFile, MappedLoadReadsTheSameMesh) {
  CTempDir dir;
  std::string path = dir.File("cube.mesh");
  ASSERT_TRUE(WriteMesh(Cube(), path));
  ShadedMesh a, b;
  // The fourth argument selects the mapped read. Both ways must give meshes that write the same
  // bytes.
  ASSERT_TRUE(a.Load(path.c_str(), nullptr, 0, true, false, false));
  ASSERT_TRUE(b.Load(path.c_str(), nullptr, 0, false, false, false));
  EXPECT_EQ(WriteImage(a), WriteImage(b));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(a.Load(dir.File("missing.mesh").c_str(), nullptr, 0, true, false, false));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error Loading File"), std::string::npos);
}

// ---- upgrades of older files

namespace {

// Block 6 starts after indices, positions, face records, uvs and face normals.
size_t LightNormalBlockAt(const ShadedMesh& m) {
  uint64_t F = m.uFaceCount, V = m.uVertexCount, N = m.uFrameCount;
  return 240 + 6 * F + 12 * V * N + 40 * F + 8 * m.vUvs.size() + (m.vAllFaceNormals.empty() ? 0 : 12 * F * N);
}

// What one load of an older file did: its log, and the file's bytes afterwards.
struct Upgraded {
  std::string log;
  bool rewritten;
  std::vector<uint8_t> after;
};

// Stores the image as old.mesh and loads it. A rewrite is recognised by changed bytes, so one that
// wrote the same content would count as none.
Upgraded LoadOld(const CTempDir& dir, const std::vector<uint8_t>& img, ShadedMesh& m) {
  std::string path = dir.Write("old.mesh", img);
  Upgraded u;
  EXPECT_TRUE(Load(m, path, &u.log)) << u.log;
  u.after = ReadAll(path);
  u.rewritten = u.after != img;
  return u;
}

}  // namespace

TEST(MeshUpgrade, OlderVersionIsReadLoggedAndRewrittenOnce) {
  CTempDir dir;
  std::vector<uint8_t> img = Image(Cube());
  // Only the version word is made older; the content is already current. The version by itself
  // must be enough for an update.
  SetWord(img, 0, 51);
  ShadedMesh m;
  Upgraded u = LoadOld(dir, img, m);
  EXPECT_NE(u.log.find("Updating Mesh Version from 51 to 52"), std::string::npos);
  EXPECT_NE(u.log.find("Updating Mesh File"), std::string::npos);
  EXPECT_EQ(Word(u.after, 0), 52u);
  ShadedMesh again;
  std::string log;
  ASSERT_TRUE(Load(again, dir.File("old.mesh"), &log));
  EXPECT_EQ(log.find("Updating Mesh File"), std::string::npos);
}

TEST(MeshUpgrade, OldLightNormalsAreSkippedAndRecomputed) {
  ShadedMesh cube;
  ASSERT_TRUE(BuildMesh(Cube(), cube));
  const uint32_t L = uint32_t(cube.vLightNormals.size());
  EXPECT_EQ(L, 24u);  // three per corner of a cube at a 60 degree crease
  size_t at = LightNormalBlockAt(cube);
  // An old file: the light normals in their old form, which is skipped.
  cube.vLightNormals.clear();
  cube.vLightNormalCorners.clear();
  cube.vAllLightNormalValues.clear();
  // The image is written with an empty light normal block, so the bytes of the old form can be put
  // in at its place.
  std::vector<uint8_t> img = WriteImage(cube);
  // The old block takes 12 bytes per face and 24 per light normal: 144 + 576 = 720 bytes for this
  // cube. The filler 0xab stands for no usable normals, so blocks after it only load correctly if
  // exactly these bytes are skipped.
  img.insert(img.begin() + ptrdiff_t(at), size_t(12 * cube.uFaceCount + 12 * L * 2), 0xab);
  // The count is patched in by hand because the skipped length depends on it, and the mesh was
  // written with none.
  SetWord(img, 124, L);
  // With both flags cleared, the reader takes the block for the old form.
  SetWord(img, 76, Word(img, 76) & ~(meshflag::kLightNormalsCurrent | meshflag::kCornerEntriesByFour));
  CTempDir dir;
  ShadedMesh m;
  Upgraded u = LoadOld(dir, img, m);
  EXPECT_NE(u.log.find("Computing Light Normals"), std::string::npos);
  EXPECT_TRUE(u.rewritten);
  EXPECT_EQ(m.vLightNormals.size(), 24u);
  EXPECT_TRUE(m.uFlags & meshflag::kLightNormalsCurrent);
}

TEST(MeshUpgrade, CornerEntriesByThreeAreConverted) {
  ShadedMesh cube;
  ASSERT_TRUE(BuildMesh(Cube(), cube));
  std::vector<uint8_t> img = WriteImage(cube);
  // The corner entries come right after the light normals, which take 12 bytes each.
  size_t corners = LightNormalBlockAt(cube) + 12 * cube.vLightNormals.size();
  for (uint32_t i = 0; i < cube.uFaceCount * 3; ++i) {
    uint32_t e = Word(img, corners + 4 * i);
    // A corner entry is face × 4 + corner, and the old form is face × 3 + corner. Corner 1 of face
    // 2 goes from 9 to 7, and the reader has to turn it back into 9.
    SetWord(img, corners + 4 * i, (e / 4) * 3 + e % 4);
  }
  SetWord(img, 76, Word(img, 76) & ~meshflag::kCornerEntriesByFour);
  // The conversion happens while the body is read, so no file is needed here.
  ShadedMesh m;
  ASSERT_TRUE(m.ReadBody(img.data(), img.size()));
  EXPECT_EQ(m.vLightNormalCorners, cube.vLightNormalCorners);
  EXPECT_TRUE(m.uFlags & meshflag::kCornerEntriesByFour);
}

TEST(MeshUpgrade, MissingDerivedBlocksAreComputed) {
  struct Case {
    const char* name;
    uint32_t clear;
    const char* logLine;
  };
  // Pairs each flag with the log line its computation writes, so a case fails if another block was
  // computed in its stead.
  const Case cases[] = {
      {"coverage", meshflag::kCoverage, "Computing Texture Coverage"},
      {"vertex normals", meshflag::kVertexNormals, "Computing Vertex Normals"},
      {"sections", meshflag::kSections, "Optimizing Mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadedMesh cube;
    ASSERT_TRUE(BuildMesh(Cube(2), cube));
    // The data and its flag are removed together, so that the image agrees with its own flags, as
    // an old file would.
    if (c.clear == meshflag::kCoverage) cube.vCoverage.clear();
    if (c.clear == meshflag::kVertexNormals) cube.vAllVertexNormals.clear();
    if (c.clear == meshflag::kSections) cube.SetSectionTable(nullptr);
    cube.uFlags &= ~c.clear;
    cube.WriteTextures(false);
    std::vector<uint8_t> img = WriteImage(cube);
    CTempDir dir;
    ShadedMesh m;
    Upgraded u = LoadOld(dir, img, m);
    EXPECT_NE(u.log.find(c.logLine), std::string::npos) << u.log;
    EXPECT_TRUE(u.rewritten);
    EXPECT_TRUE(m.uFlags & c.clear);
    ShadedMesh again;
    std::string log;
    ASSERT_TRUE(Load(again, dir.File("old.mesh"), &log));
    EXPECT_EQ(log.find("Updating Mesh File"), std::string::npos) << log;
    // The second load must leave the bytes as the first one wrote them: the update settles after
    // one pass.
    EXPECT_EQ(ReadAll(dir.File("old.mesh")), u.after);
  }
}

TEST(MeshUpgrade, LooseTextureNamesMoveIntoTheMaterialPack) {
  CTempDir dir;
  ShadedMesh cube;
  ASSERT_TRUE(BuildMesh(Cube(1), cube));
  // The texture file is put beside the mesh, where the bare name stone.tex is looked up.
  ASSERT_TRUE(cube.GetSlotTexture(0)->SaveRecordFile(dir.File("stone.tex"), 0));
  cube.vTextureNames = {"stone.tex"};
  // Without this flag the names in the mesh count, and the load has to gather their textures into
  // a pack named after old.mesh.
  cube.uFlags &= ~meshflag::kMaterialPack;
  std::vector<uint8_t> img = WriteImage(cube);
  ShadedMesh m;
  Upgraded u = LoadOld(dir, img, m);
  EXPECT_NE(u.log.find("Putting Textures into Mobfiles"), std::string::npos);
  EXPECT_TRUE(m.uFlags & meshflag::kMaterialPack);
  EXPECT_TRUE(std::filesystem::exists(dir.File("old_materials.mob")));
  ShadedMesh again;
  std::string log;
  ASSERT_TRUE(Load(again, dir.File("old.mesh"), &log));
  EXPECT_EQ(log.find("Updating Mesh File"), std::string::npos) << log;
  EXPECT_NE(again.GetSlotTexture(0), nullptr);
}

TEST(MeshUpgrade, LooseNamesStayWhenTheTexturesAreNotInMemory) {
  // Loaded without textures, an old mesh must not drop the names it cannot
  // put into a pack.
  CTempDir dir;
  ShadedMesh cube;
  ASSERT_TRUE(BuildMesh(Cube(1), cube));
  cube.vTextureNames = {"stone.tex"};
  cube.uFlags &= ~meshflag::kMaterialPack;
  std::vector<uint8_t> img = WriteImage(cube);
  // The older version forces a rewrite, which is the moment at which the names could be lost.
  SetWord(img, 0, 50);
  std::string path = dir.Write("old.mesh", img);
  ShadedMesh m;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(m.Load(path.c_str(), nullptr, 0, false, false, false));
  testing::internal::GetCapturedStderr();
  ShadedMesh again;
  // Reads the body straight from the bytes, because Load could update the mesh again and hide what
  // was written. Both temporary buffers live until the call ends, so the pointer stays valid.
  ASSERT_TRUE(again.ReadBody(ReadAll(path).data(), ReadAll(path).size()));
  EXPECT_FALSE(again.uFlags & meshflag::kMaterialPack);
  EXPECT_EQ(again.vTextureNames, std::vector<std::string>{"stone.tex"});
}

// The hook hands out the mesh as a bare pointer, which goes back through FreeMeshResource. The
// type is passed by reference and must still be 1 afterwards. A file that cannot be loaded gives
// null.
TEST(MeshResourceHook, CreatesATopMeshWithTexturesAndKeepsTypeOne) {
  CTempDir dir;
  ASSERT_TRUE(WriteMesh(Cube(1), dir.File("crate.mesh")));
  uint32_t type = 1;
  void* object = CreateMeshResource(dir.File("crate.mesh").c_str(), type);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(type, 1u);
  auto* mesh = static_cast<ShadedMesh*>(object);
  EXPECT_TRUE(mesh->IsTop());
  EXPECT_NE(mesh->GetSlotTexture(0), nullptr);
  FreeMeshResource(object);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateMeshResource(dir.File("none.mesh").c_str(), type), nullptr);
  testing::internal::GetCapturedStderr();
}
