/*
 * Creates, stores, equips and prices a fighter. The inventory holds item ids, while the worn table
 * holds inventory slot numbers, so finding a worn item takes two steps: from equipment type to
 * slot, then from slot to id. Items and prices come from the shared rules object, which has to be
 * loaded before weapons or armour can be given. Read takes stored bytes as they are, and Sanitize
 * afterwards brings the worn slots and the body model back into range. Current stats and skills
 * are kept beside their base values, and the gap between them is what counts as training in the
 * fighter's value.
 */
#include "game/rules/season/FighterRecord.h"

#include <cmath>
#include <cstring>

#include "game/rules/GameRules.h"
#include "platform/PlatformRandom.h"

namespace {

// Stops at the ends of the byte instead of wrapping: 250 + 10 stays at 255, where a plain cast
// would give 4.
uint8_t AddSaturated(uint8_t v, int add) {
  int r = static_cast<int>(v) + add;
  return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

bool ValidSlot(int slot) { return slot >= 0 && slot < FighterRecord::kInventorySlots; }

// The item of the list nearest in cost to the wanted price, the first on a tie.
template <class T>
const T* NearestByCost(const std::vector<std::unique_ptr<T>>& list, float wanted) {
  const T* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& item : list) {
    float d = std::fabs(static_cast<float>(item->iCost) - wanted);
    // The first item is taken whatever its distance, so bestDistance needs no large start value.
    // An empty list leaves the result null.
    if (!best || d < bestDistance) {
      best = item.get();
      bestDistance = d;
    }
  }
  return best;
}

// Level is a percentage of the way from the cheapest to the dearest item, shifted at random by up
// to 0.15 either way. With costs from 100 to 500, level 50 aims at 300 and lands between 240 and
// 360. A price beyond either end still finds the item at that end.
template <class T>
void GiveItemByLevel(FighterRecord& f, const std::vector<std::unique_ptr<T>>& list, int level) {
  // Drawn before the test for an empty list, so each call uses up one random number whatever the
  // tables hold.
  float target = static_cast<float>(level) * 0.01f +
                 0.3f * (static_cast<float>(plat::Rand()) / static_cast<float>(plat::RandMax) - 0.5f);
  if (list.empty()) return;
  int lowest = list.front()->iCost, highest = lowest;
  for (const auto& item : list) {
    if (item->iCost < lowest) lowest = item->iCost;
    if (item->iCost > highest) highest = item->iCost;
  }
  float wanted = target * static_cast<float>(highest - lowest) + static_cast<float>(lowest);
  f.AddItem(NearestByCost(list, wanted), true);
}

}  // namespace

// Grows by a constant factor per point: with the defaults 8 and 2, from 10 to 13 costs 8 * 2^3 =
// 64, and from 10 to 10 costs 8.
float ComputeTrainingCost(int8_t from, int8_t to) {
  const CGameRules& r = CGameRules::Get();
  return std::floor(std::pow(r.fTrainingCostGrowthSpeed, static_cast<float>(to - from)) * r.fTrainingCostSpeed);
}

FighterRecord::FighterRecord() {
  // Has to come first, as it wipes the whole object, including the reserved and pad bytes that
  // Write stores. It also means that no member may need a constructor of its own, such as a
  // std::string.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  std::memset(uWorn, kNotWorn, sizeof uWorn);
  std::memset(uBaseStats, 10, sizeof uBaseStats);
  std::memset(uBaseWeaponSkills, 10, sizeof uBaseWeaponSkills);
  std::memset(uStats, 10, sizeof uStats);
  std::memset(uWeaponSkills, 10, sizeof uWeaponSkills);
  for (int32_t& id : iInventory) id = kEmptySlot;
  // Every record constructed here uses up one random number, temporary ones included, which shifts
  // the draws that follow.
  uBodyModel = static_cast<uint8_t>(plat::Rand() % 4);
  iSlotIndex = -1;
  uSkillPoints = 1;
}

// Base and current stats start equal, so GetValue finds no stat training to charge for. The casts
// keep only the low byte, so the stats are expected in 0..255.
FighterRecord FighterRecord::Make(const char* name, int speed, int agility, int strength, int health) {
  FighterRecord f;
  f.SetName(name);
  const int stats[kStatCount] = {speed, agility, strength, health};
  for (int i = 0; i < kStatCount; ++i) {
    f.uBaseStats[i] = static_cast<uint8_t>(stats[i]);
    f.uStats[i] = static_cast<uint8_t>(stats[i]);
  }
  return f;
}

// The array has one byte more than kNameSize. Clearing it first leaves that byte as the terminator
// when strncpy fills all the others. A null name gives an empty one, and the name must not point
// into szName itself, which is cleared before the copy.
void FighterRecord::SetName(const char* name) {
  std::memset(szName, 0, sizeof szName);
  if (name) std::strncpy(szName, name, kNameSize);
}

