#pragma once
// One directed connection of a path graph. The same 32 bytes are stored in
// the level record (read field by field); indices are positions in the
// graph's vectors.
#include <cstdint>

struct PathEdge {
  // Generation in which a query excluded the edge.
  uint32_t uStamp = 0;
  // -1 marks a removed edge (kept until the graph is compacted).
  int32_t iFrom = -1;
  int32_t iTo = -1;
  // The edge going back (to -> from), -1 when the connection is one-way.
  int32_t iTwin = -1;
  // Ring of the edges leaving the from node.
  int32_t iNext = -1;
  int32_t iPrev = -1;
  int32_t iName = -1;
  float fCost = 0.0f;

  bool IsRemoved() const { return iFrom == -1; }
};

constexpr uint32_t kPathEdgeRecordSize = 32;
