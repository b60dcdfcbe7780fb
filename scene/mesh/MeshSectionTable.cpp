/*
 * Finds a face's section by binary search and converts the table to and from its stored form.
 * Write and Read go through the arrays in the same order, so a change to one needs the same change
 * in the other. Read checks the sizes before it allocates and the contents afterwards, and any
 * failure leaves an empty table, so the search can rely on ordered starts.
 */
#include "scene/mesh/MeshSectionTable.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/math/Checked.h"

int MeshSectionTable::FindSection(uint32_t face) const {
  uint32_t n = GetSectionCount();
  if (n == 0 || face >= vStartFaces[n]) return -1;
  // The last entry is the end mark and is left out of the search. With starts {0, 4, 4, 10}, face
  // 4 gives section 2, passing over the empty section 1.
  auto it = std::upper_bound(vStartFaces.begin(), vStartFaces.end() - 1, face);
  return int(it - vStartFaces.begin()) - 1;
}

void MeshSectionTable::Write(CByteWriter& w) const {
  w.U32(uint32_t(vStartFaces.size()));
  w.U32(uint32_t(vStartVertices.size()));
  w.U32(uint32_t(vVertices.size()));
  w.U32(uint32_t(vIndices.size()));
  for (uint32_t v : vStartFaces) w.U32(v);
  for (uint32_t v : vStartVertices) w.U32(v);
  for (uint32_t v : vVertices) w.U32(v);
  for (uint16_t v : vIndices) w.U16(v);
}

bool MeshSectionTable::Read(CByteReader& r, uint32_t meshFaceCount) {
  *this = MeshSectionTable();
  if (!r.Has(16)) {
    DebugPrintf("ShadedMesh: Section table truncated.\n");
    return false;
  }
  uint64_t n1 = r.U32(), n2 = r.U32(), n3 = r.U32(), n4 = r.U32();
  // Tested before the resizes, so a wild count cannot trigger a huge allocation.
  if (SizeAdd(SizeMul(4, SizeAdd(n1, n2, n3)), SizeMul(2, n4)) > r.Remaining()) {
    DebugPrintf("ShadedMesh: Section table counts exceed the file.\n");
    return false;
  }
  vStartFaces.resize(n1);
  vStartVertices.resize(n2);
  vVertices.resize(n3);
  vIndices.resize(n4);
  for (auto& v : vStartFaces) v = r.U32();
  for (auto& v : vStartVertices) v = r.U32();
  for (auto& v : vVertices) v = r.U32();
  for (auto& v : vIndices) v = r.U16();
  bool ok = n1 == n2 && (n1 == 0 || (vStartFaces[0] == 0 && vStartVertices[0] == 0));
  if (ok && n1 > 0) {
    ok = vStartFaces.back() <= meshFaceCount && vStartVertices.back() == n3 && n4 == 3ull * vStartFaces.back();
  }
  for (size_t k = 0; ok && k + 1 < n1; ++k) {
    // Each run must also end within the last, which sized the index array:
    // a later decrease would otherwise be found only after reading past it.
    ok = vStartFaces[k] <= vStartFaces[k + 1] && vStartVertices[k] <= vStartVertices[k + 1] &&
         vStartFaces[k + 1] <= vStartFaces.back();
    uint32_t count = vStartVertices[k + 1] - vStartVertices[k];
    for (size_t i = 3ull * vStartFaces[k]; ok && i < 3ull * vStartFaces[k + 1]; ++i) ok = vIndices[i] < count;
  }
  for (size_t i = 0; ok && i < vVertices.size(); ++i) ok = vVertices[i] < 3ull * meshFaceCount;
  if (!ok) {
    DebugPrintf("ShadedMesh: Section table does not match the mesh.\n");
    *this = MeshSectionTable();
  }
  return ok;
}
