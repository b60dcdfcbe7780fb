/*
 * Drives the render manager with a rasterizer that records what it is given, so the tests can read
 * back vertices, indices and lines. CScene attaches the recorder and opens a scene. Immediate
 * triangles reach the recorder at FlushImmediate, while sprites wait in a deferred list until
 * FlushSortedPrimitives; beams and swept quads are inspected in that list. Fog and wire shapes are
 * compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "support/RenderManagerAccess.h"
#include "support/RecordingRasterizer.h"

namespace {
// A camera at the origin looking along +x, near plane at 1.
struct CScene {
  // Comes before rm so that it is still alive when the manager attached to it is destroyed.
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  CScene() {
    camera.near = 1.0f;
    camera.far = 1000.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
    raster.draws.clear();
  }
  // A view-space triangle through the immediate path.
  int DrawViewTriangle(const TVector3& a, const TVector3& b, const TVector3& c) {
    TVector3 p[3] = {a, b, c};
    int vi[3];
    int behind = 0;
    for (int i = 0; i < 3; ++i) {
      vi[i] = rm.AllocViewVertex();
      rm.SetViewVertex(vi[i], p[i], 0xFF000000u);
      rm.EmitTLVertex(rm.AllocTLVertex(), vi[i]);
      behind += IsBehind(RM::ViewVertices(rm)[static_cast<size_t>(vi[i])]);
    }
    // The clipper needs the number of corners behind and is skipped when all three are. The
    // triangle count is read before the flush hands the list on.
    if (behind < 3) rm.EmitNearClippedTriangle(vi[0], vi[1], vi[2], behind);
    int n = static_cast<int>(RM::ImmediateTriangleCount(rm));
    rm.FlushImmediate(nullptr, nullptr);
    return n;
  }
};
}  // namespace

// The cases have no, one, two and three corners behind the near plane. Cutting off one corner
// leaves a quad, hence two triangles; in the last case x = 0.5 is ahead of the camera but still
// short of the plane at 1.
TEST(RenderManager, NearPlaneClippingCases) {
  CScene s;
  struct Case {
    TVector3 a, b, c;
    int triangles;
  } cases[] = {
      {{10, 0, 1}, {10, 1, 0}, {10, -1, 0}, 1},
      {{-5, 0, 1}, {10, 1, 0}, {10, -1, 0}, 2},
      {{-5, 0, 1}, {-5, 1, 0}, {10, -1, 0}, 1},
      {{-5, 0, 1}, {-5, 1, 0}, {0.5f, -1, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(s.DrawViewTriangle(c.a, c.b, c.c), c.triangles);
  // Clipped vertices sit on the near plane (depth 0).
  s.raster.draws.clear();
  s.DrawViewTriangle({-5, 0, 1}, {-5, 1, 0}, {10, -1, 0});
  ASSERT_EQ(s.raster.draws.size(), 1u);
  int onNear = 0;
  for (uint16_t i : s.raster.draws[0].indices) onNear += s.raster.draws[0].vertices[i].sz == 0.0f;
  EXPECT_EQ(onNear, 2);
}

TEST(RenderManager, ColourBlendsTakeAnyFactor) {
  // A clip of a degenerate or enormous edge gives a factor that is not a
  // number or is infinite: the start colour, or the nearer end per channel.
  const TColor from(10, 200, 30, 255), to(250, 0, 30, 0);
  struct Case {
    float t;
    TColor want;
  } cases[] = {{std::nanf(""), from},
               {INFINITY, TColor(255, 0, 30, 0)},
               {-INFINITY, TColor(0, 255, 30, 255)},
               {0.5f, TColor(130, 100, 30, 128)}};
  // Red rises from 10 to 250, so +∞ ends at 255 and −∞ at 0, while green falls and goes the other
  // way. Blue is 30 at both ends and stays there. At 0.5 alpha is 127.5, which rounds to 128.
  for (const Case& c : cases) {
    const TColor got = LerpColorTowards(from, to, c.t);
    EXPECT_EQ(got.GetPacked(), c.want.GetPacked()) << c.t;
  }
}

TEST(RenderManager, LinesAtTheNearPlane) {
  CScene s;
  s.rm.DrawViewLine({-2, 0, 0}, {-1, 1, 1}, TColor(0xFFFFFFFFu));
  EXPECT_TRUE(s.raster.lines.empty());
  s.rm.DrawViewLine({-2, 0, 0}, {10, 0, 0}, TColor(0xFFFFFFFFu));
  ASSERT_EQ(s.raster.lines.size(), 1u);
  EXPECT_EQ(s.raster.lines[0].a.sz, 0.0f);
  EXPECT_FLOAT_EQ(s.raster.lines[0].a.rhw, 1.0f);
}

TEST(RenderManager, DeferredEntriesDrawFarthestFirst) {
  CScene s;
  uint32_t stamp = s.rm.uStampCounter;
  s.rm.FlushSortedPrimitives();
  EXPECT_EQ(s.rm.uStampCounter, stamp) << "an empty flush changes nothing";
  s.rm.DrawSprite({10, 0, 0}, 1.0f, nullptr, TColor(0xFF0000FFu));
  s.rm.DrawSprite({50, 0, 0}, 1.0f, nullptr, TColor(0xFFFF0000u));
  s.rm.DrawSprite({1, 0, 0}, 1.0f, nullptr, TColor(0xFF00FF00u));  // on the near plane
  EXPECT_TRUE(s.raster.draws.empty());
  s.rm.FlushSortedPrimitives();
  // Three sprites went in, but the one on the near plane is dropped. Of the others, depth 50 must
  // come before depth 10 so that the nearer one blends over the farther.
  ASSERT_EQ(s.raster.draws.size(), 2u);
  EXPECT_EQ(s.raster.draws[0].vertices[0].diffuse, 0xFFFF0000u);
  EXPECT_EQ(s.raster.draws[1].vertices[0].diffuse, 0xFF0000FFu);
  EXPECT_EQ(s.raster.draws[0].vertices[0].specular, 0xFF000000u) << "no fog";
  EXPECT_EQ(s.raster.draws[0].indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
  EXPECT_GT(s.rm.uStampCounter, stamp);
}

TEST(RenderManager, ScreenPolygonFansAroundTheLastPoint) {
  CScene s;
  ScreenPoint pts[4] = {{0, 0, 0, 0, TColor(0xFFFFFFFFu)},
                        {10, 0, 1, 0, TColor(0xFFFFFFFFu)},
                        {10, 10, 1, 1, TColor(0xFFFFFFFFu)},
                        {0, 10, 0, 1, TColor(0xFFFFFFFFu)}};
  s.rm.DrawScreenPolygon(pts, nullptr, 4);
  ASSERT_EQ(s.raster.draws.size(), 1u);
  EXPECT_EQ(s.raster.draws[0].indices, (std::vector<uint16_t>{3, 1, 2, 3, 0, 1}));
}

TEST(RenderManager, BeamsAreShortenedAtTheNearPlane) {
  CScene s;
  s.rm.DrawBeam({-10, 0, 0}, {-5, 0, 0}, 0.5f, nullptr, 0, TColor(0xFFFFFFFFu), 0, 1, 1, TColor(0xFFFFFFFFu));
  EXPECT_TRUE(RM::Deferred(s.rm).empty());
  // Across the camera's sight line the beam is drawn; one reaching behind is cut.
  s.rm.DrawBeam({-10, 0, -2}, {20, 0, -2}, 0.5f, nullptr, 0, TColor(0xFF00FF00u), 0, 1, 1, TColor(0xFFFF0000u));
  ASSERT_EQ(RM::Deferred(s.rm).size(), 1u);
  // iB is the index of the entry's first vertex, with four in a row from there. The cut start of
  // the beam keeps the full start colour, and vertex 2 carries the end colour.
  int first = RM::Deferred(s.rm)[0].iB;
  for (int i = 0; i < 4; ++i) EXPECT_GT(RM::DeferredVertices(s.rm)[static_cast<size_t>(first + i)].rhw, 0.0f);
  EXPECT_EQ(RM::DeferredVertices(s.rm)[static_cast<size_t>(first)].diffuse, 0xFF00FF00u);
  EXPECT_EQ(RM::DeferredVertices(s.rm)[static_cast<size_t>(first + 2)].diffuse, 0xFFFF0000u);
}

TEST(RenderManager, SweptQuadPointsBehindAreClippedNotStretched) {
  CScene s;
  TVector3 pts[4] = {{10, 1, 1}, {10, -1, 1}, {-5, -1, -1}, {10, 1, -1}};
  s.rm.DrawSweptQuad(pts, TColor(0xFFFFFFFFu), 0, nullptr);
  ASSERT_EQ(RM::Deferred(s.rm).size(), 1u);
  // Just the third point is behind. A positive rhw shows that a vertex was projected from ahead of
  // the camera, and the (0, 0) check catches one whose screen position was left at zero.
  for (const TLVertex& v : RM::DeferredVertices(s.rm)) {
    EXPECT_GT(v.rhw, 0.0f);
    EXPECT_FALSE(v.sx == 0.0f && v.sy == 0.0f);
  }
}

TEST(RenderManager, PassWithoutDrawingAndProjectedSize) {
  CScene s;
  // Closes the scene the fixture opened before one is begun with drawing off; the rasterizer is
  // hidden until that second scene ends.
  s.rm.EndScene();
  s.rm.BeginScene(nullptr, nullptr, false);
  EXPECT_EQ(s.rm.GetRasterizer(), nullptr);
  s.rm.EndScene();
  EXPECT_EQ(s.rm.GetRasterizer(), &s.raster);
  CameraView cam;
  cam.near = 0.0f;
  s.rm.SetCamera(cam, nullptr);
  // A near distance of 0 gives a reciprocal of 0 rather than infinity, and the distance used for a
  // point at the camera is held at 0.1.
  EXPECT_EQ(s.rm.fRecipNear, 0.0f);
  float atCamera = s.rm.GetProjectedSize(cam.view.origin, 1.0f);
  EXPECT_FLOAT_EQ(atCamera, s.rm.fFocalLength / 0.1f);
}

TEST(Fog, BandColourAndVisibility) {
  CFog fog;
  EXPECT_EQ(fog.GetFogFactor({5, 5, 5}), 1.0f);
  EXPECT_EQ(fog.GetSceneColour(), 0xFF000000u);
  FogSettings s;
  s.bConstantFog = false;
  s.fStartElevation = 0;
  s.fEndElevation = 10;
  s.fZeroVisibilityDistance = 100;
  s.insideColor = TColor(200, 100, 50, 255);
  s.outsideColor = TColor(0, 0, 0, 255);
  fog.SetSettings(s);
  struct {
    float z, factor;
  } heights[] = {{5, 0.5f}, {-3, 1.0f}, {12, 0.0f}};
  // This factor is fog density, 1 below the band and 0 above it: height 5 gives (10 − 5) / 10 =
  // 0.5. GetFogFactor runs the other way, with 1 for no fog.
  for (auto h : heights) EXPECT_FLOAT_EQ(fog.GetElevationFactor(h.z), h.factor);
  CameraView cam;
  cam.view.origin.Set(0, 0, 12);
  fog.UpdateForCamera(cam);
  EXPECT_EQ(fog.GetSceneColour(), 0xFF000000u);
  cam.view.origin.Set(0, 0, 0);
  fog.UpdateForCamera(cam);
  EXPECT_EQ(fog.GetSceneColour(), TColor(200, 100, 50, 255).GetPacked());
  // A point 50 ahead at height 0 is half fogged.
  EXPECT_NEAR(fog.GetFogFactor({50, 0, 0}), 0.5f, 1e-6);
  // The offset coefficient sets a floor.
  s.fOffsetCoefficient = 0.3f;
  fog.SetSettings(s);
  fog.UpdateForCamera(cam);
  EXPECT_NEAR(fog.GetFogFactor({0, 0, 0}), 0.7f, 1e-6);
  // Zero visibility distance fogs everything in front.
  FogSettings z;
  z.bConstantFog = true;
  CFog dense;
  dense.SetSettings(z);
  dense.UpdateForCamera(cam);
  EXPECT_EQ(dense.GetFogFactor({1, 0, 0}), 0.0f);
  // A reversed band is the same band.
  FogSettings rev = s;
  rev.fStartElevation = 10;
  rev.fEndElevation = 0;
  CFog r;
  r.SetSettings(rev);
  EXPECT_TRUE(r.BoxOverlapsBand(TAabb({0, 0, 4}, {1, 1, 6})));
  EXPECT_FALSE(r.BoxOverlapsBand(TAabb({0, 0, 11}, {1, 1, 16})));
}

TEST(DebugWire, ArcSegmentsAndSphereLines) {
  CScene s;
  struct {
    float a0, a1;
    size_t lines;
  } arcs[] = {{0.0f, 0.3f, 2}, {0.0f, 6.2831855f, 31}, {1.0f, 1.0f, 0}};
  // The counts fit steps of about 0.2 radians rounded to the nearest: 0.3 / 0.2 = 1.5 makes 2, and
  // 6.283 / 0.2 = 31.4 makes 31. The shapes lie wholly beyond the near plane, so no line is lost
  // to clipping.
  for (auto a : arcs) {
    s.raster.lines.clear();
    s.rm.DrawDebugArc({10, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f, a.a0, a.a1, TColor(0xFFFFFFFFu));
    EXPECT_EQ(s.raster.lines.size(), a.lines);
  }
  s.raster.lines.clear();
  TTransform t = TTransform::Identity();
  t.origin.Set(20, 0, 0);
  s.rm.DrawDebugSphere(t, 2.0f, TColor(0xFFFFFFFFu));
  EXPECT_EQ(s.raster.lines.size(), 48u);
  s.raster.lines.clear();
  s.rm.DrawDebugBox(TAabb({10, -1, -1}, {12, 1, 1}), TColor(0xFFFFFFFFu));
  EXPECT_EQ(s.raster.lines.size(), 12u);
}
