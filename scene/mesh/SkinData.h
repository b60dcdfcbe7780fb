#pragma once
// Bones with their bind poses and names, and per-vertex bone weights, of a
// skinned mesh, with the bone palettes the section build groups them into.
//
// Stored (current form): u32 100, u32 bone count nB, u32 sectionParameter,
// u32 vertex count nV, u32 weight count nW, nB × 116-byte bones {48-byte
// bind transform, i32 parent, name[60], u32 nameId}, (nV + 1) × u16
// weightStart, nW × 32-byte weights {u16 bone, u16 pad, 3 f32 normal, 3 f32
// carried, f32 weight}. The older form has no version word and 20-byte
// weights {u16 bone, u16 packed normal, 3 f32 carried, f32 weight}; it is
// read and converted, and always written back in the current form.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "core/math/Matrix.h"

struct SkinBone {
  static constexpr size_t kNameSize = 60;
  TTransform bindLocal = TTransform::Identity();
  int32_t iParent = -1;
  char szName[kNameSize] = {};
  uint32_t uNameId = 0;
};

struct SkinWeight {
  uint16_t uBone = 0;
  uint16_t uPad = 0;
  TVector3 normal{0, 0, 0};  // the vertex normal in the bone's frame
  float afCarried[3] = {};   // kept from the file, read by nothing
  float fWeight = 0.0f;
};

class SkinData {
public:
  static constexpr uint32_t kVersion = 100;
  static constexpr size_t kBoneSize = 116;
  static constexpr size_t kWeightSize = 32;
  static constexpr size_t kOldWeightSize = 20;

  uint64_t GetSerializedSize() const {
    return kBoneSize * vBones.size() + 2ull * uVertexCount + kWeightSize * vWeights.size() + 22;
  }
  void Write(CByteWriter& w) const;
  // False (logged) when the block does not fit, the vertex count is not the
  // mesh's, the weight runs are not ordered, a weight names a missing bone,
  // or a bone's parent does not come before it.
  bool Read(CByteReader& r, uint32_t meshVertexCount);
  void ComputeInverseBindPoses();

  int FindBone(const char* name, uint32_t nameId) const;
  uint32_t GetVertexWeightCount(uint32_t v) const { return uint32_t(vWeightStart[v + 1] - vWeightStart[v]); }
  const SkinWeight& GetVertexWeight(uint32_t v, uint32_t k) const { return vWeights[vWeightStart[v] + k]; }
  uint32_t GetBoneCount() const { return uint32_t(vBones.size()); }

  int32_t GetSectionPalette(uint32_t section) const {
    return section < vSectionPalette.size() ? vSectionPalette[section] : -1;
  }
  int32_t GetPaletteLimit() const { return iPaletteSize; }
  const std::vector<int32_t>* GetPaletteBones(uint32_t p) const { return p < vPalettes.size() ? &vPalettes[p] : nullptr; }
  int FindBoneInPalette(int32_t bone, uint32_t p) const;

  // Appends a rigid-or-weighted copy of vertex source as a new last vertex
  // (edge repair); false when the u16 runs would overflow.
  bool DuplicateVertex(uint32_t source);
  // Sets up an empty skin for vertexCount vertices (all rigid).
  void Reset(uint32_t vertexCount);

  uint32_t uVersion = kVersion;
  std::vector<SkinBone> vBones;
  std::vector<TTransform> vInverseBind;
  uint32_t uSectionParameter = 0;
  uint32_t uVertexCount = 0;
  std::vector<uint16_t> vWeightStart{0};
  std::vector<SkinWeight> vWeights;
  int32_t iPaletteSize = 0;
  std::vector<std::vector<int32_t>> vPalettes;
  std::vector<int32_t> vSectionPalette;
};
