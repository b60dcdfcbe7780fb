/*
 * Reads, writes and edits the bones and per-vertex weights of a skinned mesh, and derives the
 * inverse bind poses from the bones. Read checks counts, parent order and weight runs while it
 * parses and ends with ComputeInverseBindPoses; a failed check empties the object. The weights of
 * vertex v are vWeights[vWeightStart[v] .. vWeightStart[v + 1]), so vWeightStart holds one entry
 * more than there are vertices, and Reset, Read and DuplicateVertex keep it that way.
 */
#include "scene/mesh/SkinData.h"

#include <cstring>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "scene/mesh/NormalTable.h"

namespace {
void ReadTransform(CByteReader& r, TTransform& t) {
  for (TVector3& row : t.rot.rows) row.x = r.F32(), row.y = r.F32(), row.z = r.F32();
  t.origin.x = r.F32(), t.origin.y = r.F32(), t.origin.z = r.F32();
}
void WriteTransform(CByteWriter& w, const TTransform& t) {
  for (const TVector3& row : t.rot.rows) w.F32(row.x), w.F32(row.y), w.F32(row.z);
  w.F32(t.origin.x), w.F32(t.origin.y), w.F32(t.origin.z);
}
// Empties the skin before returning false, so a caller of Read never sees bones or weights from a
// half-parsed block.
bool Refuse(SkinData& s, const char* why) {
  DebugPrintf("ShadedMesh: Skin data refused: %s\n", why);
  s = SkinData();
  return false;
}
}  // namespace

void SkinData::Reset(uint32_t vertexCount) {
  *this = SkinData();
  uVertexCount = vertexCount;
  // The extra entry closes the last run; with zeros throughout, every vertex has an empty run.
  vWeightStart.assign(size_t(vertexCount) + 1, 0);
}

// Inverse bind poses and palettes are not stored; Read computes the poses again from the bones.
void SkinData::Write(CByteWriter& w) const {
  w.U32(kVersion);
  w.U32(uint32_t(vBones.size()));
  w.U32(uSectionParameter);
  w.U32(uVertexCount);
  w.U32(uint32_t(vWeights.size()));
  for (const SkinBone& b : vBones) {
    WriteTransform(w, b.bindLocal);
    w.I32(b.iParent);
    w.Bytes(b.szName, SkinBone::kNameSize);
    w.U32(b.uNameId);
  }
  for (uint16_t s : vWeightStart) w.U16(s);
  for (const SkinWeight& k : vWeights) {
    w.U16(k.uBone);
    w.U16(k.uPad);
    w.F32(k.normal.x), w.F32(k.normal.y), w.F32(k.normal.z);
    for (float f : k.afCarried) w.F32(f);
    w.F32(k.fWeight);
  }
}

bool SkinData::Read(CByteReader& r, uint32_t meshVertexCount) {
  *this = SkinData();
  if (!r.Has(16)) return Refuse(*this, "truncated");
  uint32_t first = r.U32();
  bool current = first == kVersion;
  // The older form begins with the bone count itself, so the word already read is used. The counts
  // are 64-bit so that nv + 1 below cannot wrap.
  uint64_t nb = current ? r.U32() : first;
  uSectionParameter = r.U32();
  uint64_t nv = r.U32(), nw = r.U32();
  uint64_t weightSize = current ? kWeightSize : kOldWeightSize;
  // Comes before the resizes, so a damaged count is refused before it can drive a huge allocation.
  // Two bones, three vertices and four current weights need 232 + 8 + 128 = 368 bytes.
  if (SizeAdd(SizeMul(kBoneSize, nb), SizeMul(2, nv + 1), SizeMul(weightSize, nw)) > r.Remaining()) return Refuse(*this, "counts exceed the file");
  if (nv != meshVertexCount) return Refuse(*this, "vertex count is not the mesh's");
  vBones.resize(nb);
  for (size_t i = 0; i < vBones.size(); ++i) {
    SkinBone& b = vBones[i];
    ReadTransform(r, b.bindLocal);
    b.iParent = r.I32();
    r.Bytes(b.szName, SkinBone::kNameSize);
    b.szName[SkinBone::kNameSize - 1] = '\0';
    b.uNameId = r.U32();
    // Parents come before children and bone 0 is the only root, so poses
    // can be computed in array order.
    bool ordered = i == 0 ? b.iParent == -1 : (b.iParent >= 0 && uint64_t(b.iParent) < i);
    if (!ordered) return Refuse(*this, "a bone's parent does not come before it");
  }
  uVertexCount = uint32_t(nv);
  vWeightStart.resize(nv + 1);
  for (size_t v = 0; v <= nv; ++v) {
    vWeightStart[v] = r.U16();
    // A falling start would make GetVertexWeightCount wrap to a huge number.
    if (v > 0 && vWeightStart[v] < vWeightStart[v - 1]) return Refuse(*this, "weight runs out of order");
  }
  if (vWeightStart[0] != 0 || vWeightStart[nv] != nw) return Refuse(*this, "weight runs do not cover the weights");
  vWeights.resize(nw);
  for (SkinWeight& k : vWeights) {
    k.uBone = r.U16();
    if (current) {
      k.uPad = r.U16();
      k.normal.x = r.F32(), k.normal.y = r.F32(), k.normal.z = r.F32();
    } else {
      uint16_t packed = r.U16();
      // The packed value indexes the normal table, so it is tested before the lookup.
      if (packed >= kNormalTableSize) return Refuse(*this, "packed normal outside the table");
      k.normal = GetTableNormal(packed);
    }
    for (float& f : k.afCarried) f = r.F32();
    k.fWeight = r.F32();
    if (k.uBone >= nb) return Refuse(*this, "weight names a missing bone");
  }
  if (!r.Ok()) return Refuse(*this, "truncated");
  ComputeInverseBindPoses();
  return true;
}

