/*
 * Checks that the match's key icons follow the number of opponents still standing, first through
 * the static count alone and then in a running match. The match test writes a small sprite set
 * into the level's folder, starts against two opponents, and counts visible keys before and after
 * one of them falls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/logic/MarveliskGameLogic.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"

namespace {
using matchtest::MatchTest;
using matchtest::Opponent;
class KeyIcons : public MatchTest {};

int Lit(const CMarveliskGameLogic& logic) {
  int n = 0;
  // A missing key counts as unlit, so the null check comes before the visibility flag.
  for (CSpriteAnimPlayer* key : logic.pKeys) n += key && key->bVisible ? 1 : 0;
  return n;
}
}  // namespace

TEST(KeyIconCount, EachFallenOpponentLightsOneMoreKey) {
  const int standing[] = {5, 3, 2, 1, 0};
  // Three minus the standing count, never below zero: 5 and 3 light none, 2 lights one.
  const int lit[] = {0, 0, 1, 2, 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(CMarveliskGameLogic::KeysShown(standing[i]), lit[i]) << standing[i];
}

TEST_F(KeyIcons, TheKeysFollowTheFirstOpponentTeamsStandingFighters) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(level.dir.Path());
  std::filesystem::create_directories("data/ui/ChallengeSpecific");
  ASSERT_TRUE(WriteSpriteSetFile(CMarveliskGameLogic::kArtFile, {uitest::Sprite("key", {0xffffff00u}, 8, 8)}));
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
  opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  opponents.push_back(Opponent("Hyena", kOpponentSarvok, 0));
  PrepareChallenge(std::move(opponents), {0}, 4);
  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CMarveliskGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  for (CSpriteAnimPlayer* key : logic->pKeys) ASSERT_NE(key, nullptr);
  EXPECT_EQ(Lit(*logic), 0);  // hidden until the first update
  for (int i = 0; i < 3; ++i) World().Tick(kDt);
  // Two standing opponents give 3 - 2 = 1 lit key.
  EXPECT_EQ(Lit(*logic), 1);
  auto* jackal = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(2)->GetMember(0));
  ASSERT_NE(jackal, nullptr);
  // Full damage leaves one opponent standing, so two keys are due after the ticks.
  jackal->fDamage = jackal->fMaxDamage;
  jackal->pendingClip.pClip = nullptr;
  for (int i = 0; i < 3; ++i) World().Tick(kDt);
  EXPECT_EQ(Lit(*logic), 2);
  std::filesystem::current_path(previous);
}
