/*
 * Loads the pixel and index data kept beside a mesh, and draws and steps a mesh instance together
 * with the effects attached to it. The load functions work out a companion path, create a set and
 * have it read the file; ReadFromMemory checks the counts against the size before it fills the
 * vectors. The rasterizer and the effect source are file-wide pointers looked up at the time of
 * use: the rasterizer must be set before a load for the pixels to be converted, and the source
 * before SetInstance for effects to be made.
 */
#include "scene/sprite/MeshSpriteSet.h"

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/cmdline/CommandLine.h"
#include "core/math/Checked.h"
#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"

namespace {
CRasterizerInterface* gTarget = nullptr;
MeshEffectSource gEffectSource = nullptr;
}  // namespace

void SetMeshEffectSource(MeshEffectSource source) { gEffectSource = source; }
MeshEffectSource GetMeshEffectSource() { return gEffectSource; }

void SetMeshSpriteSetRasterizer(CRasterizerInterface* rasterizer) { gTarget = rasterizer; }

uint32_t GetMeshSpriteSetTargetDepth() {
  const SurfaceDesc* d = gTarget ? gTarget->GetSurfaceDesc() : nullptr;
  if (!d) return 0;
  // A green mask of 0x3e0 has five bits, so this two-byte format counts as 15, not 2 * 8 = 16;
  // taken for 16, its pixels would be rewritten as 5-6-5.
  return d->uGreenMask == 0x3e0 ? 15u : d->uBytesPerPixel * 8u;
}

CMeshSpriteSet::CMeshSpriteSet() { uObjectFlags |= ObjectFlags::Renderable; }

CMeshSpriteSet::~CMeshSpriteSet() {
  // Effects hold the instance and the nodes of its markers: they go first.
  DeleteEffects();
  pInstance.reset();
}

void CMeshSpriteSet::SetInstance(std::unique_ptr<CMeshInstance> instance) {
  // The old effects go while the instance they refer to still exists. A null instance leaves the
  // set with neither.
  DeleteEffects();
  pInstance = std::move(instance);
  // The callback captures nothing, so it converts to a plain function pointer; the set travels
  // through owner and is cast back.
  if (pInstance && gEffectSource)
    gEffectSource(
        pInstance.get(), [](void* owner, CMeshEffect* e) { static_cast<CMeshSpriteSet*>(owner)->AddEffect(e); }, this);
}

void CMeshSpriteSet::AddEffect(CMeshEffect* effect) {
  if (effect) vEffects.push_back(effect);
}

void CMeshSpriteSet::DeleteEffects() {
  for (CMeshEffect* e : vEffects) delete e;
  vEffects.clear();
}

void CMeshSpriteSet::DrawEffects(CRenderManager* rm) {
  for (CMeshEffect* e : vEffects) e->Draw(rm);
}

void CMeshSpriteSet::Update(float seconds) {
  for (CMeshEffect* e : vEffects) e->Update(seconds);
}

// Clears the file data only; the name stays, so a refused file can still be named in the log.
void CMeshSpriteSet::Empty() {
  vValues.clear();
  vPixelBlocks.clear();
  vIndexTable.clear();
  for (uint32_t& w : auHeader) w = 0;
}

bool CMeshSpriteSet::Read(const char* path) {
  sFileName = path ? path : "";
  // Keeps at most 259 characters, leaving room for a terminator; the read below still uses the
  // full path.
  if (sFileName.size() >= kFileNameSize) sFileName.resize(kFileNameSize - 1);
  Empty();
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(path, bytes)) {
    DebugPrintf("CMeshSpriteSet: cannot read '%s'\n", sFileName.c_str());
    return false;
  }
  return ReadFromMemory(bytes.data(), bytes.size(), GetMeshSpriteSetTargetDepth());
}

