/*
 * Builds a grid of ground cells over the level and answers which cell lies under a point, which
 * cells can be stepped to and who else stands on them. SetLayout fixes the origin and sides, then
 * AllocateNodes makes the cells, drops them onto the ground by rays and floods outward from the
 * team start markers to mark cells walkable. CollectAround supplies the eight-way pattern to both
 * the flood and GetNeighbours, which pass it different tests. GetNeighbours and HasOtherOccupant
 * read the searcher and target ids that FindPath sets for the length of a search.
 */
#include "game/fighters/nav/NavGrid.h"

#include <cfloat>
#include <cmath>

#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {

constexpr float kGroundRayAbove = 1000.0f;
constexpr float kGroundRayBelow = 100.0f;
constexpr float kGroundRayStep = 0.1f;
constexpr int kGroundRayTries = 8;
constexpr float kGroundRayRecheck = 0.001f;
constexpr float kSightHeight = 1.0f;
constexpr float kDebugLift = 0.1f;

bool IsFinite(const TVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A cell coordinate from a world coordinate, truncated toward zero; kept in
// a range whose products with the grid's sides fit 64 bits.
int64_t CellCoordinate(float position, float origin, float cellSize) {
  // The half unit puts the cell's position in the middle of its span: with origin 1010 and size 1,
  // 1012.4 gives 2.9 and cell 2, while 1012.6 gives 3.1 and cell 3.
  const double v = (static_cast<double>(position) - origin + 0.5) / cellSize;
  // NaN and huge values are caught first, because converting them to an integer is undefined.
  if (!(v == v)) return 0;
  if (v > 1.0e9) return 1000000000;
  if (v < -1.0e9) return -1000000000;
  return static_cast<int64_t>(v);
}

}  // namespace

CNavGrid::CNavGrid(CGameWorld* world) : pWorld(world) {}

COctree* CNavGrid::GetOctree() const { return pWorld ? pWorld->GetOctree() : COctree::GetCurrent(); }

// Changes the fields only after both checks pass. It does not resize vNodes, so AllocateNodes has
// to follow before indices match the new width.
bool CNavGrid::SetLayout(const TVector3& origin, int64_t width, int64_t height) {
  // The sides are tested before the product, so the multiplication cannot overflow. Two sides of
  // 4096 pass alone but make 2^24 cells, over the limit of 2^22.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxCells) {
    DebugPrintf("CNavGrid: Refused a grid of %lld by %lld cells.\n", static_cast<long long>(width),
                static_cast<long long>(height));
    return false;
  }
  // The finite test is needed as well as the limits: NaN compares false with > and would slip
  // through them.
  if (!IsFinite(origin) || std::fabs(origin.x) > kMaxOriginMagnitude || std::fabs(origin.y) > kMaxOriginMagnitude ||
      std::fabs(origin.z) > kMaxOriginMagnitude) {
    DebugPrintf("CNavGrid: Refused the grid origin (%f,%f,%f).\n", origin.x, origin.y, origin.z);
    return false;
  }
  vOrigin = origin;
  iWidth = static_cast<int32_t>(width);
  iHeight = static_cast<int32_t>(height);
  return true;
}

bool CNavGrid::AllocateNodes() {
  const uint32_t started = plat::GetTimeMs();
  // Cleared before the layout is checked again, so a refusal leaves no cells at all.
  vNodes.clear();
  const TVector3 origin = vOrigin;
  if (!SetLayout(origin, iWidth, iHeight)) return false;
  vNodes.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight));
  for (int32_t i = 0; i < iWidth; ++i)
    for (int32_t j = 0; j < iHeight; ++j) {
      // Cells are stored row by row: in a grid 100 wide, column 3 of row 2 is index 203. Neighbour
      // steps of 1 and iWidth rely on this.
      const int index = j * iWidth + i;
      CGridNode& n = vNodes[static_cast<size_t>(index)];
      n.iColumn = i;
      n.iRow = j;
      n.iIndex = index;
      n.position.Set(fCellSizeX * static_cast<float>(i) + vOrigin.x, fCellSizeY * static_cast<float>(j) + vOrigin.y,
                     vOrigin.z);
      DropToGround(n);
      n.uFlags &= ~GridNodeFlags::Walkable;
    }
  // Without a world there is no flood, and the cells stay unwalkable until FloodFromPoint or
  // MarkAllWalkable is called.
  if (pWorld) {
    const std::vector<CMeshInstance*>& meshes = pWorld->GetStaticMeshes();
    // Each team floods from at most one marker, the first match in mesh order. Starts in an area
    // already flooded add little work, since the flood does not enter walkable cells again.
    for (uint32_t team = 1; team <= 9; ++team) {
      bool found = false;
      for (CMeshInstance* instance : meshes) {
        const ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
        if (!mesh) continue;
        for (size_t a = 0; a < mesh->vAttributes.size() && !found; ++a) {
          const MeshAttribute& attribute = mesh->vAttributes[a];
          if (attribute.iType != kStartMarkerType || attribute.GetDataLength() < 4 ||
              attribute.GetDataWord(0) != team)
            continue;
          TVector3 at;
          if (instance->GetAttributePosition(static_cast<int>(a), at)) FloodFromPoint(at);
          found = true;
        }
        if (found) break;
      }
    }
  }
  DebugPrintf("%ims to build path nodes.\n", static_cast<int>(plat::GetTimeMs() - started));
  return true;
}

