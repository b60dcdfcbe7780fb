#pragma once
// Chases a target while it is in sight, dropping breadcrumbs at every
// observation that sees it; runs its catch action when close enough and
// its lose action when the target slips away, then walks its breadcrumbs
// back home (or goes idle when told not to return).
#include <cstdint>
#include <vector>

#include "world/interfaces/AIControlInterface.h"

class CPursuitAI : public CAIActionScript {
public:
  enum State { kChase = 0, kCatchAction = 1, kLoseAction = 2, kReturnHome = 3, kIdle = 4 };

  CPursuitAI() = default;
  CPursuitAI(const CPursuitAI&) = delete;
  CPursuitAI& operator=(const CPursuitAI&) = delete;
  ~CPursuitAI() override;

  void Start() override {}
  bool Update(float seconds) override;
  void DebugRender(CRenderManager* renderManager) override;
  void ReadParameters(const char* text) override;
  // Starts the chase when the target exists and is observed, else idles.
  void Attach(CAIControlInterface* control, int32_t targetId) override;

  bool bReturn = true;
  float fMaxDistanceOut = 400.0f;
  float fTargetDistance = 20.0f;
  CAIActionScript* pCatchAction = nullptr;
  CAIActionScript* pLoseAction = nullptr;
  float fHoverOffset = 1.0f;
  float fCheckRadius = 0.0f;
  TVector3 vLastSeenPoint{0, 0, 0};
  TVector3 vChasePoint{0, 0, 0};
  bool bTargetVisible = false;
  std::vector<TVector3> vTrail;
  float fTrailLength = 0.0f;
  int iState = kIdle;
  float fObserveTimer = 0.0f;

private:
  // Looks for the target; false when there is none to look for.
  bool Observe();
  bool ObserveAtInterval(float seconds);
  void Chase(float seconds);
  void ReturnHome(float seconds);
  TVector3 Origin() const;
};
