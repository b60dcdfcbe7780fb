/*
 * Walks a chunk buffer once, front to back, proving each length before the bytes it covers are
 * read, and stops at the first mismatch. The record count is handed out only after the whole
 * buffer has passed, so a failure leaves it 0.
 */
#include "spatial/visibility/VisibilityChunkFile.h"

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "spatial/octree/Octree.h"

namespace {
// The largest id of a node at most kMaxLoadableDepth below the root:
// 8 + 8^2 + ... + 8^10.
constexpr uint64_t MaxNodeId() {
  uint64_t id = 0;
  // Each pass adds one level: 8, then 72, then 584, up to 1227133512 after ten, which still fits a
  // 32-bit id.
  for (int d = 0; d < COctree::kMaxLoadableDepth; ++d) id = id * 8 + 8;
  return id;
}
}  // namespace

bool CheckVisibilityChunk(const uint8_t* data, size_t size, uint32_t* outRecords) {
  if (outRecords) *outRecords = 0;
  if (!data || size < 4) {
    DebugPrintf("Visibility chunk: %zu bytes is too short\n", size);
    return false;
  }
  CByteReader r(data, size);
  const uint32_t m = r.U32();
  for (uint32_t i = 0; i < m; ++i) {
    if (!r.Has(16)) {
      DebugPrintf("Visibility chunk: record %u of %u is cut short\n", i, m);
      return false;
    }
    const uint32_t id = r.U32();
    r.Skip(4);
    const uint32_t k = r.U32();
    r.Skip(4);
    if (id > MaxNodeId()) {
      DebugPrintf("Visibility chunk: record %u names node id %u\n", i, id);
      return false;
    }
    // Dividing the remainder instead of multiplying k keeps a huge count from wrapping; with 20
    // bytes left, k may be 5 but not 6.
    if (k > r.Remaining() / 4) {
      DebugPrintf("Visibility chunk: record %u claims %u entries\n", i, k);
      return false;
    }
    for (uint32_t e = 0; e < k; ++e) {
      if (r.U32() > MaxNodeId()) {
        DebugPrintf("Visibility chunk: record %u lists a bad node id\n", i);
        return false;
      }
    }
  }
  if (r.Remaining() != 0) {
    DebugPrintf("Visibility chunk: %zu bytes after the last record\n", r.Remaining());
    return false;
  }
  if (outRecords) *outRecords = m;
  return true;
}
