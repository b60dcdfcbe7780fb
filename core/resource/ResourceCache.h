#pragma once
// The program's loadable resources (meshes, textures, sounds, particle
// systems, music) shared by file name. A name is registered under a small
// index the first time it is asked for, or by the start-up scan of the data
// folders, and its file is loaded on first use; callers keep the index. An
// entry whose name holds a '*' stands for a numbered family of files
// (crowd*.wav: crowd1.wav, crowd2.wav, ...) and holds one object per file.
// Entries and indices live for the whole run; the purge between matches
// frees the loaded objects of every entry not marked persistent.
//
// Names are kept with '/' separators and compared without case. Lookups of
// a registered name allocate nothing. Objects are handed out untyped: the
// resource type (core/resource/ResourceTypes.h) says what each one is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ini/IniHashTable.h"
#include "core/resource/ResourceTypes.h"

class CResourceCache {
public:
  CResourceCache() = default;
  // Frees every loaded object and the shared load buffer.
  ~CResourceCache();
  CResourceCache(const CResourceCache&) = delete;
  CResourceCache& operator=(const CResourceCache&) = delete;

  // Index of the name, registering it when a file matches (wildcards
  // allowed); -1 for a null name or one that matches no file. Every '\' of
  // fileName is rewritten to '/' in place.
  int GetIndex(char* fileName);
  // The same for text the caller cannot have rewritten; a copy on the stack
  // is rewritten instead.
  int GetIndex(const char* fileName);

  // The entry's object, loading it on first use (a wildcard entry's first
  // object); null out of range or when it does not load.
  void* GetResource(int index);
  // GetIndex, then GetResource.
  void* GetResourceByName(char* fileName) { return GetResource(GetIndex(fileName)); }
  void* GetResourceByName(const char* fileName) { return GetResource(GetIndex(fileName)); }
  // Objects of the entry, loading it on first use: 1 for a loaded single
  // entry, the number of files for a wildcard entry, 0 when not loaded or
  // out of range.
  int GetResourceCount(int index);
  // The entry's object pointers (GetResourceCount of them), loading on first
  // use; null when not loaded or out of range.
  void** GetResourceArray(int index);

  // Number of registered entries; indices run from 0 below it.
  int GetEntryCount() const { return static_cast<int>(vEntries.size()); }
  // Null out of range.
  const char* GetResourceName(int index) const;
  // The type in the low bits of the flag word; 0 out of range.
  int GetResourceType(int index) const;
  // The whole flag word (type, wildcard and persistent bits); 0 out of range.
  uint32_t GetFlagWord(int index) const;
  bool IsLoaded(int index) const;

  // Persistent entries survive PurgeNonPersistent. Ignored out of range.
  void SetPersistent(int index, bool persistent);
  // Frees the loaded object(s); the entry and its index stay.
  void UnloadResource(int index);
  // Unloads every entry that is not persistent, naming each persistent one
  // in the log.
  void PurgeNonPersistent();
  // Loads the entry now; true when it holds its object(s) afterwards.
  bool LoadEntry(int index);

private:
  struct Entry {
    std::string sName;
    uint32_t uFlags = 0;
    int iIndex = -1;
    bool bLoaded = false;
    // A single entry's object.
    void* pObject = nullptr;
    // A wildcard entry's objects, one per numbered file (possibly null),
    // each with the type it was created as so it is freed as such.
    std::vector<void*> vObjects;
    std::vector<uint16_t> vObjectTypes;
  };

  Entry* EntryAt(int index) const;
  Entry* LoadedEntryAt(int index);
  void LoadSingle(Entry& e);
  void LoadWildcard(Entry& e);
  void Unload(Entry& e);

  // Name -> index into vEntries.
  CIniHashTable<int> table;
  std::vector<std::unique_ptr<Entry>> vEntries;
};

// Files of a numbered family: the pattern's folder part (up to its last '\'
// or '/') and, within its file part, a prefix before the '*' and a suffix
// after it. A file matches when the characters between them are one or more
// decimal digits. Each result is the folder part plus the found name, sorted
// by number, ascending.
std::vector<std::string> FindNumberedFiles(const char* pattern);

// Appends the files of folder and of all its subfolders matching pattern:
// first the folder's own files, then each subfolder whose name does not
// start with '.', recursively. Each result is folder + '/' + relative path.
void FindFilesRecursive(const std::string& folder, const char* pattern, std::vector<std::string>& out);

// Start-up registration of the data folders' files (textures, particle
// systems, sounds and meshes), in case-blind name order. Loads nothing.
void ScanDataFiles(CResourceCache& cache);
