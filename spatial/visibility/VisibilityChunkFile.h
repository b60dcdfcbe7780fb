#pragma once
// A chunk result as another process wrote it: the visnodes layout (u32
// record count, then records of id, word, count K, a storage word and K
// ids). Checked whole before the merge reads it.
#include <cstddef>
#include <cstdint>

// True when the records exactly fill the buffer and every id names a node
// an octree can hold; logs the reason otherwise. outRecords may be null.
bool CheckVisibilityChunk(const uint8_t* data, size_t size, uint32_t* outRecords);
