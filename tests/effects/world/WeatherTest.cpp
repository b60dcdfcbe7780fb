// Weather: streaks wrapping inside their box, the streak count a region asks
// for, the rain pulse, the cloud-layer grid and its subdivision bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "effects/particles/ParticleRandom.h"
#include "effects/world/WorldEffects.h"
#include "effects/world/weather/CloudLayer.h"
#include "effects/world/weather/CloudRegion.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"
#include "scene/render/RenderManager.h"
#include "support/FakeParticleSources.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"
#include "support/WorldTestObjects.h"
#include "world/camera/GenericCam.h"

namespace {
// Sets up a current world with one selected camera. A cloud region's Update is given only the time
// step, so the camera position and game time it works from have to come from this world.
struct WeatherWorld {
  // The log is declared before the world because the world is built with a reference to it, and
  // members are constructed in declaration order.
  CWorldLog log;
  CProbeWorld world{log};
  CGenericCam* camera = new CGenericCam;
  WeatherWorld() {
    CGameWorld::SetCurrentWorld(&world);
    world.AddCamera(camera);
    world.SelectCameraIndex(0);
  }
  void MoveCamera(float x, float y, float z) { camera->view.view.origin.Set(x, y, z); }
};

// The box is 200 on a side, so a camera at (100, 100, 100) stands in its centre, where the centre
// density applies in full.
CloudRegionRecord Region(int type, float centreDensity, float rimDensity) {
  CloudRegionRecord r;
  r.box = TAabb{{0, 0, 0}, {200, 200, 200}};
  r.iType = type;
  r.fCentreDensity = centreDensity;
  r.fRimDensity = rimDensity;
  return r;
}
}  // namespace

TEST(Precipitation, StreaksWrapInsideTheirBoxOnEveryAxis) {
  SeedParticleRandom(3);
  TAabb box{{-10, -10, -10}, {10, 10, 10}};
  // The velocity has both signs and is fast enough to wrap on each axis: 60 steps of 0.1 s move a
  // streak 42, -78 and -300 units through a box 20 wide.
  CPrecipParticles rain(box, 300, TVector3(7, -13, -50), TVector3(0, 0, -1), nullptr, 0.1f, 1.0f);
  // A zero step fills the array up to the target count without moving anything.
  rain.Update(0.0f);
  ASSERT_EQ(rain.vPositions.size(), 300u);
  for (int step = 0; step < 60; ++step) {
    rain.Update(0.1f);
    for (const TVector3& p : rain.vPositions) {
      ASSERT_GE(p.x, box.min.x);
      ASSERT_LE(p.x, box.max.x);
      ASSERT_GE(p.y, box.min.y);
      ASSERT_LE(p.y, box.max.y);
      ASSERT_GE(p.z, box.min.z);
      ASSERT_LE(p.z, box.max.z);
    }
  }
  // A single streak leaving the top comes back at the bottom.
  CPrecipParticles one(box, 1, TVector3(0, 0, 4), TVector3(0, 0, 1), nullptr, 1, 1);
  one.Update(0.0f);
  // From z = 9 the step adds 4 * 0.5 = 2 and gives 11, which is 1 past the top; taking off the
  // height of 20 leaves -9, 1 above the bottom.
  one.vPositions[0].Set(0, 0, 9);
  one.Update(0.5f);
  EXPECT_NEAR(one.vPositions[0].z, -9.0f, 1e-4f);
  // Fewer asked for: the array is cut.
  rain.SetTargetCount(10);
  rain.Update(0.1f);
  EXPECT_EQ(rain.vPositions.size(), 10u);
}

TEST(Precipitation, DensityGivesAValidatedCount) {
  TAabb cube{{0, 0, 0}, {100, 100, 100}};
  // The count is volume times density: 100 * 100 * 100 * 0.002 = 2000.
  EXPECT_EQ(PrecipTargetCount(cube, 0.002f), 2000u);
  EXPECT_EQ(PrecipTargetCount(cube, -1.0f), 0u);
  // NaN fails every ordered comparison, so a plain test for values below zero would let it
  // through; it has to end as no streaks.
  EXPECT_EQ(PrecipTargetCount(cube, std::nanf("")), 0u);
  // The bound must apply before the conversion to an integer, because converting a float that is
  // out of range is undefined.
  EXPECT_EQ(PrecipTargetCount(cube, 1e30f), CPrecipParticles::kMaxParticles);
  EXPECT_EQ(PrecipTargetCount(cube, std::numeric_limits<float>::infinity()), CPrecipParticles::kMaxParticles);
}

