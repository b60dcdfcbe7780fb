/*
 * Runs the checksum one byte at a time through a 256-entry table, which is built on the first call
 * that has bytes to process. The returned value can be passed back in, so a record may be fed in
 * consecutive pieces.
 */
#include "core/Crc32.h"

namespace {
struct CrcTable {
  uint32_t v[256];
  CrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
      v[n] = c;
    }
  }
};
const CrcTable& Table() {
  static const CrcTable table;
  return table;
}
}  // namespace

uint32_t UpdateCrc32(uint32_t crc, const void* data, int length) {
  if (length <= 0 || !data) return crc;
  const uint32_t* t = Table().v;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (int i = 0; i < length; ++i) crc = (crc << 8) ^ t[((crc >> 24) ^ p[i]) & 0xffu];
  return crc;
}
