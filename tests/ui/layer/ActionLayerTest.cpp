/*
 * Plays mouse, keys, ticks and renders through a game world into UI layers and checks the element
 * states and pixels that result. Mouse state goes into the world and reaches a layer at the next
 * Tick, while HandleInput hands a layer single events at once. Render draws into a memory raster
 * that also counts its locks, unlocks and clears. The fixture's layers are built from one layout
 * written to a temp directory. The UI pixel format is global, so the fixture sets it to 15 before
 * and after each test.
 */
#include <gtest/gtest.h>

#include "core/input/InputMan.h"
#include "core/math/CameraView.h"
#include "scene/render/RenderManager.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/layer/UIPowerMeter.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameWorld.h"

using namespace UIElementState;
using namespace uitest;

namespace {

constexpr uint32_t kGrey = 0xFF808080;

class ActionLayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The raster below has 16 bits, so a Render that starts from 15 has to switch the format and
    // reload the sprites.
    SetUIPixelFormat(15);
    layout = dir.Write("layout.bin", BuildSpriteSetFile({Sprite("Button", {kGrey, kGrey, kGrey}, 10, 10, 10, 10),
                                                         Sprite("Bar", {kGrey}, 130, 60, 0, 0)}));
    rm.Attach(&raster, CameraView{}, nullptr, nullptr, 31);
  }
  void TearDown() override { SetUIPixelFormat(15); }
  // A layer with one button (id 5) over x, y 10..19.
  CUIActionLayer* MakeLayer() {
    auto* layer = new CUIActionLayer(layout.c_str());
    layer->GetUIManager()->AddElement(
        new CUIButton(5, layer->GetSpriteSet()->FindSprite("Button"), 0, 0, 'K', 0, 0, 0, false, false));
    return layer;
  }
  CUIElement* Button(CUIActionLayer* l) { return l->GetUIManager()->FindById(5); }
  void Press(bool down, int x = 12, int y = 12) {
    // This changes only the world's record of the mouse; a layer reacts at the next Tick. The
    // default point (12, 12) lies on the button.
    world.OnMouseButton(0, down, x, y);
  }

  CTempDir dir;
  std::string layout;
  CGameWorld world{nullptr, nullptr};
  CMemoryRasterizer raster{160, 48, 16};
  CRenderManager rm;
};

TEST_F(ActionLayerTest, PolledCursorAndEventsReachTheElements) {
  CUIActionLayer* layer = MakeLayer();
  world.PushLayer(layer);
  Press(false);
  world.Tick(0.033f);
  EXPECT_EQ(Button(layer)->iState, OffHovered);
  // Press and release between two steps: the events arrive in order, the
  // poll sees the button up.
  layer->HandleInput(InputEvent{RawMouseCode::LeftPress, 12.0f, 12.0f, 1.0f});
  EXPECT_EQ(Button(layer)->iState, OffPressed);
  layer->HandleInput(InputEvent{RawMouseCode::LeftRelease, 12.0f, 12.0f, 1.0f});
  // The release over the pressed button turns it On and makes its id the activated one. A poll at
  // this moment would have missed the click.
  EXPECT_EQ(Button(layer)->iState, On);
  EXPECT_EQ(layer->GetUIManager()->GetActivatedId(), 5);
  // Keys: action 0 with the virtual key and its character.
  layer->HandleInput(InputEvent{0, 75.0f, 107.0f, 1.0f});
  // 75 is 'K', the key the button was built with, and 107 is 'k'. The key toggles the button from
  // On back to Off.
  EXPECT_EQ(Button(layer)->iState, Off);
  // This action is neither the key action nor one of the mouse codes above, so the state must stay
  // Off, without even a hover, although the point is on the button.
  layer->HandleInput(InputEvent{12345, 12.0f, 12.0f, 1.0f});
  EXPECT_EQ(Button(layer)->iState, Off);
}

TEST_F(ActionLayerTest, PausedLayerKeepsItsStateAndNeitherDrawsNorReacts) {
  CUIActionLayer* layer = MakeLayer();
  world.PushLayer(layer);
  Press(false);
  world.Tick(0.033f);
  layer->Pause();
  EXPECT_TRUE(layer->IsPaused());
  Press(true);
  world.Tick(0.033f);
  layer->HandleInput(InputEvent{0, 75.0f, 107.0f, 1.0f});
  // Neither the polled press nor the key got through, so the hover from before the pause is still
  // there.
  EXPECT_EQ(Button(layer)->iState, OffHovered);
  world.Render(&rm, 0.0f);
  // A paused layer must not even lock the buffer.
  EXPECT_EQ(raster.iLocks, 0);
  layer->Unpause();
  world.Tick(0.033f);
  // The world still records the mouse button as down, so the first Tick after Unpause presses the
  // element without a new mouse event.
  EXPECT_EQ(Button(layer)->iState, OffPressed);
}

