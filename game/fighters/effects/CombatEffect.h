#pragma once
// Timed conditions an attack puts on a fighter or on a piece it wears:
// damage over time, stuns, attack-rate and speed changes, hit and dodge
// factors, item effectiveness. Each fighter and each worn item keeps a
// list that ticks them, drops the ones that ran out and merges repeats by
// the record's additivity.
#include <cstddef>
#include <cstdint>
#include <vector>

class CEffectInfo;
class CSarvokEffectInfo;
class CEquipmentEffectInfo;
class CSarvokAvatar;
enum class EffectClass;

class CCombatEffect {
public:
  CCombatEffect() = default;
  CCombatEffect(int32_t initiatorId, int32_t targetId, const CEffectInfo* info)
      : iInitiatorId(initiatorId), iTargetId(targetId), pInfo(info) {}
  virtual ~CCombatEffect() = default;
  virtual void Update(float dt);
  virtual void Start() {}
  virtual bool IsExpired();

  // Either duration 0 or more.
  bool IsTimed() const;

  int32_t iInitiatorId = -1;
  int32_t iTargetId = -1;
  const CEffectInfo* pInfo = nullptr;  // not owned
  float fRemainingTime = 0.0f;
};

// An effect on a fighter.
class CSarvokCombatEffect : public CCombatEffect {
public:
  CSarvokCombatEffect(int32_t initiatorId, int32_t targetId, const CSarvokEffectInfo* info);
  void Update(float dt) override;
  void Start() override;
  bool IsExpired() override;

  // The target fighter in the current world, or null.
  CSarvokAvatar* FindTarget() const;

  bool bEnded = false;
  const CSarvokEffectInfo* pFighterInfo = nullptr;
};

// An effect on an item of equipment type iEquipmentType.
class CEquipmentCombatEffect : public CCombatEffect {
public:
  CEquipmentCombatEffect(int32_t initiatorId, int32_t targetId, int equipmentType, const CEquipmentEffectInfo* info);

  int iEquipmentType = -1;
  const CEquipmentEffectInfo* pEquipmentInfo = nullptr;
};

class CombatEffectList {
public:
  CombatEffectList() = default;
  ~CombatEffectList() { Clear(); }
  CombatEffectList(const CombatEffectList&) = delete;
  CombatEffectList& operator=(const CombatEffectList&) = delete;

  // True when the list took the effect; false when it was merged into one
  // already there (it is then destroyed) or refused (null, or no record).
  bool Add(CCombatEffect* effect);
  // Every effect's update in list order, then RemoveExpired.
  void Update(float dt);
  void RemoveExpired();
  void Clear();

  size_t Size() const { return vEffects.size(); }
  bool Empty() const { return vEffects.empty(); }
  CCombatEffect* At(size_t i) const { return vEffects[i]; }
  const std::vector<CCombatEffect*>& Effects() const { return vEffects; }
  // The product of the multipliers the effects of the given class carry in
  // field (a record of type Info); negative values mean none, so an empty
  // list gives 1. Made for CSarvokEffectInfo and CEquipmentEffectInfo.
  template <typename Info>
  float MultiplierProduct(EffectClass kind, float Info::*field) const;

private:
  std::vector<CCombatEffect*> vEffects;
};

// The initiator's death test of EndsOnInitiatorDeath effects: the initiator
// is gone, or dead with its death clip finished and nothing queued.
bool IsInitiatorFinished(int32_t initiatorId);

class AttackInfo;

// The effects of an attack at one phase of a strike (1 at strike time,
// starting the effects that do not wait for the damage; 0 at impact,
// starting those that do): each effect record of the attack that passes
// its chance roll goes onto the fighter or the pieces its Target names.
// Records that are missing or of the wrong kind for their target are
// skipped. The combat AI's ApplyAttackEffects runs this.
void ApplyAttackEffects(CSarvokAvatar* attacker, CSarvokAvatar* target, const AttackInfo* attack, int phase);
