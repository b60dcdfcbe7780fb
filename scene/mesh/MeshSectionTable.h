#pragma once
// Vertex-buffer sections: runs of consecutive faces drawn with one indexed
// call each from their own vertex list. Section k covers faces
// startFaces[k] .. startFaces[k + 1] − 1 and vertices startVertices[k] ..
// startVertices[k + 1] − 1; a vertex names the face corner (face × 3 +
// corner) it takes its data from; indices are u16 relative to the
// section's first vertex, three per triangle in drawing order.
//
// Stored: u32 count of each of the four arrays, then the arrays (u32, u32,
// u32, u16 elements).
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"

struct MeshSectionTable {
  std::vector<uint32_t> vStartFaces;     // sections + 1
  std::vector<uint32_t> vStartVertices;  // sections + 1
  std::vector<uint32_t> vVertices;
  std::vector<uint16_t> vIndices;

  uint32_t GetSectionCount() const { return vStartFaces.empty() ? 0 : uint32_t(vStartFaces.size() - 1); }
  // The section holding the face, −1 when none.
  int FindSection(uint32_t face) const;
  uint64_t GetSerializedSize() const {
    return 16 + 4ull * (vStartFaces.size() + vStartVertices.size() + vVertices.size()) + 2ull * vIndices.size();
  }
  void Write(CByteWriter& w) const;
  // False (logged) when the block does not fit, the runs are not ordered,
  // or a vertex or index lies outside the mesh or its section.
  bool Read(CByteReader& r, uint32_t meshFaceCount);
};