bool CMeshSpriteSet::ReadFromMemory(const uint8_t* data, size_t size, uint32_t targetDepth) {
  Empty();
  auto refuse = [this, size](const char* why) {
    DebugPrintf("CMeshSpriteSet: '%s' refused: %s (%zu bytes)\n", sFileName.c_str(), why, size);
    Empty();
    return false;
  };
  if (!data || size < kHeaderSize) return refuse("shorter than its header");
  CByteReader r(data, size);
  for (uint32_t& w : auHeader) w = r.U32();
  const uint64_t blocks = auHeader[1], entries = auHeader[2], table = auHeader[3];
  // Nothing is allocated until the counts fit the file: 1 block and 2 entries need 16 + 512 + 8 =
  // 536 bytes.
  if (SizeAdd(kHeaderSize, SizeMul(blocks, 2, kBlockPixels), SizeMul(entries, 4)) > size) return refuse("blocks or entries beyond the end");
  // The first test keeps size - table from wrapping around in the second.
  if (table > size || size - table < kIndexHeadSize) return refuse("index table beyond the end");
  // A second reader starts at the table, so r can go on from byte 16 through the blocks and
  // entries.
  CByteReader head(data + table, size - size_t(table));
  uint32_t headWords[6];
  for (uint32_t& w : headWords) w = head.U32();
  const uint64_t values = headWords[4];
  if (SizeMul(values, 4) > size - table - kIndexHeadSize) return refuse("index values beyond the end");

  vPixelBlocks.resize(size_t(blocks));
  for (auto& block : vPixelBlocks)
    for (uint16_t& p : block) {
      // For a 16-bit target, white 0x7fff becomes 0xffdf and full red 0x7c00 becomes 0xf800.
      p = r.U16();
      // X1R5G5B5 to R5G6B5: red and green up a bit, green's low bit clear.
      if (targetDepth == 16) p = uint16_t(((p & 0xffe0u) << 1) | (p & 0x1fu));
    }
  vValues.resize(size_t(entries));
  for (uint32_t& v : vValues) v = r.U32();
  vIndexTable.assign(headWords, headWords + 6);
  vIndexTable.resize(6 + size_t(values));
  for (size_t i = 6; i < vIndexTable.size(); ++i) vIndexTable[i] = head.U32();
  return r.Ok() && head.Ok() ? true : refuse("truncated");
}

void CMeshSpriteSet::Render(CRenderManager* rm) {
  if (!rm || !pInstance) return;
  rm->DrawMesh(pInstance.get());
  DrawEffects(rm);
}

// ---------------------------------------------------------------- finding the files

std::string FindMeshSpriteSetFile(const std::string& meshFileName, const char* extension) {
  const char* at = FindSubstringNoCase(meshFileName.c_str(), ".mesh");
  if (!at) return std::string();
  // With ".spr", "a\b.mesh" gives "a\b.spr" here and "a\highdetail\b.spr" as the second try below.
  std::string name = meshFileName.substr(0, size_t(at - meshFileName.c_str())) + extension;
  if (name.size() >= CMeshSpriteSet::kFileNameSize) {
    DebugPrintf("CMeshSpriteSet: '%s' is too long a name for a sprite set\n", name.c_str());
    return std::string();
  }
  if (plat::FileExists(name)) return name;
  // A slash counts only when the name has no backslash; a name without a folder gets no second
  // try.
  size_t cut = name.rfind('\\');
  if (cut == std::string::npos) cut = name.rfind('/');
  if (cut == std::string::npos) return std::string();
  std::string inner = name.substr(0, cut) + "\\highdetail\\" + name.substr(cut + 1);
  if (inner.size() >= CMeshSpriteSet::kFileNameSize) {
    DebugPrintf("CMeshSpriteSet: '%s' is too long a name for a sprite set\n", inner.c_str());
    return std::string();
  }
  return plat::FileExists(inner) ? inner : std::string();
}

namespace {
std::unique_ptr<CMeshSpriteSet> LoadWith(ShadedMesh* mesh, const char* extension) {
  if (!mesh) return nullptr;
  std::string path = FindMeshSpriteSetFile(mesh->sFileName, extension);
  if (path.empty()) return nullptr;
  auto set = std::make_unique<CMeshSpriteSet>();
  set->pOwningMesh = mesh;
  // A failed read frees the set here, so callers get null and not an empty set.
  if (!set->Read(path.c_str())) return nullptr;
  return set;
}
}  // namespace

std::unique_ptr<CMeshSpriteSet> LoadMeshSpriteSet(ShadedMesh* mesh) { return LoadWith(mesh, ".spr"); }
std::unique_ptr<CMeshSpriteSet> LoadMeshShadowSpriteSet(ShadedMesh* mesh) { return LoadWith(mesh, ".shad"); }
