/*
 * Creates, ticks, merges and ends the timed conditions that attacks leave behind.
 * ApplyAttackEffects rolls each record of an attack and hands a new effect to the list of a
 * fighter or of a worn piece, and that list owns it from then on. Add draws the duration, then
 * either merges the effect into one already there or starts it; Update ticks the whole list before
 * removing what has expired. Effects refer to fighters by object id and look them up in the world
 * at each use, so a fighter that has gone is simply not found.
 */
#include "game/fighters/effects/CombatEffect.h"

#include <cmath>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/AttackInfo.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "world/GameWorld.h"

namespace {
CSarvokAvatar* FindFighter(int32_t id) {
  CGameWorld* w = GetGameWorld();
  if (!w || id == -1) return nullptr;
  return dynamic_cast<CSarvokAvatar*>(w->FindObject(id));
}
}  // namespace

template <typename Info>
float CombatEffectList::MultiplierProduct(EffectClass kind, float Info::*field) const {
  float product = 1.0f;
  for (const CCombatEffect* e : vEffects) {
    // The class check is what makes the cast below valid, so kind and Info must name the same
    // record type.
    if (!e || !e->pInfo || e->pInfo->GetClass() != kind) continue;
    const float m = static_cast<const Info*>(e->pInfo)->*field;
    // 0 counts as a multiplier and negative values are passed over: 0.5, -1 and 0.8 give 0.4.
    if (m >= 0.0f) product *= m;
  }
  return product;
}
// The template's body is only in this source file, so a further record type needs its own line
// here to link.
template float CombatEffectList::MultiplierProduct(EffectClass, float CSarvokEffectInfo::*) const;
template float CombatEffectList::MultiplierProduct(EffectClass, float CEquipmentEffectInfo::*) const;

bool IsInitiatorFinished(int32_t initiatorId) {
  CGameWorld* w = GetGameWorld();
  CGameObject* object = w ? w->FindObject(initiatorId) : nullptr;
  if (!object) return true;
  auto* fighter = dynamic_cast<CSarvokCreature*>(object);
  // An initiator that is not a creature has no death to wait for and never counts as finished
  // while it exists.
  if (!fighter || fighter->IsAlive()) return false;
  // While the death clip still plays the effect goes on.
  CMeshInstance* mesh = fighter->pMeshInstance;
  if (!mesh) return true;
  return mesh->operations.IsClipFinished() && !fighter->pendingClip.pClip;
}

// ---------------------------------------------------------------- base

bool CCombatEffect::IsTimed() const { return pInfo && (pInfo->fMinDuration >= 0.0f || pInfo->fMaxDuration >= 0.0f); }

void CCombatEffect::Update(float dt) {
  // IsExpired is virtual, so an effect ended early through bEnded stops counting down too.
  if (!IsExpired() && IsTimed()) fRemainingTime -= dt;
}

bool CCombatEffect::IsExpired() {
  // An untimed effect skips this test and can end here only through its initiator's death.
  if (IsTimed() && fRemainingTime <= 0.0f) return true;
  return pInfo && pInfo->bEndsOnInitiatorDeath && IsInitiatorFinished(iInitiatorId);
}

// ---------------------------------------------------------------- on a fighter

CSarvokCombatEffect::CSarvokCombatEffect(int32_t initiatorId, int32_t targetId, const CSarvokEffectInfo* info)
    : CCombatEffect(initiatorId, targetId, info), pFighterInfo(info) {}

CSarvokAvatar* CSarvokCombatEffect::FindTarget() const { return FindFighter(iTargetId); }

bool CSarvokCombatEffect::IsExpired() { return bEnded || CCombatEffect::IsExpired(); }

void CSarvokCombatEffect::Start() {
  if (!pFighterInfo || pFighterInfo->iEffectEventID < 0) return;
  CSarvokAvatar* fighter = FindTarget();
  if (!fighter) return;
  // The timer gets the remaining time, so Add must set fRemainingTime before it calls Start; an
  // untimed effect passes 1.0.
  fighter->SetEventTimer(pFighterInfo->iEffectEventID, IsTimed() ? fRemainingTime : 1.0f);
}

void CSarvokCombatEffect::Update(float dt) {
  // The time is counted down first, and the list removes expired effects only after all updates,
  // so an effect still acts on the tick its time runs out.
  CCombatEffect::Update(dt);
  if (bEnded || !pFighterInfo) return;
  CSarvokAvatar* fighter = FindTarget();
  if (!fighter || !fighter->IsAlive()) return;
  const CSarvokEffectInfo& info = *pFighterInfo;
  // Stun kind 2 ends as soon as the fighter's hit flag is set, before it can stun on this tick;
  // other non-zero kinds ignore the flag.
  if (info.iStun == 2 && fighter->bHitFlag) {
    bEnded = true;
    return;
  }
  if (info.iStun != 0) {
    fighter->bStunned = true;
    fighter->vVelocity.Set(0, 0, 0);
  }
  // The absolute value lets negative rates through, which lower the damage. A rate near 0 is
  // skipped so that it does not reset fTimeSinceDamage. A rate of 20 with dt 0.05 adds 1.
  if (std::fabs(info.fDamageOverTime) > 0.000001f) {
    const float d = dt * info.fDamageOverTime;
    // SetDamage runs OnDestroyed once, on the step that crosses the maximum.
    fighter->SetDamage(fighter->fDamage + d);
    fighter->fDisplayDamage += d;
    fighter->fTimeSinceDamage = 0.0f;
    if (!fighter->IsAlive()) fighter->PlayDeathAnimation(-1, -1);
  }
  if (info.fAttackRateMultiplyer >= 0.0f) fighter->fAttackRateFactor[0] *= info.fAttackRateMultiplyer;
}

