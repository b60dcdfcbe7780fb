#include <gtest/gtest.h>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/match/modes/CircleGameLogic.h"
#include "game/match/team/TeamSpawn.h"
#include "game/match/world/TeamSpawn.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {
using matchtest::MatchTest;
using matchtest::Opponent;

// The start-up's fighter maker as far as a headless match needs it.
CGameObject* MakeFighter(const FighterSpawnRequest& request) {
  auto* fighter = new CSarvokAvatar();
  fighter->ApplyFighterRecord(request.pRecord, false);
  fighter->SpawnWithBodyMesh(nullptr, request.pStart->transform);
  fighter->SetCollisionSpheres(0.5f, nullptr);
  if (request.pTeam) fighter->SetOwnerId(request.pTeam->GetObjectId());
  auto* ai = new CZubControlAI();
  ai->SetFighterRecord(fighter);
  fighter->SetBehaviour(ai);
  return fighter;
}

class CircleMatch : public MatchTest {
public:
  void SetUp() override {
    MatchTest::SetUp();
    GetTeamSpawnHooks().pfnMakeFighter = MakeFighter;
  }
  void TearDown() override {
    GetTeamSpawnHooks().pfnMakeFighter = nullptr;
    MatchTest::TearDown();
  }
};
}  // namespace

TEST_F(CircleMatch, TheClockWaitsForTheStartAndTimeDecidesAgainstAPlayerOutsideTheCircle) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
  opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  matchtest::AddChallenge(std::move(opponents), 8);
  WriteArena();
  MakePlayerTeam({0});
  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CLoveOfQuarnGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  EXPECT_FALSE(logic->bHasCircle);  // the arena has no circle marker
  ASSERT_TRUE(World().bMatchNotStarted);
  for (int i = 0; i < 10; ++i) World().Tick(kDt);
  EXPECT_FLOAT_EQ(logic->fTimeLeft, CLoveOfQuarnGameLogic::kMatchSeconds);
  StartLocalFighters(World());
  for (int i = 0; i < 30; ++i) World().Tick(kDt);
  EXPECT_NEAR(logic->fTimeLeft, CLoveOfQuarnGameLogic::kMatchSeconds - 1.0f, 0.05f);
  logic->fTimeLeft = 0.01f;
  for (int i = 0; i < 5 && !logic->bDecided; ++i) World().Tick(kDt);
  ASSERT_TRUE(logic->bDecided);
  EXPECT_EQ(Session()->GetTeam(1)->iTeamState, TeamState::Defeated);
  EXPECT_EQ(Session()->iMatchResult, SessionResult::ByTime);
}