TEST(CloudRegion, CameraInsideGetsACubeOfStreaksAroundIt) {
  CParticleTestContext context;
  WeatherWorld w;
  CCloudRegion region;
  region.Init(Region(1, 0.002f, 0.0f));
  ASSERT_NE(region.pPrecip, nullptr);
  w.MoveCamera(100, 100, 100);
  region.Update(0.033f);
  // Half size 50 at full detail: 10^6 cubic units at the centre density.
  EXPECT_EQ(region.pPrecip->vPositions.size(), 2000u);
  // The cube expected around the camera runs from 50 to 150; the check allows one unit of slack on
  // each side.
  EXPECT_TRUE(region.pPrecip->box.Contains(TAabb{{51, 51, 51}, {149, 149, 149}}));
  EXPECT_FLOAT_EQ(region.pPrecip->velocity.z, -50.0f);
  // The fall speed follows the game time and not the step: the same 0.033 s step gives -50 before
  // this change and -32 at time 2.
  w.world.dGameTime = 2.0;
  region.Update(0.033f);
  EXPECT_FLOAT_EQ(region.pPrecip->velocity.z, -32.0f);
  // Leaving the box drops every streak.
  w.MoveCamera(500, 100, 100);
  region.Update(0.033f);
  EXPECT_TRUE(region.pPrecip->vPositions.empty());
}

TEST(CloudRegion, UnknownTypeHasNoPrecipitationAndGustsRise) {
  CParticleTestContext context;
  WeatherWorld w;
  CCloudRegion none;
  none.Init(Region(0, 0.002f, 0.0f));
  EXPECT_EQ(none.pPrecip, nullptr);
  // A region without precipitation must still accept updates, since its pPrecip stays null.
  none.Update(0.033f);
  CCloudRegion gust;
  // Zero density still creates the precipitation object, so its velocity can be read although no
  // streaks are asked for.
  gust.Init(Region(2, 0.0f, 0.0f));
  w.MoveCamera(100, 100, 100);
  // Sampled at times 0, 2 and 4. The positive middle value means that the gust carries its
  // particles upwards before it falls back.
  const float expect[] = {-32.0f, 10.0f, -32.0f};
  for (int i = 0; i < 3; ++i) {
    w.world.dGameTime = 2.0 * i;
    gust.Update(0.033f);
    EXPECT_FLOAT_EQ(gust.pPrecip->velocity.z, expect[i]) << i;
  }
  EXPECT_EQ(std::string(gust.GetName()), "<Cloud Region>");
}

TEST(CloudLayer, GridSizesUpToTheSubdivisionBound) {
  SeedParticleRandom(11);
  TAabb box{{0, 0, 100}, {64, 64, 110}};
  const struct {
    int depth;
    int side;
  } cases[] = {{-3, 2}, {0, 2}, {1, 3}, {7, 129}, {8, 129}, {30, 129}};
  // A side has 2^depth + 1 vertices, with the depth held between 0 and 7. Depth 7 gives 129 * 129
  // = 16641 vertices; depth 8 would give 257 * 257 = 66049, more than a 16-bit index can name.
  for (const auto& c : cases) {
    // The generator returns a raw pointer that the caller takes over.
    std::unique_ptr<ShadedMesh> g(GenerateFractalGrid(box, 0.5f, c.depth, nullptr, true));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->uVertexCount, static_cast<uint32_t>(c.side * c.side)) << c.depth;
    // Each grid square is two triangles, so a side of 3 gives 2 * 2 * 2 = 8 faces.
    EXPECT_EQ(g->uFaceCount, static_cast<uint32_t>(2 * (c.side - 1) * (c.side - 1)));
    // Every face index names a vertex of the grid: none wrapped past 16 bits.
    uint32_t highest = 0;
    for (uint16_t i : g->vIndices) highest = std::max<uint32_t>(highest, i);
    EXPECT_EQ(highest, g->uVertexCount - 1);
    for (uint32_t i = 0; i < g->uVertexCount; ++i) {
      // The box is 10 high, and at this roughness the heights may leave it by at most that much on
      // either side.
      ASSERT_GE(g->GetPositions()[i].z, 100.0f - 10.0f) << c.depth;
      ASSERT_LE(g->GetPositions()[i].z, 110.0f + 10.0f) << c.depth;
    }
  }
}

