/*
 * Draws small meshes through the render manager and reads what arrives at a recording rasterizer.
 * The rasterizer's software switch picks the path: finished triangles go to draws, whole-instance
 * calls go to meshCalls. The scene fixture joins clock, camera, lights and manager, and its Begin
 * opens a new scene with empty records, so counts cover one phase at a time. Translucent work may
 * wait in the deferred list until FlushSortedPrimitives, so some tests look both before and after
 * that call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InstanceTestUtil.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"

using namespace insttest;

namespace {
// Records the device-path calls as well; answers the buffer question as told.
class CMeshRasterizer : public CRecordingRasterizer {
public:
  // True sends the manager down the software path, false down the device path.
  bool PrepareMeshBuffers(CMeshInstance*) override { return software; }
  // The call is noted and reported as done without drawing, so the device path adds nothing to
  // draws.
  bool DrawMeshInstance(CMeshInstance* instance, uint32_t flags) override {
    meshCalls.push_back({instance, flags});
    return true;
  }
  bool software = true;
  std::vector<std::pair<CMeshInstance*, uint32_t>> meshCalls;
};

// A camera at the origin looking along +x, an ambient and a directional
// light that shines along +x onto the squares' fronts.
struct CSceneFixture {
  // Declared first, the clock hooks are in place with the time at 0 before the other members are
  // built, and go away after them.
  CClockHooks clock;
  CMeshRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  CLightManager lights{nullptr};
  CAmbientLight ambient{TVector3(0.25f, 0.25f, 0.25f), TAabb(TVector3(-100, -100, -100), TVector3(100, 100, 100)),
                        lightflag::kOn, 0.0f};
  CDirectionalLight sun{TVector3(0.5f, 0.5f, 0.5f), TTransform::Identity(), lightflag::kOn, 0, 0, 0, 0};

  // The flags go straight to the manager's Attach; the translucency test uses them to switch
  // sorting on.
  explicit CSceneFixture(uint32_t flags = 0) {
    camera.near = 1.0f;
    camera.far = 1000.0f;
    lights.AddLight(&ambient);
    lights.AddLight(&sun);
    rm.Attach(&raster, camera, nullptr, &lights, flags);
    Begin();
  }
  void Begin() {
    // The records are cleared after BeginScene, so anything it sends to the rasterizer is not
    // counted either.
    rm.BeginScene(nullptr, nullptr, true);
    raster.draws.clear();
    raster.meshCalls.clear();
  }
};

TTransform Placed(float x, float y, float z) {
  TTransform t = TTransform::Identity();
  t.origin.Set(x, y, z);
  return t;
}
}  // namespace

TEST(MeshDrawing, ALitTexturedSkinnedInstanceOnTheRecordingRasterizer) {
  CSceneFixture s;
  auto mesh = Build(SkinnedSquare());
  CMeshInstance inst;
  Init(inst, mesh.get());
  // The tip bone lifts its half-weighted vertices by 1.
  inst.GetSkeletonNodes()[1].SetAnimatedTransform(Placed(0, 0, 2), false);
  s.rm.DrawMesh(&inst);

  ASSERT_EQ(s.raster.draws.size(), 1u);
  const auto& d = s.raster.draws[0];
  EXPECT_EQ(d.first, mesh->GetFaceTexture(0));
  EXPECT_EQ(d.second, nullptr);
  ASSERT_EQ(d.indices.size(), 6u);
  ASSERT_EQ(d.vertices.size(), 4u);  // shared between the two faces
  // 0.25 ambient + 0.5 from the sun head-on: 0.75 of full.
  for (const TLVertex& v : d.vertices) EXPECT_EQ(v.diffuse, 0xFFBFBFBFu);
  const float f = s.rm.fFocalLength;
  struct Want {
    TVector3 p;
    float u, v;
  } want[4] = {{{10, 1, 1}, 0, 0}, {{10, -1, 2}, 1, 0}, {{10, -1, 0}, 1, 1}, {{10, 1, -1}, 0, 1}};
  for (const Want& w : want) {
    // The screen centre is (320, 240). Positive y lies to the left and positive z up, so both are
    // subtracted, scaled by focal length over depth.
    float sx = 320.0f - w.p.y * f / w.p.x, sy = 240.0f - w.p.z * f / w.p.x;
    bool found = false;
    // Each wanted corner is searched for among all the vertices, so the order in which they are
    // emitted does not matter. At depth 10 the expected rhw is 1/10.
    for (const TLVertex& v : d.vertices)
      found |= std::fabs(v.sx - sx) < 1e-3f && std::fabs(v.sy - sy) < 1e-3f && v.u0 == w.u && v.v0 == w.v &&
               std::fabs(v.rhw - 0.1f) < 1e-6f && v.specular == 0xFF000000u;
    EXPECT_TRUE(found) << w.p.x << " " << w.p.y << " " << w.p.z;
  }
  EXPECT_EQ(inst.pDrawnInstance, &inst);
}

TEST(MeshDrawing, AnOffsetTurnOnAnIdentityPlacedInstanceIsDrawnTurned) {
  CSceneFixture s;
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  // This asserts the precondition of the case: a shortcut for identity placement must not skip the
  // offset as well.
  ASSERT_TRUE(inst.HasIdentityPlacement());
  // A quarter turn about x: each corner takes its neighbour's place, so the
  // texture turns on the screen while the square stays where it was.
  TTransform turn = TTransform::Identity();
  // With these rows (y, z) becomes (−z, y): the top left corner (1, 1) moves to (−1, 1) and takes
  // its texture coordinates (0, 0) along.
  turn.rot.Set(1, 0, 0, 0, 0, 1, 0, -1, 0);
  inst.SetOffsetTransform(turn, false);
  s.rm.DrawMesh(&inst);

  ASSERT_EQ(s.raster.draws.size(), 1u);
  const auto& d = s.raster.draws[0];
  ASSERT_EQ(d.vertices.size(), 4u);
  const float f = s.rm.fFocalLength;
  struct Want {
    float y, z, u, v;
  } want[4] = {{-1, 1, 0, 0}, {-1, -1, 1, 0}, {1, -1, 1, 1}, {1, 1, 0, 1}};
  for (const Want& w : want) {
    const float sx = 320.0f - w.y * f / 10.0f, sy = 240.0f - w.z * f / 10.0f;
    bool found = false;
    for (const TLVertex& v : d.vertices)
      found |= std::fabs(v.sx - sx) < 1e-3f && std::fabs(v.sy - sy) < 1e-3f && v.u0 == w.u && v.v0 == w.v;
    EXPECT_TRUE(found) << w.u << " " << w.v;
  }
}

TEST(MeshDrawing, HiddenOrTransparentInstancesStillDrawTheirChildren) {
  CSceneFixture s;
  MeshDescription d = Square("parent");
  d.vAttributes.push_back(FloatAttribute(9, 0.0f));
  MeshDescription part = Square("part", 12.0f);
  // With its own texture list emptied, the child's faces carry an index with no texture of their
  // own behind it.
  part.vTextures.clear();
  d.vChildren.push_back(std::move(part));
  d.vChildAttachment.push_back(0);
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  s.rm.DrawMesh(&inst);
  EXPECT_EQ(s.raster.draws.size(), 2u);
  s.Begin();
  inst.SetOpacity(0.0f, false);
  s.rm.DrawMesh(&inst);
  // The one draw left is the child's: the parent's zero opacity was not passed down to it.
  EXPECT_EQ(s.raster.draws.size(), 1u);
  s.Begin();
  // Opacity goes back to 1 first, so the missing draw can come from bHidden alone.
  inst.SetOpacity(1.0f, false);
  inst.bHidden = 1;
  s.rm.DrawMesh(&inst);
  EXPECT_EQ(s.raster.draws.size(), 1u);
}

TEST(MeshDrawing, LevelsThatAreNotThereOrTooSmallDrawNothing) {
  CSceneFixture s;
  auto mesh = Build(WithLevels({30.0f}));
  CMeshInstance inst;
  Init(inst, mesh.get());
  // Levels count from 0, so the count itself is one past the last level.
  inst.iForcedLOD = inst.GetLODCount();
  s.rm.DrawMesh(&inst);
  EXPECT_TRUE(s.raster.draws.empty());
  inst.iForcedLOD = 1;
  s.rm.DrawMesh(&inst);
  EXPECT_EQ(s.raster.draws.size(), 1u);
  s.Begin();
  // −1 lifts the forced level; the huge minimum size then rejects the instance by its size on
  // screen.
  inst.iForcedLOD = -1;
  inst.iMinScreenSize = 100000;
  s.rm.DrawMesh(&inst);
  EXPECT_TRUE(s.raster.draws.empty());
  // Far away the projected size picks the level.
  inst.iMinScreenSize = 0;
  inst.SetLocalTransform(Placed(5000, 0, 0), true);
  // The size falls below the child's threshold of 30, so level 1 is chosen. SelectLOD is asked
  // directly, without drawing at that distance.
  EXPECT_EQ(s.rm.SelectLOD(&inst), inst.GetLODList()[1].pInstance);
  EXPECT_LT(s.rm.fProjectedSize, 30.0f);
}

TEST(MeshDrawing, TranslucentInstancesByPath) {
  auto mesh = Build(Square());
  for (bool sorting : {false, true}) {
    // Device path: one kind 3 entry whatever the sorting flag.
    CSceneFixture s(sorting ? CRenderManager::kSortTranslucent : 0);
    CMeshInstance inst;
    Init(inst, mesh.get());
    inst.SetOpacity(0.5f, false);
    s.raster.software = false;
    s.rm.DrawMesh(&inst);
    auto& deferred = RM::Deferred(s.rm);
    // A translucent instance is queued whole, and the device sees nothing until the flush.
    ASSERT_EQ(deferred.size(), 1u);
    EXPECT_EQ(deferred[0].uKind, DeferredKind::MeshInstance);
    EXPECT_FLOAT_EQ(deferred[0].fSortDepth, 0.0f);
    EXPECT_TRUE(s.raster.meshCalls.empty());
    s.rm.FlushSortedPrimitives();
    ASSERT_EQ(s.raster.meshCalls.size(), 1u);
    // Flags 3 include the bit that an opaque instance gets at the end of this test, plus one more.
    EXPECT_EQ(s.raster.meshCalls[0].second, 3u);

    // Software path: deferred triangles only with sorting.
    s.Begin();
    s.raster.software = true;
    s.rm.DrawMesh(&inst);
    EXPECT_EQ(s.raster.draws.size(), sorting ? 0u : 1u);
    // Sorting queues the square's two triangles one by one; without it they go out at once in a
    // single draw. Either way two triangles have arrived after the flush.
    EXPECT_EQ(RM::Deferred(s.rm).size(), sorting ? 2u : 0u);
    s.rm.FlushSortedPrimitives();
    EXPECT_EQ(s.raster.TriangleCount(), 2);
  }
  // Opaque on the device path: drawn at once, opaque sections only.
  CSceneFixture s;
  CMeshInstance inst;
  Init(inst, mesh.get());
  s.raster.software = false;
  s.rm.DrawMesh(&inst);
  ASSERT_EQ(s.raster.meshCalls.size(), 1u);
  EXPECT_EQ(s.raster.meshCalls[0].second, 1u);
}

TEST(MeshDrawing, FacesBehindTheNearPlane) {
  struct Case {
    float x[3];
    int triangles;
  } cases[] = {{{10, 10, 10}, 1}, {{-5, 10, 10}, 2}, {{-5, -5, 10}, 1}, {{-5, -5, 0.5f}, 0}};
  for (const Case& c : cases) {
    CSceneFixture s;
    MeshDescription d;
    d.vTextures.push_back({"t", 8, 8, 0xffffffffu, {}});
    d.AddVertex(c.x[0], 1, 1);
    d.AddVertex(c.x[1], -1, 1);
    d.AddVertex(c.x[2], -1, -1);
    d.AddFace(0, 1, 2, 0, d.AddUv(0, 0), d.AddUv(1, 0), d.AddUv(1, 1));
    auto mesh = Build(d);
    CMeshInstance inst;
    Init(inst, mesh.get());
    // Culling is off so that the count depends on clipping alone, whichever way the slanted
    // triangle faces.
    s.raster.SetCulling(false);
    s.rm.DrawMesh(&inst);
    EXPECT_EQ(s.raster.TriangleCount(), c.triangles) << c.x[0] << " " << c.x[1] << " " << c.x[2];
  }
}

TEST(MeshDrawing, BackFacesAreCulled) {
  CSceneFixture s;
  MeshDescription d = Square();
  // Swapping two corners reverses the winding of the first face, so the second is the one still
  // drawn.
  std::swap(d.vFaces[0].v[1], d.vFaces[0].v[2]);  // turned away from the camera
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  s.rm.DrawMesh(&inst);
  EXPECT_EQ(s.raster.TriangleCount(), 1);
}

TEST(MeshDrawing, AVertexLitAtTIsNotRelitBeforeTheInterval) {
  CSceneFixture s;
  auto mesh = Build(Square());
  CMeshInstance inst;
  ASSERT_TRUE(inst.InitFromMesh(mesh.get(), false, true, true, 1.0f, 1.0f, nullptr, true, nullptr));
  // The clock is set before the scene begins, so the whole draw sees time t. A result of 0 means
  // that nothing was drawn, which cannot pass for an expected colour because those have full
  // alpha.
  auto drawnColour = [&](double t) {
    Clock() = t;
    s.Begin();
    s.rm.DrawMesh(&inst);
    return s.raster.draws.empty() ? 0u : s.raster.draws[0].vertices[0].diffuse;
  };
  EXPECT_EQ(drawnColour(0.0), 0xFFBFBFBFu);
  // The light changes behind the instance's back, so the stored colour stays until a full second
  // has passed: still 0xBF at 0.999. At 1.0 just the ambient remains, 0.25 · 255 truncated to
  // 0x3F.
  s.sun.colour.Set(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(drawnColour(0.5), 0xFFBFBFBFu);
  EXPECT_EQ(drawnColour(0.999), 0xFFBFBFBFu);
  EXPECT_EQ(drawnColour(1.0), 0xFF3F3F3Fu);
  // Relighting on request takes effect at once.
  s.sun.colour.Set(0.5f, 0.5f, 0.5f);
  // The last relight was at 1.0, so without this request the dark colour would still hold at 1.2.
  inst.RelightVertices(false);
  EXPECT_EQ(drawnColour(1.2), 0xFFBFBFBFu);
}

TEST(MeshDrawing, LightsAreSelectedAtTheInstance) {
  CSceneFixture s;
  CPointLight lamp(TVector3(1, 0, 0), TVector3(8, 0, 0), lightflag::kOn | lightflag::kExplicitRanges, 5.0f, 5.0f, 0);
  s.lights.AddLight(&lamp);
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  s.rm.DrawMesh(&inst);
  LightSelection* rec = inst.GetLightSelection();
  // The three records are the ambient light, the sun and the lamp, whose range of 5 reaches the
  // square.
  ASSERT_EQ(rec->vRecords.size(), 3u);
  ASSERT_EQ(s.raster.draws.size(), 1u);
  // The lamp 2 in front of the square adds red: more red than green.
  TColor c(s.raster.draws[0].vertices[0].diffuse);
  EXPECT_GT(c.r, c.g);
  // The lamp is pure red, so green keeps the value it has from the ambient light and the sun.
  EXPECT_EQ(c.g, 0xBF);
}

TEST(MeshDrawing, TextureOverridesStayWithTheirInstance) {
  CSceneFixture s;
  auto mesh = Build(Square());
  CTexture other;
  std::vector<uint32_t> px(16, 0xff00ff00u);
  other.CreateFromPixels(px.data(), 4, 4, 4, 0xff0000, 0xff00, 0xff, 0xff000000u, 0, "other", true);
  CMeshInstance changed, plain;
  Init(changed, mesh.get());
  Init(plain, mesh.get());
  CTexture* own = mesh->GetFaceTexture(0);
  // The override belongs to one instance although both share the mesh, so drawing must leave the
  // mesh's own texture as it was, on either path.
  changed.SetTexture(0, &other);
  for (bool software : {true, false}) {
    s.Begin();
    s.raster.software = software;
    s.rm.DrawMesh(&changed);
    s.rm.DrawMesh(&plain);
    EXPECT_EQ(mesh->GetFaceTexture(0), own);
    EXPECT_EQ(plain.GetTexture(0), own);
  }
  // The loop ended on the device path, which records no textures, so the software path is needed
  // again to see which texture each draw used.
  s.raster.software = true;
  s.Begin();
  s.rm.DrawMesh(&changed);
  s.rm.DrawMesh(&plain);
  ASSERT_EQ(s.raster.draws.size(), 2u);
  EXPECT_EQ(s.raster.draws[0].first, &other);
  EXPECT_EQ(s.raster.draws[1].first, own);
}