void SkinData::ComputeInverseBindPoses() {
  vInverseBind.clear();
  vInverseBind.reserve(vBones.size());
  TTransform identity = TTransform::Identity();
  for (const SkinBone& bone : vBones) {
    TTransform parent = identity;
    // The parent's bind pose is recovered by inverting its stored inverse, which is already in the
    // array because parents come before children. A root composes onto identity.
    if (bone.iParent >= 0 && size_t(bone.iParent) < vInverseBind.size())
      vInverseBind[size_t(bone.iParent)].GetRelative(parent, identity);
    TTransform bind;
    parent.Compose(bind, bone.bindLocal);
    TMatrix4 m, adj;
    bind.ToMatrix4(m);
    m.Adjugate(adj);
    float det = m.Determinant();
    // A determinant close to zero leaves the adjugate undivided instead of dividing by almost
    // nothing.
    if (!(det >= -0.000005f && det <= 0.0000005f))
      for (float& e : adj.m) e /= det;
    TTransform inv;
    for (int row = 0; row < 3; ++row) inv.rot.rows[row].Set(adj.At(row, 0), adj.At(row, 1), adj.At(row, 2));
    inv.origin.Set(adj.At(3, 0), adj.At(3, 1), adj.At(3, 2));
    vInverseBind.push_back(inv);
  }
}

int SkinData::FindBone(const char* name, uint32_t nameId) const {
  for (size_t i = 0; i < vBones.size(); ++i)
    if (vBones[i].uNameId == nameId && std::strncmp(vBones[i].szName, name, SkinBone::kNameSize) == 0) return int(i);
  return -1;
}

int SkinData::FindBoneInPalette(int32_t bone, uint32_t p) const {
  if (p >= vPalettes.size()) return -1;
  // Returns the bone's place within palette p, searching no further than the shorter of the
  // palette limit and the palette itself.
  for (int32_t i = 0; i < iPaletteSize && size_t(i) < vPalettes[p].size(); ++i)
    if (vPalettes[p][size_t(i)] == bone) return i;
  return -1;
}

bool SkinData::DuplicateVertex(uint32_t source) {
  if (source >= uVertexCount) return false;
  uint32_t count = GetVertexWeightCount(source);
  // The new run end is stored as a u16, so the total may not pass 65535.
  if (vWeights.size() + count > 0xffff) return false;
  uint32_t start = vWeightStart[source];
  // The copies go at the end, where the old last entry of vWeightStart already points. Starts {0,
  // 2, 3} with vertex 0 duplicated become {0, 2, 3, 5}.
  for (uint32_t k = 0; k < count; ++k) vWeights.push_back(vWeights[start + k]);
  vWeightStart.push_back(uint16_t(vWeights.size()));
  ++uVertexCount;
  return true;
}
