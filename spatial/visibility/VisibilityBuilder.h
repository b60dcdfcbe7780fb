#pragma once
// The offline visibility computation: decides for pairs of octree nodes
// whether any point of one can see any point of the other past the level's
// static occluders, refining undecided pairs down the tree to the maximum
// depth, and leaves on every open node the array-form list of the nodes it
// sees. One builder per job; it runs on the main thread and blocks it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector.h"

class CBoundedObject;
class COctree;
class COctreeNode;
class CVisibilityDebugInterface;
class CVisibilityOccluderFaces;

class CVisibilityBuilder {
public:
  // Chunk numbers above 7 select the whole tree.
  static constexpr int kWholeTree = 8;

  CVisibilityBuilder();
  ~CVisibilityBuilder();
  CVisibilityBuilder(const CVisibilityBuilder&) = delete;
  CVisibilityBuilder& operator=(const CVisibilityBuilder&) = delete;

  // faces may be null: the occluders then block rays but give no surface
  // samples.
  void Init(COctree* octree, CVisibilityDebugInterface* debug, CVisibilityOccluderFaces* faces = nullptr);
  // The caller has range-checked the numbers (see VisibilityJob.h); rays 0
  // counts as 1.
  void Run(int maxDepth, int rays, int clearRayThreshold, int chunkA, int chunkB);
  void Shutdown();

  double GetCallsMade() const { return dCallsMade; }
  double GetCallsExpected() const { return dCallsExpected; }
  int64_t GetEntries() const { return iEntries; }

  // The steps of a run, open to tests of their own.
  void ClassifyNodes();
  // Opens or hides a node once; true when it is open.
  bool OpenTest(COctreeNode* node);
  // Free space with a floor below or a ceiling above.
  bool IsOpenPoint(const TVector3& p);
  void TestPair(COctreeNode* a, COctreeNode* b, int level);
  void Optimize(COctreeNode* node);
  void Prune();

  // Sample sizes the last random-point and surface-point tests used (their
  // floors of 2 and 1 applied).
  int GetLastRandomSamples() const { return iLastRandomSamples; }
  int GetLastSurfaceSamples() const { return iLastSurfaceSamples; }

  enum RayVerdict { kClearRay = 1, kNoClearRay = 2 };

private:
  int RandomPointTest(COctreeNode* a, COctreeNode* b, int samples);
  int SurfacePointTest(COctreeNode* a, COctreeNode* b, int samples, int level);
  void SampleSurfaces(COctreeNode* node, int samples, int level, std::vector<TVector3>& out);
  void AddRandomOpenPoints(COctreeNode* node, int count, std::vector<TVector3>& out);
  int RayTest(const std::vector<TVector3>& a, const std::vector<TVector3>& b, int samples);
  bool HullIsEmpty(COctreeNode* a, COctreeNode* b);
  bool SegmentBlocked(const TVector3& from, const TVector3& to);
  TVector3 RandomPointIn(const COctreeNode* node) const;
  COctreeNode* ChildFor(COctreeNode* node, int octant);
  void EnsureList(COctreeNode* node);
  void ClassifyFrom(COctreeNode* node, uint32_t classification);
  void PruneNode(COctreeNode* node);
  void FreezeLists(COctreeNode* node);
  void MarkNamed(COctreeNode* node);

  COctree* pOctree = nullptr;
  CVisibilityDebugInterface* pDebug = nullptr;
  CVisibilityOccluderFaces* pFaces = nullptr;
  int iMaxDepth = 0;
  int iRays = 1;
  int iClearRayThreshold = 0;
  int iChunkA = kWholeTree;
  int iChunkB = kWholeTree;
  double dCallsMade = 0.0;
  double dCallsExpected = 0.0;
  int64_t iEntries = 0;
  int iLastRandomSamples = 0;
  int iLastSurfaceSamples = 0;

  // Work arrays reused by every test of the run, so pair tests do not
  // allocate once they have grown.
  std::vector<TVector3> vPointsA;
  std::vector<TVector3> vPointsB;
  std::vector<CBoundedObject*> vOccluders;
  std::vector<COctreeNode*> vCollected;
  std::vector<COctreeNode*> vNamed;
};
