#pragma once
// GameType 7: team elimination where a killer takes its victim's weapon.
// The hand-over lasts for the match only: once the match is decided (or
// aborted) the player's fighters get back the equipment they began with,
// while the match's kills and knock-outs stay in their records.
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/rules/season/TeamRecord.h"

class CInheritWeaponGameLogic : public CTeamEliminationGameLogic {
public:
  void OnAdded(bool created) override;
  void OnFighterKilled(CSarvokAvatar* killer, CSarvokAvatar* victim) override;
  const char* GetName() const override { return "CInheritWeaponGameLogic"; }

  // The player's team's equipment as the match began, over roster entry 1.
  void RestoreTeam();

  CSarvokTeamSettings savedTeam;

protected:
  void OnRecordsStored() override { RestoreTeam(); }
};
