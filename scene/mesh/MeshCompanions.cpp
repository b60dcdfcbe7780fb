/*
 * Reads two kinds of data that accompany a mesh, grid cells and sound records, and decides when a
 * sound is due during a clip. Both readers check stored counts against the bytes left before
 * sizing their vectors, and a refused input leaves the result empty. The sound triggers reach the
 * sound system through one shared set of hooks, each of which may be unset.
 */
#include "scene/mesh/MeshCompanions.h"

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/math/Checked.h"

namespace {
MeshSoundHooks gSoundHooks;

// Resetting the grid also destroys the cell being filled, so a caller must return at once and
// touch no reference into it.
bool RefuseGrid(MeshGridData& g, const char* why) {
  DebugPrintf("ShadedMesh: Grid data refused: %s\n", why);
  g = MeshGridData();
  return false;
}
}  // namespace

bool MeshGridData::Read(const uint8_t* data, size_t size) {
  *this = MeshGridData();
  CByteReader r(data, size);
  if (!r.Has(28)) return RefuseGrid(*this, "truncated header");
  uVersion = r.U32();
  uCountA = r.U32();
  uCountB = r.U32();
  for (uint32_t& k : auKept) k = r.U32();
  const uint64_t cells = SizeMul(uCountA, uCountB);
  // Every cell has at least its six words.
  if (SizeMul(cells, 24) > r.Remaining()) return RefuseGrid(*this, "cell count exceeds the file");
  // Size of one 16-byte-class record as stored: version 1 packs it into four 16-bit words, other
  // versions use 16 bytes with padding.
  const uint64_t size16 = uVersion == 1 ? 8 : 16;
  vCells.resize(cells);
  for (MeshGridCell& c : vCells) {
    if (!r.Has(24)) return RefuseGrid(*this, "truncated cell");
    for (uint32_t& v : c.auValues) v = r.U32();
    uint64_t p = r.U32(), q = r.U32(), n = r.U32();
    if (SizeAdd(SizeMul(size16, p), SizeMul(32, q), SizeMul(12, n)) > r.Remaining()) return RefuseGrid(*this, "cell counts exceed the file");
    c.vRecords16.resize(p);
    for (MeshGridRecord16& rec : c.vRecords16) {
      if (uVersion == 1) {
        uint16_t a = r.U16(), b = r.U16(), cc = r.U16(), d = r.U16();
        // Version 1 stores the fourth value as an end relative to nothing; subtracting the third
        // turns it into a length, so 10 and 14 give 4.
        rec.uA = a, rec.uB = b, rec.uC = cc, rec.uD = uint16_t(d - cc);
      } else {
        rec.uA = r.U16(), rec.uPad0 = r.U16(), rec.uB = r.U32(), rec.uC = r.U32();
        rec.uD = r.U16(), rec.uPad1 = r.U16();
      }
    }
    c.vRecords32.resize(q);
    for (auto& rec : c.vRecords32) r.Bytes(rec.data(), rec.size());
    c.vListRecords.resize(n);
    uint64_t listWords = 0, lists = 0;
    for (MeshGridListRecord& rec : c.vListRecords) {
      rec.uList = r.U32(), rec.uListCount = r.U32(), rec.uListLength = r.U32();
      lists = SizeAdd(lists, rec.uListCount);
      listWords = SizeAdd(listWords, SizeMul(rec.uListCount, rec.uListLength));
    }
    // Each list takes its words plus one byte in the array that follows: a record with 2 lists of
    // 3 words needs 24 + 2 bytes. The byte also bounds the number of lists of length 0.
    if (SizeAdd(SizeMul(4, listWords), lists) > r.Remaining()) return RefuseGrid(*this, "lists exceed the file");
    c.vLists.reserve(lists);
    for (const MeshGridListRecord& rec : c.vListRecords)
      for (uint32_t k = 0; k < rec.uListCount; ++k) {
        std::vector<uint32_t>& list = c.vLists.emplace_back(rec.uListLength);
        for (uint32_t& w : list) w = r.U32();
      }
    c.vListBytes.resize(lists);
    if (lists > 0) r.Bytes(c.vListBytes.data(), c.vListBytes.size());
    for (const MeshGridListRecord& rec : c.vListRecords) {
      // List numbers count within the cell, across all its records, so a cell that has records but
      // no lists is refused.
      if (rec.uList >= lists) return RefuseGrid(*this, "a record names a missing list");
      c.vNamedList.push_back(int32_t(rec.uList));
    }
  }
  return r.Ok() ? true : RefuseGrid(*this, "truncated");
}

