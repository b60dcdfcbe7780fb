#pragma once
// The world's single spatial database: an octree over the level's box with
// at most five levels below the root. Objects are stored at a depth chosen
// from their size; above the straddle level nodes are made on demand, below
// it objects only descend into children that exist, which keeps the layout
// of a loaded skeleton stable.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/ObjectList.h"
#include "spatial/octree/VisList.h"

class CConvexVolume;
class GenericIntersection;
class RayInfo;

namespace NodeFlags {
constexpr uint32_t DepthMask = 0xFF;
constexpr uint32_t HasVisList = 0x100;
constexpr uint32_t BelowOccluder = 0x200;
constexpr uint32_t OpenSky = 0x400;
constexpr uint32_t HasOccluders = 0x800;
constexpr uint32_t NoChildren = 0x1000;
constexpr uint32_t Hidden = 0x2000;
constexpr uint32_t Open = 0x4000;
constexpr uint32_t Pool = 0x8000;
constexpr uint32_t Listed = 0x10000;
// Kept against pruning.
constexpr uint32_t Pinned = HasVisList | Pool | Listed;
}  // namespace NodeFlags

class COctreeNode {
public:
  COctreeNode() = default;
  COctreeNode(const COctreeNode&) = delete;
  COctreeNode& operator=(const COctreeNode&) = delete;
  ~COctreeNode();

  void Init(const TAabb& nodeBox, COctreeNode* parent, int depth, uint32_t id);
  // The one place where an object enters a node.
  void AddObject(CBoundedObject* object);
  // Makes the child of an octant (a new node, or the given pool node).
  COctreeNode* CreateChild(int octant, COctreeNode* poolNode = nullptr);
  void ClearVisLists();

  int GetDepth() const { return static_cast<int>(uFlags & NodeFlags::DepthMask); }
  uint32_t GetId() const { return uId; }
  bool HasChildren() const { return (uFlags & NodeFlags::NoChildren) == 0; }
  TAabb ChildBox(int octant) const;
  // The children a box can touch.
  uint32_t OctantMask(const TAabb& b) const;
  // The child octant containing a point (upper half where >= centre).
  int OctantOfPoint(const TVector3& p) const;

  TAabb box{};
  TVector3 centre{};
  COctreeNode* pChildren[8] = {};
  COctreeNode* pParent = nullptr;
  COctreeObjectList objects;
  COctreeObjectList renderables;
  uint32_t uVisitStamp = 0;
  uint32_t uFlags = 0;
  COctreeVisList* pVisList = nullptr;
  uint32_t uId = 0;
};

class COctree {
public:
  static constexpr int kDefaultMaxDepth = 5;
  static constexpr size_t kResultReserve = 100000;
  static constexpr int kStandardStraddle = 3;
  // Skeleton files naming deeper trees are refused: node ids are 32-bit.
  static constexpr int kMaxLoadableDepth = 10;

  COctree();
  ~COctree();
  COctree(const COctree&) = delete;
  COctree& operator=(const COctree&) = delete;

  // The process's current octree (the last one constructed and not yet
  // destroyed).
  static COctree* GetCurrent();

  void CreateRoot(const TAabb& rootBox);
  void Rebuild(const TAabb& rootBox);
  void DestroyNodes();

  // False (logged) for a box with a NaN or infinite coordinate.
  bool Insert(CBoundedObject* object, int straddleLevel = kStandardStraddle);
  bool InsertLimited(CBoundedObject* object, int maxLevels);
  bool InsertAtDepth(CBoundedObject* object, int depth, bool subdivide);
  bool Move(CBoundedObject* object, int straddleLevel = kStandardStraddle);
  void Remove(CBoundedObject* object);
  void Compact(uint32_t minObjects);

  int CountNodes(uint32_t flagMask) const;
  void CollectNodes(std::vector<COctreeNode*>& out, uint32_t flagMask) const;
  COctreeNode* GetNodeById(uint32_t id, bool create);

