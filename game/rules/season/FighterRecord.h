#pragma once
// One fighter of the season: a plain 168-byte record copied by value
// everywhere (team records, the saved teams file, a fighter avatar's own
// copy during a match). Stored little-endian field by field; padding bytes
// are kept as read so that a record always checksums the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ByteStream.h"

class CSarvokEquipmentInfo;

enum FighterStat { kStatSpeed = 0, kStatAgility = 1, kStatStrength = 2, kStatHealth = 3, kStatCount = 4 };

// Float result of floor(growth ^ (to - from) x cost), both from the Speed
// keys of the rules, for every stat and skill.
float ComputeTrainingCost(int8_t from, int8_t to);

struct FighterRecord {
  static constexpr size_t kStoredSize = 168;
  static constexpr int kInventorySlots = 12;
  static constexpr int kWeaponClasses = 7;
  static constexpr int kNameSize = 50;
  static constexpr uint8_t kNotWorn = 255;
  static constexpr int32_t kEmptySlot = -1;
  static constexpr uint16_t kRatingMarket = 100;
  static constexpr uint16_t kRatingWorldDefault = 999;
  static constexpr uint16_t kRatingNetworkBot = 1000;

  // Empty name, every stat and skill 10, nothing owned, body model
  // rand() mod 4, slot index -1, one skill point.
  FighterRecord();
  static FighterRecord Make(const char* name, int speed, int agility, int strength, int health);

  void Write(CByteWriter& w) const;
  // False when fewer than 168 bytes remain (the record is then undefined).
  bool Read(CByteReader& r);
  // Brings worn fields and body model into their legal ranges (a record
  // from outside input).
  void Sanitize();

  std::string GetName() const { return std::string(szName); }
  void SetName(const char* name);  // at most 50 characters kept
  void SetRating(uint16_t rating) { uRating = rating; }

  int GetClassByStats() const;
  // Raises the skill of the suggested class by 2 x (league + 1) and gives
  // and wears the league's starting weapon of that class.
  void GiveStartingWeapon(int league);
  // Rolls a fighter for the market at a level (points 0.3 per level).
  void MakeRandom(int level, bool withItems);

  float GetValue() const;
  float GetResaleValue() const;
  float GetMaxHealth() const;

  // Inventory. Slots 0-11, equipment types 0-6; anything else is answered
  // with -1, null or false and changes nothing.
  int AddItem(const CSarvokEquipmentInfo* item, bool wear);
  int GetItemType(int slot) const;
  bool IsSlotWorn(int slot) const;
  bool WearItem(int slot);
  int TakeOffItem(int slot);
  void ClearEquipment();
  bool HasItem(const CSarvokEquipmentInfo* item) const;
  int FindItem(const CSarvokEquipmentInfo* item) const;
  CSarvokEquipmentInfo* GetInventoryItem(int slot) const;
  bool HasWornItem(int type) const;
  int GetWornSlot(int type) const;
  // The worn item of a type, or that type's "nothing" item (the first of
  // its list); null for a type outside 0-6 or an empty list.
  CSarvokEquipmentInfo* GetWornItemInfo(int type) const;

  // Worn field (offset 0-6) of an equipment type, -1 outside 0-6.
  static int WornFieldOfType(int type);

  uint8_t uWorn[7];  // by offset: shield, weapon, helm, arm, leg, neck, body
  uint8_t uBodyModel;
  uint8_t uBaseStats[kStatCount];
  uint8_t uBaseWeaponSkills[kWeaponClasses];
  uint8_t uStats[kStatCount];
  uint8_t uWeaponSkills[kWeaponClasses];
  uint8_t uReserved30[2];
  int32_t iInventory[kInventorySlots];
  char szName[kNameSize + 1];  // the extra byte keeps a 50-character name terminated
  uint8_t uFree;
  uint8_t uReserved131;
  uint8_t uMatchKills;  // opponents put out, current match
  uint8_t uPad133[3];
  int32_t iTotalKills;
  uint8_t uMatchDeaths;  // times put out, current match
  uint8_t uPad141[3];
  int32_t iTotalDeaths;
  uint16_t uMatchThird;  // third match counter
  uint8_t uPad150[2];
  int32_t iTotalThird;
  uint16_t uMatchesPlayed;
  uint8_t uPad158[2];
  int32_t iSlotIndex;
  uint16_t uRating;
  uint8_t uSkillPoints;
  uint8_t uPad167;
};
