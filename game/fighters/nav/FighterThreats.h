#pragma once
// The path-cost threats of a searching fighter: when the searcher belongs
// to a computer team (roster index 2 or more), every tethered fighter of
// each other computer team whose level record says to avoid it. A threat
// reaches its tether radius plus its weapon's first attack's area radius
// plus 0.3 around its tether centre (its home position).
#include "game/fighters/nav/NavThreats.h"

class TeamRoster;

class CFighterThreatSource : public CNavThreatSource {
public:
  static constexpr float kReachMargin = 0.3f;

  // Not owned; null: no threats.
  void SetRoster(TeamRoster* roster) { pRoster = roster; }
  void CollectThreats(int32_t searcherId, std::vector<NavThreat>& out) override;

private:
  TeamRoster* pRoster = nullptr;
};