// Searches from 1000 above the cell's present height to 100 below it, so the height on entry
// decides which ground is found. With no hit the cell keeps its position.
void CNavGrid::DropToGround(CGridNode& node) const {
  COctree* octree = GetOctree();
  if (!octree) return;
  const TVector3 p = node.position;
  const TVector3 top{p.x, p.y, p.z + kGroundRayAbove};
  TVector3 end{p.x, p.y, p.z - kGroundRayBelow};
  // The octree's nearest hit is the nearest among the cells walked up to
  // the first one that had a hit: a big object stored high up can answer
  // before a nearer small one below it is reached. Casting again down to
  // just above each hit finds the top surface.
  bool found = false;
  for (int tries = 0; tries < kGroundRayTries; ++tries) {
    RayInfo ray(top, end);
    ray.hit.t = FLT_MAX;
    if (!octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, true, kGroundRayStep, 0)) break;
    // Each further hit must be higher than the last. With surfaces at 5 and 12, a first hit at 5
    // moves the ray's end to 5.001, the next hit gives 12, and a cast down to 12.001 finds
    // nothing, leaving 12.
    if (found && !(ray.hit.point.z > node.position.z)) break;
    node.position = ray.hit.point;
    found = true;
    end = {p.x, p.y, ray.hit.point.z + kGroundRayRecheck};
    if (!(end.z < top.z)) break;
  }
}

void CNavGrid::DropNodesToGround() {
  for (CGridNode& n : vNodes) {
    // Starting from the origin height again keeps the ray's range the same on repeated calls. The
    // walkable marks are not recomputed.
    n.position.z = vOrigin.z;
    DropToGround(n);
  }
}

void CNavGrid::MarkAllWalkable() {
  for (CGridNode& n : vNodes) n.uFlags |= GridNodeFlags::Walkable;
}

template <class TakeOrth, class TakeDiag>
int CNavGrid::CollectAround(int index, TakeOrth takeOrth, TakeDiag takeDiag, int out[8]) const {
  const CGridNode& n = vNodes[static_cast<size_t>(index)];
  const int w = iWidth;
  int count = 0;
  auto orth = [&](bool inside, int other) {
    // The border test comes first, so takeOrth never sees an index outside the grid, nor one that
    // has wrapped into the next row.
    if (inside && takeOrth(other)) {
      out[count++] = other;
      return true;
    }
    return false;
  };
  const bool up = orth(n.iRow < iHeight - 1, index + w);
  const bool down = orth(n.iRow > 0, index - w);
  const bool right = orth(n.iColumn < iWidth - 1, index + 1);
  const bool left = orth(n.iColumn > 0, index - 1);
  auto diag = [&](bool both, int other) {
    if (both && takeDiag(other)) out[count++] = other;
  };
  // Both orthogonal cells being inside the grid proves the diagonal is too. Requiring both to be
  // taken also keeps a path from cutting across a blocked corner.
  diag(up && right, index + w + 1);
  diag(up && left, index + w - 1);
  diag(down && right, index - w + 1);
  diag(down && left, index - w - 1);
  return count;
}

// Looks along a line one unit above both cells, so the ground itself and low bumps do not block
// it. Without an octree nothing blocks.
bool CNavGrid::SightBlocked(const CGridNode& from, const CGridNode& to) const {
  COctree* octree = GetOctree();
  if (!octree) return false;
  RayInfo ray({from.position.x, from.position.y, from.position.z + kSightHeight},
              {to.position.x, to.position.y, to.position.z + kSightHeight});
  return octree->IntersectRayByBounds(ray, nullptr, ObjectFlags::StaticTerrain, false, 0);
}

