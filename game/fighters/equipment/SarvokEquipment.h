#pragma once
// The seven pieces a fighter wears in a match: each wraps the item's
// record from the rule tables and carries the combat effects on the item,
// which scale its effectiveness.
#include "game/fighters/effects/CombatEffect.h"

class CSarvokEquipmentInfo;
class CSarvokWeaponInfo;
class CSarvokShieldInfo;
class CSarvokArmorInfo;

class CSarvokEquipment {
public:
  explicit CSarvokEquipment(const CSarvokEquipmentInfo* info) : pInfo(info) {}
  virtual ~CSarvokEquipment() = default;
  CSarvokEquipment(const CSarvokEquipment&) = delete;
  CSarvokEquipment& operator=(const CSarvokEquipment&) = delete;

  virtual bool IsEffective() { return true; }
  virtual void StartUse() {}
  virtual bool IsReady() { return true; }
  virtual void Update(float dt) { effects.Update(dt); }

  // Product of the item effects' effectiveness multipliers (those of 0 or
  // more); 1.0 without effects.
  float GetEffectMultiplier() const;

  // The item's quality, 1.0 without a record.
  float GetQuality() const;
  // The record's appearance index, -1 without a record.
  int GetAppearanceIndex() const;

  CombatEffectList effects;
  const CSarvokEquipmentInfo* pInfo = nullptr;  // not owned
};

class CSarvokWeapon : public CSarvokEquipment {
public:
  explicit CSarvokWeapon(const CSarvokWeaponInfo* info);
  const CSarvokWeaponInfo* pWeaponInfo = nullptr;
};

class CSarvokShield : public CSarvokEquipment {
public:
  explicit CSarvokShield(const CSarvokShieldInfo* info);
  bool IsEffective() override;
  void StartUse() override;
  bool IsReady() override { return fCoolDown <= 0.0f; }
  void Update(float dt) override;

  float fCoolDown = 0.0f;
  const CSarvokShieldInfo* pShieldInfo = nullptr;
};

class CSarvokArmor : public CSarvokEquipment {
public:
  explicit CSarvokArmor(const CSarvokArmorInfo* info);
  bool IsEffective() override;
  const CSarvokArmorInfo* pArmorInfo = nullptr;
};

// The object of an equipment type (0-6) for a record of that type: a
// weapon, a shield or an armour piece; null info gives the type's empty
// entry of the rule tables (an object without a record when the table is
// empty). Null for a type outside 0-6.
CSarvokEquipment* MakeEquipment(int type, const CSarvokEquipmentInfo* info);