// ---------------------------------------------------------------- on an item

CEquipmentCombatEffect::CEquipmentCombatEffect(int32_t initiatorId, int32_t targetId, int equipmentType,
                                               const CEquipmentEffectInfo* info)
    : CCombatEffect(initiatorId, targetId, info), iEquipmentType(equipmentType), pEquipmentInfo(info) {}

// ---------------------------------------------------------------- list

bool CombatEffectList::Add(CCombatEffect* e) {
  // The list takes ownership on every path, so a caller may pass a fresh object and ignore the
  // result, but must not use the pointer after false.
  if (!e) return false;
  if (!e->pInfo) {
    delete e;
    return false;
  }
  const CEffectInfo& info = *e->pInfo;
  const int r = plat::Rand();
  // A duration range of 2 to 6 with a draw fraction of 0.25 gives 3. The draw is made even for an
  // effect that is then merged.
  e->fRemainingTime = static_cast<float>(r) / 32767.0f * (info.fMaxDuration - info.fMinDuration) + info.fMinDuration;
  // Additivity 1 lets repeats stack, 2 merges only repeats from the same initiator, and other
  // values keep one effect per record whoever started it.
  if (info.iEffectAdditive != 1) {
    for (CCombatEffect* f : vEffects) {
      if (!f || f->pInfo != e->pInfo) continue;
      if (info.iEffectAdditive == 2 && f->iInitiatorId != e->iInitiatorId) continue;
      // The longer time wins: 3 s left against a new 5 s becomes 5 s under the new initiator, and
      // Start runs again to renew the event timer. Against a new 2 s nothing changes.
      if (f->fRemainingTime < e->fRemainingTime) {
        f->fRemainingTime = e->fRemainingTime;
        f->iInitiatorId = e->iInitiatorId;
        f->Start();
      }
      delete e;
      return false;
    }
  }
  e->Start();
  vEffects.push_back(e);
  return true;
}

void CombatEffectList::Update(float dt) {
  // An update must not add to this same list, since push_back could move the storage under the
  // loop.
  for (CCombatEffect* e : vEffects)
    if (e) e->Update(dt);
  RemoveExpired();
}

void CombatEffectList::RemoveExpired() {
  size_t kept = 0;
  for (CCombatEffect* e : vEffects) {
    if (!e || e->IsExpired()) {
      delete e;
      continue;
    }
    // Survivors slide forward in place and keep their order; kept never passes the element being
    // read, so no unread entry is overwritten.
    vEffects[kept++] = e;
  }
  vEffects.resize(kept);
}

void CombatEffectList::Clear() {
  for (CCombatEffect* e : vEffects) delete e;
  vEffects.clear();
}

// ---------------------------------------------------------------- from an attack

namespace {
// Target values 2, 3 and 5-9: the one piece they name.
int PieceOfTarget(int target) {
  switch (target) {
    case 2: return kEquipWeapon;
    case 3: return kEquipShield;
    case 5: return kEquipHelm;
    case 6: return kEquipBody;
    case 7: return kEquipLeg;
    case 8: return kEquipArm;
    case 9: return kEquipNeck;
    default: return -1;
  }
}

void AddToPiece(CSarvokAvatar* attacker, CSarvokAvatar* target, int type, const CEquipmentEffectInfo* info) {
  CSarvokEquipment* piece = target->GetEquipment(type);
  if (!piece) return;
  piece->effects.Add(new CEquipmentCombatEffect(attacker->GetObjectId(), target->GetObjectId(), type, info));
}
}  // namespace

void ApplyAttackEffects(CSarvokAvatar* attacker, CSarvokAvatar* target, const AttackInfo* attack, int phase) {
  if (!attacker || !target || !attack) return;
  const CGameRules& rules = CGameRules::Get();
  for (int number : attack->viEffects) {
    const CEffectInfo* info = rules.GetEffect(number);
    if (!info) continue;
    // Phase 1 skips records that wait for the damage and phase 0 skips the others, so over the two
    // phases a record is rolled once. The skip comes before the draw and uses none.
    if (static_cast<int>(info->bInitiateWithDamage) == phase) continue;
    const int draw = plat::Rand();
    if (static_cast<float>(draw) / 32767.0f > info->fChanceOfSuccess) continue;
    const int t = info->iTarget;
    // 0 is the struck fighter and 4 the attacker itself; the attacker is the initiator in both
    // cases.
    if (t == 0 || t == 4) {
      if (info->GetClass() != EffectClass::Fighter) continue;
      CSarvokAvatar* on = t == 0 ? target : attacker;
      on->fighterEffects.Add(new CSarvokCombatEffect(attacker->GetObjectId(), on->GetObjectId(),
                                                     static_cast<const CSarvokEffectInfo*>(info)));
      continue;
    }
    if (info->GetClass() != EffectClass::Equipment) continue;
    const auto* item = static_cast<const CEquipmentEffectInfo*>(info);
    if (t == 1) {
      // Target 1 covers the five armour pieces but not weapon or shield. Each worn piece gets its
      // own effect, and so its own duration draw in Add.
      for (int type : {kEquipArm, kEquipLeg, kEquipNeck, kEquipHelm, kEquipBody}) AddToPiece(attacker, target, type, item);
      continue;
    }
    const int type = PieceOfTarget(t);
    if (type >= 0) AddToPiece(attacker, target, type, item);
  }
}
