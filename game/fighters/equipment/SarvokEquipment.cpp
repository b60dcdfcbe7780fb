/*
 * Wraps item records as worn pieces whose effects scale their effectiveness. MakeEquipment picks
 * the class from the equipment type, and the constructors keep the record twice, as the base
 * pointer and as the typed one. Either may be null, so the getters and effectiveness tests check
 * first.
 */
#include "game/fighters/equipment/SarvokEquipment.h"

#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"

float CSarvokEquipment::GetEffectMultiplier() const {
  return effects.MultiplierProduct(EffectClass::Equipment, &CEquipmentEffectInfo::fEffectivenessMultiplyer);
}

float CSarvokEquipment::GetQuality() const { return pInfo ? pInfo->fQuality : 1.0f; }

int CSarvokEquipment::GetAppearanceIndex() const { return pInfo ? pInfo->iAppearanceIndex : -1; }

CSarvokWeapon::CSarvokWeapon(const CSarvokWeaponInfo* info) : CSarvokEquipment(info), pWeaponInfo(info) {}

CSarvokShield::CSarvokShield(const CSarvokShieldInfo* info) : CSarvokEquipment(info), pShieldInfo(info) {}

bool CSarvokShield::IsEffective() { return pShieldInfo && pShieldInfo->fBlockChance > 0.0f; }

// Starts the wait that Update runs down and IsReady tests; without a record the shield is ready
// again at once.
void CSarvokShield::StartUse() { fCoolDown = pShieldInfo ? pShieldInfo->fUseageRate : 0.0f; }

void CSarvokShield::Update(float dt) {
  CSarvokEquipment::Update(dt);
  if (fCoolDown > 0.0f) fCoolDown -= dt;
}

CSarvokArmor::CSarvokArmor(const CSarvokArmorInfo* info) : CSarvokEquipment(info), pArmorInfo(info) {}

// One defence above 0 is enough.
bool CSarvokArmor::IsEffective() {
  return pArmorInfo &&
         (pArmorInfo->fPierceDefence > 0.0f || pArmorInfo->fSlashDefence > 0.0f || pArmorInfo->fBluntDefence > 0.0f);
}

CSarvokEquipment* MakeEquipment(int type, const CSarvokEquipmentInfo* info) {
  if (type < 0 || type >= kEquipTypeCount) return nullptr;
  // The item lists hold one class per type, so the record's class follows
  // from the type it was found under.
  if (!info) info = CGameRules::Get().GetItem(type, 0);
  switch (type) {
    case kEquipWeapon: return new CSarvokWeapon(static_cast<const CSarvokWeaponInfo*>(info));
    case kEquipShield: return new CSarvokShield(static_cast<const CSarvokShieldInfo*>(info));
    default: return new CSarvokArmor(static_cast<const CSarvokArmorInfo*>(info));
  }
}
