#pragma once
// Lookup tables for translucent and shadow pixels on 5-bit colour
// components. The user interface's text copying reads the blend table too.
#include <cstdint>

// D[level][c] = ((31 - level) * c) / 32
extern uint16_t g_aDarkenTable[32][32];
// B[level][s][d] = clamp(s * level / 32 + d - d * level / 32, 0, 31)
extern uint8_t g_aBlendTable[32][32][32];

// Fills both tables. Cheap and idempotent; the UI manager calls it once, and
// the image drawing code calls it on first use so it never reads empty
// tables.
void BuildBlendTables();
void EnsureBlendTables();
