#pragma once
// What combat needs of the match it runs in, answered by the game's world
// above this layer: the game logic's kill hook, the crowd, the player's
// team statistics, truces, the invulnerability cheat and the difficulty of
// the player's team. The match registers its link at start-up; without one
// combat runs as a plain local fight (nothing counted, no crowd, no truce).
#include <cstdint>

class CSarvokAvatar;

class CCombatMatchLink {
public:
  enum class StrikeKind { Hit, SpecialHit, KillBlow };

  virtual ~CCombatMatchLink() = default;
  // The game logic's kill hook: killer put victim out.
  virtual void OnKill(CSarvokAvatar& killer, CSarvokAvatar& victim) { (void)killer, (void)victim; }
  // The current game logic's crowd.
  virtual void ExciteCrowd(float amount) { (void)amount; }
  // One of the player's team's strike counters (team 1 only).
  virtual void CountTeamStrike(StrikeKind kind) { (void)kind; }
  // The target's team keeps a truce with the player's team: break it.
  virtual void BreakTruce(int32_t targetTeamIndex) { (void)targetTeamIndex; }
  // Allied teams by team index (a team is allied to itself).
  virtual bool IsAllied(int32_t teamIndex, int32_t otherTeamIndex) { return teamIndex == otherTeamIndex; }
  // The difficulty byte of the player's team record (1 in a default record).
  virtual int GetPlayerTeamDifficulty() { return 1; }
  // The game's invulnerability flag for the local player's avatar.
  virtual bool IsInvulnerable() { return false; }
};

void SetCombatMatchLink(CCombatMatchLink* link);
CCombatMatchLink& GetCombatMatchLink();
