/*
 * Serialises a graph held in memory into bytes: a 36-byte header with the counts and the guid,
 * then the nodes, the edges and the names. The offset helper finds one edge field in the finished
 * bytes.
 */
#pragma once
// Builds path-graph level records for the tests, in either node layout.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "objects/path/PathGraph.h"

inline std::vector<uint8_t> WritePathRecord(const C3DPath& graph, uint32_t version, int32_t graphId,
                                            const uint8_t guid[16]) {
  CByteWriter out;
  out.U32(version);
  out.I32(graphId);
  out.U32(static_cast<uint32_t>(graph.GetNodes().size()));
  out.U32(static_cast<uint32_t>(graph.GetEdges().size()));
  out.U32(static_cast<uint32_t>(graph.GetNames().size()));
  out.Bytes(guid, 16);
  for (const CPathNode& n : graph.GetNodes()) {
    // A version 100 entry takes 44 bytes and any other version's 16. A reader at the wrong offset
    // gets filler, not a plausible index.
    if (version == 100) {
      out.U32(0xAAAAAAAAu);
      out.U32(0xBBBBBBBBu);
      out.I32(n.iFirstEdge);
      for (int i = 0; i < 5; ++i) out.U32(0xCCCCCCCCu);
    } else {
      out.I32(n.iFirstEdge);
    }
    out.F32(n.position.x);
    out.F32(n.position.y);
    out.F32(n.position.z);
  }
  for (const PathEdge& e : graph.GetEdges()) {
    out.U32(0xDEADBEEFu);
    out.I32(e.iFrom);
    out.I32(e.iTo);
    out.I32(e.iTwin);
    out.I32(e.iNext);
    out.I32(e.iPrev);
    out.I32(e.iName);
    out.F32(e.fCost);
  }
  // The terminating NUL is written too; nothing else separates the names.
  for (const std::string& s : graph.GetNames()) out.Bytes(s.c_str(), s.size() + 1);
  return out.Buffer();
}

// Byte offset of edge i's field at fieldOffset in a version 101 record.
inline size_t EdgeFieldOffset101(size_t nodeCount, size_t edge, size_t fieldOffset) {
  // An edge is eight 4-byte fields, so iTo of edge 1 lies 32 + 8 bytes past the nodes.
  return C3DPath::kRecordHeaderSize + nodeCount * C3DPath::kNodeEntrySize101 + edge * 32 + fieldOffset;
}
