#include <gtest/gtest.h>

#include "core/ByteStream.h"
#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/Lightmaps.h"
#include "LightmapTestUtil.h"

namespace {
// An instance over a code-built mesh with a per-face table of given pages.
struct CPagedMesh {
  CPagedMesh(uint32_t faces, const std::vector<int32_t>& pages) {
    mesh.Create("paged", 3, faces, 0, 0, 0, 1);
    inst.pMesh = &mesh;
    inst.uLightmapFaceCount = faces;
    inst.pLightmapTable = new LightmapFaceEntry[faces];
    for (uint32_t f = 0; f < faces && f < pages.size(); ++f) inst.pLightmapTable[f].iPage = pages[f];
  }
  ~CPagedMesh() { inst.pMesh = nullptr; }
  ShadedMesh mesh;
  CMeshInstance inst;
};
}  // namespace

// Indices stay 16-bit and relative to their section's first vertex: a run of
// more than 21,845 faces (65,535 corners) is split, never wrapped.
TEST(LightmapSections, RunsSplitAtPagesAndAtTheSixteenBitLimit) {
  struct Case {
    uint32_t faces;
    std::vector<int32_t> pages;
    std::vector<uint32_t> starts;
  };
  const Case cases[] = {
      {4, {0, 0, 1, 1}, {0, 2, 4}},
      {3, {-1, 0, -1}, {0, 1, 2, 3}},
      {21845, {}, {0, 21845}},
      {21846, {}, {0, 21845, 21846}},
      {2 * 21845 + 10, {}, {0, 21845, 43690, 43700}},
  };
  for (const Case& c : cases) {
    CPagedMesh m(c.faces, c.pages);
    m.inst.RebuildSectionsByLightmap();
    ASSERT_NE(m.mesh.pSections, nullptr);
    const MeshSectionTable& t = *m.mesh.pSections;
    EXPECT_EQ(t.vStartFaces, c.starts) << c.faces;
    for (uint32_t s = 0; s + 1 < t.vStartFaces.size(); ++s) {
      EXPECT_EQ(t.vStartVertices[s], 3 * t.vStartFaces[s]);
      for (uint32_t f = t.vStartFaces[s]; f < t.vStartFaces[s + 1]; ++f)
        for (uint32_t k = 0; k < 3; ++k) {
          // The corner number is absolute; the index is relative.
          ASSERT_EQ(t.vVertices[3 * f + k], 3 * f + k);
          ASSERT_EQ(t.vIndices[3 * f + k], 3 * (f - t.vStartFaces[s]) + k);
        }
    }
    // The table is one the mesh file accepts, so it is drawn and stored
    // like any loaded section table.
    CByteWriter w;
    t.Write(w);
    CByteReader r(w.Buffer().data(), w.Size());
    MeshSectionTable back;
    EXPECT_TRUE(back.Read(r, c.faces)) << c.faces;
    EXPECT_NE(m.mesh.uFlags & meshflag::kLightmapSections, 0u);
  }
}

TEST(LightmapSections, FaceGroupsSplitWherePagesChange) {
  auto mesh = lmtest::Build(lmtest::Floor());
  ASSERT_NE(mesh->pFaceGroups, nullptr);
  ASSERT_EQ(mesh->pFaceGroups->uGroupCount, 1u);
  CMeshInstance inst;
  lmtest::Init(inst, mesh.get());
  inst.SetPartialRender(true);
  inst.uLightmapFaceCount = 2;
  inst.pLightmapTable = new LightmapFaceEntry[2];
  inst.pLightmapTable[0].iPage = 0;
  inst.pLightmapTable[1].iPage = 1;
  inst.SplitFaceGroupsByLightmap();
  const MeshFaceGroups& g = *mesh->pFaceGroups;
  EXPECT_EQ(g.uGroupCount, 2u);
  EXPECT_NE(g.vFaceGroup[0], g.vFaceGroup[1]);
  EXPECT_EQ(g.vGroupFaceCount, (std::vector<uint32_t>{1, 1}));
  EXPECT_TRUE(inst.HasPartialRender());
  EXPECT_EQ(inst.vActiveFaceCounts.size(), 2u);
}
