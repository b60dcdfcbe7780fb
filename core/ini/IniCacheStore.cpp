/*
 * Answers ini lookups from nested tables of file, section and key. The first cached lookup tries
 * to load the saved image; a file not found in the tables is then parsed and added on demand.
 * Shutdown writes the tables back as an image unless they came from one, then clears everything.
 * Reading and writing share one layout: a count before each group, and texts stored as a length,
 * the characters and a NUL.
 */
#include "core/ini/IniCacheStore.h"

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"

namespace {

void CopyOut(const char* text, size_t len, char* out, int outSize) {
  if (!out || outSize <= 0) return;
  // One byte is kept for the terminator: "hello" into an outSize of 4 gives "hel", and an outSize
  // of 1 gives an empty string.
  size_t n = len < static_cast<size_t>(outSize) - 1 ? len : static_cast<size_t>(outSize) - 1;
  std::memcpy(out, text, n);
  out[n] = 0;
}

// Smallest stored text: a length word and the NUL.
constexpr size_t kMinText = 5;

bool ReadText(CByteReader& r, std::string& out) {
  if (!r.Has(4)) return false;
  uint32_t len = r.U32();
  // The length includes the NUL, so an empty text has length 1 and 0 is invalid. The check of the
  // last byte below is what keeps assign(p) from running past the record.
  if (len < 1 || !r.Has(len)) return false;
  const char* p = reinterpret_cast<const char*>(r.Current());
  if (p[len - 1] != 0) return false;
  out.assign(p);  // stops at the first NUL, which lies within the record
  r.Skip(len);
  return true;
}

// A count is plausible only when the remaining bytes could hold that many
// of its smallest records.
bool ReadCount(CByteReader& r, size_t minRecord, uint32_t& count) {
  if (!r.Has(4)) return false;
  count = r.U32();
  // Dividing avoids the overflow that count * minRecord could cause. With 27 bytes left and
  // records of at least 9, a count of 3 passes and 4 fails.
  return count <= r.Remaining() / minRecord;
}

class CImageWriter {
public:
  bool Ok() const { return !bOverflow; }
  std::vector<uint8_t>& Buffer() { return w.Buffer(); }
  void U32(uint32_t v) {
    if (Fits(4)) w.U32(v);
  }
  void Text(const std::string& s) {
    // "ab" takes 7 bytes: the length word holding 3, two characters and the NUL.
    if (!Fits(4 + s.size() + 1)) return;
    w.U32(static_cast<uint32_t>(s.size() + 1));
    w.Bytes(s.c_str(), s.size() + 1);
  }

private:
  bool Fits(size_t n) {
    // The flag is sticky: after one record fails to fit, smaller ones that would fit are refused
    // too, so the image never has a gap in the middle.
    if (bOverflow || w.Size() + n > CIniCache::kMaxImageSize) bOverflow = true;
    return !bOverflow;
  }
  CByteWriter w;
  bool bOverflow = false;
};

}  // namespace

CIniCache& CIniCache::Instance() {
  static CIniCache cache;
  return cache;
}

void CIniCache::Initialise() {
  // Set before the read, so a missing or damaged image is tried once and not at every lookup.
  bInitialised = true;
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(sCacheFile, bytes)) {
    LogFileLoadError(sCacheFile);
    return;
  }
  if (LoadImage(bytes.data(), bytes.size())) {
    bLoadedFromFile = true;
  } else {
    // Left unmarked, so the cache rebuilt from the ini files replaces it.
    DebugPrintf("Ini cache '%s' is damaged; rebuilding it from the ini files\n", sCacheFile.c_str());
  }
}