  // Queries. A null output means the shared result vector, emptied first.
  std::vector<CBoundedObject*>& QueryBox(const TAabb& query, std::vector<CBoundedObject*>* out, uint32_t include,
                                         uint32_t exclude);
  std::vector<CBoundedObject*>& QueryVolume(const CConvexVolume& volume, std::vector<CBoundedObject*>* out,
                                            uint32_t include, int levels);
  // Number of objects collected; 0 without a root.
  size_t QueryAll(std::vector<CBoundedObject*>* out, uint32_t include);
  int CountInBox(const TAabb& query, uint32_t include);
  bool IntersectRay(RayInfo& ray, CBoundedObject** hitObject, uint32_t include, bool nearest, float stepDistance,
                    uint32_t exclude);
  bool IntersectRayByBounds(RayInfo& ray, CBoundedObject** hitObject, uint32_t include, bool nearest,
                            uint32_t exclude);
  bool IntersectNearest(GenericIntersection& query, CBoundedObject** hitObject, uint32_t include);
  std::vector<CBoundedObject*>& QueryVolumeVisible(const TVector3& viewpoint, const CConvexVolume& volume,
                                                   std::vector<CBoundedObject*>* out, uint32_t include, int levels);
  std::vector<CBoundedObject*>& QueryAllVisible(const TVector3& point, std::vector<CBoundedObject*>* out,
                                                uint32_t include);
  void CollectVisibleNodes(std::vector<COctreeNode*>& out, const TVector3& point, const CConvexVolume& volume,
                           int levels);

  // Skeleton and visibility data.
  // A new buffer (delete[]) of 52 + 8N bytes; null without a root.
  uint8_t* SaveSkeleton(const uint32_t words[4], size_t* outSize) const;
  // Checks the whole buffer before touching the tree; a bad skeleton is
  // logged and refused, and the tree is left as it was.
  bool LoadSkeleton(const uint8_t* buffer, size_t size);
  size_t GetVisDataSize() const;
  void WriteVisData(uint8_t* buffer) const;
  bool LoadVisData(const uint8_t* buffer, size_t size);
  bool MergeVisData(const uint8_t* buffer, size_t size);

  COctreeNode* GetRoot() const { return pRoot; }
  uint32_t GetQueryCounter() const { return uQueryCounter; }
  int GetMaxDepth() const { return iMaxDepth; }
  uint32_t GetPoolSize() const { return uPoolSize; }
  std::vector<CBoundedObject*>& SharedResults() { return vResults; }

private:
  friend class COctreeTestAccess;

  uint32_t NextStamp();
  bool PrepareInsert(CBoundedObject* object);
  void Place(COctreeNode* node, CBoundedObject* object, int targetDepth, int straddle);
  void PlaceLimited(COctreeNode* node, CBoundedObject* object, int levelsLeft);
  void PruneUpward(COctreeNode* node);
  void CompactNode(COctreeNode* node, uint32_t minObjects);
  void ClearNode(COctreeNode* node);
  void DeleteSubtree(COctreeNode* node);
  void ResetStamps(COctreeNode* node);

  // Query walks.
  // Takes a node's objects (unvisited ancestors first, whole); with a volume
  // only those not outside it, and never recursively.
  void CollectNode(COctreeNode* node, bool recursive, const CConvexVolume* volume, uint32_t include,
                   std::vector<CBoundedObject*>& out);
  void CollectWhole(COctreeNode* node, bool recursive, uint32_t include, std::vector<CBoundedObject*>& out);
  void CollectTested(COctreeNode* node, const CConvexVolume& volume, uint32_t include,
                     std::vector<CBoundedObject*>& out);
  void VolumeWalk(COctreeNode* node, const CConvexVolume& volume, int levels, uint32_t include,
                  std::vector<CBoundedObject*>& out);
  void CollectVisibleWalk(COctreeNode* node, const CConvexVolume& volume, int levels,
                          std::vector<COctreeNode*>& out);
  bool ReadVisRecords(const uint8_t* buffer, size_t size, bool merge);
  std::vector<CBoundedObject*>& Output(std::vector<CBoundedObject*>* out);

  uint32_t uPoolSize = 0;
  COctreeNode* pPool = nullptr;
  COctreeNode* pRoot = nullptr;
  uint32_t uQueryCounter = 0;
  int iMaxDepth = 0;
  std::vector<CBoundedObject*> vResults;
  // Scratch of the non-recursive walks, reused so queries never allocate.
  std::vector<COctreeNode*> vNodeScratch;
};

// Inclusive overlap: boxes that touch meet.
inline bool BoxesMeet(const TAabb& a, const TAabb& b) {
  return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y &&
         a.max.z >= b.min.z && b.max.z >= a.min.z;
}
