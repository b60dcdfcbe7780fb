/*
 * Answers what a behaviour script asks of its surroundings: the best target, a path graph by id,
 * and the nearest path node in clear sight. All three query the world's octree and report nothing
 * found when there is no world or octree. Graphs are reached only through the registered path
 * graph access.
 */
#include "objects/ai/AISensing.h"

#include <vector>

#include "objects/ai/PathGraphAccess.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/interfaces/AIControlInterface.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kSightStep = 0.5f;

COctree* WorldOctree() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetOctree() : nullptr;
}
}  // namespace

CGameObject* FindBestTarget(CAIControlInterface* searcher, float range, float width, CTargetEvaluator& evaluator) {
  COctree* octree = WorldOctree();
  TTransform* t = searcher ? searcher->GetWorldTransform() : nullptr;
  if (!octree || !t) return nullptr;
  const TVector3 origin = t->origin;
  TAabb box;
  // Outside this range the search has no direction and takes a box around the origin.
  if (width > 0.0f && width < kPi) {
    const TVector3 ahead = origin + range * t->rot.rows[0];
    const TVector3 left = width * t->rot.rows[1], up = width * t->rot.rows[2];
    box.SetFromPoints(origin, ahead);
    box.AddPoint(ahead + left).AddPoint(ahead - left).AddPoint(ahead + up).AddPoint(ahead - up);
  } else {
    box.SetAroundPoint(origin, range);
  }
  // Kept apart from the octree's shared results: an evaluator may well run
  // queries of its own while scoring.
  static std::vector<CBoundedObject*> candidates;
  candidates.clear();
  octree->QueryBox(box, &candidates, evaluator.GetTypeMask(), 0);
  // Starting at zero means a candidate must score above zero to be chosen; on a tie the earlier
  // one stays.
  float bestScore = 0.0f;
  CGameObject* best = nullptr;
  for (CBoundedObject* bounded : candidates) {
    auto* object = dynamic_cast<CGameObject*>(bounded);
    // The searcher is known by its AI interface, so that it never picks itself.
    if (!object || dynamic_cast<CAIControlInterface*>(bounded) == searcher) continue;
    const float score = evaluator.Score(searcher, object, bounded);
    if (score > bestScore) {
      bestScore = score;
      best = object;
    }
  }
  return best;
}

C3DPath* FindPathGraphById(int32_t graphId) {
  COctree* octree = WorldOctree();
  if (!octree) return nullptr;
  static std::vector<CBoundedObject*> graphs;
  graphs.clear();
  octree->QueryAll(&graphs, ObjectFlags::Path);
  CPathGraphAccess& access = GetPathGraphAccess();
  for (CBoundedObject* object : graphs) {
    C3DPath* graph = access.AsPathGraph(object);
    // The first graph with the id wins.
    if (graph && access.GetGraphId(graph) == graphId) return graph;
  }
  return nullptr;
}

int GetNearestPathNode(C3DPath* graph, const TVector3& position, int rejectionsAllowed) {
  COctree* octree = WorldOctree();
  if (!graph || !octree || !octree->GetRoot() || !PointInBox(octree->GetRoot()->box, position)) return -1;
  CPathGraphAccess& access = GetPathGraphAccess();
  static std::vector<int> rejected;
  rejected.clear();
  for (;;) {
    const int node = access.NearestNode(graph, position, rejected);
    TVector3 at;
    if (node < 0 || !access.GetNodePosition(graph, node, at)) return -1;
    RayInfo ray(position, at);
    // No terrain hit between position and node means the node is in sight.
    if (!octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, false, kSightStep, 0)) return node;
    rejected.push_back(node);
    // With rejectionsAllowed 2, up to three nodes are tried: the third blocked one makes the size
    // 3 and ends the search. With 0, only the nearest is tried.
    if (static_cast<int>(rejected.size()) > rejectionsAllowed) return -1;
  }
}
