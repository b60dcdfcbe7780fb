// The world's part of the arena navigation: the grid it owns and the
// walkable and cover flags of navflags.bin.
#include <cstring>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "game/match/SarvokWorld.h"
#include "game/match/world/NavFlagsFile.h"
#include "physics/terrain/StaticPrimitives.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshSection.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/Octree.h"

namespace {
// Static terrain whatever its render path: whether a polygon is drawn on
// its own (renderable) or through its section depends on the device, and
// the walkable flags must not.
constexpr uint32_t kNavFlagsQueryMask = ObjectFlags::StaticTerrain;

bool SameBox(const TAabb& a, const TAabb& b) {
  return std::memcmp(&a.min, &b.min, sizeof(TVector3)) == 0 && std::memcmp(&a.max, &b.max, sizeof(TVector3)) == 0;
}
}  // namespace

void CSarvokWorld::GetLevelWords(uint32_t out[4]) const {
  std::memset(out, 0, 16);
  const std::vector<CMeshInstance*>& statics = GetStaticMeshes();
  if (statics.empty() || !statics[0] || !statics[0]->GetMesh()) return;
  const ShadedMesh* mesh = statics[0]->GetMesh();
  const int a = mesh->FindAttributeByType(meshattr::kReference);
  if (a < 0) return;
  const MeshAttribute& attr = mesh->vAttributes[static_cast<size_t>(a)];
  for (int i = 0; i < 4; ++i) out[i] = attr.GetDataWord(static_cast<size_t>(4 * i));
}

bool CSarvokWorld::LoadNavigationPath(const char* fileName) {
  const std::string name = fileName ? std::string(fileName) : sLevelFolder + "navpath.bin";
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
  if (!data) return false;  // the missing-file lines are the reader's
  FreeFileBuffer(data);
  // Only the file's presence counts; what it holds is never read, so a
  // file with bytes in it is not one this game wrote.
  if (size > 0)
    DebugPrintf("CGameWorld: '%s' holds %zu bytes that are not read; the grid is laid out from the level.\n",
                name.c_str(), size);
  std::unique_ptr<CArenaNavGrid> grid = MakeArenaNavGrid(*this);
  if (!grid) {
    DebugPrintf("CGameWorld: no navigation grid could be built for %s\n", name.c_str());
    return false;
  }
  SetNavGrid(std::move(grid));
  DebugPrintf("CGameWorld: Loading Navigation Path from: %s\n", name.c_str());
  return true;
}

void CSarvokWorld::SetNavGrid(std::unique_ptr<CArenaNavGrid> grid) {
  pNavGrid = std::move(grid);
  if (!pNavGrid) return;
  // A new grid carries the level's own words as its stamp: that is what
  // ComputeWalkableFlags stamps and what navflags.bin is written with, so a
  // cache made for this level matches the next time it is built.
  uint32_t words[4];
  GetLevelWords(words);
  std::memcpy(pNavGrid->GetStampWords(), words, sizeof(words));
  if (!LoadWalkableFlags()) ComputeWalkableFlags();
}

bool CSarvokWorld::LoadWalkableFlags() {
  if (!pNavGrid) return false;
  const std::string name = sLevelFolder + "navflags.bin";
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
  if (!data) return false;  // the missing-file lines are the reader's
  NavFlagsFile file;
  const bool read = ReadNavFlagsFile(data, size, file);
  FreeFileBuffer(data);
  if (!read) return false;
  uint32_t level[4];
  GetLevelWords(level);
  if (!NavFlagsMatch(file, level, pNavGrid->GetStampWords())) return false;

  DebugPrintf("Loading Walkable and Cover Flags.\n");
  const std::vector<CMeshInstance*>& statics = GetStaticMeshes();
  CMeshInstance* terrain = statics.empty() ? nullptr : statics[0];
  std::vector<CBoundedObject*> found;
  for (const NavFlagsEntry& e : file.vEntries) {
    if (e.bPart) {
      if (!terrain || e.uIndex >= terrain->GetSectionObjects().size()) {
        DebugPrintf("navflags.bin: part %u is not a part of the terrain; skipped.\n", e.uIndex);
        continue;
      }
      terrain->GetSectionObjects()[e.uIndex]->uObjectFlags |= e.uFlags;
      continue;
    }
    if (!GetOctree() || !GetOctree()->GetRoot()) continue;
    // The query appends: without the clear every entry would walk the
    // matches of all the entries before it.
    found.clear();
    GetOctree()->QueryBox(e.box, &found, kNavFlagsQueryMask, 0);
    for (CBoundedObject* o : found) {
      if (!SameBox(o->box, e.box)) continue;
      auto* sub = dynamic_cast<COccluderObjectInterface*>(o);
      if (!sub || static_cast<uint32_t>(sub->GetFaceIndex()) != e.uIndex) continue;
      o->uObjectFlags |= e.uFlags;
      break;
    }
  }
  return true;
}

void CSarvokWorld::ComputeWalkableFlags() {
  DebugPrintf("Computing Walkable Flags.\n");
  if (!pNavGrid) return;
  uint32_t words[4];
  GetLevelWords(words);
  std::memcpy(pNavGrid->GetStampWords(), words, sizeof(words));
}
