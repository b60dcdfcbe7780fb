#pragma once
// GameType 8: hold the circle. Every team gains time for each second any
// of its fighters stands within 1.25 units of the circle's centre (once per
// fighter inside). The match runs 120 seconds; then the team with the most
// circle time whose first fighter still lives wins. Before that the
// elimination rule still ends it. A meter shows the time left and each
// fighter carries its team's circle time as minutes and seconds.
#include <cstddef>
#include <memory>

#include "core/math/Matrix.h"
#include "game/match/RootGameLogic.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CCircleTimeLabels;
class CSessionManager;
class CUIPowerMeter;
struct CameraView;

class CLoveOfQuarnGameLogic : public CRootGameLogic {
public:
  static constexpr int kTimedTeams = 8;  // teams 1 to 8
  static constexpr float kMatchSeconds = 120.0f;
  static constexpr float kCircleRadius = 1.25f;

  CLoveOfQuarnGameLogic();
  ~CLoveOfQuarnGameLogic() override;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  // The arena, then the circle times over the fighters, beneath the HUD.
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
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

private:
  std::unique_ptr<CCircleTimeLabels> pLabels;
};

// The circle decision after the abort check: in a local world the
// elimination part, then, once the time is up, the time decision. True
// when decided.
bool DecideForCircle(CSessionManager& session, const CLoveOfQuarnGameLogic& logic, bool local);

// Each living fighter's team circle time over its head, drawn into the
// frame's locked back buffer. The circle logic draws them right after the
// arena, so the HUD above covers them; they are no layer of the stack, only
// a UI layer's way to the frame's lock, which stays held for the layers
// above as their own drawing would leave it.
class CCircleTimeLabels : public CUIActionLayer {
public:
  static constexpr float kHeadHeight = 2.0f;
  static constexpr int kLeftOffset = 15;
  static constexpr int kUpOffset = 30;
  static constexpr int kBoxSize = 5000;

  void Draw(CRenderManager* renderManager, void** frameLockSlot, const CLoveOfQuarnGameLogic& logic);
  // The top left of a fighter's label on a screen of that size; false when
  // the fighter is not in front of the camera. The label sits over the
  // head, drawn a third further from the screen's middle row.
  static bool PlaceLabel(CameraView& view, const TVector3& fighter, float width, float height, int& x, int& y);
  const char* GetName() const override { return "CCircleTimeLabels"; }
};