void CNavGrid::FloodFromPoint(const TVector3& point) {
  const int first = FindNearestNode(point);
  if (first < 0) return;
  vNodes[static_cast<size_t>(first)].uFlags |= GridNodeFlags::Walkable;
  // An explicit stack: the flood can reach every cell, far deeper than the
  // call stack would take. The cells marked are the same in any order.
  vFloodStack.clear();
  vFloodStack.push_back(first);
  // The flood takes every cell inside the grid, so it may spread diagonally past an unwalkable
  // corner, where GetNeighbours would not step.
  auto any = [](int) { return true; };
  while (!vFloodStack.empty()) {
    const int i = vFloodStack.back();
    vFloodStack.pop_back();
    const CGridNode& n = vNodes[static_cast<size_t>(i)];
    int around[8];
    const int count = CollectAround(i, any, any, around);
    for (int k = 0; k < count; ++k) {
      CGridNode& m = vNodes[static_cast<size_t>(around[k])];
      // The cheap flag and height tests run before the ray cast. A height difference of exactly 1
      // is refused, and the negated comparison refuses NaN too.
      if (m.IsWalkable() || !(std::fabs(m.position.z - n.position.z) < kFloodStepLimit) || SightBlocked(n, m))
        continue;
      // Marked when pushed, not when popped, so a cell reached from several sides enters the stack
      // once.
      m.uFlags |= GridNodeFlags::Walkable;
      vFloodStack.push_back(around[k]);
    }
  }
}

int CNavGrid::FindNearestNode(const TVector3& position) const {
  if (vNodes.empty()) return -1;
  const int64_t row = CellCoordinate(position.y, vOrigin.y, fCellSizeY);
  int64_t column = CellCoordinate(position.x, vOrigin.x, fCellSizeX);
  // A column beside the grid stays in its row: without the clamp it would
  // run into the neighbouring row's far end.
  if (column < 0) column = 0;
  if (column > iWidth - 1) column = iWidth - 1;
  // Only the column was clamped, so the index is clamped as a whole: in a 100 by 100 grid, row 120
  // and column 5 give 12005, which becomes 9999.
  int64_t index = row * iWidth + column;
  if (index < 0) index = 0;
  const int64_t last = static_cast<int64_t>(vNodes.size()) - 1;
  if (index > last) index = last;
  return static_cast<int>(index);
}

bool CNavGrid::HasOtherOccupant(int index) const {
  const CGridNode* n = GetNode(index);
  return n && n->HasOtherOccupant(iSearcherId, iSearcherTargetId);
}

// Cells held by others are left out altogether, so a search cannot reach a goal occupied by
// someone who is neither its searcher nor its target.
void CNavGrid::GetNeighbours(int index, std::vector<int>& list) const {
  list.clear();
  if (!IsValid(index)) return;
  const float z = vNodes[static_cast<size_t>(index)].position.z;
  auto free = [this](const CGridNode& m) {
    return m.IsWalkable() && !m.HasOtherOccupant(iSearcherId, iSearcherTargetId);
  };
  auto orth = [&](int other) {
    const CGridNode& m = vNodes[static_cast<size_t>(other)];
    return free(m) && std::fabs(m.position.z - z) < kFloodStepLimit;
  };
  auto diag = [&](int other) {
    const CGridNode& m = vNodes[static_cast<size_t>(other)];
    // The wider limit suits the longer diagonal step. A rise of 1.3 passes here, though
    // GetStepCost still charges it as steep.
    return free(m) && std::fabs(m.position.z - z) < kDiagonalStepLimit;
  };
  int around[8];
  const int count = CollectAround(index, orth, diag, around);
  for (int k = 0; k < count; ++k) list.push_back(around[k]);
}

// The caller keeps the returned index and passes it back next time; otherwise the old cell would
// keep the fighter's id.
int CNavGrid::UpdateOccupancy(int oldIndex, int32_t objectId, const TVector3& position) {
  const int newIndex = FindNearestNode(position);
  if (newIndex == oldIndex) return newIndex;
  if (CGridNode* old = GetNode(oldIndex)) old->RemoveOccupant(objectId);
  if (CGridNode* now = GetNode(newIndex)) now->AddOccupant(objectId);
  return newIndex;
}

// Returns -1 so the caller can store it as its new "no cell" index.
int CNavGrid::ClearOccupancy(int oldIndex, int32_t objectId) {
  if (CGridNode* old = GetNode(oldIndex)) old->RemoveOccupant(objectId);
  return -1;
}

void CNavGrid::DebugRender(CRenderManager* renderManager) {
  if (!renderManager || vNodes.empty()) return;
  if (!renderManager->BeginScene(nullptr, nullptr, true)) return;
  // Kept between calls so that the list's memory is reused for every cell.
  static std::vector<int> neighbours;
  const TColor colour(kDebugColour);
  for (const CGridNode& n : vNodes) {
    if (n.iColumn >= iWidth - 1 || n.iRow >= iHeight - 1) continue;
    if (!n.IsWalkable() || HasOtherOccupant(n.iIndex)) continue;
    GetNeighbours(n.iIndex, neighbours);
    const TVector3 from{n.position.x, n.position.y, n.position.z + kDebugLift};
    for (int m : neighbours) {
      const TVector3& p = vNodes[static_cast<size_t>(m)].position;
      renderManager->DrawLine(from, {p.x, p.y, p.z + kDebugLift}, colour);
    }
  }
  renderManager->EndScene();
}
