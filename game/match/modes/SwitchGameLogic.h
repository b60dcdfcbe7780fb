#pragma once
// GameType 3: seven gates, one after the other on a 30-second clock. The
// player's fighters break the current gate's switch (a creature of team 9)
// before its time runs out; a switch left standing opens its gate and the
// team behind it (team i + 2 for gate i) is let into the arena. The player
// wins once every switch is broken or every released team's first fighter
// is down, and loses when the player's team falls.
#include <cstdint>

#include "core/math/Matrix.h"
#include "game/match/RootGameLogic.h"

class CSessionManager;
class CSpriteAnimPlayer;
class CStructureBody;
class CSwitch;
class CUIActionLayer;
class CUIPowerMeter;

class CSwitchGameLogic : public CRootGameLogic {
public:
  static constexpr int kGates = 7;
  static constexpr int kSwitchTeam = 9;
  static constexpr float kGateSeconds = 30.0f;
  static constexpr float kReleaseDistance = 4.0f;
  // The state a released team's first member slot is given: walking a
  // route, fighting once it has arrived.
  static constexpr int kReleasedMemberState = 3;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CSwitchGameLogic"; }

  // The gate clock and the current gate by dt (held: the clock stands);
  // a switch still standing when its time is up opens its gate.
  void AdvanceGates(float dt, bool held);
  // Switches whose drop has finished are released: their team's first slot
  // is woken and its fighter sent through the gate.
  void ReleaseDroppedTeams();
  // Team 9's members 0 to 6 as switches; a missing member leaves its gate
  // without a switch (it opens when its time is up).
  void FindSwitches();

  CUIActionLayer* pGateStatusLayer = nullptr;  // owned by the layer stack
  CSpriteAnimPlayer* pStatusSprite = nullptr;
  int32_t iCurrentGate = 0;
  float fGateClock = kGateSeconds;
  CUIPowerMeter* pGatesMeter = nullptr;  // owned by the layer stack
  CSwitch* pSwitches[kGates] = {};
  CStructureBody* pGates[kGates] = {};
  TTransform tGates[kGates];
  uint8_t bHasGate[kGates] = {};
  uint8_t bBrokenShown[kGates] = {};
};

// A switch whose damage reached its limit (a missing one never breaks).
bool IsSwitchBroken(const CSwitch* s);
// The switch rule on a session without the world checks; true when it
// decided, false when the match goes on.
bool DecideForSwitches(CSessionManager& session, CSwitch* const switches[CSwitchGameLogic::kGates]);
