#pragma once
// The behaviour script of every fighter in a match, the player's own
// included: switches the fighter between moving (search and navigation
// scripts) and fighting (the combat script), and takes the orders of the
// team AIs, the game modes and the tactics screen.
#include <cstdint>
#include <memory>

#include "game/fighters/ai/MovementScripts.h"
#include "game/fighters/ai/TargetRef.h"
#include "game/fighters/ai/ZubAggressiveAI.h"
#include "game/fighters/scripts/ZubSearchHolder.h"
#include "world/interfaces/AIControlInterface.h"

class CSarvokAvatar;
struct FighterRecord;

class CZubControlAI : public CAIActionScript, public CZubSearchHolder {
public:
  enum Mode { kMoving = 0, kFighting = 1 };
  static constexpr int kStartDelayTicks = 2;

  CZubControlAI();
  ~CZubControlAI() override;

  void SetFighterRecord(CSarvokAvatar* fighter);
  void Start() override;
  // Always false.
  bool Update(float dt) override;
  void DebugRender(CRenderManager* renderManager) override;
  void ReadParameters(const char*) override {}

  // A different target (or -1) empties the fighter's queued commands.
  void SetAttackTarget(int32_t objectId);
  int32_t GetAttackTarget() const { return target.iTargetId; }
  // A move order: the search script's route mode, the order flag, the
  // target dropped (the caller appends route points to the search script).
  void GiveMoveOrder(bool queued);
  // The combat script's team-1 fighter without a command gives up a target
  // out of reach: hold position.
  void ReturnToMoving();

  // The grid's search script when the fighter moves over the grid (the game
  // modes and the level spawn give it routes), else null.
  CZubSearchAI* GetSearchScript() override;

  CZubNavScript& GetNav() { return *pNav; }
  CZubSearchScript& GetSearch() { return *pSearch; }
  CZubAggressiveAI& GetCombat() { return combat; }
  const CZubAggressiveAI& GetCombat() const { return combat; }
  bool IsKillBlowActive() const { return combat.IsKillBlowActive(); }

  int iMode = kMoving;
  FighterRecord* pRecord = nullptr;
  TargetRef target;
  bool bTeam1 = false;
  int iStartDelay = kStartDelayTicks;

private:
  // The pre-fight phase of the match: nothing moves.
  bool IsPreFight() const;
  CSarvokAvatar* GetFighter() const;

  std::unique_ptr<CZubNavScript> pNav;
  std::unique_ptr<CZubSearchScript> pSearch;
  CZubAggressiveAI combat;
};

// The control AI attached to a fighter, or null.
CZubControlAI* GetControlAI(CSarvokAvatar& fighter);
