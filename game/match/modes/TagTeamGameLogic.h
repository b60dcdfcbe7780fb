#pragma once
// GameType 6: each team fields one fighter at a time while its partner
// waits outside the fight and recovers. A fighter of the player's team
// hands over by coming within reach of its partner after more than five
// seconds in the fight; when the fighting one falls the partner steps in
// at once. The last team standing wins (team elimination). The opponents'
// tagging is their team AI's.
#include "game/match/logic/TeamEliminationGameLogic.h"

class CTeam;

class CTagTeamGameLogic : public CTeamEliminationGameLogic {
public:
  static constexpr float kTagSeconds = 5.0f;
  static constexpr float kTagDistance = 1.5f;
  static constexpr float kTagHealShare = 0.25f;
  static constexpr float kRecoveryRate = 0.02f;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CTagTeamGameLogic"; }

  // Every team from index 1 on with more than one member starts with its
  // first member in the fight and the second waiting.
  static void BenchSecondMembers(CSessionManager& session);
  // The player's team's tag and its waiting partner's recovery for one
  // step (the clock has already advanced).
  void StepTeam(CTeam& team, float dt);

  // The in-fight flag is the fighter's in-play flag (bInPlay), the one flag
  // a fighter has for this: a fighter out of play is nobody's enemy, takes
  // no target and no order from the tactics screen, and is the resting
  // partner that the opponents' tag-team AI looks for, so benching through
  // it makes the partner wait for every side.
  float fTagClock = 0.0f;
  float fHealTarget = 0.0f;
};
