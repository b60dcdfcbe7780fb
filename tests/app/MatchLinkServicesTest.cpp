// The fighters' links answered from a started match: the terrain, the
// weapon scramble's pick-ups, the pedestal's falling sections, the
// gauntlet, the flag homes and the health bars.
#include <gtest/gtest.h>

#include <memory>

#include "app/MatchLinkServices.h"
#include "app/MatchScreenServices.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/render/FighterSceneLink.h"
#include "game/fighters/special/WeaponPowerup.h"
#include "game/fighters/special/FlagMatchLink.h"
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"
#include "game/match/camera/ArenaCameras.h"
#include "game/match/modes/PedestalGameLogic.h"
#include "game/match/modes/ThunderdomeGameLogic.h"
#include "game/match/team/TeamSpawn.h"
#include "scene/mesh/MeshFlags.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {
using matchtest::Opponent;

constexpr float kNoWhere = 1.0e6f;
const TVector3 kWeaponAt(4, 2, 0);
const TVector3 kPowerfulAt(1, 1, 0);
const TVector3 kPedestalOrigin(-6, -6, 0);
const TVector3 kFlagHome1(7, 0, 0);

class MatchLinks : public matchtest::MatchTest {
public:
  void SetUp() override {
    MatchTest::SetUp();
    InstallMatchLinkServices();
  }
  void TearDown() override {
    ClearWorldNavGrid();
    MatchTest::TearDown();
    SetScriptedMatchLink(nullptr);
    SetFlagMatchLink(nullptr);
    SetFighterSceneLink(nullptr);
  }

  // The fixture's arena with the weapon, pedestal and flag markers; starts
  // a match of the game type on it and lays a grid over it.
  void StartOn(int gameType) {
    std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
    opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
    matchtest::AddChallenge(std::move(opponents), gameType);
    MeshDescription terrain = leveltest::Terrain();
    const float z = combattest::CombatWorldTest::kStandHeight;
    terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({1}), {-3, -10, z}));
    terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({2}), {3, -10, z}));
    terrain.vAttributes.push_back(leveltest::Marker(meshattr::kTextMarker, leveltest::Text("string,weapon"), kWeaponAt));
    terrain.vAttributes.push_back(
        leveltest::Marker(meshattr::kTextMarker, leveltest::Text("string,powerfulweapon"), kPowerfulAt));
    terrain.vAttributes.push_back(
        leveltest::Marker(meshattr::kTextMarker, leveltest::Text("string,pedestal_origin"), kPedestalOrigin));
    terrain.vAttributes.push_back(
        leveltest::Marker(meshattr::kTextMarker, leveltest::Text("string,flag,team=1"), kFlagHome1));
    ASSERT_TRUE(level.WriteTerrain(terrain));
    // A weapon marker outside the terrain (in the level's sound mesh)
    // places nothing.
    MeshDescription sounds = phystest::Floor(1, 1.0f);
    sounds.sName = "sounds";
    sounds.vAttributes.push_back(leveltest::Marker(meshattr::kTextMarker, leveltest::Text("string,weapon"), {5, 5, z}));
    ASSERT_TRUE(WriteMesh(sounds, level.sFolder + "sounds.mesh"));
    run = std::make_unique<leveltest::CSyntheticLevel::Run>(level.sFolder);
    MakePlayerTeam({0});
    ASSERT_TRUE(Start());
    ASSERT_NE(World().GetCurrentGameLogic(), nullptr);
    // The loader places the terrain away from the origin; the markers move
    // with it.
    TTransform marker;
    ASSERT_TRUE(FindTerrainMarker("string,pedestal_origin", marker));
    vOffset = marker.origin - kPedestalOrigin;
    auto grid = std::make_unique<CNavGrid>(nullptr);
    ASSERT_TRUE(grid->SetLayout(vOffset + TVector3(-12, -12, 0), 24, 24));
    ASSERT_TRUE(grid->AllocateNodes());
    SetWorldNavGrid(std::move(grid));
  }

  // A point given on the terrain as written, in the world.
  TVector3 At(const TVector3& p) const { return p + vOffset; }
  int NodeAt(const TVector3& p) { return GetWorldNavGrid()->FindNearestNode(At(p)); }

  TVector3 vOffset{0, 0, 0};
};

