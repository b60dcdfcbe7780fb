#pragma once
// GameType 8: hold the circle. Every team gains time for each second any
// of its fighters stands within 1.25 units of the circle's centre (once per
// fighter inside). The match runs 120 seconds; then the team with the most
// circle time whose first fighter still lives wins. Before that the
// elimination rule still ends it. A meter shows the time left and each
// fighter carries its team's circle time as minutes and seconds.
#include <cstddef>

#include "core/math/Matrix.h"
#include "game/match/RootGameLogic.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CSessionManager;
class CUIPowerMeter;

class CLoveOfQuarnGameLogic : public CRootGameLogic {
public:
  static constexpr int kTimedTeams = 8;  // teams 1 to 8
  static constexpr float kMatchSeconds = 120.0f;
  static constexpr float kCircleRadius = 1.25f;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CLoveOfQuarnGameLogic"; }

  // The clock and the circle times for one running step.
  void StepClock(CSessionManager& session, float dt);
  // The circle time of a team; 0 outside teams 1 to 8.
  float GetCircleTime(int team) const;
  // "m:ss" for a number of seconds (minutes not bounded).
  static void FormatTime(float seconds, char* out, size_t size);

  float fCircleTime[kTimedTeams] = {};
  float fTimeLeft = kMatchSeconds;
  TVector3 vCircleCentre{0, 0, 0};
  // False without the level's circle marker: nobody can gain time then.
  bool bHasCircle = false;
  CUIPowerMeter* pTimeMeter = nullptr;  // owned by the layer stack
};

// The circle decision after the abort check: in a local world the
// elimination part, then, once the time is up, the time decision. True
// when decided.
bool DecideForCircle(CSessionManager& session, const CLoveOfQuarnGameLogic& logic, bool local);

// Draws each living fighter's team circle time over it; finds the circle
// logic as the world's current game logic each frame.
class CCircleTimeLabels : public CUIActionLayer {
public:
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override { return "CCircleTimeLabels"; }
};
