/*
 * Checks the order in which a world walks its stack of layers, along with camera selection and the
 * end of a frame. A step goes from the top layer down and gives a layer its input and then its
 * update; drawing goes from the bottom up. CTraceLayer writes its calls to gTrace, and the tests
 * compare that list as a whole, so they clear it after setup and often take the input manager away
 * to keep input entries out. Layers may push, insert, move or mark for deletion while being
 * walked, and the expected lists fix what the walk then reaches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldTestObjects.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"
#include "core/input/ControlInterface.h"
#include "core/math/CameraView.h"
#include "world/camera/GenericCam.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"

namespace {

// Shared by the tests below, so SetUp empties it first.
std::vector<std::string> gTrace;

// Logs its calls and runs a hook in Update, which lets a test change the stack in mid-walk.
class CTraceLayer : public CGameActionLayer {
public:
  explicit CTraceLayer(std::string name) : sName(std::move(name)) {}
  ~CTraceLayer() override { gTrace.push_back(sName + ":deleted"); }
  void HandleInput(const InputEvent&) override { gTrace.push_back(sName + ":input"); }
  void Update(float) override {
    gTrace.push_back(sName + ":update");
    if (onUpdate) onUpdate(*this);
  }
  void Render(CRenderManager*, void**) override {
    // The step count in the entry shows whether a step ran before this layer was drawn.
    gTrace.push_back(sName + ":render@" + std::to_string(iStepsSeen));
    // Requests a step in the middle of the frame; the world runs it before the next layer is
    // drawn.
    if (bAskStep) GetGameWorld()->bTickNow = 1;
  }
  bool BlocksInputBelow() override { return bBlockInput; }
  bool BlocksUpdateBelow() override { return bBlockUpdate; }

  std::string sName;
  bool bBlockInput = false, bBlockUpdate = false, bAskStep = false;
  int iStepsSeen = 0;
  std::function<void(CTraceLayer&)> onUpdate;
};

class CFakeInput : public CControlInterface {
public:
  void Poll() override {}
  // One event per call, so a layer that receives input in a step logs it just once.
  void GetEvents(std::vector<InputEvent>& out) override { out.push_back(InputEvent{1, 0, 0, 1}); }
  void EndFrame() override {}
};

class LayerStackTest : public ::testing::Test {
protected:
  void SetUp() override {
    gTrace.clear();
    world.SetInputManager(&input);
  }
  // The world deletes the layer, so the pointer is valid until the step that erases it.
  CTraceLayer* Push(const std::string& name) {
    auto* l = new CTraceLayer(name);
    world.PushLayer(l);
    return l;
  }
  CWorldLog log;
  CProbeWorld world{log};
  CFakeInput input;
};

}  // namespace

TEST_F(LayerStackTest, BlockingByInputAndUpdate) {
  // With both layers active, blocking input leaves the lower layer its update, and blocking the
  // update leaves it its input. bInputSkipped records the first case.
  struct Case {
    bool topBlocksInput, topBlocksUpdate, topActive;
    std::vector<std::string> trace;
    bool bottomSkipped;
  } cases[] = {
      {false, false, true, {"top:input", "top:update", "bottom:input", "bottom:update"}, false},
      {true, false, true, {"top:input", "top:update", "bottom:update"}, true},
      {false, true, true, {"top:input", "top:update", "bottom:input"}, false},
      {true, true, false, {"bottom:input", "bottom:update"}, false},  // inactive: gets and blocks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace.size());
    world.RemoveAllLayers();
    // RemoveAllLayers marks the layers of the previous case; this step erases them.
    world.Tick(0.033f);
    CTraceLayer* bottom = Push("bottom");
    CTraceLayer* top = Push("top");
    top->bBlockInput = c.topBlocksInput;
    top->bBlockUpdate = c.topBlocksUpdate;
    top->bActive = c.topActive;
    gTrace.clear();
    world.Tick(0.033f);
    EXPECT_EQ(gTrace, c.trace);
    EXPECT_EQ(bottom->bInputSkipped != 0, c.bottomSkipped);
  }
}

TEST_F(LayerStackTest, DeadLayerLeavesAtTheNextStep) {
  CTraceLayer* l = Push("a");
  // Marking instead of deleting keeps the layer alive while its own Update is still running.
  l->onUpdate = [](CTraceLayer& self) { self.MarkForDeletion(); };
  world.Tick(0.033f);
  EXPECT_TRUE(world.HasLayers());
  gTrace.clear();
  world.Render(nullptr, 0.033f);
  EXPECT_TRUE(gTrace.empty());  // dead layers are not drawn
  world.Tick(0.033f);
  // The step erases dead layers before it walks, so no second update is logged.
  EXPECT_EQ(gTrace, std::vector<std::string>{"a:deleted"});
  EXPECT_FALSE(world.HasLayers());
}

TEST_F(LayerStackTest, InsertAtBottomDuringTheWalk) {
  CTraceLayer* a = Push("a");
  Push("b");
  CTraceLayer* c = Push("c");
  // Inserting below while "c" is walked shifts everything up: the walk goes
  // on by index, skips "b" and reaches the new bottom layer in this step.
  c->onUpdate = [this](CTraceLayer& self) {
    // The stack turns from a, b, c into new, a, b, c. The walk goes from index 2 to 1, which is
    // now a, and then to 0.
    world.InsertLayerAtBottom(new CTraceLayer("new"));
    // Cleared last, because this destroys the running lambda and its captured this.
    self.onUpdate = nullptr;
  };
  gTrace.clear();
  world.SetInputManager(nullptr);
  world.Tick(0.033f);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c:update", "a:update", "new:update"}));
  (void)a;
}

TEST_F(LayerStackTest, BringToTop) {
  Push("a");
  CTraceLayer* b = Push("b");
  Push("c");
  world.SetInputManager(nullptr);
  b->onUpdate = [this](CTraceLayer& self) {
    // The call takes no layer: it moves the one being walked. The order becomes a, c, b.
    EXPECT_TRUE(world.BringCurrentLayerToTop());
    self.onUpdate = nullptr;
  };
  gTrace.clear();
  world.Tick(0.033f);
  // "a" sat just below b's old slot and is not walked in this step.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c:update", "b:update"}));
  EXPECT_EQ(world.GetLayers().back(), b);
  // On top already: nothing moves.
  b->onUpdate = [this](CTraceLayer& self) {
    EXPECT_FALSE(world.BringCurrentLayerToTop());
    self.onUpdate = nullptr;
  };
  world.Tick(0.033f);
  EXPECT_EQ(world.GetLayers().back(), b);
}

TEST_F(LayerStackTest, StepAskedInsideTheFrameRunsBetweenLayers) {
  world.SetInputManager(nullptr);
  CTraceLayer* a = Push("a");
  CTraceLayer* b = Push("b");
  CTraceLayer* c = Push("c");
  b->bAskStep = true;
  // Each update counts the steps so every later drawing can show it.
  for (CTraceLayer* l : {a, b, c})
    l->onUpdate = [a, b, c](CTraceLayer&) {
      // Set and not added to, since one step runs three updates and adding would reach 3.
      for (CTraceLayer* x : {a, b, c}) x->iStepsSeen = 1;
    };
  gTrace.clear();
  world.Render(nullptr, 0.033f);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a:render@0", "b:render@0", "c:update", "b:update", "a:update",
                                              "c:render@1"}));
  EXPECT_TRUE(world.bSteppedInFrame);
  EXPECT_FALSE(world.bTickNow);
}

TEST_F(LayerStackTest, CamerasCycleOverActiveOnes) {
  EXPECT_NE(world.GetCurrentCamera(), nullptr);  // a plain fallback view
  {
    // A registered default camera stands in while no camera is current.
    static CGenericCam registered;
    WorldServices services;
    // registered is static, so the lambda needs no capture and the camera outlives the block.
    services.pfnDefaultCamera = [] { return &registered; };
    SetWorldServices(services);
    EXPECT_EQ(world.GetCurrentCamera(), &registered);
    // The services are global; leaving them would hand this camera to later tests.
    SetWorldServices(WorldServices{});
  }
  CGenericCam* cams[4];
  for (auto*& c : cams) {
    c = new CGenericCam;
    world.AddCamera(c);
  }
  world.SelectCameraIndex(0);
  // Going back from index 0 wraps to the last camera, 3.
  world.SelectPreviousCamera();
  EXPECT_EQ(world.GetCurrentCameraIndex(), 3);
  cams[0]->bActive = cams[2]->bActive = 0;
  world.SelectCameraIndex(1);
  cams[3]->bActive = 0;
  world.SelectNextCamera();  // 2, 3 and 0 inactive: back to 1
  EXPECT_EQ(world.GetCurrentCameraIndex(), 1);
  // Direct selection ignores bActive, which is 0 for this camera.
  world.SetCurrentCamera(cams[3]);
  EXPECT_EQ(world.GetCurrentCamera(), cams[3]);
}

namespace {
class CSizedRasterizer : public CRasterizerInterface {
public:
  SurfaceDesc* GetSurfaceDesc() override { return &desc; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  SurfaceDesc desc;
};
}  // namespace

// A selected camera's view becomes the render manager's; the screen is the
// back buffer's size, and the client size while no rasterizer reports one.
TEST_F(LayerStackTest, SelectionHandsTheViewOnAndTheScreenIsTheBackBuffer) {
  CSizedRasterizer raster;
  CRenderManager rm;
  EXPECT_EQ(world.GetScreenWidth(), world.GetClientWidth());
  rm.Attach(&raster, CameraView{}, nullptr, nullptr, 31);
  world.SetRenderManager(&rm);
  EXPECT_EQ(world.GetScreenHeight(), world.GetClientHeight());  // no size reported yet
  // Changed after Attach: the world reads the size anew and does not hold on to the earlier
  // answer.
  raster.desc.uWidth = 1024;
  raster.desc.uHeight = 768;
  EXPECT_EQ(world.GetScreenWidth(), 1024);
  EXPECT_EQ(world.GetScreenHeight(), 768);

  auto* cam = new CGenericCam;
  cam->view.view.origin.Set(3, 4, 5);
  world.AddCamera(new CGenericCam);
  world.AddCamera(cam);
  world.SetCurrentCamera(cam);
  EXPECT_EQ(rm.GetCamera().view.origin.x, 3.0f);
  EXPECT_EQ(rm.GetCamera().view.origin.z, 5.0f);
  // rm ends with this test body, while world lives on until the fixture is destroyed.
  world.SetRenderManager(nullptr);
}

namespace {

// Counts what the frame asks of the device at its end.
class CFrameRasterizer : public CRasterizerInterface {
public:
  SurfaceDesc* GetSurfaceDesc() override { return &desc; }
  SurfaceDesc* LockBackBuffer() override {
    desc.pPixels = pixels;
    return &desc;
  }
  void UnlockBackBuffer() override {
    // pPixels is set just between lock and unlock, so null at the end shows that the buffer was
    // released.
    desc.pPixels = nullptr;
    ++iUnlocks;
  }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  bool EndFrame() override {
    ++iPresents;
    return true;
  }
  SurfaceDesc desc;
  uint8_t pixels[16] = {};
  int iUnlocks = 0, iPresents = 0;
};

// Draws 2D pixels: locks the back buffer once per frame through the slot.
class CPixelLayer : public CGameActionLayer {
public:
  // The slot is shared by the layers of a frame: the first to draw fills it, later ones use what
  // they find, and a filled slot makes the frame unlock at its end.
  void Render(CRenderManager* rm, void** slot) override {
    if (!*slot) *slot = rm->GetRasterizer()->LockBackBuffer();
    pSeen = *slot;
  }
  void* pSeen = nullptr;
};

}  // namespace

TEST_F(LayerStackTest, FrameEndUnlocksAndPresents) {
  CFrameRasterizer raster;
  CRenderManager rm;
  rm.Attach(&raster, CameraView{}, nullptr, nullptr, 31);
  world.Render(&rm, 0.033f);  // nothing locked: presented only
  EXPECT_EQ(raster.iUnlocks, 0);
  EXPECT_EQ(raster.iPresents, 1);
  auto* a = new CPixelLayer;
  auto* b = new CPixelLayer;
  world.PushLayer(a);
  world.PushLayer(b);
  world.Render(&rm, 0.033f);
  EXPECT_EQ(b->pSeen, &raster.desc);  // the second layer found the buffer locked
  EXPECT_EQ(raster.iUnlocks, 1);
  EXPECT_EQ(raster.iPresents, 2);
  EXPECT_EQ(raster.desc.pPixels, nullptr);
}

TEST_F(LayerStackTest, RemoveAllLayersSparesTheMessageLayer) {
  CTraceLayer* screen = Push("screen");
  CTraceLayer* messages = Push("messages");
  world.SetMessageLayer(messages);
  // The result counts the spared message layer too.
  EXPECT_EQ(world.RemoveAllLayers(), 2);
  EXPECT_TRUE(screen->IsDead());
  EXPECT_FALSE(messages->IsDead());
  world.Tick(0.033f);
  ASSERT_EQ(world.GetLayers().size(), 1u);
  // Once it ends itself and is erased, the world forgets it.
  messages->MarkForDeletion();
  world.Tick(0.033f);
  EXPECT_FALSE(world.HasLayers());
  EXPECT_EQ(world.GetMessageLayer(), nullptr);
}

TEST_F(LayerStackTest, LayerPushedDuringTheWalkWaitsForTheNextStep) {
  world.SetInputManager(nullptr);
  CTraceLayer* a = Push("a");
  a->onUpdate = [this](CTraceLayer& self) {
    // The walk runs downwards and a is at index 0, so the new layer at index 1 lies above it and
    // is not reached.
    world.PushLayer(new CTraceLayer("pushed"));
    self.onUpdate = nullptr;
  };
  gTrace.clear();
  world.Tick(0.033f);
  EXPECT_EQ(gTrace, std::vector<std::string>{"a:update"});
  gTrace.clear();
  world.Tick(0.033f);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"pushed:update", "a:update"}));
}
