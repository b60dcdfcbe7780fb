/*
 * Converts a crowd type's sprite set to and from its file images and picks the record to draw for
 * a seat. Loading reads the files and then parses them into a local set, which reaches the caller
 * only after all checks pass. Saving needs the materials pack built first, then the set
 * serialized, then the images written. Selection does no checks of its own and relies on a set
 * that holds frames.
 */
#include "game/match/audience/CrowdSpriteSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "platform/PlatformFile.h"

// Needs 56 readable bytes at p: page at 0, time at 4, six reserved words from 8, rectangle from 32
// and anchor from 48. Write uses the same offsets, so the two must change together.
void SpriteFrameRecord::Read(const uint8_t* p) {
  uPage = ReadU32(p);
  fTime = ReadF32(p + 4);
  for (int i = 0; i < 6; ++i) auReserved[i] = ReadU32(p + 8 + 4 * i);
  fX0 = ReadF32(p + 32);
  fY0 = ReadF32(p + 36);
  fX1 = ReadF32(p + 40);
  fY1 = ReadF32(p + 44);
  fAnchorX = ReadF32(p + 48);
  fAnchorY = ReadF32(p + 52);
}

void SpriteFrameRecord::Write(uint8_t* p) const {
  WriteU32(p, uPage);
  WriteF32(p + 4, fTime);
  // The reserved words are carried through unread, so loading and saving a set keeps them.
  for (int i = 0; i < 6; ++i) WriteU32(p + 8 + 4 * i, auReserved[i]);
  WriteF32(p + 32, fX0);
  WriteF32(p + 36, fY0);
  WriteF32(p + 40, fX1);
  WriteF32(p + 44, fY1);
  WriteF32(p + 48, fAnchorX);
  WriteF32(p + 52, fAnchorY);
}

void CrowdSpriteSet::Clear() {
  uFrameCount = 0;
  for (auto& d : aDirections) d.Set(0, 0, 0);
  for (auto& t : avTables) t.clear();
  vMaterials.clear();
  vPages.clear();
  sMaterialsFile.clear();
}

std::string CrowdSpriteFolder(const std::string& levelFolder, int typeIndex) {
  std::string folder = levelFolder;
  // The separator is added only when missing, and an empty level folder stays a relative path.
  // "levels/a" with type 3 gives "levels/a/audience/sprites/3/"; the closing slash matters because
  // file names are appended directly.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "audience/sprites/" + std::to_string(typeIndex) + "/";
}

std::string CrowdDirectionFileName(int direction) { return "Direction" + std::to_string(direction) + ".dat"; }

