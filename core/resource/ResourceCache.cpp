/*
 * Gives resource file names lasting index numbers and creates the objects behind them on first
 * use. GetIndex maps a name to a position in vEntries through the table, and the two must stay in
 * step. The accessors that need an object go through LoadedEntryAt, which loads one file or, for a
 * name with a star, a numbered series. Unload frees the objects but keeps the entry, so an index
 * stays valid and the next access loads again. ScanDataFiles registers the data folders' files up
 * front without loading them.
 */
#include "core/resource/ResourceCache.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "platform/PlatformFile.h"

namespace {

void ToForwardSlashes(char* s) {
  for (; *s; ++s)
    if (*s == '\\') *s = '/';
}

bool HasWildcard(const char* s) { return std::strpbrk(s, "*?") != nullptr; }

// Whether anything on disk answers the name, as a directory search would.
bool AnyFileMatches(const char* name) {
  if (HasWildcard(name)) return !plat::ListDirectory(name).empty();
  return plat::FileExists(name);
}

}  // namespace

CResourceCache::~CResourceCache() {
  // Persistent entries are freed here too, since Unload does not look at that mark.
  for (auto& e : vEntries) Unload(*e);
  ReleaseSharedLoadBuffer();
}

// Rewrites the caller's buffer with forward slashes, so both spellings of a path share one entry.
// Returns -1 for a null or empty name, or when nothing on disk matches.
int CResourceCache::GetIndex(char* fileName) {
  if (!fileName) return -1;
  ToForwardSlashes(fileName);
  // The table is asked before the disk, so a known name keeps its index even if its file has since
  // gone.
  if (const int* found = table.Find(fileName)) return *found;
  if (!*fileName || !AnyFileMatches(fileName)) return -1;
  auto e = std::make_unique<Entry>();
  e->sName = fileName;
  e->uFlags = static_cast<uint32_t>(ResourceTypeFromName(fileName)) & kResourceTypeMask;
  if (std::strchr(fileName, '*')) e->uFlags |= kResourceWildcard;
  // The index is the position the entry is about to take, so it must be read before the push_back
  // below.
  e->iIndex = static_cast<int>(vEntries.size());
  table.Insert(e->sName.c_str()) = e->iIndex;
  vEntries.push_back(std::move(e));
  return vEntries.back()->iIndex;
}

// Works on a copy, because the other overload changes its argument. Names of up to 1023 characters
// fit the stack buffer with their terminator.
int CResourceCache::GetIndex(const char* fileName) {
  if (!fileName) return -1;
  size_t n = std::strlen(fileName);
  char local[1024];
  if (n < sizeof(local)) {
    std::memcpy(local, fileName, n + 1);
    return GetIndex(static_cast<char*>(local));
  }
  std::string copy(fileName, n);
  // data() on a non-const string yields char* and so picks the other overload; c_str() would call
  // this one again without end.
  return GetIndex(copy.data());
}

CResourceCache::Entry* CResourceCache::EntryAt(int index) const {
  if (index < 0 || index >= static_cast<int>(vEntries.size())) return nullptr;
  return vEntries[static_cast<size_t>(index)].get();
}

// Null for a bad index or a failed load. A failure leaves bLoaded false, so each later request
// tries the load again.
CResourceCache::Entry* CResourceCache::LoadedEntryAt(int index) {
  Entry* e = EntryAt(index);
  if (!e) return nullptr;
  if (!e->bLoaded) {
    if (e->uFlags & kResourceWildcard)
      LoadWildcard(*e);
    else
      LoadSingle(*e);
  }
  return e->bLoaded ? e : nullptr;
}

bool CResourceCache::LoadEntry(int index) { return LoadedEntryAt(index) != nullptr; }

// The creation may find the file is a more specific type than its extension
// tells (a mesh carrying a rigid-body or vehicle record): only the type bits
// change, so a persistent mark set before the first load survives it.
void CResourceCache::LoadSingle(Entry& e) {
  uint32_t typeWord = e.uFlags & kResourceTypeMask;
  void* object = CreateResourceObject(e.sName.c_str(), typeWord);
  if (!object) return;
  e.pObject = object;
  e.bLoaded = true;
  e.uFlags = (e.uFlags & ~kResourceTypeMask) | (typeWord & kResourceTypeMask);
}

