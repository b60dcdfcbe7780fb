#pragma once
// Whole-file reading and file sources that name a plain file or one entry of
// a pack file.
#include <cstddef>
#include <cstdint>
#include <string>

// Files of at most this many bytes go into the shared load buffer.
constexpr size_t kSharedLoadBufferSize = 1000000;

// Reads the file whole with a NUL stored after the data. Small files land in
// the shared load buffer, larger ones (or any file while the shared buffer is
// busy) in a new block. Null for a null name or a file that cannot be read.
uint8_t* LoadFileToBuffer(const char* name, size_t* outSize = nullptr);
// Frees what LoadFileToBuffer returned.
void FreeFileBuffer(uint8_t* buffer);
// Releases the shared load buffer (the resource cache does this at exit).
void ReleaseSharedLoadBuffer();
bool IsSharedLoadBuffer(const uint8_t* buffer);

// Pack file: u32 version, u32 count, then 76-byte entries of
// {name[64], number, data offset, data size}.
constexpr size_t kPackHeaderSize = 8;
constexpr size_t kPackEntrySize = 76;

class FileSource {
public:
  FileSource() = default;
  FileSource(const std::string& name, int entryIndex) { Set(name, entryIndex); }

  void Set(const std::string& name, int entryIndex);
  const std::string& GetName() const { return sName; }
  int GetEntryIndex() const { return iEntryIndex; }

  // Data offset of the entry within the pack; 0 for a plain file or when the
  // pack cannot be read.
  uint32_t GetPackOffset() const;
  // A new block (delete[]) holding the data and a NUL; null on failure.
  uint8_t* Load(size_t* outSize) const;

private:
  std::string sName;
  int iEntryIndex = -1;
};
