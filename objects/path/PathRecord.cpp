// The level record of a path graph (attribute type 1013). Every count,
// index and name is checked before the graph is built from it: a graph
// that only half loads, or whose rings do not close, would send the search
// and the editing operations through foreign memory.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "objects/path/PathGraph.h"

namespace {
bool Fail(const char* why) {
  DebugPrintf("C3DPath: bad path graph record (%s); graph left empty.\n", why);
  return false;
}
}  // namespace

bool C3DPath::LoadFromRecord(const uint8_t* data, size_t size) {
  bOwnsElements = true;
  Clear();
  if (!ReadRecord(data, size)) {
    Clear();
    return false;
  }
  return true;
}

bool C3DPath::ReadRecord(const uint8_t* data, size_t size) {
  if (!data || size < 4) return Fail("shorter than its version");
  CByteReader in(data, size);
  const uint32_t version = in.U32();
  iVersion = static_cast<int32_t>(version);
  if (version != 100 && version != 101) {
    DebugPrintf("C3DPath: path graph record of unknown version %u; graph left empty.\n", version);
    return false;
  }
  if (size < kRecordHeaderSize) return Fail("shorter than its header");
  const int32_t graphId = in.I32();
  const uint32_t nodeCount = in.U32();
  const uint32_t edgeCount = in.U32();
  const uint32_t nameCount = in.U32();
  plat::Guid recordGuid;
  in.Bytes(recordGuid.bytes, sizeof recordGuid.bytes);

  const size_t nodeSize = version == 100 ? kNodeEntrySize100 : kNodeEntrySize101;
  const uint64_t nodeBytes = SizeMul(nodeCount, nodeSize);
  const uint64_t edgeBytes = SizeMul(edgeCount, kPathEdgeRecordSize);
  if (SizeAdd(nodeBytes, edgeBytes) > in.Remaining()) return Fail("node and edge counts run past its end");
  // Indices are kept in 32-bit signed words.
  if (nodeCount > 0x7FFFFFFFu || edgeCount > 0x7FFFFFFFu) return Fail("counts too large");
  if (nameCount > in.Remaining() - nodeBytes - edgeBytes) return Fail("more names than bytes");

  vNodes.resize(nodeCount);
  for (uint32_t i = 0; i < nodeCount; ++i) {
    CPathNode& node = vNodes[i];
    if (version == 100) {
      in.Skip(8);
      node.iFirstEdge = in.I32();
      in.Skip(20);
    } else {
      node.iFirstEdge = in.I32();
    }
    node.position.x = in.F32();
    node.position.y = in.F32();
    node.position.z = in.F32();
    GrowBox(node.position, i == 0);
  }
  vEdges.resize(edgeCount);
  for (uint32_t i = 0; i < edgeCount; ++i) {
    PathEdge& e = vEdges[i];
    in.U32();  // the stamp belongs to the saving run
    e.iFrom = in.I32();
    e.iTo = in.I32();
    e.iTwin = in.I32();
    e.iNext = in.I32();
    e.iPrev = in.I32();
    e.iName = in.I32();
    e.fCost = in.F32();
  }
  vNames.reserve(nameCount);
  for (uint32_t i = 0; i < nameCount; ++i) {
    const uint8_t* start = in.Current();
    const void* nul = std::memchr(start, 0, in.Remaining());
    if (!nul) return Fail("a name without its terminator");
    size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
    vNames.emplace_back(reinterpret_cast<const char*>(start), len);
    in.Skip(len + 1);
  }
  if (!in.Ok()) return Fail("truncated");

  // Structure: every live edge joins two nodes and sits in a ring whose
  // links agree both ways; a removed edge is in no ring.
  const int n = static_cast<int>(nodeCount), m = static_cast<int>(edgeCount);
  for (int i = 0; i < m; ++i) {
    PathEdge& e = vEdges[static_cast<size_t>(i)];
    if (e.iFrom == -1) {
      e.iTo = e.iTwin = e.iNext = e.iPrev = -1;
      continue;
    }
    if (e.iFrom < 0 || e.iFrom >= n || e.iTo < 0 || e.iTo >= n) return Fail("an edge names a missing node");
    if (e.iNext < 0 || e.iNext >= m || e.iPrev < 0 || e.iPrev >= m) return Fail("an edge ring names a missing edge");
    if (e.iTwin < -1 || e.iTwin >= m) return Fail("an edge twin names a missing edge");
    if (e.iName < -1 || e.iName >= static_cast<int>(nameCount)) return Fail("an edge names a missing name");
  }
  for (int i = 0; i < m; ++i) {
    const PathEdge& e = vEdges[static_cast<size_t>(i)];
    if (e.iFrom == -1) continue;
    const PathEdge& next = vEdges[static_cast<size_t>(e.iNext)];
    if (next.iFrom != e.iFrom || next.iPrev != i) return Fail("an edge ring is broken");
  }
  // Next and previous agree, so the rings are closed cycles; each must be
  // entered from its node, or its edges would be lost to every walk.
  size_t reached = 0, live = 0;
  for (const PathEdge& e : vEdges)
    if (e.iFrom != -1) ++live;
  for (int i = 0; i < n; ++i) {
    const int first = vNodes[static_cast<size_t>(i)].iFirstEdge;
    if (first == -1) continue;
    if (first < 0 || first >= m || vEdges[static_cast<size_t>(first)].iFrom != i)
      return Fail("a node's first edge is not its own");
    int e = first;
    do {
      ++reached;
      e = vEdges[static_cast<size_t>(e)].iNext;
    } while (e != first && reached <= live);
    if (reached > live) return Fail("an edge ring is broken");
  }
  if (reached != live) return Fail("edges outside every ring");

  // A twin left pointing at a removed or unrelated edge is dropped: the
  // connection is then one-way, which is what the graph holds.
  for (int i = 0; i < m; ++i) {
    PathEdge& e = vEdges[static_cast<size_t>(i)];
    if (e.iFrom == -1 || e.iTwin == -1) continue;
    const PathEdge& t = vEdges[static_cast<size_t>(e.iTwin)];
    if (t.iFrom != e.iTo || t.iTo != e.iFrom) {
      DebugPrintf("C3DPath: edge %d has a stale twin %d; dropped.\n", i, e.iTwin);
      e.iTwin = -1;
    }
  }
  iGraphId = graphId;
  guid = recordGuid;
  return true;
}