TEST_F(ActionLayerTest, ModalFlagKeepsTheMouseFromUILayers) {
  CUIActionLayer* layer = MakeLayer();
  world.PushLayer(layer);
  world.SetModal(true);
  layer->HandleMouse(12, 12, false);
  EXPECT_EQ(Button(layer)->iState, Off);
  world.SetModal(false);
  // The layer's own flag has the same effect as the modal flag of the world. Each is tried with
  // the other clear.
  layer->bInputSkipped = 1;
  layer->HandleMouse(12, 12, false);
  EXPECT_EQ(Button(layer)->iState, Off);
  layer->bInputSkipped = 0;
  layer->HandleMouse(12, 12, false);
  // The same point hovers once both flags are clear, which shows that the flags caused the two Off
  // results above.
  EXPECT_EQ(Button(layer)->iState, OffHovered);
}

TEST_F(ActionLayerTest, RenderLocksOnceAndDrawsInTheBufferFormat) {
  CUIActionLayer* a = MakeLayer();
  CUIActionLayer* b = MakeLayer();
  // With b's button hidden, the grey pixels can only come from a, while b still takes part in
  // locking and clearing.
  b->GetUIManager()->FindById(5)->iState = Hidden;
  world.PushLayer(a);
  world.PushLayer(b);
  world.Render(&rm, 0.0f);
  // Two layers are drawn under one lock: the second uses the lock the first one took.
  EXPECT_EQ(raster.iLocks, 1);
  EXPECT_EQ(raster.iUnlocks, 1);
  EXPECT_EQ(GetUIPixelFormat(), 16);
  EXPECT_EQ(a->GetSpriteSet()->GetLoadedPixelFormat(), 16);  // reloaded once
  EXPECT_EQ(raster.At(10, 10), Pixel16(kGrey, 16));
  EXPECT_EQ(raster.At(9, 10), 0);
  // A 15-bit back buffer: every layer draws with 15 bits.
  raster.SetFormat(15);
  world.Render(&rm, 0.0f);
  EXPECT_EQ(GetUIPixelFormat(), 15);
  EXPECT_EQ(raster.At(10, 10), Pixel16(kGrey, 15));
  // A clearing layer gives up a lock taken below it and clears first.
  b->bClear = 1;
  world.Render(&rm, 0.0f);
  EXPECT_EQ(raster.iClears, 1);
  // The first two renders lock once each. In the third, a's lock is given up for the clear and b
  // takes a new one: 1 + 1 + 2 = 4.
  EXPECT_EQ(raster.iLocks, 4);
  EXPECT_EQ(raster.At(10, 10), 0);  // a is below the clear; b's button is hidden
}

TEST_F(ActionLayerTest, PowerMeterFillsItsBarByTheFraction) {
  // The bar from 6 to 124 at (2, 3): fraction 0.5 fills 8..65.
  auto* meter = new CUIPowerMeter(layout.c_str(), "Bar", 6, 33, 124, 35, 2, 3, 0xFFFF0000);
  EXPECT_EQ(meter->iSpriteWidth, 130);
  EXPECT_EQ(meter->iSpriteHeight, 60);
  world.PushLayer(meter);
  meter->SetFraction(0.5f);
  world.Render(&rm, 0.0f);
  const uint16_t red = Pixel16(0xFF0000, 16);
  // The fraction scales the right end only: 0.5 * 124 = 62, and the shift by 2 makes 64 the last
  // red column. The left end is 6 + 2 = 8, and rows 33 to 35 move by 3 to 36 to 38.
  EXPECT_EQ(raster.At(8, 36), red);
  EXPECT_EQ(raster.At(62 + 2, 38), red);
  EXPECT_NE(raster.At(65, 36), red);
  EXPECT_NE(raster.At(64, 39), red);
  EXPECT_NE(raster.At(7, 36), red);
  EXPECT_NE(raster.At(8, 39), red);
  meter->SetFraction(1.0f);
  world.Render(&rm, 0.0f);
  // A full bar ends at 124 + 2 = 126, with that column included.
  EXPECT_EQ(raster.At(126, 36), red);
  EXPECT_NE(raster.At(127, 36), red);
  // A fraction of 0 with a bar starting right of 0 draws nothing.
  std::fill(raster.pixels.begin(), raster.pixels.end(), 0);
  meter->GetUIManager()->FindById(0)->iState = Hidden;
  meter->SetFraction(0.0f);
  world.Render(&rm, 0.0f);
  EXPECT_EQ(std::count(raster.pixels.begin(), raster.pixels.end(), red), 0);
}

TEST_F(ActionLayerTest, MissingLayoutMakesAnInertLayer) {
  auto* layer = new CUIActionLayer(dir.File("none.bin").c_str());
  EXPECT_EQ(layer->GetSpriteSet()->FindSprite("Button"), nullptr);
  // An element without a player must also get through Tick and Render.
  layer->GetUIManager()->AddElement(new CUISprite(0, nullptr, 0, 0));
  world.PushLayer(layer);
  world.Tick(0.033f);
  world.Render(&rm, 0.0f);
  layer->Kill();
  // The killed layer is gone after the Tick that follows, so the world is checked only then.
  world.Tick(0.033f);
  EXPECT_FALSE(world.HasLayers());
}

}  // namespace
