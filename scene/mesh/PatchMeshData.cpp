/*
 * Turns the patch block of a mesh into stored bytes and back, field by field in one order that
 * Write and Read share, so a change to one needs the same change in the other and in the size
 * constants. Read weighs the counts before it allocates and checks patches and sections as they
 * arrive. Each refusal empties the object, so a caller gets either a whole block or an empty one.
 */
#include "scene/mesh/PatchMeshData.h"

#include "core/DebugLog.h"
#include "core/math/Checked.h"

namespace {
// Stored bytes, not sizeof: the header is 4 + 24 + 16 = 44, a patch 4 + 2 + 1 + 1 + 8 + 4 + 2 + 4
// + 2 = 28.
constexpr uint64_t kHeaderSize = 44, kControlSize = 20, kPatchSize = 28, kTextureSize = 8, kSectionSize = 52,
                   kItemSize = 36;

void ReadBox(CByteReader& r, TAabb& b) {
  b.min.x = r.F32(), b.min.y = r.F32(), b.min.z = r.F32();
  b.max.x = r.F32(), b.max.y = r.F32(), b.max.z = r.F32();
}
void WriteBox(CByteWriter& w, const TAabb& b) {
  w.F32(b.min.x), w.F32(b.min.y), w.F32(b.min.z);
  w.F32(b.max.x), w.F32(b.max.y), w.F32(b.max.z);
}
// The reset also destroys the vectors that Read's loops are walking, so Read has to return at
// once.
bool Refuse(PatchMeshData& p, const char* why) {
  DebugPrintf("ShadedMesh: Patch block refused: %s\n", why);
  p = PatchMeshData();
  return false;
}
}  // namespace

// Must equal what Write emits: a section with two items adds 52 + 72 = 124 bytes.
uint64_t PatchMeshData::GetSerializedSize() const {
  uint64_t items = 0;
  for (const PatchSection& s : vSections) items += s.vItems.size();
  return kHeaderSize + kControlSize * vControl.size() + kPatchSize * vPatches.size() +
         kTextureSize * vTextureEntries.size() + kSectionSize * vSections.size() + kItemSize * items;
}

void PatchMeshData::Write(CByteWriter& w) const {
  w.U32(uKept);
  WriteBox(w, bounds);
  w.U32(uint32_t(vControl.size()));
  w.U32(uint32_t(vPatches.size()));
  w.U32(uint32_t(vTextureEntries.size()));
  w.U32(uint32_t(vSections.size()));
  for (const PatchControlVertex& c : vControl) {
    w.F32(c.position.x), w.F32(c.position.y), w.F32(c.position.z), w.F32(c.u), w.F32(c.v);
  }
  for (const PatchRecord& p : vPatches) {
    w.U32(p.uFirst);
    w.U16(p.uRowLength);
    w.U8(p.uFlags);
    w.U8(p.uSharedSides);
    for (uint16_t n : p.auNeighbour) w.U16(n);
    for (uint8_t o : p.auLevelOffset) w.U8(o);
    w.U16(p.uTextureEntry);
    for (uint8_t b : p.auBend) w.U8(b);
    w.U16(p.uReserved);
  }
  for (const PatchTextureEntry& t : vTextureEntries) {
    w.U16(t.uUnused);
    for (uint16_t s : t.auSlots) w.U16(s);
  }
  for (const PatchSection& s : vSections) {
    WriteBox(w, s.box);
    w.U32(s.uFirstFace);
    w.U32(s.uEndFace);
    w.U32(s.auUnused[0]);
    w.U32(s.auUnused[1]);
    // In memory these were a vector's begin, end and capacity; only the
    // difference is read back.
    uint32_t bytes = uint32_t(kItemSize * s.vItems.size());
    w.U32(0);
    w.U32(bytes);
    w.U32(bytes);
    for (const auto& item : s.vItems) w.Bytes(item.data(), item.size());
  }
}

bool PatchMeshData::Read(CByteReader& r, uint32_t meshFaceCount) {
  *this = PatchMeshData();
  if (!r.Has(kHeaderSize)) return Refuse(*this, "truncated header");
  uKept = r.U32();
  ReadBox(r, bounds);
  uint64_t nv = r.U32(), np = r.U32(), nt = r.U32(), ns = r.U32();
  // The counts come straight from the file, so a huge one is refused here before a resize can try
  // to allocate it. Section items are not in this sum, since their number is known only per
  // section; hence the further checks in the section loop.
  if (SizeAdd(SizeMul(kControlSize, nv), SizeMul(kPatchSize, np), SizeMul(kTextureSize, nt), SizeMul(kSectionSize, ns)) >
      r.Remaining())
    return Refuse(*this, "counts exceed the file");
  vControl.resize(nv);
  for (PatchControlVertex& c : vControl) {
    c.position.x = r.F32(), c.position.y = r.F32(), c.position.z = r.F32();
    c.u = r.F32(), c.v = r.F32();
  }
  vPatches.resize(np);
  for (PatchRecord& p : vPatches) {
    p.uFirst = r.U32();
    p.uRowLength = r.U16();
    p.uFlags = r.U8();
    p.uSharedSides = r.U8();
    for (uint16_t& n : p.auNeighbour) n = r.U16();
    for (uint8_t& o : p.auLevelOffset) o = r.U8();
    p.uTextureEntry = r.U16();
    for (uint8_t& b : p.auBend) b = r.U8();
    p.uReserved = r.U16();
    // A patch uses 4 × 4 control vertices, the last at uFirst + 3 + 3 × uRowLength. With uFirst 0
    // and row length 4 that is 15, so 16 vertices just suffice. The 64-bit sum keeps a uFirst near
    // 2^32 from wrapping to a small index.
    if (uint64_t(p.uFirst) + 3 + 3ull * p.uRowLength >= nv) return Refuse(*this, "patch beyond its control vertices");
    if (p.uTextureEntry != 0xffff && p.uTextureEntry >= nt) return Refuse(*this, "missing texture entry");
    // A side's segments are 2^offset and never more than 16.
    for (uint8_t o : p.auLevelOffset)
      if (o > 4) return Refuse(*this, "side level offset above 4");
    for (uint16_t n : p.auNeighbour)
      if (n != kBorder && n != kSpecialEdge && n >= np) return Refuse(*this, "missing neighbour");
  }
  vTextureEntries.resize(nt);
  for (PatchTextureEntry& t : vTextureEntries) {
    t.uUnused = r.U16();
    for (uint16_t& s : t.auSlots) s = r.U16();
  }
  vSections.resize(ns);
  for (PatchSection& s : vSections) {
    if (!r.Has(kSectionSize)) return Refuse(*this, "truncated section");
    ReadBox(r, s.box);
    s.uFirstFace = r.U32();
    s.uEndFace = r.U32();
    s.auUnused[0] = r.U32();
    s.auUnused[1] = r.U32();
    uint32_t begin = r.U32(), end = r.U32();
    r.U32();
    if (s.uFirstFace > s.uEndFace || s.uEndFace > meshFaceCount) return Refuse(*this, "section faces outside the mesh");
    // Only the difference of the two words counts: 0 and 72 give two items, equal words give none.
    if (end < begin || (end - begin) % kItemSize != 0) return Refuse(*this, "bad section item range");
    uint64_t items = (end - begin) / kItemSize;
    if (SizeMul(items, kItemSize) > r.Remaining()) return Refuse(*this, "section items exceed the file");
    s.vItems.resize(items);
    for (auto& item : s.vItems) r.Bytes(item.data(), item.size());
  }
  return r.Ok() ? true : Refuse(*this, "truncated");
}
