/*
 * Checks how the cube map draws its six faces and when it redraws them. CCubeScene wires a real
 * octree, light manager and render manager to a recording rasterizer, so a test reads its results
 * from the logged targets and draws. The tests move a hooked clock forward by hand and call
 * Update, or call Render directly with a hand-built light selection.
 */
#include "scene/lighting/LightCubeMap.h"

#include <gtest/gtest.h>

#include <memory>

#include "scene/instance/InstanceTestUtil.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Octree.h"
#include "support/RenderTargetRasterizer.h"

namespace {
struct CCubeScene {
  CCubeScene() : lights(&tree) {
    tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
    CameraView camera;
    rm.Attach(&rast, camera, nullptr, &lights, 0);
    cube.Init(&rm, &tree, &glow);
  }
  // The manager was given raw pointers, so the lights are taken out here, before owned frees them;
  // this body runs ahead of the member destructors.
  ~CCubeScene() {
    for (auto& l : owned) lights.RemoveLight(l.get());
  }
  CLight* Add(std::unique_ptr<CLight> l) {
    lights.AddLight(l.get());
    owned.push_back(std::move(l));
    return owned.back().get();
  }
  int FaceTargets() const {
    int n = 0;
    // The log is not cleared between updates, so the count is cumulative: a second reading of 6
    // means that no face was drawn again.
    for (const auto& t : rast.targets) n += t.iCustom == 0 && t.iFace >= 0;
    return n;
  }

  insttest::CClockHooks clock;
  COctree tree;
  CLightManager lights;
  CRenderTargetRasterizer rast;
  CRenderManager rm;
  CTexture glow;
  CLightCubeMap cube;
  std::vector<std::unique_ptr<CLight>> owned;
};
}  // namespace

TEST(LightCubeMap, FaceRotationsFollowTheTable) {
  TMatrix m;
  CLightCubeMap::GetFaceRotation(m, 2);
  EXPECT_EQ(m.rows[0], TVector3(0, 1, 0));
  EXPECT_EQ(m.rows[2], TVector3(0, 0, -1));
  // The middle row is the cross product of the other two, here (-1, 0, 0).
  EXPECT_EQ(m.rows[1], Cross(TVector3(0, 1, 0), TVector3(0, 0, -1)));
  CLightCubeMap::GetFaceRotation(m, 5);
  EXPECT_EQ(m.rows[0], TVector3(0, 0, -1));
  EXPECT_EQ(m.rows[2], TVector3(0, 1, 0));
}

TEST(LightCubeMap, DrawsOnceThenOnlyWhenTheLightsChange) {
  CCubeScene s;
  EXPECT_NE(s.glow.uFlags & 0x100000u, 0u);
  s.Add(std::make_unique<CPointLight>(TVector3(1, 1, 1), TVector3(5, 0, 0), lightflag::kOn | lightflag::kShadows,
                                      0.0f, 0.0f, 2));
  insttest::Clock() = 1.0;
  s.cube.Update();
  EXPECT_EQ(s.FaceTargets(), 6);
  EXPECT_EQ(s.rast.targets.back().iCustom, -1);  // back to the back buffer

  // Drawn into and nothing changed: nothing is drawn.
  insttest::Clock() = 2.0;
  s.cube.Update();
  EXPECT_EQ(s.FaceTargets(), 6);

  // No cube texture at all: nothing is tried.
  s.rast.hasCube = false;
  s.rast.customDrawn = false;
  s.cube.Update();
  EXPECT_EQ(s.FaceTargets(), 6);
}

TEST(LightCubeMap, GlowsShowLitLightsOnly) {
  CCubeScene s;
  auto count = [&s](LightSelection& sel) {
    s.rast.draws.clear();
    s.cube.Render(0, TVector3(0, 0, 0), sel, true);
    return s.rast.TriangleCount();
  };
  CPointLight white(TVector3(1, 1, 1), TVector3(0, 0, 20), lightflag::kOn, 0.0f, 0.0f, 2);
  CAmbientLight ambient(TVector3(1, 1, 1), TAabb(TVector3(-1, -1, -1), TVector3(1, 1, 1)), lightflag::kOn, 0.0f);
  LightSelection sel;
  sel.vRecords.push_back({0, &white, 1.0f, 0, 1});
  const int lit = count(sel);
  EXPECT_GT(lit, 0);
  // Every glow vertex drawn carries the white light at full weight.
  for (const auto& d : s.rast.draws)
    for (const TLVertex& v : d.vertices) EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);

  LightSelection none;
  // Weight 0 silences the point light, and the ambient light shows no glow even at weight 1.
  none.vRecords.push_back({0, &white, 0.0f, 0, 1});
  none.vRecords.push_back({0, &ambient, 1.0f, 0, 1});
  EXPECT_EQ(count(none), 0);
}
