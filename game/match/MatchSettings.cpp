/*
 * Fills the match settings with defaults and copies them to and from a packed byte record. Write
 * and Read must list the same fields in the same order and widths, which add up to 13 + 8 + 4 + 60
 * = 85 bytes.
 */
#include "game/match/MatchSettings.h"

#include <cstring>

void MatchSettings::SetDefaults() {
  uReserved = 0;
  uLevelSet = 0;
  uObjectMode = 0;
  uDifficulty = 0;
  // 0x0AC0 contains the Host bit (0x0200); the other bits named in MatchFlags start out clear.
  uFlags = 0x0AC0;
  uModeByte = 2;
  uTimeA = 20;
  uTimeB = 20;
  uCount = 1;
  uBlueBots = 0;
  uRedBots = 0;
  uZero13 = 0;
  uLimit = 1000000;
  uZero21 = 0;
  uZero24 = 0;
  std::memset(szGameName, 0, sizeof(szGameName));
  // Copying at most 59 characters over the zeroed buffer leaves a terminating zero.
  std::strncpy(szGameName, "Paintball Game", sizeof(szGameName) - 1);
}

void MatchSettings::Write(CByteWriter& w) const {
  w.U8(uReserved);
  w.U8(uLevelSet);
  w.U8(uObjectMode);
  w.U8(uDifficulty);
  w.U16(uFlags);
  w.U8(uModeByte);
  w.U8(uTimeA);
  w.U8(uTimeB);
  w.U8(uCount);
  w.U8(uBlueBots);
  w.U8(uRedBots);
  w.U8(uUnset);
  w.U32(uZero13);
  w.U32(uLimit);
  w.U8(uZero21);
  w.Bytes(uPad22, 2);
  w.U8(uZero24);
  w.Bytes(szGameName, sizeof(szGameName));
}

bool MatchSettings::Read(CByteReader& r) {
  if (!r.Has(kStoredSize)) return false;
  uReserved = r.U8();
  uLevelSet = r.U8();
  uObjectMode = r.U8();
  uDifficulty = r.U8();
  uFlags = r.U16();
  uModeByte = r.U8();
  uTimeA = r.U8();
  uTimeB = r.U8();
  uCount = r.U8();
  uBlueBots = r.U8();
  uRedBots = r.U8();
  uUnset = r.U8();
  uZero13 = r.U32();
  uLimit = r.U32();
  uZero21 = r.U8();
  r.Bytes(uPad22, 2);
  uZero24 = r.U8();
  r.Bytes(szGameName, sizeof(szGameName));
  // The name is always terminated, whatever the block held.
  szGameName[kGameNameSize - 1] = '\0';
  return true;
}