namespace {

bool Finite(float f) { return std::isfinite(f); }

// The pack's entries, each inside the file; page p must be entry p.
bool ParseMaterials(const std::vector<uint8_t>& mob, std::vector<CrowdPageEntry>& pages) {
  pages.clear();
  if (mob.size() < kPackHeaderSize) {
    DebugPrintf("Crowd sprites: materials pack of %zu bytes has no header.\n", mob.size());
    return false;
  }
  uint32_t version = ReadU32(mob.data());
  uint32_t count = ReadU32(mob.data() + 4);
  if (version != kCrowdPackVersion) {
    DebugPrintf("Crowd sprites: materials pack version %u refused.\n", version);
    return false;
  }
  // A pack without pages is refused too, as no record could name a valid page. The page limit is
  // tested before the table size, which keeps the product small.
  if (count == 0 || count > static_cast<uint32_t>(kCrowdMaxPages) ||
      kPackHeaderSize + size_t(count) * kPackEntrySize > mob.size()) {
    DebugPrintf("Crowd sprites: materials pack page count %u does not fit its %zu bytes.\n", count, mob.size());
    return false;
  }
  const size_t tableEnd = kPackHeaderSize + size_t(count) * kPackEntrySize;
  for (uint32_t p = 0; p < count; ++p) {
    const uint8_t* e = mob.data() + kPackHeaderSize + size_t(p) * kPackEntrySize;
    uint32_t index = ReadU32(e + 64), offset = ReadU32(e + 68), size = ReadU32(e + 72);
    // The size is compared with what is left after the offset, since a 32-bit offset plus size
    // could wrap. In a pack of 1000 bytes, offset 900 with size 200 fails because only 100 remain.
    // Testing the offset first keeps that subtraction from going below zero.
    if (index != p || offset < tableEnd || size < 2 || offset > mob.size() || size > mob.size() - offset) {
      DebugPrintf("Crowd sprites: materials entry %u (index %u, offset %u, size %u) lies outside the pack.\n", p,
                  index, offset, size);
      return false;
    }
    pages.push_back({offset, size});
  }
  return true;
}

bool RecordUsable(const SpriteFrameRecord& r, size_t pageCount) {
  if (r.uPage >= pageCount) return false;
  const float hi = static_cast<float>(kCrowdPageSize);
  // The time has no range test below, so this is its only check against a NaN or infinity.
  if (!Finite(r.fTime) || !Finite(r.fX0) || !Finite(r.fY0) || !Finite(r.fX1) || !Finite(r.fY1) ||
      !Finite(r.fAnchorX) || !Finite(r.fAnchorY))
    return false;
  // Far edges are exclusive, so 256 is still on the page, and an empty rectangle passes because
  // blank views are stored that way. Anchors may lie off the page, up to 1024 texels either way.
  return r.fX0 >= 0.0f && r.fY0 >= 0.0f && r.fX1 >= r.fX0 && r.fY1 >= r.fY0 && r.fX1 <= hi && r.fY1 <= hi &&
         std::fabs(r.fAnchorX) <= 4.0f * hi && std::fabs(r.fAnchorY) <= 4.0f * hi;
}

}  // namespace

bool ParseCrowdSpriteSet(const CrowdSpriteFiles& files, CrowdSpriteSet& out) {
  out.Clear();
  if (files.vFrames.size() != kFramesFileSize) {
    DebugPrintf("Crowd sprites: frame file of %zu bytes, %zu expected.\n", files.vFrames.size(), kFramesFileSize);
    return false;
  }
  uint32_t frames = ReadU32(files.vFrames.data());
  if (frames == 0) {
    DebugPrintf("Crowd sprites: the set has no frames.\n");
    return false;
  }
  // Table sizes are settled before any table is allocated, so a false frame count in the file
  // cannot ask for more records than the files hold.
  for (int d = 0; d < kCrowdDirections; ++d) {
    const std::vector<uint8_t>& table = files.aDirections[d];
    // Compared by division so that a huge count cannot wrap the product.
    if (table.size() % kSpriteFrameRecordSize != 0 || table.size() / kSpriteFrameRecordSize != frames) {
      DebugPrintf("Crowd sprites: direction %d holds %zu bytes, not %u frames.\n", d, table.size(), frames);
      return false;
    }
  }
  std::vector<CrowdPageEntry> pages;
  // The pages come before the records because each record's page index is checked against their
  // count.
  if (!ParseMaterials(files.vMaterials, pages)) return false;

  CrowdSpriteSet set;
  for (int d = 0; d < kCrowdDirections; ++d) {
    // Vectors follow the 4-byte frame count at 12 bytes each, so direction 2 starts at byte 28.
    const uint8_t* v = files.vFrames.data() + 4 + 12 * d;
    set.aDirections[d].Set(ReadF32(v), ReadF32(v + 4), ReadF32(v + 8));
    if (!Finite(set.aDirections[d].x) || !Finite(set.aDirections[d].y) || !Finite(set.aDirections[d].z)) {
      DebugPrintf("Crowd sprites: direction vector %d is not a number.\n", d);
      return false;
    }
    std::vector<SpriteFrameRecord>& table = set.avTables[d];
    table.resize(frames);
    for (uint32_t f = 0; f < frames; ++f) {
      table[f].Read(files.aDirections[d].data() + size_t(f) * kSpriteFrameRecordSize);
      if (!RecordUsable(table[f], pages.size())) {
        DebugPrintf("Crowd sprites: direction %d frame %u names page %u or a rectangle off the page.\n", d, f,
                    table[f].uPage);
        return false;
      }
    }
  }
  set.uFrameCount = frames;
  set.vMaterials = files.vMaterials;
  set.vPages = std::move(pages);
  // Taken only now, so each failure above leaves the caller's set as cleared at the top.
  out = std::move(set);
  return true;
}

