#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "core/input/ControlInterface.h"
#include "world/GameActionLayer.h"
#include "world/GameWorld.h"

namespace {

InputEvent Char(char c) { return InputEvent{0, 0.0f, static_cast<float>(static_cast<unsigned char>(c)), 1.0f}; }

// Gives every step the typed characters queued for it.
class CTypedInput : public CControlInterface {
public:
  void Poll() override {}
  void GetEvents(std::vector<InputEvent>& out) override {
    for (char c : sNext) out.push_back(Char(c));
    sNext.clear();
  }
  void EndFrame() override {}
  std::string sNext;
};

}  // namespace

TEST(DebugKeysInStep, TwoLayersOfferEachCharacterTwiceAndItCountsOnce) {
  CheckDebugCommandLine("");
  CGameWorld world(nullptr, nullptr);
  CTypedInput input;
  world.SetInputManager(&input);
  world.PushLayer(new CGameActionLayer);
  auto* inactive = new CGameActionLayer;
  inactive->bActive = 0;  // walked and live: its walk offers the events too
  world.PushLayer(inactive);
  for (char c : std::string("GrantMeAWin")) {
    input.sNext = std::string(1, c);
    world.Tick(0.033f);
  }
  EXPECT_TRUE(g_bCheats);
  EXPECT_FALSE(g_bGameDebugging);
  // Every letter at once in one step works the same.
  input.sNext = "PlayTrace";
  world.Tick(0.033f);
  EXPECT_TRUE(g_bGameDebugging);
  CheckDebugCommandLine("");
}
