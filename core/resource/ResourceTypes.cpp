#include "core/resource/ResourceTypes.h"

#include <cstring>
#include <strings.h>

#include "core/DebugLog.h"

namespace {

// Room for the types in use and a few more; a type word beyond it names a
// type nobody can register, which loads nothing.
constexpr int kHookSlots = 32;

struct TypeHooks {
  ResourceCreateFn create = nullptr;
  ResourceFreeFn free = nullptr;
  // Set once the missing hook has been reported, so a resource that is asked
  // for every frame logs one line for the run.
  bool bReportedMissing = false;
};

TypeHooks gHooks[kHookSlots];
bool gReportedOutOfRange = false;

TypeHooks* HooksOf(int type) { return type >= 0 && type < kHookSlots ? &gHooks[type] : nullptr; }

// Extensions of rows 1 to 8; rows 4 and 5 are made from meshes, never named.
constexpr const char* kExtensions[] = {nullptr, "MESH", "TEX", "TGA", nullptr, nullptr, "WAV", "PSYS", "OGG"};

}  // namespace

void RegisterResourceType(int type, ResourceCreateFn create, ResourceFreeFn free) {
  TypeHooks* h = HooksOf(type);
  if (!h) {
    DebugPrintf("CResourceCache: resource type %d cannot take hooks\n", type);
    return;
  }
  h->create = create;
  h->free = free;
  h->bReportedMissing = false;
}

void ClearResourceTypes() {
  for (TypeHooks& h : gHooks) h = TypeHooks{};
  gReportedOutOfRange = false;
}

int ResourceTypeFromName(const char* fileName) {
  if (!fileName) return kResourceTypeNone;
  const char* dot = std::strrchr(fileName, '.');
  if (!dot) return kResourceTypeNone;
  const char* ext = dot + 1;
  for (int type = 1; type < static_cast<int>(sizeof(kExtensions) / sizeof(kExtensions[0])); ++type)
    if (kExtensions[type] && ::strcasecmp(ext, kExtensions[type]) == 0) return type;
  return kResourceTypeNone;
}

void* CreateResourceObject(const char* fileName, uint32_t& typeWord) {
  int type = static_cast<int>(typeWord & kResourceTypeMask);
  // Type 0 is the files the cache lists but never loads.
  if (type == kResourceTypeNone || !fileName) return nullptr;
  TypeHooks* h = HooksOf(type);
  if (!h) {
    if (!gReportedOutOfRange) DebugPrintf("CResourceCache: no loader for resource type %d ('%s')\n", type, fileName);
    gReportedOutOfRange = true;
    return nullptr;
  }
  if (!h->create) {
    if (!h->bReportedMissing)
      DebugPrintf("CResourceCache: no loader registered for resource type %d ('%s')\n", type, fileName);
    h->bReportedMissing = true;
    return nullptr;
  }
  return h->create(fileName, typeWord);
}

void FreeResourceObject(void* object, int type) {
  if (!object) return;
  TypeHooks* h = HooksOf(type);
  if (h && h->free) {
    h->free(object);
    return;
  }
  // Only reachable when the hooks were cleared while objects were loaded.
  DebugPrintf("CResourceCache: no free hook for resource type %d; object left\n", type);
}