void CResourceCache::LoadWildcard(Entry& e) {
  // With no matching files the entry stays unloaded, and a later request searches the folder
  // again.
  std::vector<std::string> files = FindNumberedFiles(e.sName.c_str());
  if (files.empty()) return;
  const uint32_t entryType = e.uFlags & kResourceTypeMask;
  uint32_t lastType = entryType;
  e.vObjects.reserve(files.size());
  e.vObjectTypes.reserve(files.size());
  for (const std::string& f : files) {
    // Each file starts from the entry's type, so a more specific type found for one file does not
    // carry over to the next.
    uint32_t typeWord = entryType;
    void* object = CreateResourceObject(f.c_str(), typeWord);
    // A failed creation still takes a slot, as null, which keeps vObjects and vObjectTypes
    // parallel and in file order.
    e.vObjects.push_back(object);
    e.vObjectTypes.push_back(static_cast<uint16_t>(typeWord & kResourceTypeMask));
    lastType = typeWord & kResourceTypeMask;
  }
  // The entry counts as loaded once any file matched, even if some creations failed. Its own type
  // becomes that of the last file, while vObjectTypes keeps the type of each.
  e.bLoaded = true;
  e.uFlags = (e.uFlags & kResourcePersistent) | kResourceWildcard | lastType;
}

void CResourceCache::Unload(Entry& e) {
  // Makes a repeated call do nothing, so an entry unloaded by hand is not freed again by the
  // destructor.
  if (!e.bLoaded) return;
  if (e.uFlags & kResourceWildcard) {
    // Each object is freed under the type it was created with, as one series may mix types.
    for (size_t i = 0; i < e.vObjects.size(); ++i) FreeResourceObject(e.vObjects[i], e.vObjectTypes[i]);
    e.vObjects.clear();
    e.vObjects.shrink_to_fit();
    e.vObjectTypes.clear();
    e.vObjectTypes.shrink_to_fit();
  } else {
    FreeResourceObject(e.pObject, static_cast<int>(e.uFlags & kResourceTypeMask));
    e.pObject = nullptr;
  }
  e.bLoaded = false;
}

void* CResourceCache::GetResource(int index) {
  Entry* e = LoadedEntryAt(index);
  if (!e) return nullptr;
  // A series answers with its first object, which is null if that file's creation failed.
  if (e->uFlags & kResourceWildcard) return e->vObjects.empty() ? nullptr : e->vObjects.front();
  return e->pObject;
}

int CResourceCache::GetResourceCount(int index) {
  Entry* e = LoadedEntryAt(index);
  if (!e) return 0;
  // Null slots of a series are counted, so this matches the length of GetResourceArray.
  return (e->uFlags & kResourceWildcard) ? static_cast<int>(e->vObjects.size()) : 1;
}

void** CResourceCache::GetResourceArray(int index) {
  Entry* e = LoadedEntryAt(index);
  if (!e) return nullptr;
  if (e->uFlags & kResourceWildcard) return e->vObjects.empty() ? nullptr : e->vObjects.data();
  // A single object is presented as an array of one. The pointer leads into the entry itself,
  // which lives on the heap and does not move when vEntries grows; its content changes on unload.
  return &e->pObject;
}

const char* CResourceCache::GetResourceName(int index) const {
  const Entry* e = EntryAt(index);
  return e ? e->sName.c_str() : nullptr;
}

// Does not load: before the first load this is the type told by the name, afterwards the one found
// in the file. A bad index gives 0.
int CResourceCache::GetResourceType(int index) const {
  const Entry* e = EntryAt(index);
  return e ? static_cast<int>(e->uFlags & kResourceTypeMask) : 0;
}

uint32_t CResourceCache::GetFlagWord(int index) const {
  const Entry* e = EntryAt(index);
  return e ? e->uFlags : 0;
}

bool CResourceCache::IsLoaded(int index) const {
  const Entry* e = EntryAt(index);
  return e && e->bLoaded;
}

// The mark only holds off PurgeNonPersistent; UnloadResource frees the object regardless. It can
// be set before the first load.
void CResourceCache::SetPersistent(int index, bool persistent) {
  Entry* e = EntryAt(index);
  if (!e) return;
  if (persistent)
    e->uFlags |= kResourcePersistent;
  else
    e->uFlags &= ~kResourcePersistent;
}

