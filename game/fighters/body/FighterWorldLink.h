#pragma once
// What the fighter needs to know about the match it runs in, answered by
// the game's world above this layer. The match registers its link at
// start-up; without one the fighter behaves as in a plain local fight
// (no pre-fight phase, difficulty 0, records stored back to the roster
// only when a roster answers).
#include <cstdint>

class CGameWorld;
struct FighterRecord;

class CFighterWorldLink {
public:
  virtual ~CFighterWorldLink() = default;
  // The countdown before the fight: no animation choice, no meter
  // recharge, queued follow-up clips kept armed.
  virtual bool IsPreFight(CGameWorld* world) { (void)world; return false; }
  // The match's difficulty byte (0-2 after clamping by the caller).
  virtual int GetDifficulty(CGameWorld* world) { (void)world; return 0; }
  // World flag bit 1: fighters must not write their records back.
  virtual bool IsRecordRestore(CGameWorld* world) { (void)world; return false; }
  // Match settings flag bits (bit 4 friendly fire, bit 14 radar visibility).
  virtual uint32_t GetMatchFlags(CGameWorld* world) { (void)world; return 0; }
  // The game logic's AI display flag (behaviour scripts draw their view).
  virtual bool IsAIDisplay(CGameWorld* world) { (void)world; return false; }
  // The roster record of the team's member at a roster position, or null.
  virtual FighterRecord* FindRosterMember(CGameWorld* world, int32_t teamId, int position) {
    (void)world, (void)teamId, (void)position;
    return nullptr;
  }
};

// Registered by the game's world at start-up; null restores the defaults.
void SetFighterWorldLink(CFighterWorldLink* link);
CFighterWorldLink& GetFighterWorldLink();