TEST_F(MatchLinks, WeaponScrambleAnswersTerrainWeaponsFlagsAndBars) {
  StartOn(5);
  CScriptedMatchLink& scripted = GetScriptedMatchLink();
  ASSERT_FALSE(World().GetStaticMeshes().empty());
  EXPECT_EQ(scripted.GetTerrainInstance(), World().GetStaticMeshes().front());
  TTransform marker;
  ASSERT_TRUE(FindTerrainMarker("string,weapon", marker));
  EXPECT_FLOAT_EQ(marker.origin.x, At(kWeaponAt).x);

  // Ordinary first even when a powerful one lies nearer; the powerful one
  // once the ordinary is taken, and only when allowed.
  auto* scramble = dynamic_cast<CThunderdomeGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(scramble, nullptr);
  ASSERT_EQ(scramble->vPowerups.size(), 2u);
  EXPECT_EQ(scripted.FindNearestWeapon(At({0, 0, 0}), true), NodeAt(kWeaponAt));
  for (auto& p : scramble->vPowerups)
    if (!p.bPowerful) p.pPowerup->bAvailable = false;
  EXPECT_EQ(scripted.FindNearestWeapon(At({0, 0, 0}), false), -1);
  EXPECT_EQ(scripted.FindNearestWeapon(At({0, 0, 0}), true), NodeAt(kPowerfulAt));
  // Not the pedestal: no floor drops.
  EXPECT_FALSE(scripted.IsOnDroppingSection(At(kPedestalOrigin + TVector3(1, 1, 0))));
  EXPECT_EQ(scripted.FindSafeNode(At(kPedestalOrigin), 3.0f), -1);

  CFlagMatchLink& flags = GetFlagMatchLink();
  EXPECT_FALSE(flags.IsGauntlet(&World()));
  CTeam* team = Session()->GetTeam(1);
  ASSERT_NE(team, nullptr);
  TTransform home;
  ASSERT_TRUE(flags.GetFlagHome(&World(), *team, home));
  EXPECT_FLOAT_EQ(home.origin.x, At(kFlagHome1).x);
  CTeam outside;
  outside.iTeamIndex = CSarvokWorld::kTeamFlagCount;
  home.origin.x = kNoWhere;
  EXPECT_FALSE(flags.GetFlagHome(&World(), outside, home));
  EXPECT_FLOAT_EQ(home.origin.x, kNoWhere);

  // Bars in the first of the three views only.
  CFighterSceneLink& scene = GetFighterSceneLink();
  CRootGameLogic* logic = World().GetCurrentGameLogic();
  for (int view : {0, 1, 2}) {
    logic->iViewCycle = view;
    EXPECT_EQ(scene.ShowsHealthBars(&World()), view == 0) << view;
  }
}

TEST_F(MatchLinks, PedestalAnswersTheDroppingSectionAndASafeNode) {
  StartOn(9);
  CScriptedMatchLink& scripted = GetScriptedMatchLink();
  auto* pedestal = dynamic_cast<CPedestalGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(pedestal, nullptr);
  ASSERT_EQ(pedestal->iDropCounter, 0);
  EXPECT_FLOAT_EQ(pedestal->vOrigin.x, At(kPedestalOrigin).x);
  const TVector3 firstRow = At(kPedestalOrigin + TVector3(1, 5, 0));
  EXPECT_TRUE(scripted.IsOnDroppingSection(firstRow));
  EXPECT_FALSE(scripted.IsOnDroppingSection(At(kPedestalOrigin + TVector3(5, 5, 0))));  // never drops
  EXPECT_FALSE(scripted.IsOnDroppingSection(At(kPedestalOrigin - TVector3(1, 1, 0))));  // off the platform
  const int safe = scripted.FindSafeNode(firstRow, 3.0f);
  ASSERT_GE(safe, 0);
  EXPECT_EQ(safe, pedestal->FindSafeNode(firstRow.x, firstRow.y, firstRow.z, 3.0f));
  EXPECT_FALSE(scripted.IsOnDroppingSection(GetWorldNavGrid()->GetNode(safe)->position));
  EXPECT_EQ(scripted.FindNearestWeapon(firstRow, true), -1);  // not the weapon scramble
}

TEST_F(MatchLinks, TheGauntletIsTheKeyIconsMatchAndNoMatchAnswersNothing) {
  StartOn(4);
  EXPECT_TRUE(GetFlagMatchLink().IsGauntlet(&World()));
  EXPECT_TRUE(GetFighterSceneLink().ShowsHealthBars(&World()));

  // Without a match logic (or without a world) nothing is known.
  World().SetCurrentGameLogic(nullptr);
  EXPECT_FALSE(GetFlagMatchLink().IsGauntlet(&World()));
  EXPECT_FALSE(GetFighterSceneLink().ShowsHealthBars(&World()));
  EXPECT_EQ(GetScriptedMatchLink().FindSafeNode(At(kPedestalOrigin), 3.0f), -1);
  EXPECT_FALSE(GetFlagMatchLink().IsGauntlet(nullptr));
  EXPECT_FALSE(GetFighterSceneLink().ShowsHealthBars(nullptr));
}

}  // namespace

// The match opens on the player's first fighter: the arena camera's pan
// frame takes its transform and, with no opening fly-over running, the
// arena camera is the one looked through.
TEST_F(MatchLinks, TheArenaCameraOpensOnTheFirstFighter) {
  InstallMatchScreenServices();
  StartOn(0);
  auto* arena = dynamic_cast<CSarvokChaseCam*>(World().cameras.pChase);
  ASSERT_NE(arena, nullptr);
  TTransform fighter = TTransform::Identity();
  fighter.origin = At({2, -8, 0});
  TacticsMatch::Get().FocusArenaCamera(fighter);
  EXPECT_EQ(arena->tPanFrame.origin.x, fighter.origin.x);
  EXPECT_EQ(arena->tPanFrame.origin.y, fighter.origin.y);
  if (!IsOpeningCameraRunning(World())) {
    EXPECT_EQ(World().GetCurrentCamera(), arena);
  }
  TacticsMatch::Set(nullptr);
}
