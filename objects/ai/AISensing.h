#pragma once
// The sensing behaviour scripts share beyond the control interface's own
// rays: the best-target search over the octree with a pluggable scoring
// object, the lookup of a path graph by its ID, and the nearest path node
// that can be reached in a straight line.
#include <cstdint>

#include "core/math/Vector.h"

class C3DPath;
class CAIControlInterface;
class CBoundedObject;
class CGameObject;

// Scores candidates of FindBestTarget: higher is better, and only scores
// above 0 can win.
class CTargetEvaluator {
public:
  virtual ~CTargetEvaluator() = default;
  virtual float Score(CAIControlInterface* searcher, CGameObject* candidate, CBoundedObject* bounded) = 0;
  // The octree flags every candidate must carry.
  virtual uint32_t GetTypeMask() = 0;
};

// With 0 < width < pi the box spans the searcher's origin and the point
// range ahead along its forward axis, widened by width along its left and
// up axes there; otherwise it is the cube of half-size range around the
// origin. Game objects in it other than the searcher are scored in octree
// order; the earlier candidate keeps a tie. Null without a transform or a
// world octree, or when nothing scored above 0.
CGameObject* FindBestTarget(CAIControlInterface* searcher, float range, float width, CTargetEvaluator& evaluator);

// The first octree object flagged Path that is a path graph with the ID.
C3DPath* FindPathGraphById(int32_t graphId);

// The nearest node of the graph from which the position sees (no static
// terrain in the way). Nodes that are blocked are passed over; once more
// than rejectionsAllowed have been, -1. Also -1 outside the octree's root
// box and when the graph has no node left.
int GetNearestPathNode(C3DPath* graph, const TVector3& position, int rejectionsAllowed);
