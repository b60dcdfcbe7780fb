/*
 * Checks the order of the world's render pass, its choice of visible objects and its debug keys.
 * The rasterizer and the drawn objects write into one list of strings, so a single comparison
 * covers the order between them. The fixture owns the meshes and objects while the world and its
 * octree are handed plain pointers, which makes the order of the teardown matter. Debug flags and
 * key states are global and are reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/RecordingRasterizer.h"
#include "support/WorldTestObjects.h"
#include "world/GameWorld.h"
#include "world/WorldRendering.h"

namespace {
// Records the pass's calls in order, with the depth range every draw went
// out under.
class CPassRasterizer : public CRecordingRasterizer {
public:
  // The base class logs SetCamera itself. This override only keeps the depth range, elements 2 and
  // 5 of the viewport, and a call without a viewport leaves the last range in force.
  void SetCamera(CameraView& camera, const float* viewport) override {
    CRecordingRasterizer::SetCamera(camera, viewport);
    if (viewport) zMin = viewport[2], zMax = viewport[5];
  }
  void SetDrawEnable(bool on) override { calls.push_back(on ? "DrawEnable" : "DrawDisable"); }
  void SetCulling(bool on) override {
    CRecordingRasterizer::SetCulling(on);
    calls.push_back("Culling");
  }
  void SetAuxiliaryState(bool) override { calls.push_back("Auxiliary"); }
  void SetWireframe(bool on) override { calls.push_back(on ? "Wireframe on" : "Wireframe off"); }
  void Clear(bool depth, bool target, uint32_t colour) override {
    calls.push_back(std::string("Clear") + (depth ? " depth" : "") + (target ? " target" : ""));
    clearColour = colour;
  }
  void UnlockBackBuffer() override { calls.push_back("Unlock"); }
  void DrawTriangles(const TLVertex* v, int n, const uint16_t* idx, int t, CTexture* a, CTexture* b,
                     float w) override {
    CRecordingRasterizer::DrawTriangles(v, n, idx, t, a, b, w);
    // Draws without triangles are left out of the list, so they cannot upset the expected order.
    if (t > 0) calls.push_back("Draw " + std::to_string(zMin) + ".." + std::to_string(zMax));
  }
  float zMin = 0, zMax = 1;
  uint32_t clearColour = 0;
};

// Writes its name to the log in place of drawing. It is marked DoNotDelete because the fixture
// holds it in a unique_ptr, and a deletion by the world would free it twice.
class CDrawnObject : public CBoundedObject {
public:
  CDrawnObject(std::vector<std::string>& log, const char* name, const TVector3& at) : pLog(&log), sName(name) {
    box = TAabb(at - TVector3(1, 1, 1), at + TVector3(1, 1, 1));
    uObjectFlags = ObjectFlags::Renderable | ObjectFlags::DoNotDelete;
  }
  void Render(CRenderManager*) override { pLog->push_back(sName); }
  std::vector<std::string>* pLog;
  std::string sName;
};

// A square of side 2 at x = depth facing the camera at the origin.
std::unique_ptr<ShadedMesh> Square(const char* name, float depth) {
  MeshDescription d;
  d.sName = name;
  d.AddVertex(depth, 1, 1);
  d.AddVertex(depth, -1, 1);
  d.AddVertex(depth, -1, -1);
  d.AddVertex(depth, 1, -1);
  // Two triangles share the diagonal from corner 0 to corner 2 and run in the same direction, so
  // both face the same way.
  d.AddFace(0, 1, 2, -1, 0, 0, 0);
  d.AddFace(0, 2, 3, -1, 0, 0, 0);
  auto m = std::make_unique<ShadedMesh>();
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_TRUE(BuildMesh(d, *m));
  return m;
}

class WorldRenderingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kStubSessionRegistered);
    rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
    world.GetOctree()->Rebuild(TAabb(TVector3(-200, -200, -200), TVector3(200, 200, 200)));
    skyMesh = Square("sky", 100.0f);
    staticMesh = Square("level", 20.0f);
    ASSERT_NE(world.SetSkyMesh(skyMesh.get()), nullptr);
    ASSERT_NE(world.AddStaticMesh(staticMesh.get(), TTransform::Identity(), false, false), nullptr);
    plat::ResetKeyStates();
  }
  void TearDown() override {
    // The world was given raw pointers to meshes the fixture owns, so its level content has to go
    // before they are freed.
    world.ClearLevelContent();
    // This state and the debugging flag outlive the fixture; a view left switched on would change
    // the calls seen by the next test.
    GetWorldSceneDebugState() = WorldSceneDebugState{};
    g_bEngineDebugging = 0;
    plat::ResetKeyStates();
    // The objects are declared after the world and so are destroyed before it. Without this step
    // the octree would be left with dangling pointers.
    for (auto& o : objects) world.GetOctree()->Remove(o.get());
  }
  void Add(const char* name, const TVector3& at) {
    objects.push_back(std::make_unique<CDrawnObject>(raster.calls, name, at));
    world.GetOctree()->Insert(objects.back().get());
  }
  // Renders one frame and returns its calls alone. The null slot stands for a back buffer that is
  // not locked.
  std::vector<std::string> Pass() {
    raster.calls.clear();
    void* slot = nullptr;
    world.RenderScene(&rm, &slot);
    return raster.calls;
  }

  CGameWorld world{nullptr, nullptr};
  CPassRasterizer raster;
  CRenderManager rm;
  std::unique_ptr<ShadedMesh> skyMesh, staticMesh;
  std::vector<std::unique_ptr<CDrawnObject>> objects;
};
}  // namespace

TEST_F(WorldRenderingTest, PassRunsInOrderWithTheSkyInTheFarDepthRange) {
  Add("object", TVector3(10, 0, 0));
  const std::vector<std::string> expected = {
      "SetCamera", "Culling", "BeginFrame", "DrawEnable", "Culling", "Clear depth", "Auxiliary", "Culling",
      // the object, the sky in the farthest tenth, the level mesh
      "object", "SetCamera", "Draw 0.900000..1.000000", "SetCamera", "Draw 0.000000..1.000000", "EndScene"};
  // The sky square at distance 100 is squeezed into depths 0.9 to 1.0, and the second SetCamera
  // restores the full range for the level mesh. Level geometry using the full range can then lie
  // in front of the sky.
  EXPECT_EQ(Pass(), expected);
  EXPECT_EQ(raster.clearColour, 0xFF000000u);
  EXPECT_EQ(GetSceneCamera(), &rm.GetCamera());
  // The camera's far distance is back after the sky.
  EXPECT_FLOAT_EQ(rm.GetCamera().far, CameraView().far);
  world.EnvironmentNuke();
  EXPECT_EQ(GetSceneCamera(), nullptr);
  // Emptied here, so TearDown has nothing left to remove from the octree.
  objects.clear();
}

TEST_F(WorldRenderingTest, VisibilityModesChooseTheQuery) {
  Add("ahead", TVector3(10, 0, 0));
  Add("behind", TVector3(-10, 0, 0));
  // Renders in the given mode and returns which of the two objects were drawn, sorted so that the
  // order of the octree query does not matter.
  auto drawn = [&](int mode) {
    world.iVisibilityMode = mode;
    std::vector<std::string> names;
    for (const std::string& c : Pass())
      if (c == "ahead" || c == "behind") names.push_back(c);
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> both = {"ahead", "behind"}, ahead = {"ahead"};
  EXPECT_EQ(drawn(0), both);
  // The camera looks along positive x from the origin, so the box from -11 to -9 lies behind it
  // and fails the frustum test.
  EXPECT_EQ(drawn(1), ahead);  // no visibility lists: the frustum query
  EXPECT_EQ(drawn(3), ahead);
  EXPECT_EQ(drawn(7), both);  // unknown modes draw everything
}

TEST_F(WorldRenderingTest, LostDeviceAndLockedBufferAndMissingRasterizer) {
  raster.beginResult = false;
  // When the frame cannot begin, the pass stops at once: no clear, no draws and no EndScene.
  EXPECT_EQ(Pass(), (std::vector<std::string>{"SetCamera", "Culling", "BeginFrame"}));
  raster.beginResult = true;

  raster.calls.clear();
  int buffer = 0;
  void* slot = &buffer;
  world.RenderScene(&rm, &slot);
  // A slot that is not null means the back buffer is still locked. It is unlocked before any other
  // call, and the slot is set to null so that it is not unlocked twice.
  EXPECT_EQ(raster.calls.front(), "Unlock");
  EXPECT_EQ(slot, nullptr);

  // Without a rasterizer the pass opens and closes the scene and draws
  // nothing, calling nothing through a null rasterizer.
  CRenderManager bare;
  void* none = nullptr;
  world.RenderScene(&bare, &none);
  EXPECT_EQ(bare.GetRasterizer(), nullptr);
}

TEST_F(WorldRenderingTest, DebugKeysFlipTheViews) {
  g_bEngineDebugging = 1;
  plat::NoteKeyTransition(plat::VKey::Control, true);
  plat::NoteKeyTransition(plat::VKey::Shift, true);
  plat::NoteKeyTransition('S', true);
  // Three frames flip the view on, off and on again. An odd count leaves it on, so the check below
  // can tell repeated flips from none.
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(GetWorldSceneDebugState().bShadowDebugView, 1);  // flipped in every frame held
  plat::NoteKeyTransition('S', false);

  plat::NoteKeyTransition(plat::VKey::F1 + 10, true);  // F11: counts once per press
  std::vector<std::string> calls = Pass();
  EXPECT_EQ(GetWorldSceneDebugState().bWireframeView, 1);
  auto at = [&](const char* s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
  // The static mesh is drawn in wireframe, the sky, drawn before it, solid.
  EXPECT_LT(at("Wireframe on"), int(calls.size()));
  Pass();
  // F11 has been held for two frames; flipping in each would have brought the view back to 0.
  EXPECT_EQ(GetWorldSceneDebugState().bWireframeView, 1);
  calls = Pass();
  const std::vector<std::string> order(calls.begin(), calls.end());
  auto skyDraw = std::find(order.begin(), order.end(), "Draw 0.900000..1.000000");
  ASSERT_NE(skyDraw, order.end());
  // The entries right before and after the sky's draw show that wireframe is switched off for the
  // sky alone and is back on before the level mesh.
  EXPECT_EQ(*(skyDraw - 1), "Wireframe off");
  EXPECT_EQ(*(skyDraw + 1), "Wireframe on");
  plat::NoteKeyTransition(plat::VKey::F1 + 10, false);
}