TEST(CloudLayer, SmoothGridThroughItsCornersAndFlatSlab) {
  SeedParticleRandom(5);
  TAabb box{{0, 0, 0}, {8, 8, 4}};
  std::unique_ptr<ShadedMesh> g(GenerateFractalGrid(box, 0.0f, 3, nullptr, true));
  const TVector3* v = g->GetPositions();
  // Roughness 0: exact midpoints, so the centre is the mean of the corners
  // it was made from (P00 and P11).
  int c = 9;
  // Depth 3 gives 9 vertices a side, stored row by row: index 4 * 9 + 4 = 40 is the centre, and 0
  // and 80 are opposite corners.
  EXPECT_NEAR(v[4 * c + 4].z, 0.5f * (v[0].z + v[c * c - 1].z), 1e-4f);

  CCloudLayer layer;
  CloudLayerRecord r;
  r.box = TAabb{{0, 0, 0}, {100, 100, 50}};
  r.fThickness = 0.0f;
  r.iDepth = 2;
  r.color = TColor(10, 20, 30, 200);
  r.fScrollSpeed1 = 0.5f;
  r.fScrollSpeed2 = -1.0f;
  layer.BuildWithTexture(r, nullptr);
  const ShadedMesh* grid = layer.GetGrid();
  // With no thickness there is nothing to displace, so the whole grid lies at the top of the box.
  for (uint32_t i = 0; i < grid->uVertexCount; ++i) EXPECT_FLOAT_EQ(grid->GetPositions()[i].z, 50.0f);
  for (uint32_t f = 0; f < grid->uFaceCount; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(grid->vFaces[f].corners[k].uColor, r.color.GetPacked());
  EXPECT_FLOAT_EQ(layer.GetHeight(), 50.0f);
  // The offsets are speed times time: 0.5 * 2 = 1 and -1 * 2 = -2.
  layer.Update(2.0f);
  EXPECT_FLOAT_EQ(layer.fScroll1, 1.0f);
  EXPECT_FLOAT_EQ(layer.fScroll2, -2.0f);
}

TEST(CloudLayer, ShadingFadeAndDome) {
  SeedParticleRandom(9);
  CloudLayerRecord r;
  r.box = TAabb{{0, 0, 0}, {100, 100, 50}};
  r.fThickness = 20.0f;
  r.iDepth = 3;
  r.fRoughness = 1.0f;
  r.bDome = 1;
  r.color = TColor(200, 200, 200, 255);
  r.fBottomShading = 1.0f;
  r.fTopFade = 1.0f;
  CCloudLayer layer;
  layer.BuildWithTexture(r, nullptr);
  const ShadedMesh* g = layer.GetGrid();
  // Corner colours: darker low, more transparent high.
  for (uint32_t f = 0; f < g->uFaceCount; ++f)
    for (int k = 0; k < 3; ++k) {
      TColor c(g->vFaces[f].corners[k].uColor);
      // Shading may only darken the layer's colour, and it must treat the channels alike so that
      // grey stays grey.
      EXPECT_LE(c.r, 200);
      EXPECT_EQ(c.r, c.g);
    }
  // A corner a full radius from the middle went down by the whole H.
  float h = layer.GetHeight();
  EXPECT_GT(h, 50.0f);
  // 70 is the box top of 50 plus the thickness of 20, the limit for a corner before the dome
  // lowers it. Taking off the full height h gives the bound, with a small allowance for rounding.
  EXPECT_LT(g->GetPositions()[0].z, 70.0f - h + 1e-3f);

}

// The layer is a mesh instance that never fades, drawn at once (not through
// the translucent list) with its scroll offsets on the texture coordinates,
// and seen from below, textured or not.
TEST(CloudLayer, DrawnAsAnInstanceAtOnceFromBelowWithScrolledTexture) {
  SeedParticleRandom(3);
  struct Case {
    const char* name;
    uint32_t pixel;
    uint8_t fade;
    bool textured;
  } cases[] = {{"opaque", 0xFFFFFFFFu, 0, true}, {"translucent", 0x80FFFFFFu, 1, true}, {"untextured", 0, 0, false}};
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(4, c.pixel);
    CTexture texture;
    ASSERT_TRUE(texture.CreateFromPixels(pixels.data(), 4, 2, 2, 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                         0xFF000000u, 0, "cloud", false));
    CloudLayerRecord r;
    r.box = TAabb{{0, 0, 0}, {100, 100, 50}};
    r.fThickness = 0.0f;
    r.iDepth = 2;
    r.bFade = c.fade;
    r.fScrollSpeed1 = 0.25f;
    r.fScrollSpeed2 = -0.5f;
    CCloudLayer layer;
    layer.BuildWithTexture(r, c.textured ? &texture : nullptr);
    CMeshInstance* inst = layer.GetInstance();
    ASSERT_NE(inst, nullptr) << c.name;
    EXPECT_EQ(inst->GetMesh(), layer.GetGrid());
    EXPECT_EQ(inst->bDistanceFade, c.fade);
    // The fade distances lie far beyond the camera's far plane of 5000 used below, so no visible
    // distance can start a fade.
    EXPECT_FLOAT_EQ(inst->fFadeNear, 10000000.0f);
    EXPECT_FLOAT_EQ(inst->fFadeFar, 10000000.0f);
    EXPECT_EQ(inst->bDrawAtOnce, 1);
    // Two seconds give scroll offsets of 0.5 and -1, which the coordinate checks below rely on.
    layer.Update(2.0f);

    CRecordingRasterizer raster;
    CRenderManager rm;
    CameraView camera;
    camera.near = 1.0f;
    camera.far = 5000.0f;
    camera.view.SetIdentity();
    // The camera is at z = 0 and the flat layer at z = 50, so the layer is seen from beneath.
    camera.view.origin.Set(-200, 50, 0);
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
    // Sorting is switched on because the deferred list would otherwise stay empty anyway and prove
    // nothing about drawing at once.
    rm.uRenderFlags |= CRenderManager::kSortTranslucent;
    size_t before = raster.draws.size();
    layer.Draw(&rm);
    EXPECT_TRUE(RM::Deferred(rm).empty()) << c.name;
    ASSERT_GT(raster.draws.size(), before) << c.name;
    float lowU = 1e9f, highU = -1e9f, lowV = 1e9f, highV = -1e9f;
    size_t triangles = 0;
    for (size_t d = before; d < raster.draws.size(); ++d) {
      triangles += raster.draws[d].indices.size() / 3;
      for (const TLVertex& t : raster.draws[d].vertices) {
        lowU = std::min(lowU, t.u0), highU = std::max(highU, t.u0);
        lowV = std::min(lowV, t.v0), highV = std::max(highV, t.v0);
      }
    }
    // Every face of the grid must reach the rasterizer, so none may be culled for facing away from
    // a camera below.
    EXPECT_EQ(triangles, size_t(layer.GetGrid()->uFaceCount)) << c.name;
    // Unscrolled coordinates run from 0 to 1 across the layer; adding 0.5 and -1 gives 0.5 to 1.5
    // for u and -1 to 0 for v.
    EXPECT_FLOAT_EQ(lowU, 0.5f);
    EXPECT_FLOAT_EQ(highU, 1.5f);
    EXPECT_FLOAT_EQ(lowV, -1.0f);
    EXPECT_FLOAT_EQ(highV, 0.0f);
    rm.EndScene();
  }
}

