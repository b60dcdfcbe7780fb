#pragma once
// The ini cache behind GetIniString: file -> section -> key -> value, filled
// a whole file at a time, and its image in data/inicache.bin.
//
// Image (little-endian; a text is a u32 length counting its NUL, then the
// bytes with the NUL): u32 file count, then per file its name, u32 section
// count, and per section its name, u32 key count and key/value text pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ini/IniHashTable.h"

class CIniCache {
public:
  using KeyTable = CIniHashTable<std::string>;
  using SectionTable = CIniHashTable<KeyTable>;
  using FileTable = CIniHashTable<SectionTable>;

  // The image is never built beyond this size.
  static constexpr size_t kMaxImageSize = 20000000;
  // Values enter the cache cut to what the original value buffer held.
  static constexpr size_t kMaxValueLength = 2047;

  void Lookup(const char* section, const char* key, const char* def, char* out, int outSize, const char* file);

  // Writes the image (unless the cache came from it) and empties the cache.
  void Shutdown();
  // Empties the cache without writing; the next lookup starts over.
  void Reset();

  void SetCacheFile(std::string path) { sCacheFile = std::move(path); }
  const std::string& GetCacheFile() const { return sCacheFile; }
  bool IsLoadedFromFile() const { return bLoadedFromFile; }
  bool IsInitialised() const { return bInitialised; }
  size_t FileCount() const { return files.Count(); }

  // Fills the tables from an image. False (tables left empty) when any
  // count or length in it does not fit the data.
  bool LoadImage(const uint8_t* data, size_t size);
  // False when the image would exceed kMaxImageSize.
  bool BuildImage(std::vector<uint8_t>& out) const;

  static CIniCache& Instance();

private:
  void Initialise();
  SectionTable& AddFile(const char* file);

  FileTable files;
  std::string sCacheFile = "data/inicache.bin";
  bool bLoadedFromFile = false;
  bool bInitialised = false;
};
