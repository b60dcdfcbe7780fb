// Loading a mesh with its textures, children and companions; upgrading an
// old or incomplete file and writing it back.
#include <cstring>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "platform/PlatformFile.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/sprite/MeshSpriteSet.h"
#include "scene/texture/Texture.h"

namespace {
void (*gProgressHook)() = nullptr;
void Progress() {
  if (gProgressHook) gProgressHook();
}

// A name without a separator gives ".", so paths built as folder + "/" + name stay relative to the
// working directory.
std::string FolderOf(const std::string& fileName) {
  size_t slash = fileName.find_last_of("\\/");
  return slash == std::string::npos ? "." : fileName.substr(0, slash);
}

// The mesh file name with its last four characters ("mesh") replaced.
std::string CompanionName(const std::string& fileName, const char* extension) {
  if (fileName.size() < 4) return std::string();
  return fileName.substr(0, fileName.size() - 4) + extension;
}

// The existence test comes first because companions are optional: an absent one is passed over
// silently, and only a file that exists but cannot be read is logged.
bool ReadCompanion(const std::string& name, std::vector<uint8_t>& bytes) {
  if (name.empty() || !plat::FileExists(name)) return false;
  if (!plat::ReadWholeFile(name, bytes)) {
    LogFileLoadError(name);
    return false;
  }
  return true;
}
}  // namespace

void SetMeshLoadProgressHook(void (*hook)()) { gProgressHook = hook; }

// A base-26 number with 'a' as zero: 0 gives "a", 25 "z" and 26 "ba". The do loop lets index 0
// still yield a letter.
std::string ShadedMesh::MakeChildSuffix(uint32_t index) {
  std::string s;
  do {
    s.insert(s.begin(), char('a' + index % 26));
    index /= 26;
  } while (index > 0);
  return s;
}

std::string ShadedMesh::MakeChildFileName(const std::string& parentFileName, uint32_t index) {
  size_t dot = parentFileName.find_last_of('.');
  std::string stem = dot == std::string::npos ? parentFileName : parentFileName.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : parentFileName.substr(dot + 1);
  return stem + "-" + MakeChildSuffix(index) + "." + ext;
}

bool ShadedMesh::IsChildFileName(const std::string& name) {
  size_t n = name.size();
  return n >= 7 && name[n - 7] == '-' && name[n - 6] >= 'a' && name[n - 6] <= 'z';
}

// A null name, or a child name without a parent, is refused before Release and leaves the mesh as
// it was. A failed child does not fail its parent: it keeps its place in vChildren, because the
// index there makes its file name.
bool ShadedMesh::Load(const char* fileName, ShadedMesh* parent, int detail, bool mapFile, bool loadTextures,
                      bool noDecode) {
  if (!fileName) return false;
  std::string name = fileName;
  if (IsChildFileName(name) && !parent) return false;
  Release();
  iDetail = detail;
  sFileName = name;
  pParent = parent;
  pTop = parent ? parent->pTop : this;

  bool parsed = false;
  if (mapFile) {
    plat::CMappedFile view;
    if (!view.Map(name, true)) {
      DebugPrintf("Error Loading File: \"%s\" - Check path and file name!\n\t\t\t\tCurrent Working Directory: %s\n",
                  name.c_str(), plat::GetWorkingDirectory().c_str());
      return false;
    }
    parsed = ReadBody(view.Data(), view.Size());
  } else {
    size_t size = 0;
    uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
    if (!data) return false;
    parsed = ReadBody(data, size);
    FreeFileBuffer(data);
  }
  if (!parsed) return false;
  bLoaded = true;

  // Must run before the kChanged test below, since loading loose or converted textures sets that
  // flag.
  if (IsTop() && loadTextures) {
    Progress();
    LoadTextures(!noDecode);
  }
  for (uint32_t i = 0; i < uChildCount; ++i) {
    Progress();
    auto child = std::make_unique<ShadedMesh>();
    child->pParent = this;
    child->pTop = pTop;
    ShadedMesh* c = child.get();
    vChildren.push_back(std::move(child));
    c->Load(MakeChildFileName(name, i).c_str(), this, detail, mapFile, loadTextures, noDecode);
  }
  // Waits until the children are in, because sorting the textures renumbers the texture indices of
  // the whole tree.
  if (IsTop() && !(uFlags & meshflag::kSections)) {
    DebugPrintf("Optimizing Mesh: %s for Vertex Buffers\n", name.c_str());
    BuildSections(MeshSectionParams::ForLoad(uFaceCount));
    uFlags |= meshflag::kChanged;
  }
  if (IsTop() && !IsChildFileName(name) && (uFlags & meshflag::kChanged)) {
    DebugPrintf("Updating Mesh File: %s\n", name.c_str());
    // Cleared before the write, so that the stored flags do not ask for another rewrite at the
    // next load.
    uFlags &= ~meshflag::kChanged;
    Rewrite(name, nullptr);
  }
  AttachSpriteSets();
  pGridData.reset();
  LoadExtraGridData();
  // LoadSounds does nothing while sounds are held, so a reload must empty the list first.
  vSounds.clear();
  LoadSounds();
  return true;
}