bool CIniCache::LoadImage(const uint8_t* data, size_t size) {
  files.Clear();
  CByteReader r(data, size);
  bool ok = true;
  uint32_t fileCount = 0;
  if (!r.Has(4)) ok = false;
  else {
    // A count below 1 (the stored word read as signed) is an empty cache.
    int32_t raw = static_cast<int32_t>(r.U32());
    if (raw < 1) return true;
    // Goes back over the count just consumed, so that ReadCount can read it again with its
    // plausibility check. The smallest file record is 9 bytes, a name of 5 and a count of 4.
    r.Seek(0);
    ok = ReadCount(r, kMinText + 4, fileCount);
  }
  std::string name, key, value;
  for (uint32_t f = 0; ok && f < fileCount; ++f) {
    uint32_t sectionCount = 0;
    if (!ReadText(r, name) || !ReadCount(r, kMinText + 4, sectionCount)) {
      ok = false;
      break;
    }
    bool fresh = false;
    SectionTable& stored = files.Insert(name.c_str(), &fresh);
    // A repeated file is still parsed in full, into this throwaway table, because the reader must
    // move past its bytes to reach the next file.
    SectionTable discard;
    SectionTable& sections = fresh ? stored : discard;  // a repeated file keeps its first entry
    for (uint32_t s = 0; ok && s < sectionCount; ++s) {
      uint32_t keyCount = 0;
      if (!ReadText(r, name) || !ReadCount(r, 2 * kMinText, keyCount)) {
        ok = false;
        break;
      }
      KeyTable& keys = sections.Insert(name.c_str());
      for (uint32_t k = 0; k < keyCount; ++k) {
        if (!ReadText(r, key) || !ReadText(r, value)) {
          ok = false;
          break;
        }
        bool added = false;
        std::string& slot = keys.Insert(key.c_str(), &added);
        // Only a newly added key takes the value, so the first of several equal keys wins, as it
        // does in AddFile.
        if (added) slot = value;
      }
    }
  }
  // A failure anywhere drops the entries already read, so a damaged image never leaves a partly
  // filled cache.
  if (!ok) files.Clear();
  return ok;
}

bool CIniCache::BuildImage(std::vector<uint8_t>& out) const {
  CImageWriter w;
  w.U32(static_cast<uint32_t>(files.Count()));
  files.ForEach([&](const std::string& fileName, const SectionTable& sections) {
    w.Text(fileName);
    w.U32(static_cast<uint32_t>(sections.Count()));
    sections.ForEach([&](const std::string& sectionName, const KeyTable& keys) {
      w.Text(sectionName);
      w.U32(static_cast<uint32_t>(keys.Count()));
      keys.ForEach([&](const std::string& k, const std::string& v) {
        w.Text(k);
        w.Text(v);
      });
    });
  });
  out = std::move(w.Buffer());
  // Ok() looks only at the overflow flag, so it still holds after the buffer was moved out. On
  // false, out holds a cut image that must not be used.
  return w.Ok();
}

CIniCache::SectionTable& CIniCache::AddFile(const char* file) {
  uint32_t start = plat::GetTimeMs();
  SectionTable& sections = files.Insert(file);
  IniDocument doc;
  LoadIniFile(file, doc);  // a missing file still gets its (empty) entry
  for (const IniSection& s : doc.vSections) {
    // A section without keys needs no entry, since Lookup gives the default either way.
    if (s.vKeys.empty()) continue;
    KeyTable& keys = sections.Insert(s.sName.c_str());
    for (const IniKeyValue& kv : s.vKeys) {
      bool added = false;
      std::string& slot = keys.Insert(kv.sKey.c_str(), &added);
      if (added) slot = kv.sValue.substr(0, kMaxValueLength);
    }
  }
  DebugPrintf("%i ms to add %s\n", static_cast<int>(plat::GetTimeMs() - start), file);
  return sections;
}

void CIniCache::Lookup(const char* section, const char* key, const char* def, char* out, int outSize,
                       const char* file) {
  // A null default asks for the file itself, and the list forms of the
  // reader are not cached.
  if (!def || !file || !section || !key) {
    GetPrivateProfileString(section, key, def, out, outSize, file);
    return;
  }
  if (!bInitialised) Initialise();
  SectionTable* sections = files.Find(file);
  // The new entry remains even when the file gave no sections, so later lookups in it do not read
  // the disk again.
  if (!sections) sections = &AddFile(file);
  const KeyTable* keys = sections->Find(section);
  const std::string* value = keys ? keys->Find(key) : nullptr;
  if (value)
    CopyOut(value->data(), value->size(), out, outSize);
  else
    CopyOut(def, std::strlen(def), out, outSize);
}

void CIniCache::Shutdown() {
  // Files added after a successful image load live in memory only; the image is written just when
  // this run built the cache from the ini files.
  if (bInitialised && !bLoadedFromFile) {
    std::vector<uint8_t> image;
    if (!BuildImage(image)) {
      DebugPrintf("Ini cache image exceeds %u bytes; '%s' not written\n", static_cast<unsigned>(kMaxImageSize),
                  sCacheFile.c_str());
    } else if (!plat::WriteWholeFileAtomic(sCacheFile, image.data(), image.size())) {
      LogFileCreateError(sCacheFile);
    }
  }
  Reset();
}

// Returns to the state before first use, so a later lookup would try the image again.
void CIniCache::Reset() {
  files.Clear();
  bLoadedFromFile = false;
  bInitialised = false;
}
