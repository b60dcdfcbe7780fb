/*
 * Reads and rewrites the saved-team file as one block of bytes: an operation loads the whole file,
 * addresses records by number as fixed-size slices, and a change writes the whole array back.
 * SaveTeam and DeleteSavedTeam take the cross-process lock before they read, so another game's
 * save cannot fall between their read and their write; lookups and listings take no lock. Records
 * are never moved, so a team keeps its number until it is deleted, after which a later save can
 * put another team in that place.
 */
#include "game/rules/season/TeamsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Crc32.h"
#include "core/DebugLog.h"
#include "game/rules/season/TeamRoster.h"
#include "platform/PlatformFile.h"
#include "platform/instance/SingleInstance.h"

namespace {

constexpr size_t kRecord = TeamRecord::kStoredSize;

bool ReadFile(const char* file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!plat::FileExists(file)) return false;
  return plat::ReadWholeFile(file, bytes);
}

// Integer division leaves out an unfinished tail: 4000 bytes hold 2 whole records (3494 bytes),
// and the other 506 are ignored until a save that appends overwrites them.
size_t WholeRecords(const std::vector<uint8_t>& bytes) { return bytes.size() / kRecord; }

// Does no range check; n must be below WholeRecords(bytes).
const uint8_t* RecordAt(const std::vector<uint8_t>& bytes, size_t n) { return bytes.data() + n * kRecord; }

bool IsDeleted(const uint8_t* rec) { return rec[TeamRecord::kDeletedOffset] != 0; }

// The stored name field, cut at its terminator or at 25 characters.
std::string StoredName(const uint8_t* rec) {
  // A name that fills the field has no terminator, so the scan is bounded by the field size as
  // well.
  const char* p = reinterpret_cast<const char*>(rec + TeamRecord::kNameOffset);
  size_t len = 0;
  while (len < TeamRecord::kNameSize && p[len]) ++len;
  return std::string(p, len);
}

// The first live record of that name, or -1.
int FindLiveRecord(const std::vector<uint8_t>& bytes, const std::string& name) {
  // The checksum plays no part here, so saving under the name of a damaged live record replaces
  // that record.
  for (size_t n = 0; n < WholeRecords(bytes); ++n) {
    const uint8_t* rec = RecordAt(bytes, n);
    if (!IsDeleted(rec) && StoredName(rec) == name) return static_cast<int>(n);
  }
  return -1;
}

uint32_t StoredChecksum(const uint8_t* rec) {
  // A record is an odd 1747 bytes long, so this field often starts at an unaligned address and
  // must not be read through a uint32_t pointer.
  CByteReader r(rec + TeamRecord::kChecksumOffset, 4);
  return r.U32();
}

bool WriteFile(const char* file, const std::vector<uint8_t>& bytes) {
  if (!plat::WriteWholeFileAtomic(file, bytes.data(), bytes.size())) {
    // Copied at once, because the logging calls below may change errno.
    const int code = errno;
    LogFileCreateError(file);
    DebugPrintf("SarvokWorld: %s was not written: %s.\n", file, std::strerror(code));
    return false;
  }
  return true;
}

// A whole, live record with a matching checksum.
bool IsLoadable(const uint8_t* rec) { return !IsDeleted(rec) && TeamRecord::ComputeChecksum(rec) == StoredChecksum(rec); }

// Held for one save or delete. The lock goes with its process, so a crash
// leaves no stale lock behind.
bool LockFile(plat::CSingleInstance& lock, const char* file) {
  if (lock.Acquire()) return true;
  DebugPrintf("SarvokWorld: %s is in use by another running game; it was not changed.\n", file);
  return false;
}

}  // namespace

std::string TeamsFileLockName(const char* file) {
  std::string path = plat::ResolvePath(file);
  // Games started from different directories must agree on the name of one file, so a path still
  // relative is made absolute before hashing: data/teams.dat under /game becomes
  // /game/data/teams.dat.
  if (path.empty() || path[0] != '/') path = plat::GetWorkingDirectory() + "/" + path;
  char name[64];
  std::snprintf(name, sizeof name, "sarvok-teams-%08x",
                UpdateCrc32(0, path.data(), static_cast<int>(path.size())));
  return name;
}

int FindSavedTeam(const char* name, const char* file) {
  std::vector<uint8_t> bytes;
  if (!name || !ReadFile(file, bytes)) return -1;
  return FindLiveRecord(bytes, name);
}

