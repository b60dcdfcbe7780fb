#pragma once
// The patch block of terrain meshes: bicubic patches over a grid of control
// vertices, their texture entries and their sections. Read and written with
// the mesh; the level of detail that draws them lives elsewhere.
//
// Stored (little-endian): u32 kept word, six f32 bounds, u32 control vertex
// count NV, patch count NP, texture entry count NT, section count NS, then
// NV × 20-byte control vertices {x, y, z, u, v}, NP × 28-byte patches, NT ×
// 8-byte texture entries, and per section its 52-byte record followed by its
// 36-byte items.
#include <array>
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "core/math/Vector.h"

struct PatchControlVertex {
  TVector3 position;
  float u, v;
};

struct PatchRecord {
  uint32_t uFirst = 0;
  uint16_t uRowLength = 4;
  uint8_t uFlags = 0;       // bit 0: degenerate
  uint8_t uSharedSides = 0;
  uint16_t auNeighbour[4] = {0xffff, 0xffff, 0xffff, 0xffff};
  uint8_t auLevelOffset[4] = {};
  uint16_t uTextureEntry = 0xffff;
  uint8_t auBend[4] = {};
  uint16_t uReserved = 0;
};

struct PatchTextureEntry {
  uint16_t uUnused = 0;
  uint16_t auSlots[3] = {};
};

struct PatchSection {
  TAabb box{};
  uint32_t uFirstFace = 0, uEndFace = 0;
  uint32_t auUnused[2] = {};
  std::vector<std::array<uint8_t, 36>> vItems;
};

class PatchMeshData {
public:
  static constexpr uint16_t kBorder = 0xffff;
  static constexpr uint16_t kSpecialEdge = 0xfffe;

  uint64_t GetSerializedSize() const;
  void Write(CByteWriter& w) const;
  // False (logged) when a count does not fit the block, a patch reaches past
  // the control vertices, a neighbour or texture entry does not exist, or a
  // section's faces lie outside the mesh.
  bool Read(CByteReader& r, uint32_t meshFaceCount);

  const PatchControlVertex& GetControlVertex(uint32_t patch, uint32_t i, uint32_t j) const {
    const PatchRecord& p = vPatches[patch];
    return vControl[p.uFirst + i + j * p.uRowLength];
  }
  // The patch's point at (u, v): Bernstein-weighted control vertices, the
  // corner's control vertex exactly at a corner, the origin for a
  // degenerate patch (scene/patch).
  TVector3 EvaluatePoint(uint32_t patch, float u, float v) const;

  uint32_t uKept = 0;
  TAabb bounds{{0, 0, 0}, {0, 0, 0}};
  std::vector<PatchControlVertex> vControl;
  std::vector<PatchRecord> vPatches;
  std::vector<PatchTextureEntry> vTextureEntries;
  std::vector<PatchSection> vSections;
};
