/*
 * Checks when a waiting CMinotaur wakes and how it tells its team. Update runs a look timer; a
 * look that finds a living team 1 fighter nearer than 5 with no terrain between sets bAwake and
 * passes the minotaur's slot to the team's wake flags. Those flags are found through a global
 * lookup, which the tests point at a recorder. The last two tests cover the slot range without a
 * minotaur.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fighters/special/Minotaur.h"
#include "game/fighters/special/TeamWake.h"
#include "physics/terrain/TerrainPolygons.h"
#include "support/PhysicsMeshes.h"
#include "support/SpecialWorld.h"

namespace {

class RecordingWake : public CTeamWakeFlags {
public:
  bool SetWakeFlag(int slot) override {
    if (slot < 0 || slot >= kMaxSlots) return false;
    slots.push_back(slot);
    return true;
  }
  std::vector<int> slots;
};

// The lookup lambdas capture nothing, so they reach the recorder and the expected team through
// these globals. The recorder outlives each test and has to be emptied before use.
RecordingWake g_wake;
CGameObject* g_wakeTeam = nullptr;

class MinotaurTest : public SpecialWorldTest {
public:
  void SetUp() override {
    SpecialWorldTest::SetUp();
    g_wake.slots.clear();
    g_wakeTeam = teams[2];
    SetTeamWakeLookup([](CGameObject* team) -> CTeamWakeFlags* { return team == g_wakeTeam ? &g_wake : nullptr; });
  }
  void TearDown() override {
    SetTeamWakeLookup(nullptr);
    SpecialWorldTest::TearDown();
  }
  // Waits in team 2 at the origin behind one fighter of team 2 (slot 0).
  CMinotaur* Minotaur() {
    // This fighter joins first, which puts the minotaur in slot 1; a wake call that wrongly sent 0
    // would then show.
    Fighter(2, {-8, -8, 0});
    return Member(new CMinotaur, 2, {0, 0, 0});
  }
  void Run(CMinotaur* m, float seconds) {
    // Run(m, kDt) makes exactly one update, which the first test relies on.
    for (float t = 0; t < seconds; t += kDt) {
      world->dGameTime += kDt;
      m->Update(kDt);
    }
  }
};

TEST_F(MinotaurTest, WakesForAPlayersFighterWithinFiveAtItsFirstLook) {
  CMinotaur* m = Minotaur();
  CSarvokAvatar* f = Fighter(1, {4.9f, 0, 0});
  ASSERT_NEAR((f->transform.origin - m->transform.origin).Length(), 4.9f, 1e-4f);
  EXPECT_FALSE(m->bAwake);
  Run(m, kDt);  // the timer starts at 0: the first update looks
  EXPECT_TRUE(m->bAwake);
  ASSERT_EQ(g_wake.slots.size(), 1u);
  EXPECT_EQ(g_wake.slots[0], 1);
  // It never looks again.
  f->PlaceAt(TTransform::Identity());
  Run(m, 3.0f);
  EXPECT_EQ(g_wake.slots.size(), 1u);
}

TEST_F(MinotaurTest, StaysHiddenForFighterAtFiveOrDeadOrOfAnotherTeam) {
  CMinotaur* m = Minotaur();
  // Each of the three fails on one point: exactly 5.0 away is already too far, the second is 1.4
  // away but dead, and the third is as near but in team 3.
  Fighter(1, {5.0f, 0, 0});
  CSarvokAvatar* dead = Fighter(1, {1.0f, 1.0f, 0});
  dead->fDamage = dead->fMaxDamage;
  Fighter(3, {1.0f, -1.0f, 0});
  Run(m, 3.0f);
  EXPECT_FALSE(m->bAwake);
  EXPECT_TRUE(g_wake.slots.empty());
  // Looks come every 0.5 to 1.0 s.
  EXPECT_GE(m->fLookTimer, -kDt);
  EXPECT_LE(m->fLookTimer, 1.0f);
}

TEST_F(MinotaurTest, TerrainBetweenHidesTheFighter) {
  // A wall across x = 2.5, both faces.
  MeshDescription d;
  d.sName = "wall";
  d.AddVertex(2.5f, -4, 0);
  d.AddVertex(2.5f, 4, 0);
  d.AddVertex(2.5f, 4, 3);
  d.AddVertex(2.5f, -4, 3);
  d.AddUv(0, 0);
  d.AddFace(0, 1, 2, -1, 0, 0, 0);
  d.AddFace(0, 2, 3, -1, 0, 0, 0);
  // The same two triangles again with reversed winding, so the wall also faces the other way.
  d.AddFace(0, 2, 1, -1, 0, 0, 0);
  d.AddFace(0, 3, 2, -1, 0, 0, 0);
  auto wallMesh = phystest::Build(d);
  CMeshInstance wall;
  wall.InitFromMesh(wallMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
  CTerrainPolygonSet wallSet;
  BuildTerrainPolygons(world->GetOctree(), &wall, wallSet, 7, nullptr, false, false);

  CMinotaur* m = Minotaur();
  Fighter(1, {4.0f, 0, 0});
  Run(m, 2.0f);
  EXPECT_FALSE(m->bAwake);
  // Walking round the wall's end shows it.
  Fighter(1, {0, 4.5f, 0});
  Run(m, 1.1f);
  EXPECT_TRUE(m->bAwake);
}

TEST(TeamWake, FlagSetKeepsThirtySlots) {
  CWakeFlagSet flags;
  EXPECT_TRUE(flags.SetWakeFlag(0));
  EXPECT_TRUE(flags.SetWakeFlag(29));
  EXPECT_FALSE(flags.SetWakeFlag(30));
  EXPECT_FALSE(flags.SetWakeFlag(-1));
  EXPECT_TRUE(flags.IsAwake(0));
  EXPECT_FALSE(flags.IsAwake(1));
  EXPECT_TRUE(flags.IsAwake(29));
  EXPECT_FALSE(flags.IsAwake(30));
  flags.Clear();
  EXPECT_FALSE(flags.IsAwake(0));
}

TEST(TeamWake, SlotsOutsideThirtyAreRefused) {
  g_wake.slots.clear();
  CTeam team;
  g_wakeTeam = &team;
  SetTeamWakeLookup([](CGameObject* t) -> CTeamWakeFlags* { return t == g_wakeTeam ? &g_wake : nullptr; });
  EXPECT_TRUE(WakeTeamSlot(&team, 29));
  EXPECT_FALSE(WakeTeamSlot(&team, 30));
  EXPECT_FALSE(WakeTeamSlot(&team, -1));
  EXPECT_FALSE(WakeTeamSlot(nullptr, 0));
  EXPECT_EQ(g_wake.slots, std::vector<int>{29});
  // The lookup goes before the local team does, and without a lookup even a valid slot is refused.
  SetTeamWakeLookup(nullptr);
  EXPECT_FALSE(WakeTeamSlot(&team, 0));
}

}  // namespace
