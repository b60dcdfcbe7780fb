// The fighter's statistics text for the screens and its crowd-stoking taunt.
#include <cstdio>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"

namespace {

// The IDs must stay consecutive: both layout functions make the boxes as kChancesBox + k.
constexpr int kChancesBox = 100, kDamageBox = 101, kArmourBox = 102;
constexpr int kStokeEffect = 23;

void AddStatsBox(CUIManager* ui, int id, int left, int top, int right, int bottom) {
  // The UI toolkit keeps no default font: the screen that shows the boxes
  // gives them its own.
  auto* box = new CUIListBox(id, nullptr, nullptr, left, top, right, bottom, 0, 0, 0);
  box->iAlignment = 0;
  box->SetState(2);
  ui->AddElement(box);
}

// Null when the ID is missing or belongs to another kind of element; FillStatsText then leaves
// that box out.
CUIListBox* FindBox(CUIManager* ui, int id) { return dynamic_cast<CUIListBox*>(ui->FindById(id)); }

// A format with a single number still receives b, which snprintf ignores. Both values are doubles,
// so the format may hold only floating-point conversions.
void AddRowf(CUIListBox* box, const char* format, double a, double b = 0.0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  box->AddRow(text);
}

// The percent sign comes before the number and the fraction is cut, not rounded: 0.759 under
// "Dodge" reads "Dodge: %75".
void AddPercentRow(CUIListBox* box, const char* label, float fraction) {
  char text[64];
  std::snprintf(text, sizeof text, "%s: %%%2i", label, static_cast<int>(fraction * 100.0f));
  box->AddRow(text);
}

void AddDefence(const CSarvokArmor* piece, float& b, float& s, float& p) {
  if (!piece || !piece->pArmorInfo) return;
  b += piece->pArmorInfo->fBluntDefence;
  s += piece->pArmorInfo->fSlashDefence;
  p += piece->pArmorInfo->fPierceDefence;
}

}  // namespace

// A weapon class outside the record's table counts as skill 0, whereas a missing weapon gives
// chance 0 without asking the rules. Skill bytes are read as signed, so 0xFF means -1.
float CSarvokAvatar::GetHitChance(const CSarvokWeapon* weapon) const {
  if (!weapon || !weapon->pWeaponInfo) return 0.0f;
  const int cls = weapon->pWeaponInfo->iWeaponClass;
  const int skill =
      cls >= 0 && cls < FighterRecord::kWeaponClasses ? static_cast<int8_t>(record.uWeaponSkills[cls]) : 0;
  return CGameRules::Get().GetHitChance(skill);
}

float CSarvokAvatar::GetDodgeChance() const {
  return CGameRules::Get().GetDodgeChance(static_cast<int8_t>(record.uStats[kStatAgility]));
}

void CSarvokAvatar::CreateStatsBoxesRow(CUIManager* ui, int x, int y) {
  if (!ui) return;
  // With x = 10 the boxes span 10-110, 110-210 and 210-310.
  for (int k = 0; k < 3; ++k) AddStatsBox(ui, kChancesBox + k, x + 100 * k, y, x + 100 * (k + 1), y + 80);
}

void CSarvokAvatar::CreateStatsBoxesColumn(CUIManager* ui, int x, int y) {
  if (!ui) return;
  // The tops are 52 apart and each box is 80 high, so with y = 0 they span 0-80, 52-132 and
  // 104-184.
  for (int k = 0; k < 3; ++k) AddStatsBox(ui, kChancesBox + k, x, y + 52 * k, x + 110, y + 52 * k + 80);
}

