#pragma once
// Placeholder of the resource cache: only the lookups that the sound manager
// makes by resource index, answering "nothing registered". The full cache
// (registration by name, loading on first use, wildcard groups) replaces this
// header; the sound manager relies only on the operations declared here.
// Objects are handed out untyped; the resource type tells the caller what
// each one is (6 a CWaveFile, 8 a COggFile).

class CResourceCache {
public:
  // Number of loaded objects of the entry (wildcard entries hold several);
  // 0 when not loaded or out of range. Loads on first use.
  int GetResourceCount(int /*index*/) { return 0; }
  // The entry's object pointers, or null.
  void** GetResourceArray(int /*index*/) { return nullptr; }
  // The entry's file name, or null out of range.
  const char* GetResourceName(int /*index*/) const { return nullptr; }
  // The entry's resource type, 0 out of range.
  int GetResourceType(int /*index*/) const { return 0; }
  bool IsLoaded(int /*index*/) const { return false; }
  // Frees the loaded object(s); the entry stays.
  void UnloadResource(int /*index*/) {}
};
