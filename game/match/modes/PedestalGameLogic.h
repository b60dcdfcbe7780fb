#pragma once
// GameType 9: a fight on a raised platform of 5 by 5 sections that fall
// away a group at a time, every 20 seconds of match time, with a rumble 2
// seconds before. A fighter that ends up below the platform is killed; the
// last team standing wins.
#include <cstdint>

#include "core/math/Vector.h"
#include "game/match/RootGameLogic.h"
#include "game/match/modes/PedestalLayout.h"

class CNavGrid;
class CSessionManager;
class CStructureBody;

class CPedestalGameLogic : public CRootGameLogic {
public:
  static constexpr float kDropSeconds = 20.0f;
  static constexpr float kRumbleLead = 2.0f;
  static constexpr float kFallSpeed = 10.0f;
  static constexpr float kRestDepth = 4.9f;
  static constexpr float kFallHeight = 0.5f;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CPedestalGameLogic"; }

  // The match clock by dt (held: it stands), the drops and rumbles it has
  // reached, and the falling sections' movement.
  void StepClock(float dt, bool held);
  // Drops every section of the current drop number; the counter moves on
  // even when none is left of that number.
  void DropNextSections();
  // On a section that drops next; false off the platform.
  bool IsOnDroppingSection(float x, float y) const;
  // The grid node on a section neither fallen nor next to fall whose
  // horizontal distance from (x, y) is closest to the distance; -1 when
  // none (or without a grid).
  int FindSafeNode(float x, float y, float height, float distance) const;
  static int FindSafeNodeIn(const CNavGrid& grid, const TVector3& origin, int dropCounter, float x, float y,
                            float distance);
  // Every living fighter of the teams from 1 up that stands below the
  // platform dies.
  void KillFallenFighters(CSessionManager& session);
  // What a section needs beyond a structure's set-up.
  static void PrepareSection(CStructureBody& section);

  TVector3 vOrigin{0, 0, 0};
  float fClock = 0.0f;
  CStructureBody* pSections[pedestal::kSections] = {};
  TVector3 vSectionPositions[pedestal::kSections] = {};
  TVector3 vSectionVelocities[pedestal::kSections] = {};
  int32_t iDropCounter = 0;
  int32_t iRumbleCounter = 0;
  // How many times each sound was asked for (a world without sound plays
  // nothing but counts).
  int32_t iFallSounds = 0;
  int32_t iRumbleSounds = 0;

private:
  void PlaySound(const char* file);
  bool bDebugDropHeld = false;
};

// The pedestal rule after the abort and world checks, with the teams
// collected before the falls are applied; true when decided.
bool DecideForPedestal(CSessionManager& session, CPedestalGameLogic& logic);