// The order and widths here are the stored format, and Read mirrors them line by line. Pads are
// written out as fields, so the format does not follow the compiler's layout. A change has to be
// made in both methods and in kStoredSize.
void FighterRecord::Write(CByteWriter& w) const {
  w.Bytes(uWorn, 7);
  w.U8(uBodyModel);
  w.Bytes(uBaseStats, kStatCount);
  w.Bytes(uBaseWeaponSkills, kWeaponClasses);
  w.Bytes(uStats, kStatCount);
  w.Bytes(uWeaponSkills, kWeaponClasses);
  w.Bytes(uReserved30, 2);
  for (int32_t id : iInventory) w.I32(id);
  w.Bytes(szName, kNameSize);
  w.U8(uFree);
  w.U8(uReserved131);
  w.U8(uMatchKills);
  w.Bytes(uPad133, 3);
  w.I32(iTotalKills);
  w.U8(uMatchDeaths);
  w.Bytes(uPad141, 3);
  w.I32(iTotalDeaths);
  w.U16(uMatchThird);
  w.Bytes(uPad150, 2);
  w.I32(iTotalThird);
  w.U16(uMatchesPlayed);
  w.Bytes(uPad158, 2);
  w.I32(iSlotIndex);
  w.U16(uRating);
  w.U8(uSkillPoints);
  w.U8(uPad167);
}

bool FighterRecord::Read(CByteReader& r) {
  // Checked before anything is taken, so input that is too short leaves the record untouched.
  if (!r.Has(kStoredSize)) return false;
  r.Bytes(uWorn, 7);
  uBodyModel = r.U8();
  r.Bytes(uBaseStats, kStatCount);
  r.Bytes(uBaseWeaponSkills, kWeaponClasses);
  r.Bytes(uStats, kStatCount);
  r.Bytes(uWeaponSkills, kWeaponClasses);
  r.Bytes(uReserved30, 2);
  for (int32_t& id : iInventory) id = r.I32();
  r.Bytes(szName, kNameSize);
  // Only kNameSize characters are stored, without the terminator, so a name of full length needs
  // it put back.
  szName[kNameSize] = '\0';
  uFree = r.U8();
  uReserved131 = r.U8();
  uMatchKills = r.U8();
  r.Bytes(uPad133, 3);
  iTotalKills = r.I32();
  uMatchDeaths = r.U8();
  r.Bytes(uPad141, 3);
  iTotalDeaths = r.I32();
  uMatchThird = r.U16();
  r.Bytes(uPad150, 2);
  iTotalThird = r.I32();
  uMatchesPlayed = r.U16();
  r.Bytes(uPad158, 2);
  iSlotIndex = r.I32();
  uRating = r.U16();
  uSkillPoints = r.U8();
  uPad167 = r.U8();
  return true;
}

// IsSlotWorn and the lookups by type take worn entries as slot numbers, so one beyond the
// inventory becomes "not worn". The body model limit matches the four values the random draws
// give.
void FighterRecord::Sanitize() {
  for (uint8_t& w : uWorn)
    if (w != kNotWorn && w >= kInventorySlots) w = kNotWorn;
  if (uBodyModel > 3) uBodyModel = 0;
  szName[kNameSize] = '\0';
}

// Agility wins a tie with speed, but strength and health must be strictly higher than the best so
// far: four equal stats count as agility, class 0. For speed and strength, health against agility
// then picks between two classes: speed 12, agility 10, strength 10, health 11 gives class 5.
int FighterRecord::GetClassByStats() const {
  int s = uStats[kStatSpeed], a = uStats[kStatAgility], t = uStats[kStatStrength], h = uStats[kStatHealth];
  int best = kStatSpeed, bestValue = s;
  if (a >= s) {
    best = kStatAgility;
    bestValue = a;
  }
  if (t > bestValue) {
    best = kStatStrength;
    bestValue = t;
  }
  if (h > bestValue) best = kStatHealth;
  switch (best) {
    case kStatAgility: return 0;
    case kStatHealth: return 3;
    case kStatSpeed: return h <= a ? 1 : 5;
    default: return h <= a ? 4 : 2;
  }
}

// The skill bonus comes before the table test, so it is granted even when there are no weapons.
// League 1 adds 4 points.
void FighterRecord::GiveStartingWeapon(int league) {
  int c = GetClassByStats();
  uWeaponSkills[c] = AddSaturated(uWeaponSkills[c], 2 * (league + 1));
  const auto& weapons = CGameRules::Get().vWeapons;
  if (weapons.empty()) return;
  // Class 2 in league 1 gives 2 * 9 + 4 + 1 = 23. An index outside the table falls back to the
  // last weapon.
  long index = static_cast<long>(c) * 9 + static_cast<long>(league) * 4 + 1;
  if (index < 0 || static_cast<size_t>(index) >= weapons.size()) index = static_cast<long>(weapons.size()) - 1;
  AddItem(weapons[static_cast<size_t>(index)].get(), true);
}

