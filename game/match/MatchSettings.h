#pragma once
// The settings of the match to start, stored as a packed 85-byte record:
//   0 u8 reserved, 1 u8 level set (also the arena folder index), 2 u8 object
//   mode, 3 u8 difficulty, 4 u16 flags, 6 u8 mode byte, 7 u8 time value A,
//   8 u8 time value B, 9 u8 count, 10 u8 blue bot count, 11 u8 red bot
//   count, 12 u8 unset, 13 u32 zero, 17 u32 limit, 21 u8 zero, 22 2 bytes
//   padding, 24 u8 zero, 25 char[60] game name (NUL-terminated).
#include <cstdint>

#include "core/ByteStream.h"

namespace MatchFlags {
constexpr uint16_t SaveTeam = 0x0001;
constexpr uint16_t DirectLevel = 0x0002;
// Set at start-up unless the command line holds "-n".
constexpr uint16_t Flag4 = 0x0004;
// A server's loader sends no fighter record for its own player.
constexpr uint16_t NoServerRecord = 0x0100;
constexpr uint16_t Host = 0x0200;
}  // namespace MatchFlags

struct MatchSettings {
  static constexpr int kStoredSize = 85;
  static constexpr int kGameNameSize = 60;

  MatchSettings() { SetDefaults(); }
  void SetDefaults();
  void SetHostFlag(bool host) {
    uFlags = static_cast<uint16_t>(host ? (uFlags | MatchFlags::Host) : (uFlags & ~MatchFlags::Host));
  }
  void Write(CByteWriter& w) const;
  // False when fewer than kStoredSize bytes remain; nothing is changed then.
  bool Read(CByteReader& r);

  uint8_t uReserved = 0;
  uint8_t uLevelSet = 0;
  uint8_t uObjectMode = 0;
  uint8_t uDifficulty = 0;
  uint16_t uFlags = 0;
  uint8_t uModeByte = 0;
  uint8_t uTimeA = 0;
  uint8_t uTimeB = 0;
  uint8_t uCount = 0;
  uint8_t uBlueBots = 0;
  uint8_t uRedBots = 0;
  uint8_t uUnset = 0;
  uint32_t uZero13 = 0;
  uint32_t uLimit = 0;
  uint8_t uZero21 = 0;
  uint8_t uPad22[2] = {0, 0};
  uint8_t uZero24 = 0;
  char szGameName[kGameNameSize] = {};
};
