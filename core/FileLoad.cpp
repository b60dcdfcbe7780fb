/*
 * Reads a whole file, or one entry of a pack, into memory and puts a NUL after the data.
 * LoadFileToBuffer lends out one reusable buffer, tracked by gSharedBuffer and gSharedBusy, so its
 * result must go back through FreeFileBuffer. FileSource::Load takes a new block each time and
 * leaves the shared buffer alone. For a pack, ReadPackEntry opens the file and leaves it
 * positioned just after the wanted directory entry, which Load relies on.
 */
#include "core/FileLoad.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "platform/PlatformFile.h"

namespace {
uint8_t* gSharedBuffer = nullptr;
bool gSharedBusy = false;

// Reads the pack directory up to and including entry index. False (logged)
// when the pack is missing or its directory is short.
bool ReadPackEntry(plat::CFile& f, const std::string& name, int index, uint32_t& offset, uint32_t& size) {
  if (!f.Open(name, plat::FileMode::Read)) {
    LogFileLoadError(name);
    return false;
  }
  if (index < 0) return false;
  // The directory is read from the start through the wanted entry: index 2 needs 8 + 76 * 3 = 236
  // bytes.
  size_t want = kPackHeaderSize + kPackEntrySize * (static_cast<size_t>(index) + 1);
  std::vector<uint8_t> dir(want);
  int64_t got = f.Read(dir.data(), want);
  if (got < 0 || static_cast<size_t>(got) < want) {
    DebugPrintf("Bad File Get Size! %s, %d\n", name.c_str(), static_cast<int>(got < 0 ? 0 : got));
    return false;
  }
  CByteReader r(dir.data(), dir.size());
  // 68 skips the 64-byte name and the 4-byte number. For index 2 this seeks to 228, leaving
  // exactly the 8 bytes of offset and size.
  r.Seek(kPackHeaderSize + kPackEntrySize * static_cast<size_t>(index) + 68);
  offset = r.U32();
  size = r.U32();
  return true;
}
}  // namespace

uint8_t* LoadFileToBuffer(const char* name, size_t* outSize) {
  if (outSize) *outSize = 0;
  if (!name) return nullptr;
  plat::CFile f;
  if (!f.Open(name, plat::FileMode::Read)) {
    LogFileLoadError(name);
    return nullptr;
  }
  int64_t size = f.Size();
  if (size < 0) {
    LogFileLoadError(name);
    return nullptr;
  }
  size_t n = static_cast<size_t>(size);
  uint8_t* buf;
  // The margin of 2 makes 999998 bytes the largest file that fits here; 999999 already gets its
  // own block. The buffer is allocated once and kept between loads.
  if (n + 2 <= kSharedLoadBufferSize && !gSharedBusy) {
    if (!gSharedBuffer) gSharedBuffer = new uint8_t[kSharedLoadBufferSize];
    gSharedBusy = true;
    buf = gSharedBuffer;
  } else {
    buf = new (std::nothrow) uint8_t[n + 1];
    if (!buf) {
      DebugPrintf("LoadFileToBuffer: out of memory for '%s'\n", name);
      return nullptr;
    }
  }
  int64_t got = f.Read(buf, n);
  if (got != size) {
    // Goes through FreeFileBuffer rather than delete[], because buf may be the shared buffer,
    // which must be marked free again.
    FreeFileBuffer(buf);
    LogFileLoadError(name);
    return nullptr;
  }
  buf[n] = 0;
  if (outSize) *outSize = n;
  return buf;
}

void FreeFileBuffer(uint8_t* buffer) {
  if (!buffer) return;
  // Only the address tells the two kinds apart. The shared buffer is kept for the next small file,
  // other blocks are deleted.
  if (buffer == gSharedBuffer) {
    gSharedBusy = false;
    return;
  }
  delete[] buffer;
}

// Call only when no loaded data in the shared buffer is still in use. A later small load allocates
// it again.
void ReleaseSharedLoadBuffer() {
  delete[] gSharedBuffer;
  gSharedBuffer = nullptr;
  gSharedBusy = false;
}

bool IsSharedLoadBuffer(const uint8_t* buffer) { return buffer && buffer == gSharedBuffer; }

void FileSource::Set(const std::string& name, int entryIndex) {
  sName = name;
  iEntryIndex = entryIndex;
}

uint32_t FileSource::GetPackOffset() const {
  if (iEntryIndex < 0) return 0;
  plat::CFile f;
  uint32_t offset = 0, size = 0;
  if (!ReadPackEntry(f, sName, iEntryIndex, offset, size)) return 0;
  return offset;
}

uint8_t* FileSource::Load(size_t* outSize) const {
  if (outSize) *outSize = 0;
  plat::CFile f;
  if (iEntryIndex < 0) {
    if (!f.Open(sName, plat::FileMode::Read)) {
      LogFileLoadError(sName);
      return nullptr;
    }
    int64_t size = f.Size();
    if (size < 0) return nullptr;
    uint8_t* buf = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1];
    if (!buf) return nullptr;
    if (f.Read(buf, static_cast<size_t>(size)) != size) {
      delete[] buf;
      LogFileLoadError(sName);
      return nullptr;
    }
    buf[size] = 0;
    if (outSize) *outSize = static_cast<size_t>(size);
    return buf;
  }

  uint32_t offset = 0, size = 0;
  if (!ReadPackEntry(f, sName, iEntryIndex, offset, size)) return nullptr;
  // An entry that claims more than the file holds is refused before any
  // allocation, so a lying directory cannot ask for gigabytes.
  // An offset of 0 means no seek: the data follows the directory just read.
  int64_t fileSize = f.Size();
  // With offset 0 the position left by ReadPackEntry is the start, so for index 2 the data begins
  // at byte 236. The sum below is done in 64 bits, where two 32-bit values cannot wrap.
  int64_t start = offset != 0 ? static_cast<int64_t>(offset) : f.Tell();
  if (start + static_cast<int64_t>(size) > fileSize) {
    DebugPrintf("Bad Pack Entry! %s, entry %d: offset %u size %u past end %lld\n", sName.c_str(), iEntryIndex,
                offset, size, static_cast<long long>(fileSize));
    return nullptr;
  }
  if (offset != 0 && !f.Seek(offset)) {
    DebugPrintf("Bad Seek Position! %s, %d\n", sName.c_str(), static_cast<int>(offset));
    return nullptr;
  }
  // The extra byte holds the NUL, so an entry of size 0 still gets a block of its own.
  uint8_t* buf = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1];
  if (!buf) return nullptr;
  if (f.Read(buf, size) != static_cast<int64_t>(size)) {
    delete[] buf;
    DebugPrintf("Bad File Get Size! %s, %d\n", sName.c_str(), static_cast<int>(size));
    return nullptr;
  }
  buf[size] = 0;
  if (outSize) *outSize = size;
  return buf;
}
