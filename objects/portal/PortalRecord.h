#pragma once
// The level record of a portal (attribute type 60), read field by field.
// Layout, little-endian: 0 portal ID u32, 4 team index u32, 8 unread,
// 12 unit model file name (128 bytes, NUL-terminated), 140 unit cost f32,
// 144 spawn delay f32, 148 spawn rate f32 (expected spawns per second),
// 152 limit of living units u32, 156 limit of units in all u32, 160 unread,
// 164 has-behaviour u8, 168 behaviour definition text (NUL-terminated).
#include <cstddef>
#include <cstdint>
#include <string>

struct PortalRecord {
  static constexpr size_t kFileNameSize = 128;
  static constexpr size_t kTextOffset = 168;

  uint32_t uPortalId = 0;
  uint32_t uTeamIndex = 0;
  std::string sUnitModel;
  float fUnitCost = 0.0f;
  float fSpawnDelay = 0.0f;
  float fSpawnRate = 0.0f;
  uint32_t uLivingLimit = 0;
  uint32_t uTotalLimit = 0;
  bool bHasBehaviour = false;
  std::string sBehaviour;
};

// False (logged, out untouched) for a record shorter than its fixed part.
// A name or text without its NUL ends at its field or at the record's end.
bool ReadPortalRecord(const uint8_t* data, size_t size, PortalRecord& out);