// The slots live in the top mesh, so a call on a child is passed up. For each slot a loose file
// name wins over the pack entry. A slot with neither, or whose texture fails to load, is left
// empty without stopping the rest.
void ShadedMesh::LoadTextures(bool decode) {
  ShadedMesh* top = pTop;
  if (top != this) {
    top->LoadTextures(decode);
    return;
  }
  std::string folder = FolderOf(sFileName);
  if (bTexturesLoaded || vSlots.empty()) return;
  // Set before the loop, so a later call does not retry slots that failed.
  bTexturesLoaded = true;
  for (uint32_t k = 0; k < vSlots.size(); ++k) {
    Progress();
    FileSource source;
    if (k < vTextureNames.size() && !vTextureNames[k].empty()) {
      DebugPrintf("Updating Mesh: Putting Textures into Mobfiles...\n");
      uFlags |= meshflag::kChanged;
      std::string path = folder + "/" + vTextureNames[k];
      if (path.size() > 260) path.resize(260);
      source.Set(path, -1);
    } else if (uFlags & meshflag::kMaterialPack) {
      // The slot number is also the entry number in the pack, so after the slots are reordered the
      // pack has to be written again.
      source.Set(folder + "/" + szPackName, int(k));
    } else {
      vSlots[k].reset();
      continue;
    }
    auto texture = std::make_unique<CTexture>();
    if (!texture->Load(&source, decode)) {
      vSlots[k].reset();
      continue;
    }
    TextureBitmap* b = texture->GetBitmap();
    // A bitmap in another channel layout is converted once here, and the flag lets Load write the
    // result back.
    if (b && b->HasPixels() &&
        (b->uRedMask != kArgbRed || b->uGreenMask != kArgbGreen ||
         b->uBlueMask != kArgbBlue || b->uAlphaMask != kArgbAlpha)) {
      DebugPrintf("Updating Mesh: Changing Texture format to Standard...\n");
      texture->ConvertFormat(4, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha);
      uFlags |= meshflag::kChanged;
    }
    vSlots[k] = std::move(texture);
  }
  CopySlotsToFaceTextures();
}

// Version and name are set before WriteBody serialises the mesh. Child names derive from the new
// name, so the whole tree is written under it. A failed write makes the result false, but the
// remaining children are still written.
bool ShadedMesh::Rewrite(const std::string& fileName, ShadedMesh* parent) {
  if (iVersion != kMeshVersion) {
    DebugPrintf("Updating Mesh To Current Version!\n");
    iVersion = kMeshVersion;
  }
  sFileName = fileName;
  WriteTextures(parent == nullptr);
  CByteWriter w;
  w.Buffer().reserve(size_t(GetFileSize()));
  WriteBody(w);
  // Through a new file renamed over the old one: the old one may be mapped,
  // and a mapped file must never be truncated under its reader.
  bool ok = plat::WriteWholeFileAtomic(fileName, w.Buffer().data(), w.Size());
  if (!ok) LogFileCreateError(fileName);
  for (size_t i = 0; i < vChildren.size(); ++i)
    // A child whose own file could not be read is not written over it.
    if (vChildren[i] && vChildren[i]->bLoaded)
      ok &= vChildren[i]->Rewrite(MakeChildFileName(fileName, uint32_t(i)), this);
  return ok;
}

void ShadedMesh::LoadExtraGridData() {
  std::vector<uint8_t> bytes;
  const std::string name = CompanionName(sFileName, "vxl");
  if (!ReadCompanion(name, bytes)) return;
  // The grid stays local until Read accepts it, so a refused file never reaches the mesh.
  auto grid = std::make_unique<MeshGridData>();
  if (grid->Read(bytes.data(), bytes.size()))
    SetExtraGridData(std::move(grid));
  else
    DebugPrintf("ShadedMesh: '%s' was refused; the mesh has no grid data.\n", name.c_str());
}

void ShadedMesh::LoadSounds() {
  if (!vSounds.empty()) return;
  std::vector<uint8_t> bytes;
  if (!ReadCompanion(CompanionName(sFileName, "snds"), bytes)) return;
  MeshSoundRecord::ReadFile(bytes.data(), bytes.size(), vSounds);
}

void ShadedMesh::AttachSpriteSets() {
  pSpriteSet.reset();
  pShadowSpriteSet.reset();
  pSpriteSet = LoadMeshSpriteSet(this);
  pShadowSpriteSet = LoadMeshShadowSpriteSet(this);
}
