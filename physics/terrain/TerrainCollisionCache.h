#pragma once
// Collision meshes of terrain patches, built only when a patch is struck and
// kept for the 64 most recently struck patches. Each holds the patch's
// triangles at the level it had when built and a small box tree over them.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CTexture;
class GenericIntersection;

struct TerrainCacheVertex {
  float u = 0.0f, v = 0.0f;  // patch parameters
  TVector3 position{0, 0, 0};
};

struct TerrainCacheTriangle {
  uint16_t auVertex[3] = {0, 0, 0};
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  TVector3 normal{0, 0, 0};
};

// An item is a 16-bit index with a kind byte above it.
namespace TerrainCacheItem {
constexpr uint32_t kChild = 0;
constexpr uint32_t kTriangle = 1;
inline uint32_t Make(uint32_t kind, uint32_t index) { return (kind << 16) | (index & 0xffffu); }
inline uint32_t Kind(uint32_t item) { return item >> 16; }
inline uint32_t Index(uint32_t item) { return item & 0xffffu; }
}  // namespace TerrainCacheItem

struct TerrainCacheNode {
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  std::vector<uint32_t> vItems;
};

// What the cache needs of the patch level of detail of one instance: the
// patch's triangles at its current level, its surface and its placement.
class CPatchCollisionSource {
public:
  static constexpr uint16_t kNoSlot = 0xffff;

  virtual ~CPatchCollisionSource() = default;
  virtual uint32_t GetPatchCount() const = 0;
  // Vertex and triangle counts of the patch at its current level; both
  // stay within 16-bit indices.
  virtual void GetPatchCounts(uint32_t patch, uint32_t& vertices, uint32_t& triangles) const = 0;
  // Fills the patch parameters of each vertex and the corners of each
  // triangle (positions are the cache's job).
  virtual void BuildPatchTriangles(uint32_t patch, TerrainCacheVertex* vertices, TerrainCacheTriangle* triangles) = 0;
  // A point of the patch in mesh coordinates.
  virtual TVector3 EvaluatePoint(uint32_t patch, float u, float v) const = 0;
  virtual TTransform GetWorldTransform() const = 0;
  virtual TAabb GetPatchBounds(uint32_t patch) const = 0;
  virtual bool HasAlphaLayer(uint32_t patch) const = 0;
  virtual CTexture* GetPatchTexture(uint32_t patch) const = 0;

  // Per patch the cache slot holding its mesh, kNoSlot when none.
  std::vector<uint16_t> vCacheSlots;
};

class CTerrainCollisionCache {
public:
  static constexpr uint32_t kEntryCount = 64;

  struct Entry {
    CPatchCollisionSource* pSource = nullptr;
    int32_t iPatch = -1;
    uint32_t uPrev = 0, uNext = 0;  // use list, least recently used first
    std::vector<TerrainCacheVertex> vVertices;
    std::vector<TerrainCacheTriangle> vTriangles;
    std::vector<TerrainCacheNode> vNodes;
  };

  // The program's one cache, made on first use.
  static CTerrainCollisionCache& Get();

  CTerrainCollisionCache();
  Entry* Lookup(CPatchCollisionSource* source, uint32_t patch);
  // The nearest one-sided triangle hit; its (u, v) become patch parameters.
  bool Intersect(Entry* entry, GenericIntersection* query);
  // Drops every entry of the source (a patch state that goes away).
  void Forget(const CPatchCollisionSource* source);

  const Entry& GetEntry(uint32_t slot) const { return aEntries[slot]; }
  // The slot at the front of the use list (the next to be recycled).
  uint32_t GetLeastRecentSlot() const { return aEntries[kHead].uNext; }
  uint32_t GetBuildCount() const { return uBuilds; }

private:
  static constexpr uint32_t kHead = kEntryCount;  // sentinel of the use list

  void Unlink(uint32_t slot);
  void LinkAtBack(uint32_t slot);
  void Build(uint32_t slot, CPatchCollisionSource* source, uint32_t patch);

  Entry aEntries[kEntryCount + 1];
  std::vector<uint32_t> vStack;
  std::vector<uint32_t> vFirst, vSecond;
  uint32_t uBuilds = 0;
};
