#pragma once
// GameType 5: weapon scramble. The player's first fighter starts without
// equipment; weapons lie on the level's "weapon" and "powerfulweapon"
// markers for the taking, and a picked-up weapon wears out after a few
// landed hits. The last team standing wins; once the match is decided the
// player's first fighter gets back the equipment it began with, and the
// team's other fighters the kit they came with: a weapon of their own that
// wore out here, or one they picked up, is the match's, not the season's.
#include <vector>

#include "core/math/Matrix.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/rules/season/FighterRecord.h"

class CSarvokAvatar;
class CSessionManager;
class CWeaponPowerup;

class CThunderdomeGameLogic : public CTeamEliminationGameLogic {
public:
  static constexpr int kWearOutHits = 2;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CThunderdomeGameLogic"; }

  // The navigation node nearest to the nearest available ordinary
  // power-up; with none and powerful ones allowed, the nearest powerful
  // one; -1 when there is none (or no grid).
  int FindNearestWeapon(float x, float y, float z, bool allowPowerful) const;
  // The power-up list's entry nearest to the point (-1 for none).
  int FindNearestPowerup(const TVector3& at, bool powerful) const;
  // Saves the player's first fighter's record and strips it of all its
  // equipment; the team's other fighters keep theirs, and their kit is
  // saved too. False without a first fighter.
  bool StripFirstFighter(CSessionManager& session);
  // The player's fighters wear their saved equipment again; their match
  // counts stay.
  void RestoreRecord();
  void RestoreRecord(CSessionManager& session);
  // A fighter's picked-up weapon wears out once it has landed more than
  // kWearOutHits hits and its special-attack charge (its control AI's
  // attack timer) has run out; a fighter without a control AI keeps it.
  static bool WearOut(CSarvokAvatar& fighter);

  struct Placed {
    CWeaponPowerup* pPowerup;  // owned by the world
    TVector3 vAt;
    bool bPowerful;
  };
  std::vector<Placed> vPowerups;
  FighterRecord savedRecord{};
  bool bHaveSavedRecord = false;
  // The other members' kit, by member index from 1.
  struct SavedKit {
    int32_t aiInventory[FighterRecord::kInventorySlots];
    uint8_t auWorn[sizeof(FighterRecord::uWorn)];
  };
  std::vector<SavedKit> vOtherKits;
  bool bRestored = false;
};