namespace {

bool ReadOne(const std::string& name, std::vector<uint8_t>& out) { return LoadFileRange(name, out, 0, -1); }

}  // namespace

bool LoadFileRange(const std::string& name, std::vector<uint8_t>& out, uint64_t offset, int64_t max) {
  out.clear();
  if (name.empty()) return false;
  plat::CFile file;
  if (!file.Open(name, plat::FileMode::Read)) {
    LogFileLoadError(name);
    return false;
  }
  int64_t size = file.Size();
  // A seek past the end would leave a negative count to read.
  if (size < 0 || offset > uint64_t(size) || !file.Seek(int64_t(offset))) {
    DebugPrintf("Bad Seek Position! %s, %llu\n", name.c_str(), static_cast<unsigned long long>(offset));
    return false;
  }
  uint64_t left = uint64_t(size) - offset;
  // A negative max means the rest of the file. With 100 bytes and offset 40, a max of 50 reads 50
  // and a max of 80 reads the remaining 60.
  uint64_t count = max < 0 ? left : std::min<uint64_t>(left, uint64_t(max));
  out.resize(size_t(count));
  // Nothing left to read counts as success with an empty buffer, as for an offset exactly at the
  // end. A short read drops the partial data.
  if (count && file.Read(out.data(), size_t(count)) != int64_t(count)) {
    out.clear();
    LogFileLoadError(name);
    return false;
  }
  return true;
}

bool ReadCrowdSpriteFiles(const std::string& folder, CrowdSpriteFiles& out) {
  // The folder must end in a separator. Reading stops at the first file that fails, so the later
  // images are not filled.
  bool ok = ReadOne(folder + "Frames.dat", out.vFrames);
  for (int d = 0; d < kCrowdDirections && ok; ++d) ok = ReadOne(folder + CrowdDirectionFileName(d), out.aDirections[d]);
  if (ok) ok = ReadOne(folder + "materials.mob", out.vMaterials);
  return ok;
}

bool LoadCrowdSpriteSet(const std::string& folder, CrowdSpriteSet& out) {
  out.Clear();
  CrowdSpriteFiles files;
  if (!ReadCrowdSpriteFiles(folder, files)) return false;
  if (ParseCrowdSpriteSet(files, out)) {
    // Set after parsing, because the parser replaces the whole set and would wipe the name.
    out.sMaterialsFile = folder + "materials.mob";
    return true;
  }
  DebugPrintf("Crowd sprites in %s refused; that crowd type stays empty.\n", folder.c_str());
  return false;
}

// Limits are the caller's duty: ParseMaterials later refuses a pack unless it has 1 to 50 pages
// with records of at least 2 bytes.
void BuildCrowdMaterials(const std::vector<std::vector<uint8_t>>& pageRecords, CrowdSpriteSet& set) {
  const size_t count = pageRecords.size();
  std::vector<uint8_t>& mob = set.vMaterials;
  // Header and entry table are reserved first, so the buffer's size is already the file offset of
  // the next record appended.
  mob.assign(kPackHeaderSize + count * kPackEntrySize, 0);
  WriteU32(mob.data(), kCrowdPackVersion);
  WriteU32(mob.data() + 4, static_cast<uint32_t>(count));
  set.vPages.clear();
  for (size_t p = 0; p < count; ++p) {
    uint32_t offset = static_cast<uint32_t>(mob.size());
    uint32_t size = static_cast<uint32_t>(pageRecords[p].size());
    // Fetched anew for each page, since the insert below may move the buffer and leave an older
    // pointer dangling.
    uint8_t* e = mob.data() + kPackHeaderSize + p * kPackEntrySize;
    // The name fills at most 64 bytes including its terminator; the rest of the field stays zero
    // from the assign.
    std::snprintf(reinterpret_cast<char*>(e), 64, "Texture%zu.map", p);
    WriteU32(e + 64, static_cast<uint32_t>(p));
    WriteU32(e + 68, offset);
    WriteU32(e + 72, size);
    mob.insert(mob.end(), pageRecords[p].begin(), pageRecords[p].end());
    set.vPages.push_back({offset, size});
  }
}

