#pragma once
// Pre-rendered 16-bit pixel data kept beside a mesh: the sprite set (the
// mesh's name with ".spr" for ".mesh") and the shadow sprite set (".shad"),
// looked for beside the mesh and then in its folder's "highdetail" folder.
// Loaded with the mesh, deleted with it; nothing in the scene reads the
// data beyond holding it.
//
// File (little-endian): u32 kept, u32 block count B, u32 entry count E, u32
// offset O of the index table; B × 512-byte pixel blocks (256 X1R5G5B5
// pixels); E × u32 entries; at O a 24-byte head of six u32 whose fifth is
// the value count N, then N × u32 values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "scene/sprite/MeshEffect.h"
#include "spatial/octree/BoundedObject.h"

class CMeshInstance;
class CRasterizerInterface;
class ShadedMesh;

class CMeshSpriteSet : public CBoundedObject {
public:
  static constexpr size_t kFileNameSize = 260;  // the longest path kept, with its terminator
  static constexpr size_t kHeaderSize = 16;
  static constexpr size_t kBlockPixels = 256;
  static constexpr size_t kIndexHeadSize = 24;

  CMeshSpriteSet();
  ~CMeshSpriteSet() override;

  // False (logged) when the file cannot be read or is shorter than its
  // header announces; the set is then left empty.
  bool Read(const char* path);
  // The same from an image in memory; targetDepth 16 rewrites the pixels
  // for a 5-6-5 screen, anything else keeps them as stored.
  bool ReadFromMemory(const uint8_t* data, size_t size, uint32_t targetDepth);
  // Draws the set's instance, when it has one, and then its effects.
  void Render(CRenderManager* rm) override;
  // Steps the effects of the set's mesh.
  void Update(float seconds);

  // The set takes the instance; the effects of the previous one go, and the
  // registered effect source makes those of the new one's mesh.
  void SetInstance(std::unique_ptr<CMeshInstance> instance);
  // The set takes the effect (null is ignored).
  void AddEffect(CMeshEffect* effect);
  void DeleteEffects();
  void DrawEffects(CRenderManager* rm);
  const std::vector<CMeshEffect*>& GetEffects() const { return vEffects; }

  ShadedMesh* pOwningMesh = nullptr;
  std::vector<uint32_t> vValues;
  std::vector<std::array<uint16_t, kBlockPixels>> vPixelBlocks;
  std::vector<uint32_t> vIndexTable;  // the six head words, then the values
  uint32_t auHeader[4] = {};
  std::unique_ptr<CMeshInstance> pInstance;
  TTransform placement = TTransform::Identity();
  std::string sFileName;

private:
  void Empty();

  // Owned; they read the instance, so they go before it.
  std::vector<CMeshEffect*> vEffects;
};

// Loaded by ShadedMesh::AttachSpriteSets after every mesh load; null when
// the mesh has no such file (or a name that cannot hold it).
std::unique_ptr<CMeshSpriteSet> LoadMeshSpriteSet(ShadedMesh* mesh);
std::unique_ptr<CMeshSpriteSet> LoadMeshShadowSpriteSet(ShadedMesh* mesh);
// The path a mesh's companion would be read from, or empty.
std::string FindMeshSpriteSetFile(const std::string& meshFileName, const char* extension);

// The rasterizer whose screen format the pixels are made for; start-up sets
// it once the device exists. Without one the pixels stay as stored.
void SetMeshSpriteSetRasterizer(CRasterizerInterface* rasterizer);
// 16 for a 5-6-5 screen, 15 for 5-5-5, 32 for a 32-bit one, 0 unknown.
uint32_t GetMeshSpriteSetTargetDepth();