TEST(CloudLayerList, HighestFirstAndEqualHeightsInInsertionOrder) {
  CCloudLayerList list;
  const float heights[] = {10, 30, 20, 30};
  std::vector<CCloudLayer*> made;
  for (float h : heights) {
    auto* l = new CCloudLayer;
    // The height is set directly, so the order can be tested without building any grid.
    l->fHeight = h;
    made.push_back(l);
    list.Insert(l);
  }
  const auto& layers = list.GetLayers();
  ASSERT_EQ(layers.size(), 4u);
  // The heights 10, 30, 20, 30 must come out as 30, 30, 20, 10, with the second layer made ahead
  // of the fourth.
  EXPECT_EQ(layers[0], made[1]);
  EXPECT_EQ(layers[1], made[3]);
  EXPECT_EQ(layers[2], made[2]);
  EXPECT_EQ(layers[3], made[0]);
}

TEST(CloudRecords, ReadBackWhatWasWrittenAndRefuseShortOnes) {
  CloudLayerRecord r;
  r.box = TAabb{{1, 2, 3}, {4, 5, 6}};
  r.iDepth = 5;
  r.color = TColor(1, 2, 3, 4);
  r.iTexture = 7;
  r.fScrollSpeed2 = 0.25f;
  uint8_t bytes[CloudLayerRecord::kSize];
  r.Write(bytes);
  CloudLayerRecord back;
  ASSERT_TRUE(back.Read(bytes, sizeof bytes));
  EXPECT_EQ(back.iDepth, 5);
  EXPECT_EQ(back.color.GetPacked(), r.color.GetPacked());
  EXPECT_EQ(back.iTexture, 7);
  EXPECT_FLOAT_EQ(back.fScrollSpeed2, 0.25f);
  // The stated length decides: the buffer that has just been read in full is refused when it is
  // given as 71 bytes.
  EXPECT_FALSE(back.Read(bytes, 71));
  CloudRegionRecord region;
  uint8_t rb[CloudRegionRecord::kSize];
  Region(3, 0.5f, 0.25f).Write(rb);
  ASSERT_TRUE(region.Read(rb, sizeof rb));
  EXPECT_EQ(region.iType, 3);
  EXPECT_FLOAT_EQ(region.fRimDensity, 0.25f);
  EXPECT_FALSE(region.Read(rb, 59));
}