void SerializeCrowdSpriteSet(const CrowdSpriteSet& set, CrowdSpriteFiles& out) {
  out.vFrames.assign(kFramesFileSize, 0);
  WriteU32(out.vFrames.data(), set.uFrameCount);
  for (int d = 0; d < kCrowdDirections; ++d) {
    uint8_t* v = out.vFrames.data() + 4 + 12 * d;
    WriteF32(v, set.aDirections[d].x);
    WriteF32(v + 4, set.aDirections[d].y);
    WriteF32(v + 8, set.aDirections[d].z);
    out.aDirections[d].assign(size_t(set.uFrameCount) * kSpriteFrameRecordSize, 0);
    // The file always holds uFrameCount records, as the parser demands. A shorter table leaves
    // zero bytes for the missing ones, and surplus records are not written.
    for (uint32_t f = 0; f < set.uFrameCount && f < set.avTables[d].size(); ++f)
      set.avTables[d][f].Write(out.aDirections[d].data() + size_t(f) * kSpriteFrameRecordSize);
  }
  // Copied as it stands, so BuildCrowdMaterials must have run before.
  out.vMaterials = set.vMaterials;
}

namespace {

bool CreateFolders(const std::string& folder) {
  std::string path;
  for (size_t i = 0; i < folder.size(); ++i) {
    char c = folder[i] == '\\' ? '/' : folder[i];
    path += c;
    // Each prefix is made in turn: "a/b/" makes "a/" and then "a/b/". The size test skips a lone
    // leading slash, the root.
    if (c == '/' && path.size() > 1 && !plat::DirectoryExists(path)) plat::CreateDirectory(path);
  }
  if (!plat::DirectoryExists(path)) plat::CreateDirectory(path);
  return plat::DirectoryExists(path);
}

bool WriteOne(const std::string& name, const std::vector<uint8_t>& data) {
  if (plat::WriteWholeFileAtomic(name, data.data(), data.size())) return true;
  DebugPrintf("Error Creating File: '%s' - Check Path and File Attributes!\n", name.c_str());
  return false;
}

}  // namespace

bool SaveCrowdSpriteFiles(const std::string& folder, const CrowdSpriteFiles& files) {
  CreateFolders(folder);
  bool ok = WriteOne(folder + "materials.mob", files.vMaterials);
  ok = WriteOne(folder + "Frames.dat", files.vFrames) && ok;
  // The write stands before "&& ok" so that every file is still tried after one has failed.
  for (int d = 0; d < kCrowdDirections; ++d) ok = WriteOne(folder + CrowdDirectionFileName(d), files.aDirections[d]) && ok;
  return ok;
}

int SelectSpriteDirection(const CrowdSpriteSet& set, const TVector3& v) {
  int best = 0;
  float bestDistance = 0.0f;
  for (int d = 0; d < kCrowdDirections; ++d) {
    // Squared distances order the same way as distances, so no root is needed. The strict
    // comparison below keeps the lower index on a tie.
    float dist = (set.aDirections[d] - v).LengthSquared();
    if (d == 0 || dist < bestDistance) {
      best = d;
      bestDistance = dist;
    }
  }
  return best;
}

const SpriteFrameRecord& SelectSpriteFrame(const CrowdSpriteSet& set, const TTransform& seat, const CameraView& view,
                                           int frame) {
  TVector3 v;
  // Only the seat's rotation goes in, so its position does not affect the choice of direction.
  view.view.InverseTransformVector(v, seat.rot.rows[0]);
  int d = SelectSpriteDirection(set, v);
  int last = static_cast<int>(set.uFrameCount) - 1;
  // With 10 frames, -3 becomes 0 and 12 becomes 9. An empty set would make last -1 and leave no
  // record to return.
  int f = frame < 0 ? 0 : (frame > last ? last : frame);
  return set.avTables[d][static_cast<size_t>(f)];
}