bool SaveTeam(const TeamRecord& team, const char* file) {
  plat::CSingleInstance lock(TeamsFileLockName(file));
  if (!LockFile(lock, file)) return false;
  std::vector<uint8_t> bytes;
  // A missing file is created; one that exists but cannot be read is left
  // alone, since writing it whole would drop every team it holds.
  if (!ReadFile(file, bytes) && plat::FileExists(file)) {
    const int code = errno;
    LogFileLoadError(file);
    DebugPrintf("SarvokWorld: %s could not be read (%s); team %s was not saved.\n", file, std::strerror(code),
                team.GetName().c_str());
    return false;
  }
  size_t records = WholeRecords(bytes);
  std::string name = team.GetName();
  int found = FindLiveRecord(bytes, name);
  bool existing = found >= 0;
  // With record 0 live as A, 1 deleted and 2 live as B, saving B goes to 2 and saving C goes to 1;
  // a further new team D then finds no free place and goes to 3, the end.
  size_t target = existing ? static_cast<size_t>(found) : records;
  if (!existing) {
    for (size_t n = 0; n < records; ++n) {
      if (IsDeleted(RecordAt(bytes, n))) {
        target = n;
        break;
      }
    }
  }
  DebugPrintf(existing ? "SarvokWorld: Saving over existing copy of team %s.\n"
                       : "SarvokWorld: Saving new copy of team %s.\n",
              name.c_str());

  // The checksum is taken over the very bytes written, deleted byte 0
  // included, so a saved team always loads again.
  TeamRecord copy = team;
  copy.uDeleted = 0;
  copy.uChecksum = 0;
  copy.uChecksum = copy.ComputeChecksum();
  std::vector<uint8_t> image = copy.ToBytes();

  size_t at = target * kRecord;
  if (bytes.size() < at + kRecord) bytes.resize(at + kRecord);
  std::memcpy(bytes.data() + at, image.data(), kRecord);
  return WriteFile(file, bytes);
}

bool LoadSavedTeam(int n, TeamRecord& out, const char* file) {
  std::vector<uint8_t> bytes;
  if (n < 0 || !ReadFile(file, bytes) || static_cast<size_t>(n) >= WholeRecords(bytes)) return false;
  const uint8_t* rec = RecordAt(bytes, static_cast<size_t>(n));
  // Tested on the raw bytes, before Sanitize can alter a value. The caller's record is assigned
  // only after every test has passed.
  if (!IsLoadable(rec)) return false;
  CByteReader r(rec, kRecord);
  TeamRecord loaded;
  if (!loaded.Read(r)) return false;
  loaded.Sanitize();
  out = loaded;
  return true;
}

bool DeleteSavedTeam(int n, const char* file) {
  plat::CSingleInstance lock(TeamsFileLockName(file));
  if (!LockFile(lock, file)) return false;
  std::vector<uint8_t> bytes;
  if (n < 0 || !ReadFile(file, bytes) || static_cast<size_t>(n) >= WholeRecords(bytes)) return false;
  uint8_t* rec = bytes.data() + static_cast<size_t>(n) * kRecord;
  // A record already deleted answers false and the file is not rewritten.
  if (IsDeleted(rec)) return false;
  rec[TeamRecord::kDeletedOffset] = 1;
  return WriteFile(file, bytes);
}

int RemoveInterruptedSaves(const char* file) {
  const int removed = file ? plat::RemoveDeadTemporaries(file) : 0;
  if (removed > 0) DebugPrintf("SarvokWorld: removed %d temporary file(s) of interrupted saves of %s.\n", removed, file);
  return removed;
}

bool SaveRosterTeam(TeamRoster& roster, const char* file) {
  return SaveTeam(roster.GetTeam(TeamRoster::kPlayerTeam)->record, file);
}

bool LoadSavedTeamIntoRoster(int n, TeamRoster& roster, const char* file) {
  // Loading into a fresh team leaves the roster's current one in place when the load fails. On
  // success the old team is destroyed, so a pointer to it obtained earlier must not be used again.
  auto team = std::make_unique<CSarvokTeamSettings>();
  if (!LoadSavedTeam(n, team->record, file)) return false;
  roster.SetTeam(TeamRoster::kPlayerTeam, std::move(team));
  return true;
}

std::vector<SavedTeamEntry> ListSavedTeams(const char* file) {
  std::vector<SavedTeamEntry> list;
  std::vector<uint8_t> bytes;
  if (!ReadFile(file, bytes)) return list;
  // Deleted and damaged records are listed too, marked by their flags, and iRecord is the number
  // that LoadSavedTeam and DeleteSavedTeam take.
  for (size_t n = 0; n < WholeRecords(bytes); ++n) {
    const uint8_t* rec = RecordAt(bytes, n);
    SavedTeamEntry e;
    e.iRecord = static_cast<int>(n);
    CByteReader r(rec, kRecord);
    e.record.Read(r);
    e.record.Sanitize();
    e.bDeleted = IsDeleted(rec);
    e.uStoredChecksum = StoredChecksum(rec);
    // Taken from the stored bytes, not from the sanitized record, whose corrected values could
    // give a different sum.
    e.uComputedChecksum = TeamRecord::ComputeChecksum(rec);
    e.bChecksumOk = e.uStoredChecksum == e.uComputedChecksum;
    list.push_back(e);
  }
  return list;
}
