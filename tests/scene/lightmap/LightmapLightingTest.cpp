/*
 * Checks the texels that ComputeLightmaps and RelightLightmapFace bake for a small lit floor.
 * ComputeLightmaps lays out blocks for the faces through a LightmapPacker and fills in the face
 * table; the tests then read page pixels at the table's coordinates. The last page is not shrunk
 * in these tests, so pages stay 256 × 256 and coordinates times 256 give texels. Before a relight,
 * the page textures are moved from the packer to the instance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/lightmap/LightmapPacker.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/mesh/NormalTable.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/SphereTree.h"
#include "LightmapTestUtil.h"

using namespace lmtest;

TEST(Lightmaps, TexelColourTruncatesAndClamps) {
  // 255 × 0.5 = 127.5 is cut to 7F and 255 × 0.999 = 254.7 to FE; 2 and -1 are clamped to FF and
  // 00, and alpha is set to FF.
  EXPECT_EQ(LightmapTexelColor(TVector3(1.0f, 0.5f, 0.0f)), 0xFFFF7F00u);
  EXPECT_EQ(LightmapTexelColor(TVector3(2.0f, -1.0f, 0.999f)), 0xFFFF00FEu);
}

// Each texel holds the mean over its 3 × 3 samples of the light's falloff
// on the floor, cos / d (h / d² for a light h above it, with the floor's
// packed normal): checked against that formula
// wherever all nine samples lie inside the face.
TEST(Lightmaps, FloorUnderAPointLightFollowsTheFalloff) {
  auto mesh = Build(Floor());
  CMeshInstance inst;
  Init(inst, mesh.get());
  const TVector3 lightAt(1.5f, 2.0f, 2.0f);
  CLitScene scene(lightAt);
  LightmapPacker packer;
  inst.ComputeLightmaps(&scene.rm, &packer, 0.5f, 3, false);
  ASSERT_EQ(packer.GetPageCount(), 1u);
  const TextureBitmap* page = packer.GetPage(0)->pTexture->GetBitmap();
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(page->GetMipData(0));
  int checked = 0;
  for (uint32_t f = 0; f < mesh->uFaceCount; ++f) {
    const LightmapFaceEntry* e = inst.GetLightmapEntry(f);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->iPage, 0);
    TVector3 p[3];
    float c[3][2];
    for (uint32_t k = 0; k < 3; ++k) {
      p[k] = mesh->GetPositions()[mesh->GetFaceVertex(f, k)];
      c[k][0] = e->afUV[k][0] * 256.0f, c[k][1] = e->afUV[k][1] * 256.0f;
    }
    // G turns a texel position (u, v, 1) into a point on the face's plane.
    TMatrix G;
    TriangleUVToWorldMatrix(G, p, c);
    const TVector3 N = Cross(p[1] - p[0], p[2] - p[0]);
    // The floor's packed light normal: the table entry nearest +z.
    const TVector3 n = GetTableNormal(mesh->GetPackedLightNormals()[mesh->vFaces[f].corners[0].uLightNormal]);
    EXPECT_GT(n.z, 0.99f);
    int x0 = 256, x1 = 0, y0 = 256, y1 = 0;
    for (auto& uv : c) {
      x0 = std::min(x0, int(uv[0])), x1 = std::max(x1, int(uv[0]));
      y0 = std::min(y0, int(uv[1])), y1 = std::max(y1, int(uv[1]));
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float sum = 0.0f;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i)
          for (int j = 0; j < 3 && inside; ++j) {
            // Samples sit at 1/6, 1/2 and 5/6 of the texel in both directions.
            TVector3 P = TVector3(x + (i + 0.5f) / 3.0f, y + (j + 0.5f) / 3.0f, 1.0f) * G;
            inside = PointInTriangle(P, p[0], p[1], p[2], N);
            sum += n.Dot(lightAt - P) / (lightAt - P).LengthSquared();
          }
        // The loops stop at the first sample outside the face and leave a partial sum, so such a
        // texel is not compared.
        if (!inside) continue;
        const int expected = int(255.0f * sum / 9.0f);
        const uint32_t texel = pixels[size_t(y) * 256 + size_t(x)];
        EXPECT_EQ(texel >> 24, 0xFFu);
        EXPECT_NEAR(int((texel >> 8) & 0xFF), expected, 1) << "texel " << x << ", " << y;
        ++checked;
      }
  }
  // Without this the test would pass even if no texel had been compared.
  EXPECT_GT(checked, 20);
}

TEST(Lightmaps, BlockSizesFollowTheSpacing) {
  auto mesh = Build(Floor(4.0f));
  CMeshInstance inst;
  Init(inst, mesh.get());
  CLitScene scene(TVector3(2, 2, 2));
  struct Case {
    float spacing;
    int w, h;
  };
  // Longest edge the diagonal, 5.658 with the 0.001 margin; height 2.829.
  for (const Case& c : {Case{0.5f, 12, 6}, Case{100.0f, 2, 2}, Case{0.01f, 256, 256}}) {
    // A spacing of 0.5 gives 5.658 / 0.5 = 11.3, so 12 wide, and 5.7, so 6 high. At 100 the size
    // stops at 2; at 0.01 the 566 texels wanted are held to the page's 256.
    LightmapPacker packer;
    inst.ComputeLightmaps(&scene.rm, &packer, c.spacing, 0, false);
    const LightmapRect& r = packer.GetPage(0)->vRects[0];
    EXPECT_EQ(r.iRight - r.iLeft + 1, c.w) << c.spacing;
    EXPECT_EQ(r.iBottom - r.iTop + 1, c.h) << c.spacing;
  }
}

TEST(Lightmaps, UniformFacesCollapseAndSelfLitFacesGetNoPage) {
  MeshDescription d = Floor();
  d.vTextures.push_back({"glow", 8, 8, 0xffffffffu, {}});
  d.vFaces[1].iTexture = 1;
  auto mesh = Build(d);
  // The flag goes on the built mesh's texture before ComputeLightmaps decides which faces get a
  // block.
  mesh->GetFaceTexture(1)->uFlags |= texflag::kSelfLit;
  CMeshInstance inst;
  Init(inst, mesh.get());
  CLitScene scene(TVector3(2, 2, 2));
  LightmapPacker packer;
  // No lighting: every texel stays white, so the face collapses to 1 × 1.
  inst.ComputeLightmaps(&scene.rm, &packer, 0.5f, 0, true);
  // The last argument true lets uniform blocks collapse; with false, as in the size test, they
  // keep their full size though they are just as white.
  const LightmapFaceEntry* lit = inst.GetLightmapEntry(0);
  EXPECT_EQ(lit->iPage, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(lit->afUV[k][0], 0.5f / 256.0f);
    EXPECT_FLOAT_EQ(lit->afUV[k][1], 0.5f / 256.0f);
  }
  EXPECT_EQ(packer.GetPage(0)->vRects.size(), 1u);
  EXPECT_EQ(packer.GetPage(0)->vRects[0].iRight, 0);
  EXPECT_EQ(inst.GetLightmapEntry(1)->iPage, -1);

  // Relighting a collapsed face in place changes nothing: its corners share
  // one texel.
  packer.TakePageTextures(inst.vLightmapTextures);
  const TextureBitmap* page = inst.vLightmapTextures[0]->GetBitmap();
  const uint32_t before = reinterpret_cast<const uint32_t*>(page->GetMipData(0))[0];
  inst.RelightLightmapFace(0, &scene.lights, 1);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(page->GetMipData(0))[0], before);
  EXPECT_EQ(inst.GetFaceLightmapTexture(1), nullptr);
}

TEST(Lightmaps, RelightingInPlaceBakesTheLightIntoThePage) {
  auto mesh = Build(Floor());
  CMeshInstance inst;
  Init(inst, mesh.get());
  CLitScene scene(TVector3(1.5f, 2.0f, 2.0f));
  LightmapPacker packer;
  inst.ComputeLightmaps(&scene.rm, &packer, 0.5f, 0, false);  // blocks laid out, all white
  packer.TakePageTextures(inst.vLightmapTextures);
  TextureBitmap* page = inst.vLightmapTextures[0]->GetBitmap();
  // The bit is cleared first, so that finding it set afterwards shows that the relight set it.
  page->uFlags &= ~0x200u;
  for (uint32_t f = 0; f < 2; ++f) inst.RelightLightmapFace(f, &scene.lights, 1);
  EXPECT_NE(page->uFlags & 0x200u, 0u);
  const LightmapFaceEntry* e = inst.GetLightmapEntry(0);
  // The mean of the three corners lies inside the triangle, away from the texels that the face's
  // edges cut.
  int x = int((e->afUV[0][0] + e->afUV[1][0] + e->afUV[2][0]) / 3.0f * 256.0f);
  int y = int((e->afUV[0][1] + e->afUV[1][1] + e->afUV[2][1]) / 3.0f * 256.0f);
  const uint32_t texel = reinterpret_cast<const uint32_t*>(page->GetMipData(0))[size_t(y) * 256 + size_t(x)];
  EXPECT_LT(texel & 0xFF, 200u);  // no longer white
  EXPECT_GT(texel & 0xFF, 0u);
}
