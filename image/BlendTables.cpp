/*
 * Computes both lookup tables with integer arithmetic. A flag raised after the loops lets the
 * Ensure call build them on first use and return at once afterwards.
 */
#include "image/BlendTables.h"

uint16_t g_aDarkenTable[32][32];
uint8_t g_aBlendTable[32][32][32];

static bool s_bBuilt = false;

void BuildBlendTables() {
  for (int level = 0; level < 32; ++level)
    for (int s = 0; s < 32; ++s)
      for (int d = 0; d < 32; ++d) {
        // Each product truncates on its own: level 16 with s 31 over d 10 gives 15 + 10 - 5 = 20.
        int v = s * level / 32 + d - d * level / 32;
        g_aBlendTable[level][s][d] = static_cast<uint8_t>(v < 0 ? 0 : v > 31 ? 31 : v);
      }
  for (int level = 0; level < 32; ++level)
    for (int c = 0; c < 32; ++c) g_aDarkenTable[level][c] = static_cast<uint16_t>(((31 - level) * c) / 32);
  s_bBuilt = true;
}

void EnsureBlendTables() {
  if (!s_bBuilt) BuildBlendTables();
}
