#pragma once
// The arena's walking map for the fighters' navigation: a rectangle of
// 1 by 1 cells laid over the level, each cell dropped onto the ground by a
// vertical ray. The cells reachable on foot from the teams' start markers
// are marked walkable by a flood that follows small height steps and clear
// sight lines. Fighters register in the cell they stand on; the navigation
// script finds the cell under any point and searches paths with A*, whose
// costs avoid occupied cells, steep steps and the threats of the
// registered CNavThreatSource.
//
// Layout and build read the world's static level meshes and its octree.
// The search keeps shared working storage: it is not reentrant (main thread
// only).
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/Vector.h"
#include "game/fighters/nav/GridNode.h"
#include "game/fighters/nav/NavThreats.h"

class CGameWorld;
class COctree;
class CRenderManager;

class CNavGrid {
public:
  static constexpr int32_t kDefaultSide = 100;
  static constexpr float kDefaultOrigin = 1010.0f;
  // A layout beyond these is refused: the node array is made in one piece.
  static constexpr int32_t kMaxSide = 4096;
  static constexpr int64_t kMaxCells = int64_t{1} << 22;
  static constexpr float kMaxOriginMagnitude = 1.0e7f;
  static constexpr float kFloodStepLimit = 1.0f;
  static constexpr float kDiagonalStepLimit = 1.414f;
  static constexpr float kSteepStepCost = 1000.0f;
  static constexpr float kOccupiedCost = 1000.0f;
  static constexpr float kGiveUpCost = 10000.0f;
  static constexpr uint32_t kDebugColour = 0xFF5F5FFF;
  static constexpr int32_t kStartMarkerType = 1001;
  static constexpr const char* kOriginMarker = "string,GridOrigin";

  // Null: no static meshes, and the process's current octree.
  explicit CNavGrid(CGameWorld* world = nullptr);
  CNavGrid(const CNavGrid&) = delete;
  CNavGrid& operator=(const CNavGrid&) = delete;

  // The layout from the first static mesh's "string,GridOrigin" marker
  // (origin, width and height), or 100 by 100 cells from (1010, 1010) at the
  // height of the first non-zero team start marker. A marker giving a bad
  // size or origin is logged and the default taken for it.
  void InitFromLevel();
  // False (logged, layout unchanged) for a width or height outside
  // 1..kMaxSide, more than kMaxCells cells, or an origin that is not finite
  // or beyond kMaxOriginMagnitude.
  bool SetLayout(const TVector3& origin, int64_t width, int64_t height);
  // Makes the cells, drops them to the ground and floods from the start
  // markers of teams 1 to 9. False (no cells) when the layout is refused.
  bool AllocateNodes();
  // Marks the cell under the point and floods from it.
  void FloodFromPoint(const TVector3& point);
  void MarkAllWalkable();
  // Every cell put back at the origin height and dropped again.
  void DropNodesToGround();

  // The cell under a position. The column is clamped into the grid, so a
  // point beside the grid maps into its own row; a row before the first
  // gives index 0 and one past the last the final index. -1 only while the
  // grid has no cells.
  int FindNearestNode(const TVector3& position) const;
  CGridNode* GetNode(int index) { return IsValid(index) ? &vNodes[static_cast<size_t>(index)] : nullptr; }
  const CGridNode* GetNode(int index) const {
    return IsValid(index) ? &vNodes[static_cast<size_t>(index)] : nullptr;
  }
  bool IsValid(int index) const { return index >= 0 && static_cast<size_t>(index) < vNodes.size(); }
  int GetNodeCount() const { return static_cast<int>(vNodes.size()); }

  // A* from start to goal: the path gets the goal index first and the node
  // after the start last (just the start when start is the goal; just the
  // goal index and false when either index is outside the grid). Unless
  // keepGoing is set the search gives up once the best open cost reaches
  // kGiveUpCost. The searcher's and target's own cells never block.
  bool FindPath(int32_t searcherId, int32_t targetId, int start, int goal, std::vector<int>& path, bool keepGoing);
  // The walkable neighbours a search may step to (list is cleared first).
  void GetNeighbours(int index, std::vector<int>& list) const;

  // Moves a fighter's registration to the cell under the position when it
  // differs from the old one (-1: none); the new index.
  int UpdateOccupancy(int oldIndex, int32_t objectId, const TVector3& position);
  // -1.
  int ClearOccupancy(int oldIndex, int32_t objectId);
  // Against the searcher and target of the running search.
  bool HasOtherOccupant(int index) const;

  // Costs as the search uses them (with the threats of the running search).
  float GetNodeCost(int index) const;
  float GetStepCost(int from, int to) const;
  float GetEstimate(int from, int goal) const;

  // Lines from every free walkable cell (last column and row left out) to
  // its search neighbours, in a scene pass of its own.
  void DebugRender(CRenderManager* renderManager);

  int32_t GetWidth() const { return iWidth; }
  int32_t GetHeight() const { return iHeight; }
  const TVector3& GetOrigin() const { return vOrigin; }

  CGameWorld* pWorld = nullptr;
  std::vector<CGridNode> vNodes;
  int32_t iWidth = kDefaultSide;
  int32_t iHeight = kDefaultSide;
  TVector3 vOrigin{kDefaultOrigin, kDefaultOrigin, 0.0f};
  float fCellSizeX = 1.0f;
  float fCellSizeY = 1.0f;
  int32_t iSearcherId = -1;
  int32_t iSearcherTargetId = -1;

private:
  COctree* GetOctree() const;
  void DropToGround(CGridNode& node) const;
  // Up to eight cells around a cell in the fixed order (+width, -width, +1,
  // -1, then the diagonals whose two orthogonal cells were taken); takeOrth
  // and takeDiag decide which are taken. Returns the count.
  template <class TakeOrth, class TakeDiag>
  int CollectAround(int index, TakeOrth takeOrth, TakeDiag takeDiag, int out[8]) const;
  bool SightBlocked(const CGridNode& from, const CGridNode& to) const;
  uint32_t NextSearchStamp();

  uint32_t uSearchStamp = 0;
  std::vector<NavThreat> vThreats;
  std::vector<int> vFloodStack;
};

// The width and height of a "string,GridOrigin,width=W,height=H" marker
// text: tokens cut at ',' and '=' (each a token of its own), the first word
// token 1, W token 7 and H token 11. False when either is not a whole
// decimal number that fits 64 bits (both are then 0).
bool ReadGridMarkerSize(std::string_view text, int64_t& width, int64_t& height);
