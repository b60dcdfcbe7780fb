// The development respawn: with game debugging on, the local player's
// fighter jumps to the terrain's team start markers in turn on Ctrl+Shift+S.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "platform/input/KeyState.h"
#include "support/FighterTestWorld.h"
#include "support/PhysicsMeshes.h"
#include "support/WorldTestObjects.h"
#include "world/SessionService.h"

namespace {

// The world makes its session object through a factory, so the tests have no handle on it and name
// the local avatar here instead. TearDown clears it, as the fighter does not outlive its world.
CGameObject* gLocalAvatar = nullptr;

// Knows no teams and no players and answers one question, which avatar is local. That leaves the
// start markers in the terrain as the source of respawn places.
class CLocalAvatarSession : public CGameObject, public CSessionService {
public:
  CLocalAvatarSession() : CGameObject(-1, GameObjectFlags::Networked) {}
  bool IsTeamId(int32_t) const override { return false; }
  bool IsTeamObject(const CGameObject&) const override { return false; }
  bool IsPlayerObject(const CGameObject&) const override { return false; }
  CGameObject* GetLocalPlayerAvatar() const override { return gLocalAvatar; }
  void OnPlayerDisconnected(int32_t) override {}
};

// Lays the value out low byte first, so 1 becomes 01 00 00 00, as the data of a mesh attribute.
std::vector<uint8_t> Word(uint32_t w) {
  return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
          static_cast<uint8_t>(w >> 24)};
}

class FighterDebugRespawnTest : public FighterWorldTest {
public:
  void RegisterSession() override {
    // The registration holds for the whole program, so TearDown puts the stub session back for the
    // tests that follow.
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CLocalAvatarSession; });
  }
  void SetUp() override {
    FighterWorldTest::SetUp();
    // The terrain: two start markers with another attribute between them.
    MeshDescription d = phystest::Floor(1, 1.0f, -2.0f);
    d.vAttributes.push_back(phystest::Entry(1001, {10, 0, 0}, Word(1)));
    d.vAttributes.push_back(phystest::Entry(1002, {-10, 0, 0}, Word(1)));
    d.vAttributes.push_back(phystest::Entry(1001, {0, 10, 0}, Word(2)));
    terrainMesh = phystest::Build(d);
    ASSERT_NE(terrainMesh, nullptr);
    // The world gets a plain pointer while the fixture keeps ownership. The mesh is freed with the
    // fixture, after TearDown has run.
    ASSERT_NE(world->AddStaticMesh(terrainMesh.get(), TTransform::Identity(), false, false), nullptr);
  }
  void TearDown() override {
    gLocalAvatar = nullptr;
    g_bGameDebugging = 0;
    plat::ResetKeyStates();
    FighterWorldTest::TearDown();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
  // 0x11 and 0x10 are the Windows virtual key codes of Ctrl and Shift. No release is sent, so the
  // keys count as held until ResetKeyStates.
  static void HoldRespawnKeys() {
    plat::NoteKeyTransition(0x11, true);
    plat::NoteKeyTransition(0x10, true);
    plat::NoteKeyTransition('S', true);
  }
  std::unique_ptr<ShadedMesh> terrainMesh;
};

TEST_F(FighterDebugRespawnTest, CtrlShiftSCyclesTheStartMarkers) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  gLocalAvatar = f;
  g_bGameDebugging = 1;
  HoldRespawnKeys();
  // Held on, each use waits for more than a second (30 or 31 steps, as the
  // sum of the steps rounds) and takes the next marker, skipping the
  // attribute of another type and wrapping around.
  const TVector3 expected[] = {{10, 0, 1}, {0, 10, 1}, {10, 0, 1}};
  // The markers sit at height 0 and the fighter is expected at 1, so a respawn sets it one unit
  // above the marker. The cap of 40 steps ends the wait if no respawn comes.
  for (const TVector3& at : expected) {
    const int before = f->iSpawnCount;
    int steps = 0;
    while (f->iSpawnCount == before && steps < 40) {
      Step(f, 1);
      ++steps;
    }
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    ASSERT_EQ(f->iSpawnCount, before + 1);
    EXPECT_NEAR(f->transform.origin.x, at.x, 1e-3f);
    EXPECT_NEAR(f->transform.origin.y, at.y, 1e-3f);
    EXPECT_NEAR(f->transform.origin.z, at.z, 1e-3f);
  }
}

TEST_F(FighterDebugRespawnTest, OnlyTheLocalAvatarWithDebuggingOnAndAllThreeKeys) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  // Each case takes away one of the three conditions and keeps the other two, so a respawn would
  // point to the check that was passed over.
  struct Case {
    bool local, debugging, sKey;
  } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    gLocalAvatar = c.local ? f : nullptr;
    g_bGameDebugging = c.debugging ? 1 : 0;
    plat::ResetKeyStates();
    plat::NoteKeyTransition(0x11, true);
    plat::NoteKeyTransition(0x10, true);
    if (c.sKey) plat::NoteKeyTransition('S', true);
    // 40 steps is longer than the 31 a respawn may take, so a count still at 1 means it was
    // refused and not merely late.
    Step(f, 40);
    EXPECT_EQ(f->iSpawnCount, 1) << c.local << c.debugging << c.sKey;
  }
}

}  // namespace