// Returns 0 and leaves the boxes untouched without a UI or a weapon with its info; otherwise
// returns 1, even if some of the boxes were not found.
int CSarvokAvatar::FillStatsText(CUIManager* ui) {
  if (!ui || !pWeapon || !pWeapon->pWeaponInfo) return 0;
  const CSarvokWeaponInfo& weapon = *pWeapon->pWeaponInfo;
  const CGameRules& rules = CGameRules::Get();
  if (CUIListBox* box = FindBox(ui, kChancesBox)) {
    box->Clear();
    AddPercentRow(box, "Attack", GetHitChance(pWeapon));
    AddPercentRow(box, "Dodge", GetDodgeChance());
    if (pShield && pShield->pShieldInfo && pShield->IsReady() && pShield->pShieldInfo->fBlockChance > 0.0f)
      AddPercentRow(box, "Shield Block", pShield->pShieldInfo->fBlockChance);
    else
      box->AddRow("Shield Block: %00");
    AddRowf(box, "Attack Time: %2.1fs", weapon.fAttackDuration);
  }
  if (CUIListBox* box = FindBox(ui, kDamageBox)) {
    box->Clear();
    // Each point of strength above the base value adds one fStrengthDamageFactor: strength 12 on a
    // base of 10 with a factor of 0.05 gives 1.1. Strength below the base lowers the damage in the
    // same way.
    const float u = 1.0f + static_cast<float>(static_cast<int8_t>(record.uStats[kStatStrength]) -
                                              static_cast<int8_t>(record.uBaseStats[kStatStrength])) *
                               rules.fStrengthDamageFactor;
    const float f = weapon.fQuality * u;
    WeaponAttack a;
    // The figures come from the weapon's first attack alone; its other attacks do not show here.
    if (!weapon.vAttacks.empty()) a = weapon.vAttacks[0];
    AddRowf(box, "Damage: %2.1f-%2.1f", (a.fMinPierce + a.fMinSlash + a.fMinBlunt) * f,
            (a.fMaxPierce + a.fMaxSlash + a.fMaxBlunt) * f);
    AddRowf(box, "Blunt: %2.1f-%2.1f", a.fMinBlunt * f, a.fMaxBlunt * f);
    AddRowf(box, "Slash: %2.1f-%2.1f", a.fMinSlash * f, a.fMaxSlash * f);
    AddRowf(box, "Pierce: %2.1f-%2.1f", a.fMinPierce * f, a.fMaxPierce * f);
  }
  if (CUIListBox* box = FindBox(ui, kArmourBox)) {
    box->Clear();
    float b = 0.0f, s = 0.0f, p = 0.0f;
    for (const CSarvokArmor* piece : {pHelm, pArmWear, pLegWear, pNeckWear, pBodyArmour}) AddDefence(piece, b, s, p);
    // A fifth of the sum is the average over the five armour slots, with an empty slot counting as
    // 0: one piece of 0.5 alone gives 0.1.
    b *= 0.2f;
    s *= 0.2f;
    p *= 0.2f;
    // The mean of the three defences as a percentage: 0.3, 0.6 and 0.3 add up to 1.2 and show as
    // 40.
    AddRowf(box, "Defense: %%%2.0f", (b + s + p) * 33.333f);
    AddRowf(box, "Blunt: %%%2.0f", b * 100.0f);
    AddRowf(box, "Slash: %%%2.0f", s * 100.0f);
    AddRowf(box, "Pierce: %%%2.0f", p * 100.0f);
  }
  return 1;
}

// Fills the stoke meter and opens a defence window with factor 0 for the whole stoke duration. The
// shield effect and the animation are left out when the shield or the clip is missing, but the
// crowd is excited in either case.
void CSarvokAvatar::StokeCrowd() {
  const CGameRules& rules = CGameRules::Get();
  const float duration = rules.fStokeCroudDuration;
  fStokeMeter = 1.0f;
  if (pShield) {
    const auto* info = dynamic_cast<const CEquipmentEffectInfo*>(rules.GetEffect(kStokeEffect));
    auto* effect = new CEquipmentCombatEffect(GetObjectId(), GetObjectId(), kEquipShield, info);
    // A merged effect keeps its own time.
    if (pShield->effects.Add(effect)) effect->fRemainingTime = duration;
  }
  fStokeTimeLeft = fStokeTimeTotal = duration;
  fDefenceWindowTime = duration;
  fDefenceFactor = 0.0f;
  if (const AnimationClip* clip = FindFighterClip(*this, "PreFight2")) PlayFighterClip(*this, clip, 0.0f, 0.25f);
  GetCombatMatchLink().ExciteCrowd(9.0f);
}
