#pragma once
// The fighter's state messages: the full state (kind 3, 247 + 5n bytes),
// the short state (kind 3, 61 bytes) and the short update (kind 4, 15
// bytes). One reader judges every field before any reaches a fighter.
#include <cstddef>
#include <cstdint>

#include "game/fighters/body/SarvokCreature.h"
#include "game/rules/season/FighterRecord.h"

namespace FighterMessage {
constexpr size_t kShortStateSize = 61;
constexpr size_t kFullStateBase = 247;  // plus 5 per inventory record
constexpr size_t kKillCount = 56;
constexpr size_t kKnockOutCount = 58;
constexpr size_t kPeek = 60;
constexpr size_t kRecord = 61;
constexpr size_t kRosterPosition = 229;
constexpr size_t kInventory = 230;
constexpr size_t kInventoryBase = 17;
constexpr size_t kInventoryCount = 246;  // u8 n, the last fixed byte
constexpr size_t kInventoryRecordSize = 5;
constexpr size_t kShortUpdateKills = 13;
constexpr size_t kShortUpdateKnockOuts = 14;
constexpr uint8_t kSpawnKind = 14;
constexpr size_t kSpawnTransform = 7;
constexpr size_t kSpawnSize = 7 + 48;
}  // namespace FighterMessage

struct FighterStateView {
  bool bFull = false;
  uint16_t uKillCount = 0;
  uint16_t uKnockOutCount = 0;
  uint8_t uPeek = 0;
  // Full state only.
  FighterRecord record;
  uint8_t uRosterPosition = 0;
  const uint8_t* pInventory = nullptr;  // into the message
  size_t uInventorySize = 0;
};

// The fighter's part of a kind-3 message of `received` bytes: false, with
// a log line, when the declared size is below the short state's or beyond
// the bytes received, or when a full state's inventory count does not
// match its size. The record's name is kept terminated and its fields
// brought into range.
bool ReadFighterState(const uint8_t* bytes, size_t received, FighterStateView& out);

// Bytes 56-60 and, for a full state, 61 onwards (the inventory record is
// written by the caller at kInventory). out holds at least the message's
// size.
void WriteFighterStateTail(uint8_t* out, uint16_t kills, uint16_t knockOuts, bool peek, const FighterRecord* record,
                           uint8_t rosterPosition);

// The spawn message (kind 14): false unless it carries a whole transform
// with finite values.
bool ReadFighterSpawn(const uint8_t* bytes, size_t received, TTransform& out);
void WriteFighterSpawn(uint8_t* out, int32_t objectId, const TTransform& start);
