/*
 * Turns an item into display text by finding its concrete class with dynamic_cast and printing the
 * figures of that class. PopupText and FiguresText each try weapon, shield and armor in turn and
 * take weapon attacks through the two null-returning helpers, so a weapon with few attacks prints
 * zeros and blanks. Nothing is kept between calls, and the item is only read.
 */
#include "screens/season/ItemTexts.h"

#include <cstdarg>
#include <cstdio>

#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"

namespace ItemTexts {

namespace {

// The attribute lets the compiler check the arguments against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Text beyond 1023 characters is cut, not written past the buffer, so a very long description
  // loses its end.
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

const AttackInfo* AttackOf(const CSarvokWeaponInfo& w, int role) {
  // The role is a zero-based index into the weapon's attacks: with two attacks, role 2 gives null.
  // Callers must also expect null from the rules lookup.
  if (static_cast<int>(w.vAttacks.size()) <= role) return nullptr;
  return CGameRules::Get().GetAttackType(w.vAttacks[static_cast<size_t>(role)].iAttackType);
}

const WeaponAttack* FirstAttack(const CSarvokWeaponInfo& w) { return w.vAttacks.empty() ? nullptr : &w.vAttacks[0]; }

}  // namespace

std::string ShieldsAllowed(int mask) {
  // Bits add up, so mask 5 gives "S L " with its trailing space. Other bits are ignored: mask 8
  // gives "None".
  std::string s;
  if (mask & 1) s += "S ";
  if (mask & 2) s += "M ";
  if (mask & 4) s += "L ";
  return s.empty() ? "None" : s;
}

const char* ShieldClass(int shieldType) {
  // Compares the whole value, not bits, so 3 is "Unknown" here although ShieldsAllowed reads it as
  // two sizes.
  switch (shieldType) {
    case 1: return "Small";
    case 2: return "Medium";
    case 4: return "Large";
    default: return "Unknown";
  }
}

std::string PopupText(const CSarvokEquipmentInfo* item) {
  if (!item) return std::string();
  std::string s = Format("%s\n\n", item->sName.c_str());
  // An item of none of the three classes keeps just its name.
  if (const auto* w = dynamic_cast<const CSarvokWeaponInfo*>(item)) {
    const WeaponAttack* a = FirstAttack(*w);
    const float q = w->fQuality;
    // Damage is scaled by quality: a minimum of 10 at quality 1.5 prints 15.0. The strings built
    // inside the argument list live until the call ends, so their c_str() pointers stay valid.
    s += Format("BASE DAMAGE\nBlunt: %.1f-%.1f\nPierce: %.1f-%.1f\nSlash: %.1f-%.1f\nAttack Speed: %s\nShields Allowed: %s\n\n",
                a ? q * a->fMinBlunt : 0.0, a ? q * a->fMaxBlunt : 0.0, a ? q * a->fMinPierce : 0.0,
                a ? q * a->fMaxPierce : 0.0, a ? q * a->fMinSlash : 0.0, a ? q * a->fMaxSlash : 0.0,
                Format("%.1fs", w->fAttackDuration).c_str(), ShieldsAllowed(w->iShieldAllowances).c_str());
    const AttackInfo* s1 = AttackOf(*w, kAttackSpecial1);
    const AttackInfo* s2 = AttackOf(*w, kAttackSpecial2);
    s += Format("SPECIAL ATTACKS\n%s: %s\n\n%s: %s\n", s1 ? s1->sName.c_str() : "", s1 ? s1->sDescription.c_str() : "",
                s2 ? s2->sName.c_str() : "", s2 ? s2->sDescription.c_str() : "");
  } else if (const auto* sh = dynamic_cast<const CSarvokShieldInfo*>(item)) {
    // The block chance is a fraction, so 0.25 prints as 25%; the usage rate is printed unscaled.
    s += Format("Class: %s\nBlock Rate: %.0f%%\nUsage Rate: %.2f\n", ShieldClass(sh->iShieldType),
                sh->fBlockChance * 100.0, static_cast<double>(sh->fUseageRate));
  } else if (const auto* ar = dynamic_cast<const CSarvokArmorInfo*>(item)) {
    s += Format("Resistances\nBlunt: %.0f%%\nPierce: %.0f%%\nSlash: %.0f%%\n", ar->fBluntDefence * 100.0,
                ar->fPierceDefence * 100.0, ar->fSlashDefence * 100.0);
  }
  return s;
}

std::string FiguresText(const CSarvokEquipmentInfo* item) {
  if (!item) return std::string();
  if (const auto* w = dynamic_cast<const CSarvokWeaponInfo*>(item)) {
    const WeaponAttack* a = FirstAttack(*w);
    const AttackInfo* s1 = AttackOf(*w, kAttackSpecial1);
    const AttackInfo* s2 = AttackOf(*w, kAttackSpecial2);
    // These are the attack's own numbers, without the quality factor that PopupText applies.
    return Format("Base Damage:\nBlunt: %.1f-%.1f\nPierce: %.1f-%.1f\nSlash: %.1f-%.1f\nShields: %s\n%s\n%s",
                  a ? a->fMinBlunt : 0.0, a ? a->fMaxBlunt : 0.0, a ? a->fMinPierce : 0.0, a ? a->fMaxPierce : 0.0,
                  a ? a->fMinSlash : 0.0, a ? a->fMaxSlash : 0.0, ShieldsAllowed(w->iShieldAllowances).c_str(),
                  s1 ? s1->sName.c_str() : "", s2 ? s2->sName.c_str() : "");
  }
  if (const auto* sh = dynamic_cast<const CSarvokShieldInfo*>(item))
    return Format("Class: %s\nBlock Rate: %.0f%%\nUsage Rate: %.2f\n", ShieldClass(sh->iShieldType),
                  sh->fBlockChance * 100.0, static_cast<double>(sh->fUseageRate));
  if (const auto* ar = dynamic_cast<const CSarvokArmorInfo*>(item))
    return Format("Resistances\nBlunt: %.0f%%\nPierce: %.0f%%\nSlash: %.0f%%\n", ar->fBluntDefence * 100.0,
                  ar->fPierceDefence * 100.0, ar->fSlashDefence * 100.0);
  // An item of another class gives an empty string, where PopupText would still give the name.
  return std::string();
}

}  // namespace ItemTexts
