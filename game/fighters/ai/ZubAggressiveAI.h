#pragma once
// The combat script of one fighter: keeps it engaged with its target
// (decide, chase, stand and strike), starts attacks and rolls their strikes,
// counts the pending hits down and delivers them, and plays the sequence of
// a killing move. It lives inside the fighter's control AI, which runs
// UpdateEngagement while fighting and Update every tick.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "game/fighters/combat/PendingHit.h"
#include "world/interfaces/AIControlInterface.h"

class AttackInfo;
class CSarvokAvatar;
class CZubNavScript;
struct FighterRecord;
struct TargetRef;
struct WeaponAttack;

class CZubAggressiveAI : public CAIActionScript {
public:
  static constexpr float kTurnRate = 4.5f;
  static constexpr float kMaxTargetAge = 0.1f;
  static constexpr float kDefaultWeaponRange = 1.73f;

  void Init(TargetRef* target, CZubNavScript* nav, FighterRecord* record);
  void Start() override;
  // Pending hits and the attack timer; always true.
  bool Update(float dt) override;
  void DebugRender(CRenderManager*) override {}
  bool UpdateEngagement(float dt);

  // The weapon's reach, or the current command's attack area when that
  // ends nearer.
  float GetReach() const;
  bool IsInReach() const;
  bool IsFacingTarget() const;
  bool ChaseTarget();
  int GetCurrentCommand() const;
  bool HasTargetForCommand(int command);
  void ClearPendingHits() { vPendingHits.clear(); }
  void RunKillBlow(float dt);

  // Combat resolution.
  bool StartAttack();
  bool CanUseAttack(const AttackInfo& attack, CSarvokAvatar& attacker, CSarvokAvatar& target,
                    const PendingHit& templ);
  static bool MeetsShieldRequirement(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack);
  static bool InAttackArea(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack);
  static bool InDefenderArc(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack);
  static void ApplyAttackEffects(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack,
                                 int phase);
  void ResolvePendingHits(float dt);
  void RecordHit(const PendingHit& hit);

  // The driven fighter, or null.
  CSarvokAvatar* GetFighter() const;
  bool IsKillBlowActive() const { return bKillBlowActive; }
  float GetAttackTimer() const { return fAttackTimer; }
  const std::vector<PendingHit>& GetPendingHits() const { return vPendingHits; }

  // The control AI this script belongs to goes back to moving (a team-1
  // fighter without a command whose target walked out of reach).
  void (*pfnReturnToMoving)(void* owner) = nullptr;
  void* pOwner = nullptr;

  TargetRef* pTarget = nullptr;
  CZubNavScript* pNav = nullptr;
  FighterRecord* pRecord = nullptr;
  int iEngagementState = 0;
  bool bTeam1 = false;
  bool bMoving = false;
  bool bMayAttack = true;
  bool bKillBlowActive = false;
  bool bVictimFacesAttacker = false;
  float fIntroTimer = 0.0f;
  int32_t iKillBlowVictimId = -1;
  float fAttackTimer = 0.0f;
  float fAttackDuration = 1.0f;
  std::vector<PendingHit> vPendingHits;
  TVector3 vLastChaseGoal{0, 0, 0};
  float fTimeSinceReplan = 0.0f;

private:
  // The control AI goes back to moving and the fighter stands where it is.
  void HoldPosition();
  void RollStrikes(CSarvokAvatar& attacker, const AttackInfo& attack, const WeaponAttack& weaponAttack,
                   size_t first, bool& anyStarted, bool& anyLanded);
  void RollOne(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack,
               const WeaponAttack& weaponAttack, PendingHit& hit, int strike);
  void DeliverMelee(CSarvokAvatar& attacker, CSarvokAvatar& target, PendingHit& hit);
  void AfterImpact(CSarvokAvatar* attacker, CSarvokAvatar& target, const PendingHit& hit);
};

