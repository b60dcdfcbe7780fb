#pragma once
// Half-edge records over a mesh's indexed triangles, and the face groups
// built on them: connected faces of one face texture across whose shared
// edges and vertices the corner data is continuous.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteStream.h"

class ShadedMesh;

// One per face corner, numbered face × 3 + corner.
struct MeshEdgeRecord {
  int32_t iVertex;       // where the half-edge starts
  uint32_t uNextVertex;  // where it ends
  int32_t iFace;
  uint32_t uNext;
  uint32_t uPrev;
  int32_t iTwin;  // −1 at a border
  uint8_t uPrimary;
};

struct MeshFaceGroups {
  uint32_t uFaceCount = 0;
  uint32_t uGroupCount = 0;
  std::vector<uint32_t> vFaceGroup;                // per face
  std::vector<uint32_t> vGroupFaceCount;           // per group
  std::vector<std::vector<uint32_t>> vGroupFaces;  // per group, in joining order

  static std::unique_ptr<MeshFaceGroups> Build(ShadedMesh& mesh);
  static bool CornerConflicts(const ShadedMesh& mesh, uint32_t face, uint32_t corner, uint32_t group,
                              const std::vector<int32_t>& faceGroup);
  uint64_t GetSerializedSize() const { return (uint64_t(uGroupCount) + 2ull * uFaceCount + 2) * 4; }
  void Write(CByteWriter& w) const;
  // False (logged) when the block does not fit or its numbers disagree with
  // each other or with the mesh's face count.
  bool Read(CByteReader& r, uint32_t meshFaceCount);
};