void CResourceCache::UnloadResource(int index) {
  if (Entry* e = EntryAt(index)) Unload(*e);
}

void CResourceCache::PurgeNonPersistent() {
  // Unload changes entries but not the table, so the walk over it is undisturbed.
  table.ForEach([this](const std::string&, int index) {
    Entry& e = *vEntries[static_cast<size_t>(index)];
    if (e.uFlags & kResourcePersistent) {
      DebugPrintf("Mininuke: Skipping Persistent Object: %s\n", e.sName.c_str());
      return;
    }
    Unload(e);
  });
}

// Finds the files whose star stands for digits alone, ordered by number. For "a/tree*.tga",
// tree2.tga comes before tree10.tga, and treeX.tga is left out.
std::vector<std::string> FindNumberedFiles(const char* pattern) {
  std::vector<std::string> out;
  if (!pattern) return out;
  std::string pat(pattern);
  size_t slash = pat.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? std::string() : pat.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? pat : pat.substr(slash + 1);
  size_t star = file.find('*');
  if (star == std::string::npos) return out;
  const size_t prefixLen = star;
  const size_t suffixLen = file.size() - star - 1;

  struct Numbered {
    uint64_t number;
    std::string path;
  };
  std::vector<Numbered> found;
  for (const std::string& name : plat::ListDirectory(pat)) {
    // The star must cover at least one character: "tree.tga" has 8, equal to prefix 4 plus suffix
    // 4, and is skipped.
    if (name.size() <= prefixLen + suffixLen) continue;
    uint64_t number = 0;
    bool digits = true;
    for (size_t i = prefixLen; i < name.size() - suffixLen && digits; ++i) {
      char c = name[i];
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      // Saturates rather than wraps: an absurdly long run of digits sorts last.
      number = number > (UINT64_MAX - 9) / 10 ? UINT64_MAX : number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (!digits) continue;
    found.push_back({number, folder + name});
  }
  // Stable, so names with equal numbers, such as 1 and 01, keep the order of the listing.
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  out.reserve(found.size());
  for (Numbered& n : found) out.push_back(std::move(n.path));
  return out;
}

// Appends to out without clearing it, a folder's own matches before those of its subfolders.
void FindFilesRecursive(const std::string& folder, const char* pattern, std::vector<std::string>& out) {
  std::string base = folder;
  if (base.empty() || (base.back() != '/' && base.back() != '\\')) base += '/';
  // Sorted, so the subfolder pass can skip the files it already has without
  // asking the file system about each.
  const std::vector<std::string> own = plat::ListDirectory(base + pattern);
  for (const std::string& name : own) out.push_back(base + name);
  for (const std::string& name : plat::ListDirectory(base + "*", true)) {
    // Skipping names that begin with a dot also keeps "." and ".." from recursing endlessly.
    if (name.empty() || name[0] == '.' || std::binary_search(own.begin(), own.end(), name)) continue;
    std::string sub = base + name;
    if (plat::DirectoryExists(sub)) FindFilesRecursive(sub, pattern, out);
  }
}

namespace {

struct DataFolder {
  const char* folder;
  const char* pattern;
};

// The particles folder lies inside data/textures, so its .tga files are collected twice; GetIndex
// finds the repeat in its table and adds no second entry.
constexpr DataFolder kDataFolders[] = {
    {"data/textures", "*.tga"}, {"data/textures/particles", "*.tga"}, {"data/textures/particles", "*.psys"},
    {"data/sounds", "*.wav"},   {"data/bodies", "*.mesh"},             {"data/scenery", "*.mesh"},
    {"data/vehicles", "*.mesh"}, {"data/creatures", "*.mesh"},         {"data/terrain", "*.mesh"},
    {"data/items", "*.mesh"},
};

// Folds only ASCII letters and puts a shorter name before a longer one it begins. Names differing
// only in case compare as equal.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

}  // namespace

void ScanDataFiles(CResourceCache& cache) {
  std::vector<std::string> files;
  for (const DataFolder& d : kDataFolders) FindFilesRecursive(d.folder, d.pattern, files);
  // Sorting before registration makes new indices follow name order rather than folder order.
  std::stable_sort(files.begin(), files.end(), LessNoCase);
  for (std::string& f : files) {
    // A name refused once is asked for once more before it is given up.
    if (cache.GetIndex(f.data()) == -1) cache.GetIndex(f.data());
  }
}
