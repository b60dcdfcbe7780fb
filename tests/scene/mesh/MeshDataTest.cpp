/*
 * Exercises mesh data in memory: the readers' refusals, then edge repair, sections, bone palettes,
 * normals, sounds and grids. Most tests start from a small description, which is either built into
 * a ShadedMesh or turned into a byte image. Refusal tests overwrite words of such an image at
 * computed offsets and expect the reader to fail. Others write bytes field by field, which pins
 * the stored layout as well as the result. Calls that log run between a start and an end of stderr
 * capture, and one capture must end before another starts, since gtest holds only one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "platform/PlatformRandom.h"
#include "scene/mesh/MeshTestUtil.h"
#include "scene/mesh/NormalTable.h"
#include "support/TempDir.h"

using namespace meshtest;

// Each case damages one thing in an otherwise good image, so a refusal can be put down to that
// change alone. The undamaged image is read first, both to prove it loads and to supply the counts
// from which the offsets are worked out.
TEST(MeshRefuse, DamagedImagesAreRefusedWithALogLine) {
  std::vector<uint8_t> good = Image(Everything());
  ShadedMesh probe;
  ASSERT_TRUE(probe.ReadBody(good.data(), good.size()));
  const size_t F = probe.uFaceCount, V = probe.uVertexCount;
  // The header takes 240 bytes, then come three 16-bit indices per face (6 bytes) and 12 bytes per
  // vertex for each of two frames. Face records begin after both frames, hence the factor 2. If
  // the test mesh gains a frame, this factor must change with it.
  const size_t positions = 240 + 6 * F, faceRecords = positions + 12 * V * 2;
  struct Case {
    const char* name;
    // Takes the image by reference, since a case may shorten it as well as overwrite words in it.
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The cases lean on boundaries the reader keeps. Index bytes ff 7f are 32767 in little-endian
  // order, past the vertex count. A face texture of -1 means untextured and is legal, so the low
  // case uses 0xfffffff0, which is -16. The float patterns are a NaN (0x7fc00000) and the two
  // infinities; the one at V + 2 hits the y of vertex 2 in the second frame, which shows that
  // frames after the first are checked too.
  const Case cases[] = {
      {"header cut", [](auto& b) { b.resize(100); }},
      {"body cut", [](auto& b) { b.resize(b.size() / 2); }},
      {"last byte cut", [](auto& b) { b.pop_back(); }},
      {"face count lies", [](auto& b) { SetWord(b, 4, 0x40000000); }},
      {"vertex count lies", [](auto& b) { SetWord(b, 8, 0xffffffff); }},
      {"frame count lies", [](auto& b) { SetWord(b, 196, 0x10000000); }},
      {"frame count zero", [](auto& b) { SetWord(b, 196, 0); }},
      {"uv count lies", [](auto& b) { SetWord(b, 116, 0x20000000); }},
      {"light normal count lies", [](auto& b) { SetWord(b, 124, 0x30000000); }},
      {"attribute count lies", [](auto& b) { SetWord(b, 148, 0x7fffffff); }},
      {"child count lies", [](auto& b) { SetWord(b, 176, 0x7fffffff); }},
      {"face index beyond vertices", [](auto& b) { b[240] = 0xff, b[241] = 0x7f; }},
      {"face texture beyond the table", [&](auto& b) { SetWord(b, faceRecords, 99); }},
      {"face texture below -1", [&](auto& b) { SetWord(b, faceRecords, 0xfffffff0); }},
      {"corner light normal beyond the table", [&](auto& b) { SetWord(b, faceRecords + 8, 5000); }},
      {"a vertex that is no number", [&](auto& b) { SetWord(b, positions + 12 * 3, 0x7fc00000); }},
      {"a vertex at infinity in the second frame", [&](auto& b) { SetWord(b, positions + 12 * (V + 2) + 4, 0x7f800000); }},
      {"a vertex at minus infinity", [&](auto& b) { SetWord(b, positions + 8, 0xff800000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one case's damage out of the next.
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    ShadedMesh m;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.ReadBody(bad.data(), bad.size()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Refusing damaged mesh"), std::string::npos);
    // A refused read must also leave the mesh empty, so a caller that overlooks the result finds
    // no faces to walk.
    EXPECT_EQ(m.uFaceCount, 0u);
  }
  // Every shorter prefix is refused too, never over-read.
  for (size_t n = 0; n < good.size(); n += 97) {
    // The step of 97 tries lengths 0, 97, 194 and so on, which cuts the image inside the header as
    // well as inside the blocks after it.
    ShadedMesh m;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.ReadBody(good.data(), n)) << n;
    // The text is dropped, but the call is still needed: it ends the capture before the next round
    // starts one.
    testing::internal::GetCapturedStderr();
  }
}

// Loaded from its file, the refusal names the file and the point.
TEST(MeshRefuse, AMeshFileWithAPointThatIsNoNumberIsRefusedByName) {
  CTempDir dir;
  const std::string path = dir.File("startpoints.mesh");
  std::vector<uint8_t> image = Image(Cube());
  // Read only for its face count, which the offset of the position block depends on.
  ShadedMesh probe;
  ASSERT_TRUE(probe.ReadBody(image.data(), image.size()));
  // Skips the header, the face indices and five positions, then 4 bytes more: the y of vertex 5 in
  // frame 0. The log line expected below names this same vertex and frame.
  SetWord(image, 240 + 6 * probe.uFaceCount + 12 * 5 + 4, 0x7fc00000);
  {
    // The inner scope closes the stream, so all bytes are on disk before the mesh is loaded.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  ShadedMesh m;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m.Load(path.c_str(), nullptr, 0, false, true, false));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Vertex 5 of frame 0 is not a finite point"), std::string::npos) << log;
  EXPECT_NE(log.find("Refusing damaged mesh '" + path + "'"), std::string::npos) << log;
}

// Guards the order of work in the reader: counts have to be weighed against the file's size before
// anything is skipped, reserved or computed from them. With a check that came later, the test
// would stall and not just fail.
TEST(MeshRefuse, CountsWhoseProductsWrapOrOutgrowTheFileAreRefusedAtOnce) {
  // A bare header: no faces or vertices, so nothing but the counts below
  // bounds the work. 2^30 old light normals in 2^32 - 1 frames made the
  // skipped bytes wrap to 0, then four billion frames of normals were
  // computed; a frame count alone past the file stalls the same way.
  struct Case {
    // The third case sits one past the limit: the image is 240 bytes long and claims 241 frames.
    // Together with the load of 240 frames at the end it fixes the limit from both sides.
    const char* name;
    uint32_t lightNormals, frames;
  } cases[] = {{"light normals times frames wrap", 0x40000000, 0xffffffff}, {"frames past the file", 0, 0xffffffff},
               {"frames just past the file", 0, 241}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b(240, 0);
    // The current version is set so that the counts are the only thing wrong with the header.
    SetWord(b, 0, uint32_t(kMeshVersion));
    SetWord(b, 124, c.lightNormals);
    SetWord(b, 196, c.frames);
    ShadedMesh m;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.ReadBody(b.data(), b.size()));
    // Asking for this wording, and not just for a refusal, makes sure the size check stopped the
    // read and not some later one.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exceed the file"), std::string::npos);
  }
  // As many frames as the file has bytes still load.
  std::vector<uint8_t> b(240, 0);
  SetWord(b, 0, uint32_t(kMeshVersion));
  // 240 frames in 240 bytes is exactly at the limit, which is inclusive. With no vertices a frame
  // takes no position bytes, so the header alone is a complete image.
  SetWord(b, 196, 240);
  ShadedMesh m;
  EXPECT_TRUE(m.ReadBody(b.data(), b.size()));
}

// Calls the skin, section and patch readers directly on bytes from their own writers. The writers
// store inconsistent tables without complaint here, so the checks have to sit on the reading side.
TEST(MeshRefuse, BlockReadersCheckTheirIndices) {
  // Skin: parents must come before children.
  SkinData skin;
  skin.Reset(1);
  skin.vBones.resize(2);
  // Bone 1 under bone 0 satisfies the order rule, so the first read succeeds and shows that the
  // later refusal comes from the patched parent.
  skin.vBones[1].iParent = 0;
  CByteWriter w;
  skin.Write(w);
  // A copy, so that the writer's own buffer stays good for the vertex count check further down.
  std::vector<uint8_t> b = w.Buffer();
  SkinData back;
  CByteReader r(b.data(), b.size());
  EXPECT_TRUE(back.Read(r, 1));
  // The skin block has 20 bytes of header, then 116 bytes per bone, and the parent lies 48 bytes
  // into a record. 20 + 116 + 48 is therefore the parent of bone 1. A parent must be a lower index
  // than its child, so 1 is refused.
  WriteU32(&b[20 + 116 + 48], 1);  // bone 1 its own parent
  // This one capture stays open to the end of the test and only keeps the refusals out of the
  // output; their wording is not checked.
  testing::internal::CaptureStderr();
  CByteReader r2(b.data(), b.size());
  EXPECT_FALSE(back.Read(r2, 1));
  CByteReader r3(w.Buffer().data(), w.Size());
  EXPECT_FALSE(back.Read(r3, 2));  // not the mesh's vertex count
  // Sections: an index past its section's vertices.
  MeshSectionTable t;
  // One section of one face and three vertices. Its indices count from the section's first vertex,
  // so 0 to 2 are valid and 3 is the first bad value.
  t.vStartFaces = {0, 1};
  t.vStartVertices = {0, 3};
  t.vVertices = {0, 1, 2};
  t.vIndices = {0, 1, 3};
  CByteWriter ws;
  t.Write(ws);
  MeshSectionTable tb;
  CByteReader rs(ws.Buffer().data(), ws.Size());
  EXPECT_FALSE(tb.Read(rs, 1));
  // Sections: a run ending beyond the last one, which sized the indices.
  t.vStartFaces = {0, 5, 2};
  t.vStartVertices = {0, 1, 1};
  t.vVertices = {0};
  t.vIndices.assign(6, 0);
  CByteWriter wo;
  t.Write(wo);
  CByteReader ro(wo.Buffer().data(), wo.Size());
  EXPECT_FALSE(tb.Read(ro, 5));
  // Patch: a patch reaching past its control vertices.
  PatchMeshData p;
  // Fifteen control vertices are too few for the patch record, which is left at its default
  // values.
  p.vControl.resize(15);
  p.vPatches.resize(1);
  CByteWriter wp;
  p.Write(wp);
  PatchMeshData pb;
  CByteReader rp(wp.Buffer().data(), wp.Size());
  EXPECT_FALSE(pb.Read(rp, 0));
  testing::internal::GetCapturedStderr();
}

// Writes the older skin layout by hand, reads it and checks that writing it again gives the
// current layout. The older form stores a weight in 20 bytes with its normal as a table index; the
// current one takes 32 bytes and holds the normal as a vector.
TEST(MeshSkin, OlderFormatIsConvertedAndWrittenInTheCurrentOne) {
  CByteWriter w;
  w.U32(1);  // bones
  w.U32(3);  // section parameter
  w.U32(2);  // vertices
  w.U32(1);  // weights
  // A bone record is 48 bytes, the parent index, a 60-byte name and one more word: 116 bytes in
  // all. Parent -1 marks a root.
  w.Zeros(48);
  w.I32(-1);
  w.FixedString("root", 60);
  w.U32(0);
  // Weight starts, one more than there are vertices. A vertex owns the weights from its own start
  // up to the next one, so 0, 0, 1 gives vertex 0 none and vertex 1 the single weight.
  w.U16(0), w.U16(0), w.U16(1);
  // The weight itself: bone 0, normal index 2560, three carried floats and the weight value, 2 + 2
  // + 12 + 4 = 20 bytes.
  w.U16(0);
  w.U16(2560);
  w.F32(1), w.F32(2), w.F32(3);
  w.F32(0.75f);
  // Checks the hand-written bytes before the reader sees them. The 18 is the 16-byte header plus
  // the extra 2-byte weight start.
  ASSERT_EQ(w.Size(), 116u * 1 + 2 * 2 + 20 * 1 + 18);
  SkinData s;
  CByteReader r(w.Buffer().data(), w.Size());
  ASSERT_TRUE(s.Read(r, 2));
  EXPECT_EQ(s.GetVertexWeightCount(0), 0u);
  ASSERT_EQ(s.GetVertexWeightCount(1), 1u);
  EXPECT_EQ(s.GetVertexWeight(1, 0).normal, GetTableNormal(2560));
  EXPECT_EQ(s.GetVertexWeight(1, 0).afCarried[2], 3.0f);
  // Twelve bytes more for the weight and four more for the header: 116 + 4 + 32 + 22, where 22 is
  // the 20-byte header and the extra weight start.
  EXPECT_EQ(s.GetSerializedSize(), 116u + 2 * 2 + 32 + 22);
  CByteWriter out;
  s.Write(out);
  EXPECT_EQ(out.Size(), s.GetSerializedSize());
  // The current layout opens with the word 100, where the older one opened with its bone count.
  EXPECT_EQ(ReadU32(out.Buffer().data()), 100u);
}

// An edge can join two faces that run along it in opposite directions. Here a third face uses edge
// 0-1 again, so the build gives it copies of both end vertices and logs a warning. The arrays that
// run parallel to the vertices must grow with the count.
TEST(MeshEdgesTest, ThirdTriangleOnAnEdgeGetsTwoNewVerticesAndArraysGrow) {
  MeshDescription d;
  for (int i = 0; i < 5; ++i) d.AddVertex(float(i), float(i % 2), 0);
  d.AddFace(0, 1, 2, -1, 0, 0, 0);
  d.AddFace(1, 0, 3, -1, 0, 0, 0);
  d.AddFace(0, 1, 4, -1, 0, 0, 0);  // same direction as the first: over-used
  ShadedMesh m;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(BuildMesh(d, m));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Connectivity Warning on Edge!"), std::string::npos);
  // Five vertices plus the copies of 0 and 1, which are appended as 5 and 6. Existing indices stay
  // valid because nothing is inserted between them.
  EXPECT_EQ(m.uVertexCount, 7u);
  EXPECT_EQ(m.vAllPositions.size(), 7u);
  EXPECT_EQ(m.vAllVertexNormals.size(), 7u);
  EXPECT_EQ(m.vAllPositions[5], m.vAllPositions[0]);
  EXPECT_EQ(m.vAllPositions[6], m.vAllPositions[1]);
  m.BuildEdges();
  // Three triangles make nine edge records. The first two faces share one edge, which gives two
  // records with a twin; the other seven, the third face's among them, are borders.
  int twins = 0, borders = 0;
  for (const MeshEdgeRecord& e : m.vEdges) {
    twins += e.iTwin >= 0;
    borders += e.iTwin < 0 && e.uPrimary == 1;
    if (e.iTwin < 0) {
      // Walking around a vertex crosses an edge through its twin, so the walk ends with null at a
      // border.
      EXPECT_EQ(m.NextAroundVertex(&e), nullptr);
    }
  }
  EXPECT_EQ(twins, 2);
  EXPECT_EQ(borders, 7);
}

// With 65536 vertices each 16-bit index is already taken. An appended copy would get index 65536,
// which wraps to 0 and would silently tie the face to the wrong vertex. Repair must therefore add
// nothing and leave the faces alone.
TEST(MeshEdgesTest, RepairNeverWrapsSixteenBitIndices) {
  ShadedMesh m;
  m.Create("full", 0x10000, 2, 0, 0, 1, 1);
  // Both faces run along the edge from 0 to 1 in the same direction, which is what normally calls
  // for a repair.
  uint16_t faces[6] = {0, 1, 2, 0, 1, 3};
  std::copy(faces, faces + 6, m.vIndices.begin());
  std::vector<uint32_t> dup;
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.RepairEdgeOveruse(dup), 0u);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.vIndices[3], 0);
  EXPECT_EQ(m.vIndices[4], 1);
}

// A flat side of the cube is one group of two triangles. Light normals are not shared across the
// sharp edges, so each of the 8 corners has one for each of its 3 sides: 24.
TEST(MeshEdgesTest, CubeHasSixFaceGroupsAndTwentyFourLightNormals) {
  MeshDescription d = Cube(1);
  d.bFaceGroups = true;
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(d, m));
  ASSERT_TRUE(m.pFaceGroups);
  EXPECT_EQ(m.pFaceGroups->uGroupCount, 6u);
  for (uint32_t c : m.pFaceGroups->vGroupFaceCount) EXPECT_EQ(c, 2u);
  EXPECT_EQ(m.vLightNormals.size(), 24u);
  std::vector<uint32_t> faces;
  m.CollectFaceGroupFaces(0, faces);
  // Twelve entries, as many as the cube has triangles, where a single group has only two.
  EXPECT_EQ(faces.size(), 12u);
}

TEST(MeshSectionsTest, UntexturedFirstThenDrawOrderAndOneSectionPerTexture) {
  MeshDescription d = Cube(3);
  // Four faces lose their texture, which adds a section for -1 to those of the three textures:
  // four in all.
  for (int f = 0; f < 4; ++f) d.vFaces[size_t(f)].iTexture = -1;
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(d, m));
  ASSERT_TRUE(m.pSections);
  EXPECT_EQ(m.pSections->GetSectionCount(), 4u);
  // Faces are sorted by texture index, so -1 comes first and each section is one unbroken run of
  // faces.
  for (uint32_t f = 1; f < m.uFaceCount; ++f) EXPECT_LE(m.vFaces[f - 1].iTexture, m.vFaces[f].iTexture);
  EXPECT_EQ(m.FindSection(m.uFaceCount - 1), 3);
  // One past the last face belongs to no section, and the lookup reports -1 for it.
  EXPECT_EQ(m.FindSection(m.uFaceCount), -1);
  // Section vertices are distinct corners: the cube's 12 faces with 4 uvs
  // per side need 24.
  EXPECT_EQ(m.pSections->vVertices.size(), 24u);
}

TEST(MeshSectionsTest, SectionsSplitWhereSixteenBitIndicesEnd) {
  // 22000 faces whose corners all differ in their uv: 66000 section vertices.
  MeshDescription d;
  d.vTextures.push_back({"t", 4, 4, 0xffffffff, {}});
  // 200 × 111 = 22200 mesh vertices. The largest index a face uses is 21999 + 111 = 22110, so the
  // mesh's own indices fit in 16 bits and only the section vertices outgrow them.
  for (uint32_t i = 0; i < 200; ++i)
    for (uint32_t j = 0; j < 111; ++j) d.AddVertex(float(i), float(j), 0);
  for (uint32_t f = 0; f < 22000; ++f) {
    uint16_t a = uint16_t(f % 22000), b = uint16_t(a + 1), c = uint16_t(a + 111);
    // Three uvs of its own per face keep any two corners from merging into one section vertex,
    // even where they share a position.
    d.AddFace(a, c, b, 0, 3 * f, 3 * f + 1, 3 * f + 2);
    d.AddUv(0, 0), d.AddUv(1, 0), d.AddUv(0, 1);
  }
  ShadedMesh m;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(BuildMesh(d, m));
  testing::internal::GetCapturedStderr();
  const MeshSectionTable& t = *m.pSections;
  // All faces have the same texture, so the second section comes from the index limit alone.
  ASSERT_EQ(t.GetSectionCount(), 2u);
  EXPECT_EQ(t.vStartFaces.back(), m.uFaceCount);
  // Indices are relative to the section's first vertex, which is why a second section can start
  // again from 0. The first holds 3 × 21845 = 65535 vertices, and the remaining 155 faces need
  // 465.
  for (uint32_t s = 0; s < 2; ++s) {
    uint32_t count = t.vStartVertices[s + 1] - t.vStartVertices[s];
    EXPECT_LE(count, 0x10000u);
    for (uint32_t i = 3 * t.vStartFaces[s]; i < 3 * t.vStartFaces[s + 1]; ++i) ASSERT_LT(t.vIndices[i], count);
  }
  EXPECT_EQ(t.vStartFaces[1], 21845u);  // the next face's corners would need 65536..65538
}

// Sections that follow each other share a bone palette as long as their bones together fit the
// limit. The test replaces the built skin weights, section starts and first indices with small
// ones, so the grouping can be followed by hand.
TEST(MeshSectionsTest, BonePalettesGroupSectionsUpToTheLimit) {
  // Three sections using bones {0,1,2}, {2,3} and {5,6}.
  MeshDescription d = Cube(3);
  // Four faces for each of the three textures give the built mesh its three sections.
  for (size_t f = 0; f < d.vFaces.size(); ++f) d.vFaces[f].iTexture = int32_t(f / 4);
  d.vBones.resize(7);
  for (size_t b = 1; b < 7; ++b) d.vBones[b].iParent = 0;
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(d, m));
  m.pSkin->Reset(m.uVertexCount);
  m.pSkin->vBones.resize(7);
  // Cuts the sections down to one face each, so that the three faces rewritten below are the three
  // sections.
  m.pSections->vStartFaces = {0, 1, 2, 3};
  m.pSections->vStartVertices = {0, 0, 0, 0};
  // Vertex v carries bone boneOf[v]; faces 0..2 use bones {0,1,2}, {2,3}, {5,6}.
  const uint16_t boneOf[6] = {0, 1, 2, 3, 5, 6};
  // Sections with only two bones repeat their last vertex to fill the triangle. Vertices 4 and 5
  // carry bones 5 and 6.
  const uint16_t faces[3][3] = {{0, 1, 2}, {2, 3, 3}, {4, 5, 5}};
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < 3; ++k) m.vIndices[size_t(f) * 3 + size_t(k)] = faces[f][k];
  for (uint32_t v = 0; v < m.uVertexCount; ++v) {
    if (v < 6) {
      SkinWeight w;
      w.uBone = boneOf[v];
      m.pSkin->vWeights.push_back(w);
    }
    // The start after each vertex is written even when the vertex has no weight. It closes that
    // vertex's run, and leaving it out for vertices from 6 on would break the rising order of the
    // starts.
    m.pSkin->vWeightStart[v + 1] = uint16_t(m.pSkin->vWeights.size());
  }
  // With a limit of 4, {0,1,2} and {2,3} join to {0,1,2,3}, which just fits. Adding {5,6} would
  // make six bones, so section 2 opens a second palette, padded with -1 to the limit.
  ASSERT_TRUE(m.BuildBonePalettes(4));
  EXPECT_EQ(m.pSkin->GetPaletteLimit(), 4);
  ASSERT_EQ(m.pSkin->vPalettes.size(), 2u);
  EXPECT_EQ(m.pSkin->vPalettes[0], (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(m.pSkin->vPalettes[1], (std::vector<int32_t>{5, 6, -1, -1}));
  EXPECT_EQ(m.pSkin->vSectionPalette, (std::vector<int32_t>{0, 0, 1}));
  // Bone 4 exists in the skin, but no weight uses it, so it is in no palette.
  EXPECT_EQ(m.pSkin->FindBoneInPalette(4, 0), -1);
}

// The fast search must return the same index as the full scan for any input, since these indices
// are what meshes store. Table entries must also map back to themselves.
TEST(MeshNormalsTest, FastQuantiserMatchesTheLinearScan) {
  for (uint16_t i = 0; i < kNormalTableSize; i += 7) EXPECT_EQ(QuantizeNormal(GetTableNormal(i)), i);
  // A fixed seed gives the same vectors on each run, so a failure can be repeated.
  plat::SRand(7);
  // Maps 0 to 32767 onto -1 to 1.
  auto f = [] { return float(plat::Rand()) / 16383.5f - 1.0f; };
  for (int i = 0; i < 20000; ++i) {
    TVector3 v(f(), f(), f());
    // Only every third vector is normalised; the others test that length does not change which
    // entry is chosen differently by the two searches.
    if (i % 3 == 0) v.Normalize();
    ASSERT_EQ(QuantizeNormal(v), QuantizeNormalLinear(v)) << v.x << " " << v.y << " " << v.z;
  }
  // Inputs on which normalising goes wrong in floats: zero length, a square near the bottom of the
  // range (1e-40), one that overflows (1e40) and a NaN. Only agreement with the scan is asked for,
  // not a particular index.
  for (const TVector3& v : {TVector3(0, 0, 0), TVector3(1e-20f, 0, 0), TVector3(1e20f, 1, 0), TVector3(NAN, 0, 0)})
    EXPECT_EQ(QuantizeNormal(v), QuantizeNormalLinear(v));
  for (uint32_t i = 0; i < kNormalTableSize; ++i) ASSERT_NEAR(GetTableNormal(uint16_t(i)).Length(), 1.0f, 1e-6f);
}

// Stored meshes hold normals as table indices, so these rows fix what an
// index means on disk.
TEST(MeshNormalsTest, TheTableHoldsTheStoredDirectionsAtUnitLengthAndEvenSpacing) {
  struct Row {
    uint16_t index;
    TVector3 direction;
  } rows[] = {{0, {0.034581f, -0.999086f, 0.025125f}},
              {1, {0.103576f, -0.994305f, 0.025102f}},
              {2, {0.056108f, -0.997592f, 0.040765f}},
              {2560, {0.738410f, 0.408573f, 0.536487f}},
              {5119, {0.725202f, 0.477735f, -0.495834f}}};
  // Uses atan2 because the arc cosine is too coarse here. The largest float below 1 already
  // corresponds to about 0.02 degrees, twice the tolerance of 0.01 used below.
  auto degreesBetween = [](const TVector3& a, const TVector3& b) {
    return std::atan2(Cross(a, b).Length(), Dot(a, b)) * 180.0f / 3.14159265f;
  };
  for (const Row& r : rows) EXPECT_LT(degreesBetween(GetTableNormal(r.index), r.direction), 0.01f) << r.index;

  // Both start at the far end of the possible range, so the first entry replaces them.
  float nearestLow = 180.0f, nearestHigh = 0.0f;
  for (uint32_t i = 0; i < kNormalTableSize; ++i) {
    const TVector3& a = GetTableNormal(uint16_t(i));
    ASSERT_NEAR(a.Length(), 1.0f, 1e-6f) << i;
    // Lower than the dot product of any two unit vectors, so the first neighbour is always taken.
    // The greatest dot product belongs to the smallest angle; the entry itself is left out, as it
    // would give an angle of 0.
    float best = -2.0f;
    for (uint32_t j = 0; j < kNormalTableSize; ++j)
      if (j != i) best = std::max(best, Dot(a, GetTableNormal(uint16_t(j))));
    // Rounding can lift the dot product of unit vectors slightly above 1, where the arc cosine is
    // NaN, hence the cap.
    const float nearest = std::acos(std::min(best, 1.0f)) * 180.0f / 3.14159265f;
    nearestLow = std::min(nearestLow, nearest);
    nearestHigh = std::max(nearestHigh, nearest);
  }
  // The nearest neighbour of an entry lies 1.53 to 2.73 degrees off: the
  // facets that the rows above fix are not all of one size, so the often
  // quoted 1.5 to 2.5 degrees is a little too narrow at the wide end.
  EXPECT_GT(nearestLow, 1.5f);
  EXPECT_LT(nearestHigh, 2.75f);
}

// Each leg of the triangle is 16 units long and spans 4 in uv, so the coverage is 16 / 4 = 4. The
// uv length is not scaled by the texture's 4 × 4 size, which would give 1.
TEST(MeshNormalsTest, CoverageIsWorldLengthOverTextureLength) {
  MeshDescription d;
  d.vTextures.push_back({"t", 4, 4, 0xffffffff, {}});
  d.AddVertex(0, 0, 0), d.AddVertex(16, 0, 0), d.AddVertex(0, 16, 0);
  d.AddUv(0, 0), d.AddUv(4, 0), d.AddUv(0, 4);
  d.AddFace(0, 2, 1, 0, 0, 2, 1);
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(d, m));
  ASSERT_EQ(m.vCoverage.size(), 1u);
  EXPECT_FLOAT_EQ(m.vCoverage[0], 4.0f);
}

// Covers the whole path of a sound: a .snds file found under the mesh's own name, its records, the
// trimming of their paths and the trigger that fires them.
TEST(MeshSounds, TriggerListLoadsBesideTheMeshAndFiresOncePerPass) {
  CTempDir dir;
  ASSERT_TRUE(WriteMesh(Cube(), dir.File("door.mesh")));
  CByteWriter w;
  w.U32(0);
  // The number of records that follow.
  w.U32(2);
  // One record has fixed-width fields, 796 bytes in all: 260 for the path, 512 for the clip name,
  // the time, 4 bytes of small fields and four more words.
  auto record = [&](const char* path, const char* clip, float t) {
    w.FixedString(path, 260);
    w.FixedString(clip, 512);
    w.F32(t);
    w.U8(1), w.U8(0), w.U16(0);
    w.F32(0.5f), w.F32(10), w.F32(20), w.U32(0);
  };
  record("C:\\Art\\Data\\Sounds\\hit.wav", "open", 0.5f);
  std::string longPath(300, 'p');  // no terminator within its field
  // Fills the path field to its last byte. The reader has to stop at the field's width, which the
  // length of 260 checks below; searching for a terminator would run on into the clip name.
  w.Bytes(longPath.data(), 260);
  w.FixedString("close", 512);
  w.F32(0), w.U8(0), w.U8(1), w.U16(0), w.F32(1), w.F32(1), w.F32(1), w.U32(0);
  dir.Write("door.snds", w.Buffer());
  ShadedMesh m;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(m.Load(dir.File("door.mesh").c_str(), nullptr, 0, false, false, false));
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(m.vSounds.size(), 2u);
  EXPECT_EQ(m.vSounds[1].sPath.size(), 260u);
  // Drops what comes before the Data folder, so a path from one machine's disk becomes relative to
  // the data.
  MeshSoundRecord::TrimPathToData(m.vSounds);
  EXPECT_EQ(m.vSounds[0].sPath, "Data\\Sounds\\hit.wav");
  EXPECT_FLOAT_EQ(m.vSounds[0].fVolume, 0.5f);

  MeshSoundTrigger t;
  t.pRecord = &m.vSounds[0];
  int fired = 0;
  // Two passes over the clip in steps of 0.1. The trigger at 0.5 fires once as the time goes past
  // it, and the jump from the end back to 0 arms it again, so the total is 2 and not one for each
  // later step.
  for (int loop = 0; loop < 2; ++loop)
    for (float clip = 0.0f; clip < 1.0f; clip += 0.1f) fired += t.Update("open", clip);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(t.Update("close", 0.7f));
  MeshSoundTrigger r;
  r.pRecord = &m.vSounds[0];
  // A new trigger whose first update is already past 0.5 fires at once.
  EXPECT_TRUE(r.Update("open", 0.6f));
  EXPECT_FALSE(r.Update("open", 0.55f));  // a small rewind does not re-arm
  EXPECT_FALSE(r.Update("open", 0.6f));

  dir.Write("bad.snds", std::vector<uint8_t>{0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f});
  std::vector<MeshSoundRecord> out;
  testing::internal::CaptureStderr();
  // The count reads as 0x7fffffff records while the file ends right after it, so it has to be
  // refused before room is made for them.
  EXPECT_FALSE(MeshSoundRecord::ReadFile(std::vector<uint8_t>{0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}.data(), 8, out));
  testing::internal::GetCapturedStderr();
}

// Version 1 stores cell records in 16-bit fields, which the reader widens. The header is the
// version, the two cell counts and 16 more bytes.
TEST(MeshGrid, VersionOneRecordsAreWidened) {
  CByteWriter w;
  w.U32(1), w.U32(1), w.U32(1);
  w.Zeros(16);
  w.U32(0), w.U32(0), w.U32(0xffffffff);
  // The first and last of these words count the cell's small records and its list records: one of
  // each.
  w.U32(1), w.U32(0), w.U32(1);
  // The last two fields are a start and an end in version 1. The reader turns the end into a
  // length, so 10 and 14 become uC = 10 and uD = 14 - 10 = 4.
  w.U16(1), w.U16(2), w.U16(10), w.U16(14);
  w.U32(0), w.U32(1), w.U32(2);  // list 0, one list of two words
  w.U32(5), w.U32(6);
  w.U8(9);
  MeshGridData g;
  ASSERT_TRUE(g.Read(w.Buffer().data(), w.Size()));
  const MeshGridRecord16& r = g.vCells[0].vRecords16[0];
  EXPECT_EQ(r.uA, 1);
  EXPECT_EQ(r.uB, 2u);
  EXPECT_EQ(r.uC, 10u);
  EXPECT_EQ(r.uD, 4);
  EXPECT_EQ(g.vCells[0].vLists[0], (std::vector<uint32_t>{5, 6}));
  std::vector<uint8_t> bad = w.Buffer();
  // 0x10000 × 0x10000 cells is 2^32, which is 0 in 32 bits. The product has to be formed in a
  // wider type for the size check to see it.
  WriteU32(&bad[4], 0x10000), WriteU32(&bad[8], 0x10000);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(g.Read(bad.data(), bad.size()));
  testing::internal::GetCapturedStderr();
}

TEST(MeshGrid, ListCountsWhoseSumsWrapAreRefused) {
  // One cell with two list records whose counts times lengths make the
  // 64-bit total of bytes wrap round to 5: refused, instead of reserving
  // 2^32 + 1 lists.
  CByteWriter w;
  w.U32(2), w.U32(1), w.U32(1);
  w.Zeros(16);
  w.U32(0), w.U32(0), w.U32(0);
  w.U32(0), w.U32(0), w.U32(2);
  // A list takes 4 bytes per word plus one. This record needs (2^32 - 1) × (4 × (2^32 - 1) + 1)
  // bytes and the next 2 × (4 × 0xe0000000 + 1); together that is 2^66 + 5, which leaves 5 in 64
  // bits.
  w.U32(0), w.U32(0xffffffff), w.U32(0xffffffff);
  w.U32(0), w.U32(2), w.U32(0xe0000000);
  // Sixteen bytes are more than the wrapped total of 5, so a check made only on the final sum
  // would be satisfied.
  w.Zeros(16);
  MeshGridData g;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(g.Read(w.Buffer().data(), w.Size()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("lists exceed the file"), std::string::npos);
  EXPECT_TRUE(g.vCells.empty());
}

TEST(MeshObject, GridAttributesAndFrames) {
  ShadedMesh g;
  // Three points a side: 9 vertices and 2 × 2 squares of two triangles each. Vertex 7 is the
  // middle of the last row, hence u = 1/2 and v = 1.
  g.CreateGrid(3, nullptr, 0);
  EXPECT_EQ(g.uVertexCount, 9u);
  EXPECT_EQ(g.uFaceCount, 8u);
  EXPECT_FLOAT_EQ(g.vUvs[7].u, 0.5f);
  EXPECT_FLOAT_EQ(g.vUvs[7].v, 1.0f);
  ShadedMesh m;
  ASSERT_TRUE(BuildMesh(Everything(), m));
  m.SetFrame(1);
  // The mesh has frames 0 and 1, so asking for 2 changes nothing and frame 1 stays current.
  m.SetFrame(2);
  EXPECT_EQ(m.uCurrentFrame, 1u);
  // Minimum corner, then maximum corner: six floats, the 24 bytes passed on below.
  float box[6] = {-1, -1, -1, 0.5f, 0.5f, 0.5f};
  m.AddAttributeFromTransform(TTransform::Identity(), meshattr::kBoundingBox, box, 24);
  EXPECT_EQ(m.GetBoundingBox().max.x, 0.5f);
  std::vector<uint16_t> normals = m.vAllVertexNormals;
  TTransform t = TTransform::Identity();
  // ApplyTransform carries the mesh into the space of the transform, so an origin at +10 moves
  // points by -10: the box's maximum goes from 0.5 to -9.5. A pure shift must leave the stored
  // normal indices as they are.
  t.origin.Set(10, 0, 0);
  TVector3 before = m.vAllPositions[3];
  m.ApplyTransform(t);
  EXPECT_FLOAT_EQ(m.vAllPositions[3].x, before.x - 10);
  EXPECT_FLOAT_EQ(m.GetBoundingBox().max.x, -9.5f);
  EXPECT_EQ(m.vAllVertexNormals, normals);
}