// Items go into free inventory slots and nothing is emptied first, so call ClearEquipment
// beforehand on a record whose earlier items should not stay.
void FighterRecord::MakeRandom(int level, bool withItems) {
  const CGameRules& rules = CGameRules::Get();
  // A range that is empty or reversed would divide by zero or below: every
  // stat then takes the minimum.
  int range = rules.iBaseStatsMax - rules.iBaseStatsMin;
  for (int i = 0; i < kStatCount; ++i) {
    // With the default limits 1 and 10 the range is 9 and the stats come out from 1 to 9.
    int v = rules.iBaseStatsMin + (range > 0 ? plat::Rand() % range : 0);
    uStats[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  std::memset(uBaseWeaponSkills, 10, sizeof uBaseWeaponSkills);
  std::memset(uWeaponSkills, 10, sizeof uWeaponSkills);
  // Copied before the level's points are handed out, so those points count as training above the
  // base.
  std::memcpy(uBaseStats, uStats, sizeof uBaseStats);

  // Adding a half before the floor rounds to the nearest: level 50 gives 15 points.
  int points = static_cast<int>(std::floor(static_cast<float>(level) * 0.3f + 0.5f));
  // Four weights are for the stats and the fifth for the weapon skill, which gets what the stats
  // leave. With 15 points and equal weights each stat gets 3 and the skill 3.
  float weights[5];
  float total = 0.0f;
  for (float& w : weights) {
    // The added 1 keeps the total above zero for the division below.
    w = static_cast<float>(plat::Rand() + 1);
    total += w;
  }
  int rest = points;
  for (int k = 0; k < 4; ++k) {
    int share = static_cast<int>(std::floor(weights[k] * static_cast<float>(points) / total + 0.5f));
    uStats[k] = AddSaturated(uStats[k], share);
    rest -= share;
  }
  // Rounding can hand out more than there is: 3 points at equal weights make 0.6 each, which
  // rounds to 1 four times and leaves -1. AddSaturated would take that off the weapon skill.
  if (rest < 0) rest = 0;

  const CSarvokWeaponInfo* weapon = nullptr;
  if (!rules.vWeapons.empty()) {
    weapon = rules.vWeapons[static_cast<size_t>(plat::Rand()) % rules.vWeapons.size()].get();
    if (weapon->iWeaponClass >= 0 && weapon->iWeaponClass < kWeaponClasses)
      uWeaponSkills[weapon->iWeaponClass] = AddSaturated(uWeaponSkills[weapon->iWeaponClass], rest);
  }

  if (withItems) {
    // The same weapon whose class was just trained; it is null when the table is empty, which
    // AddItem ignores.
    AddItem(weapon, true);
    GiveItemByLevel(*this, rules.vHelms, level);
    GiveItemByLevel(*this, rules.vShields, level);
    GiveItemByLevel(*this, rules.vArmWear, level);
    GiveItemByLevel(*this, rules.vLegWear, level);
    GiveItemByLevel(*this, rules.vNeckWear, level);
  } else {
    for (int i = 0; i < 6; ++i) uWorn[i] = kNotWorn;  // body armour stays as it was
  }
  uBodyModel = static_cast<uint8_t>(plat::Rand() % 4);
}

// Adds the base stats, the training of stats and weapon skills, and the items carried, worn or
// not. Four base stats of 10 at the default cost come to 400.
float FighterRecord::GetValue() const {
  const CGameRules& r = CGameRules::Get();
  float value = static_cast<float>(uBaseStats[kStatSpeed]) * r.fBaseCostSpeed +
                static_cast<float>(uBaseStats[kStatAgility]) * r.fBaseCostAgility +
                static_cast<float>(uBaseStats[kStatStrength]) * r.fBaseCostStrength +
                static_cast<float>(uBaseStats[kStatHealth]) * r.fBaseCostHealth;
  auto trained = [](int base, int current) {
    float sum = 0.0f;
    // Each point is priced by its distance from the base: 10 trained to 13 costs 8 + 16 + 32 = 56
    // with the defaults.
    for (int k = base; k < current; ++k) sum += ComputeTrainingCost(static_cast<int8_t>(base), static_cast<int8_t>(k));
    return sum;
  };
  for (int i = 0; i < kStatCount; ++i) value += trained(uBaseStats[i], uStats[i]);
  for (int i = 0; i < kWeaponClasses; ++i) value += trained(uBaseWeaponSkills[i], uWeaponSkills[i]);
  for (int slot = 0; slot < kInventorySlots; ++slot)
    if (const CSarvokEquipmentInfo* item = GetInventoryItem(slot)) value += static_cast<float>(item->iCost);
  return value;
}

float FighterRecord::GetResaleValue() const { return GetValue() * CGameRules::Get().fResaleValue; }

float FighterRecord::GetMaxHealth() const {
  return CGameRules::Get().GetMaxHealth(static_cast<int8_t>(uStats[kStatHealth]));
}

// Types 0 and 1 swap places in the worn table and the others keep their number. Every access by
// type has to go through here, or those two would be mixed up.
int FighterRecord::WornFieldOfType(int type) {
  if (type == 0) return 1;
  if (type == 1) return 0;
  if (type >= 2 && type <= 6) return type;
  return -1;
}

// Takes the first free slot and returns it, or -1 for a null item or a full inventory. Wearing the
// item replaces the type's earlier entry, but the earlier item stays in its slot.
int FighterRecord::AddItem(const CSarvokEquipmentInfo* item, bool wear) {
  if (!item) return -1;
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    if (iInventory[slot] != kEmptySlot) continue;
    iInventory[slot] = static_cast<int32_t>(item->uId);
    int field = WornFieldOfType(item->iEquipmentType);
    if (wear && field >= 0) uWorn[field] = static_cast<uint8_t>(slot);
    return slot;
  }
  return -1;
}

CSarvokEquipmentInfo* FighterRecord::GetInventoryItem(int slot) const {
  if (!ValidSlot(slot) || iInventory[slot] == kEmptySlot) return nullptr;
  return FindItemById(static_cast<uint32_t>(iInventory[slot]));
}

int FighterRecord::GetItemType(int slot) const {
  const CSarvokEquipmentInfo* item = GetInventoryItem(slot);
  return item ? item->iEquipmentType : -1;
}

bool FighterRecord::IsSlotWorn(int slot) const {
  // A worn byte of 0xFF reads as -1 after the cast below, so without this test -1 would match it.
  if (slot == -1) return false;
  for (uint8_t w : uWorn)
    if (static_cast<int8_t>(w) == slot) return true;
  return false;
}

bool FighterRecord::WearItem(int slot) {
  const CSarvokEquipmentInfo* item = GetInventoryItem(slot);
  if (!item) return false;
  int field = WornFieldOfType(item->iEquipmentType);
  if (field < 0) return false;
  uWorn[field] = static_cast<uint8_t>(slot);
  return true;
}

// Returns the item's type even when it was not worn, and -1 only when the slot gives no item. The
// item stays in the inventory.
int FighterRecord::TakeOffItem(int slot) {
  const CSarvokEquipmentInfo* item = GetInventoryItem(slot);
  if (!item) return -1;
  int field = WornFieldOfType(item->iEquipmentType);
  if (field >= 0 && uWorn[field] == slot) uWorn[field] = kNotWorn;
  return item->iEquipmentType;
}

// Both tables go together: a worn entry left behind would apply to whatever item next takes that
// slot.
void FighterRecord::ClearEquipment() {
  std::memset(uWorn, kNotWorn, sizeof uWorn);
  for (int32_t& id : iInventory) id = kEmptySlot;
}

// Compares ids and not pointers. Of several copies the lowest slot is found.
int FighterRecord::FindItem(const CSarvokEquipmentInfo* item) const {
  if (!item) return -1;
  for (int slot = 0; slot < kInventorySlots; ++slot)
    if (iInventory[slot] != kEmptySlot && static_cast<uint32_t>(iInventory[slot]) == item->uId) return slot;
  return -1;
}

bool FighterRecord::HasItem(const CSarvokEquipmentInfo* item) const { return FindItem(item) >= 0; }

bool FighterRecord::HasWornItem(int type) const {
  int field = WornFieldOfType(type);
  return field >= 0 && uWorn[field] != kNotWorn;
}

int FighterRecord::GetWornSlot(int type) const {
  int field = WornFieldOfType(type);
  return field >= 0 ? static_cast<int8_t>(uWorn[field]) : -1;
}

// Falls back to the first item of the type's list when nothing is worn or the id is not in that
// list, so null means that the list is empty. Use HasWornItem to learn whether something is really
// worn.
CSarvokEquipmentInfo* FighterRecord::GetWornItemInfo(int type) const {
  const CGameRules& rules = CGameRules::Get();
  int count = rules.GetItemCount(type);
  if (count == 0) return nullptr;
  int slot = GetWornSlot(type);
  if (ValidSlot(slot) && iInventory[slot] != kEmptySlot) {
    uint32_t id = static_cast<uint32_t>(iInventory[slot]);
    for (int i = 0; i < count; ++i) {
      CSarvokEquipmentInfo* item = rules.GetItem(type, i);
      if (item->uId == id && item->iEquipmentType == type) return item;
    }
  }
  return rules.GetItem(type, 0);
}