// Cuts everything before the first "data" in any letter case: "x/Data/a.wav" becomes "Data/a.wav".
// The match may lie inside a longer word, and a path without one stays whole.
void MeshSoundRecord::TrimPathToData(std::vector<MeshSoundRecord>& records) {
  for (MeshSoundRecord& rec : records) {
    const std::string& p = rec.sPath;
    for (size_t i = 0; i + 4 <= p.size(); ++i) {
      auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); };
      if (lower(p[i]) == 'd' && lower(p[i + 1]) == 'a' && lower(p[i + 2]) == 't' && lower(p[i + 3]) == 'a') {
        rec.sPath.erase(0, i);
        break;
      }
    }
  }
}

bool MeshSoundRecord::ReadFile(const uint8_t* data, size_t size, std::vector<MeshSoundRecord>& out) {
  out.clear();
  CByteReader r(data, size);
  if (!r.Has(8)) {
    DebugPrintf("ShadedMesh: Sound list truncated.\n");
    return false;
  }
  // Read only to step over the word; the one closing each record is skipped the same way.
  r.U32();
  uint64_t n = r.U32();
  if (SizeMul(n, kRecordSize) > r.Remaining()) {
    DebugPrintf("ShadedMesh: Sound list count %u exceeds the file.\n", unsigned(n));
    return false;
  }
  out.resize(n);
  for (MeshSoundRecord& rec : out) {
    rec.sPath = r.FixedString(kPathSize);
    rec.sClip = r.FixedString(kClipSize);
    rec.fTriggerTime = r.F32();
    rec.uLoop = r.U8();
    rec.uRangeSwitch = r.U8();
    rec.uReserved = r.U16();
    rec.fVolume = r.F32();
    rec.fOrthoRange = r.F32();
    rec.fRange = r.F32();
    r.U32();
  }
  return true;
}

void SetMeshSoundHooks(const MeshSoundHooks& hooks) { gSoundHooks = hooks; }

// The handle is reset even when no stop hook is set, so a second call does nothing.
void MeshSoundTrigger::Release() {
  if (iSoundHandle != -1 && gSoundHooks.pfnStopSound) gSoundHooks.pfnStopSound(iSoundHandle);
  iSoundHandle = -1;
}

// Reports the moment the clip time crosses the trigger time; starting the sound and storing its
// handle is left to the caller. With a trigger at 0.5, times 0.4, 0.6, 0.7 give true only at 0.6.
bool MeshSoundTrigger::Update(const char* clipName, float clipTime) {
  if (!pRecord || !clipName || pRecord->sClip != clipName) return false;
  if (iSoundHandle != -1 && gSoundHooks.pfnIsSoundActive && gSoundHooks.pfnIsSoundActive(iSoundHandle)) {
    // The time is followed while the sound plays, so a crossing in that span is not reported
    // afterwards.
    fLastClipTime = clipTime;
    return false;
  }
  // A step back of more than 0.1 counts as a restart and arms the trigger again; −1 lies below 0,
  // so a trigger at time 0 can fire too. Smaller steps back are not treated as a restart.
  if (clipTime < fLastClipTime - 0.1f) fLastClipTime = -1.0f;
  if (clipTime >= pRecord->fTriggerTime && fLastClipTime < pRecord->fTriggerTime) {
    fLastClipTime = clipTime;
    return true;
  }
  fLastClipTime = clipTime;
  return false;
}
