/*
 * Drives FrameTick with a hand-set clock and checks which steps run, whether the frame is drawn
 * and how far the caller's time mark moves. The fixture's shell hands it a counting world that
 * holds one probe layer; steps pass from the world to the layer, and both log the seconds they
 * get. Comparing the two logs tells the tick's own steps from one run inside the frame. The clock
 * is installed globally, so it is taken out again after use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/FrameTick.h"
#include "world/GameActionLayer.h"
#include "world/GameWorld.h"
#include "core/debug/DebugFlags.h"
#include "platform/PlatformClock.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"

namespace {

// One 33 ms step in seconds. The logs are compared for exact equality, so these must be the very
// floats FrameTick passes.
constexpr float kDt = 0.033f;

// Counts the frame tick's steps (the virtual step) apart from the steps run
// inside the frame.
class CCountingWorld : public CGameWorld {
public:
  CCountingWorld() : CGameWorld(nullptr, nullptr) {}
  void Tick(float seconds) override {
    vTicks.push_back(seconds);
    // The base step is what reaches the layer; without it vUpdates would stay empty for the tick's
    // own steps.
    CGameWorld::Tick(seconds);
  }
  std::vector<float> vTicks;
};

class CProbeLayer : public CGameActionLayer {
public:
  void Update(float seconds) override { vUpdates.push_back(seconds); }
  void Render(CRenderManager*, void**) override {
    ++iRenders;
    // Asks for a step during the frame. It does not go through the virtual Tick, so it shows in
    // vUpdates but not in vTicks.
    if (bAskStep) GetGameWorld()->bTickNow = 1;
  }
  bool bAskStep = false;
  int iRenders = 0;
  std::vector<float> vUpdates;
};

class CTestShell : public IFrameShell {
public:
  CGameWorld* GetWorld() override { return pWorld; }
  bool IsWindowActive() override { return bActive; }
  CRenderManager* GetRenderManager() override { return nullptr; }
  void PumpMessages() override { ++iPumps; }
  void Shutdown() override {
    ++iShutdowns;
    // With the world gone, a later FrameTick returns 0 without shutting down again.
    pWorld = nullptr;
  }
  bool IsDeviceReady() override { return false; }
  void SetTitle(const char*) override {}
  CGameWorld* pWorld = nullptr;
  bool bActive = true;
  int iPumps = 0;
  int iShutdowns = 0;
};

class FrameTickTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetClock(&clock);
    clock.Set(100000);
    layer = new CProbeLayer;
    world.PushLayer(layer);
    shell.pWorld = &world;
    last = clock.GetTimeMs();
  }
  // The clock is a member of the fixture, so the global pointer must be dropped before the fixture
  // is destroyed.
  void TearDown() override { plat::SetClock(nullptr); }

  plat::CManualClock clock;
  CCountingWorld world;
  CProbeLayer* layer = nullptr;
  CTestShell shell;
  uint32_t last = 0;
};

}  // namespace

// Due steps are run in pairs, at most four a call: 99 ms is three steps, run as one double and one
// single. A step asked for in Render replaces the first of these, so 99 ms then leaves only the
// single one to the tick. An inactive window is stepped but not drawn, so its ask never happens.
TEST_F(FrameTickTest, StepsByDueCount) {
  struct Case {
    uint32_t elapsedMs;
    bool active;
    bool askInRender;
    int renders;
    std::vector<float> ticks;    // the frame tick's own steps
    std::vector<float> updates;  // every step the layer saw
    uint32_t lastAdvance;        // how far the clock mark moved
  } cases[] = {
      {0, true, false, 0, {}, {}, 0},
      {32, true, false, 0, {}, {}, 0},
      {33, true, false, 1, {kDt}, {kDt}, 33},
      {33, true, true, 1, {}, {kDt}, 33},
      {99, true, false, 1, {2 * kDt, kDt}, {2 * kDt, kDt}, 99},
      {99, true, true, 1, {kDt}, {2 * kDt, kDt}, 99},
      {132, true, false, 1, {2 * kDt, 2 * kDt}, {2 * kDt, 2 * kDt}, 132},
      {132, true, true, 1, {2 * kDt}, {2 * kDt, 2 * kDt}, 132},
      {99, false, true, 0, {2 * kDt, kDt}, {2 * kDt, kDt}, 99},
      {330, true, false, 1, {2 * kDt, 2 * kDt}, {2 * kDt, 2 * kDt}, 330 - 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsedMs << " ms, active " << c.active << ", ask " << c.askInRender);
    world.vTicks.clear();
    layer->vUpdates.clear();
    layer->iRenders = 0;
    layer->bAskStep = c.askInRender;
    shell.bActive = c.active;
    // Restarts the mark for each row, so the 32 ms left over by the second row do not count
    // towards the third.
    last = clock.GetTimeMs();
    clock.Advance(c.elapsedMs);
    uint32_t before = last;
    EXPECT_EQ(FrameTick(shell, last), 1);
    EXPECT_EQ(layer->iRenders, c.renders);
    EXPECT_EQ(world.vTicks, c.ticks);
    EXPECT_EQ(layer->vUpdates, c.updates);
    EXPECT_EQ(last - before, c.lastAdvance);
  }
}

TEST_F(FrameTickTest, BacklogIsDroppedToOneDueStep) {
  // 335 ms holds ten whole steps. Four run and the mark jumps so that one stays due; the second
  // call runs it, and the third finds less than 33 ms left.
  clock.Advance(10 * 33 + 5);
  EXPECT_EQ(FrameTick(shell, last), 1);
  EXPECT_EQ(world.vTicks.size(), 2u);  // 4 steps as two double steps
  world.vTicks.clear();
  EXPECT_EQ(FrameTick(shell, last), 1);
  EXPECT_EQ(world.vTicks, std::vector<float>{kDt});
  world.vTicks.clear();
  EXPECT_EQ(FrameTick(shell, last), 1);
  EXPECT_TRUE(world.vTicks.empty());
}

TEST_F(FrameTickTest, WrappedClockStillCountsSteps) {
  clock.Set(0xFFFFFFF0u);
  last = clock.GetTimeMs();
  // The clock now reads 24, and 24 - 0xFFFFFFF0 in unsigned 32-bit arithmetic is 40, which is one
  // step.
  clock.Advance(40);  // wraps past 2^32
  EXPECT_EQ(FrameTick(shell, last), 1);
  EXPECT_EQ(layer->vUpdates.size(), 1u);
}

TEST_F(FrameTickTest, EmptyStackShutsDownOnce) {
  layer->MarkForDeletion();
  clock.Advance(33);
  EXPECT_EQ(FrameTick(shell, last), 1);  // this step erases the dead layer
  EXPECT_FALSE(world.HasLayers());
  clock.Advance(33);
  EXPECT_EQ(FrameTick(shell, last), 0);
  EXPECT_EQ(shell.iShutdowns, 1);
  EXPECT_EQ(FrameTick(shell, last), 0);
  EXPECT_EQ(shell.iShutdowns, 1);
}

TEST(FrameTickWait, TimeUntilNextStep) {
  plat::CManualClock clock;
  plat::SetClock(&clock);
  clock.Set(1000);
  EXPECT_EQ(MsUntilNextStep(1000), 33u);
  clock.Set(1020);
  EXPECT_EQ(MsUntilNextStep(1000), 13u);
  clock.Set(1040);
  // The step was due at 1033; past that the wait is 0 rather than a wrapped unsigned difference.
  EXPECT_EQ(MsUntilNextStep(1000), 0u);
  plat::SetClock(nullptr);
}

TEST_F(FrameTickTest, GameDebugPauseHoldsTheClock) {
  plat::ResetKeyStates();
  auto tapPause = [] {
    plat::NoteKeyTransition(plat::VKey::Pause, true);
    plat::NoteKeyTransition(plat::VKey::Pause, false);
  };
  // Without game debugging Pause is only a key.
  tapPause();
  clock.Advance(34);
  uint32_t before = last;
  EXPECT_EQ(FrameTick(shell, last), 1);
  EXPECT_EQ(last, before + 33);

  g_bGameDebugging = 1;
  tapPause();
  clock.Advance(33);
  before = last;
  // The paused time (moved on by the other thread before its key press)
  // is added to the tick mark, so no steps are caught up after it.
  std::thread resume([this, tapPause] {
    // The pause has to begin before the 500 ms are added, or they would count as elapsed time
    // instead of paused time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clock.Advance(500);
    tapPause();
  });
  EXPECT_EQ(FrameTick(shell, last), 1);
  resume.join();
  EXPECT_EQ(last, before + 33 + 500);
  // Both the flag and the key states are global and would carry over into later tests.
  g_bGameDebugging = 0;
  plat::ResetKeyStates();
}
