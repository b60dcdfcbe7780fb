/*
 * Checks ChooseTargetByWeights, which scores the fighters of other teams by up to eight weighted
 * terms and hands back the best one with its score. Most tests set a single weight and leave the
 * others at zero, so the choice shows what that one term favours and which fighters are left out
 * beforehand.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "support/TeamAITestWorld.h"

namespace {

using teamaitest::TeamAIWorldTest;

class WeightedTargetChoice : public TeamAIWorldTest {
public:
  CSarvokAvatar* Choose(CSarvokAvatar* me, std::initializer_list<float> w, float* score = nullptr,
                        const std::vector<int>* teams = nullptr) {
    // Weights that are not given stay zero, and a list may hold at most eight.
    float weights[8] = {};
    int k = 0;
    for (float v : w) weights[k++] = v;
    // The start value is neither null nor a real fighter, so a null result proves that the call
    // wrote it.
    CSarvokAvatar* chosen = reinterpret_cast<CSarvokAvatar*>(1);
    const float s = me->ChooseTargetByWeights(chosen, teams, weights, TVector3(0, 0, 0));
    if (score) *score = s;
    return chosen;
  }
};

TEST_F(WeightedTargetChoice, NearnessWeightPicksTheNearestAndANegativeOneTheFarthest) {
  CSarvokAvatar* me = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* near = AddFighter(1, {3, 0, 0}, 0.0f);
  CSarvokAvatar* far = AddFighter(3, {9, 0, 0}, 0.0f);
  CSarvokAvatar* nearer = AddFighter(1, {1, 0, 0}, 0.0f);
  AddFighter(2, {0.5f, 0, 0}, 0.0f);  // a team mate is no candidate
  nearer->ApplyDamage(nearer->fMaxDamage);
  AddFighter(3, {2, 0, 0}, 0.0f)->bInPlay = false;
  // The fighters at 0.5, 1 and 2 are a mate, a dead one and one out of play. Each is nearer than
  // 3, so counting any of them would change the choice.
  EXPECT_EQ(Choose(me, {2}), near);
  EXPECT_EQ(Choose(me, {-1}), far);
}

TEST_F(WeightedTargetChoice, NoCandidateOrAllZeroWeightsChooseNoneWithoutNaN) {
  CSarvokAvatar* me = AddFighter(2, {0, 0, 0}, 0.0f);
  float score = 0.0f;
  EXPECT_EQ(Choose(me, {1}, &score), nullptr);
  EXPECT_EQ(score, -FLT_MAX);
  AddFighter(1, {3, 0, 0}, 0.0f);
  // A candidate exists this time, yet eight zero weights give the same answer as an empty field.
  EXPECT_EQ(Choose(me, {0, 0, 0, 0, 0, 0, 0, 0}, &score), nullptr);
  EXPECT_EQ(score, -FLT_MAX);
  EXPECT_FALSE(std::isnan(score));
}

TEST_F(WeightedTargetChoice, EqualScoresGoToTheFirstMetInTeamThenMemberOrder) {
  CSarvokAvatar* me = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* third = AddFighter(3, {0, 3, 0}, 0.0f);
  CSarvokAvatar* first = AddFighter(1, {3, 0, 0}, 0.0f);
  AddFighter(1, {-3, 0, 0}, 0.0f);
  // All three enemies are 3 away. Team 1 is met before team 3 although its fighters were added
  // later; the explicit list below turns that around.
  EXPECT_EQ(Choose(me, {1}), first);
  const std::vector<int> order = {3, 1};
  EXPECT_EQ(Choose(me, {1}, nullptr, &order), third);
}

TEST_F(WeightedTargetChoice, TruceSparesThePlayersTeamAndAlliesAndAvoidedTeamsAreSkipped) {
  CSarvokAvatar* me = AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(1, {1, 0, 0}, 0.0f);
  CSarvokAvatar* ally = AddFighter(3, {2, 0, 0}, 0.0f);
  CSarvokAvatar* avoided = AddFighter(4, {2.5f, 0, 0}, 0.0f);
  CSarvokAvatar* other = AddFighter(4, {0, 5, 0}, 0.0f);
  GetTeamAIDirectory().GetSlot(2)->bPlayerTruce = true;
  // The alliance is named by the candidate's team, not by the chooser's, and that is enough to
  // spare it.
  GetTeamAIDirectory().GetSlot(3)->viAlliances = {2};
  EXPECT_EQ(Choose(me, {1}), avoided);
  GetTeamAIDirectory().GetSlot(4)->bAvoidTeam = true;
  EXPECT_EQ(Choose(me, {1}), nullptr);
  GetTeamAIDirectory().GetSlot(4)->bAvoidTeam = false;
  avoided->ApplyDamage(avoided->fMaxDamage);
  EXPECT_EQ(Choose(me, {1}), other);
  (void)ally;
}

TEST_F(WeightedTargetChoice, AttackerTermsFollowTheCandidatesOrders) {
  CSarvokAvatar* me = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* mate = AddFighter(2, {0, 2, 0}, 0.0f);
  CSarvokAvatar* idle = AddFighter(1, {2, 0, 0}, 0.0f);
  CSarvokAvatar* onMe = AddFighter(1, {6, 0, 0}, 0.0f);
  CSarvokAvatar* onMate = AddFighter(1, {-6, 0, 0}, 0.0f);
  AI(idle)->SetAttackTarget(idle->GetObjectId());  // "engaged" is false only for itself
  AI(onMe)->SetAttackTarget(me->GetObjectId());
  AI(onMate)->SetAttackTarget(mate->GetObjectId());
  mate->ApplyDamage(0.5f * mate->fMaxDamage);
  EXPECT_EQ(Choose(me, {0, 0, 0, 0, 1}), onMe);
  EXPECT_EQ(Choose(me, {0, 0, 0, 0, 0, 1}), onMate);
  // Both onMe and onMate count as engaged for this weight, and the tie goes to onMe as the earlier
  // member.
  EXPECT_EQ(Choose(me, {0, 0, 0, 0, 0, 0, 1}), onMe);
  idle->ApplyDamage(0.9f * idle->fMaxDamage);
  EXPECT_EQ(Choose(me, {0, 1}), idle);
}

}  // namespace
