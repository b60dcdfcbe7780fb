#pragma once
// CRC-32, polynomial 0x04C11DB7, most significant bit first, no reflection and
// no initial or final inversion: the caller gives the start value (0 for item
// IDs, names and team records) and uses the result unchanged.
#include <cstddef>
#include <cstdint>

uint32_t UpdateCrc32(uint32_t crc, const void* data, int length);
