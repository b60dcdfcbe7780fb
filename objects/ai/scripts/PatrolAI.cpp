/*
 * Patrols a path graph as a small state machine: find the nearest edge, walk from edge to edge,
 * and run the detect action while there is a target. Update dispatches on iState, and Walk does
 * the moving, the choice of the next edge and the timed search for enemies. ReadParameters has to
 * run first, because it finds the graph, builds the detect action and sets the starting state.
 */
#include "objects/ai/scripts/PatrolAI.h"

#include "core/text/DefinitionReaders.h"
#include "objects/ai/AIScriptFactory.h"
#include "objects/ai/scripts/ScriptDebugDraw.h"
#include "objects/path/PathGraph.h"
#include "platform/PlatformRandom.h"
#include "world/GameObject.h"

namespace {
// This is 16 units squared, the same distance as the radius of the goal circle in the debug
// display.
constexpr float kArrivedSquared = 256.0f;
constexpr float kDetectInterval = 2.0f;
// A width of pi is outside the range that narrows the search box, so the search covers the whole
// cube around the patroller.
constexpr float kWholeCube = 3.14159265358979f;
constexpr float kGoalRadius = 16.0f;

// floor(r * n / 32767) for a fresh r.
int RandomRingPosition(int n) {
  // With n = 3 a draw of 16383 gives 1. The largest draw gives n itself.
  const float r = static_cast<float>(plat::Rand());
  return static_cast<int>(r * static_cast<float>(n) / static_cast<float>(plat::RandMax));
}
}  // namespace

CPatrolAI::~CPatrolAI() {
  delete pDetectAction;
  delete pEvaluator;
}

void CPatrolAI::ReadParameters(const char* text) {
  iCurrentEdge = -1;
  pPathGraph = FindPathGraphById(static_cast<int32_t>(ParseFloat(text, "pathID")));
  iState = pPathGraph ? kFindEdge : kIdle;
  fDetectRange = ParseString(text, "DetectRange") ? ParseFloat(text, "DetectRange") : 200.0f;
  delete pDetectAction;
  pDetectAction = CreateAIScript("detectAction", text);
  delete pEvaluator;
  pEvaluator = new CClosestVisibleEnemyDetector;
}

// Needs a valid iCurrentEdge, which Walk checks before calling.
int CPatrolAI::ChooseNextEdge(int node) const {
  const int n = pPathGraph->CountEdges(node);
  if (n == 0) return -1;
  const int back = pPathGraph->GetEdges()[static_cast<size_t>(iCurrentEdge)].iTwin;
  if (n == 1) return back != -1 ? back : pPathGraph->GetEdgeOfNode(node, RandomRingPosition(1));
  if (back == -1) return pPathGraph->GetEdgeOfNode(node, RandomRingPosition(n));
  // Draws among the first n - 1 positions and puts the last edge in place of the way back. With 3
  // edges and the way back at position 0, a draw of 0 becomes position 2 and a draw of 1 stays, so
  // both other edges are equally likely.
  const int chosen = pPathGraph->GetEdgeOfNode(node, RandomRingPosition(n - 1));
  return chosen == back ? pPathGraph->GetEdgeOfNode(node, n - 1) : chosen;
}

bool CPatrolAI::Walk(float seconds) {
  TTransform* t = pControl ? pControl->GetWorldTransform() : nullptr;
  if (!t || !pPathGraph || iCurrentEdge < 0 || static_cast<size_t>(iCurrentEdge) >= pPathGraph->GetEdges().size())
    return false;
  int node = pPathGraph->GetEdges()[static_cast<size_t>(iCurrentEdge)].iTo;
  CPathNode* goal = pPathGraph->GetNode(node);
  if (!goal) return false;
  if ((goal->position - t->origin).LengthSquared() < kArrivedSquared) {
    const int next = ChooseNextEdge(node);
    if (next < 0) return false;
    iCurrentEdge = next;
    goal = pPathGraph->GetNode(pPathGraph->GetEdges()[static_cast<size_t>(next)].iTo);
    if (!goal) return false;
  }
  pControl->MoveToward(goal->position, seconds, 1.0f, 1.0f);

  // Without a detect action no search is made. A search that finds nothing also restarts the
  // timer, which limits the octree queries.
  if (pDetectAction && pEvaluator && fDetectTimer <= 0.0f) {
    fDetectTimer = kDetectInterval;
    if (CGameObject* found = FindBestTarget(pControl, fDetectRange, kWholeCube, *pEvaluator)) {
      iTargetId = found->GetObjectId();
      pDetectAction->Attach(pControl, iTargetId);
      iState = kDetectAction;
    }
  } else {
    fDetectTimer -= seconds;
  }
  return true;
}

bool CPatrolAI::Update(float seconds) {
  switch (iState) {
    case kFindEdge: {
      TTransform* t = pControl ? pControl->GetWorldTransform() : nullptr;
      iCurrentEdge = (t && pPathGraph) ? pPathGraph->NearestEdge(t->origin, nullptr) : -1;
      // Going idle still returns true here; the next update then reports the script as done.
      iState = iCurrentEdge >= 0 ? kWalk : kIdle;
      return true;
    }
    case kWalk:
      return Walk(seconds);
    case kDetectAction:
      // The pointer needs no test: Walk enters this state only with a detect action, and
      // ReadParameters resets the state when it replaces that action.
      if (!pDetectAction->Update(seconds)) {
        iTargetId = -1;
        iState = kFindEdge;
      }
      return true;
    default:
      return false;
  }
}

void CPatrolAI::DebugRender(CRenderManager* renderManager) {
  if (!renderManager || !pControl) return;
  TTransform* t = pControl->GetWorldTransform();
  if (!t) return;
  const TColor colour(255, 255, 0, 255);
  CPathNode* goal = nullptr;
  if (pPathGraph && iCurrentEdge >= 0 && static_cast<size_t>(iCurrentEdge) < pPathGraph->GetEdges().size())
    goal = pPathGraph->GetNode(pPathGraph->GetEdges()[static_cast<size_t>(iCurrentEdge)].iTo);
  DrawScriptCircle(renderManager, goal ? goal->position : t->origin, kGoalRadius, colour);
  CAIActionScript::DebugRender(renderManager);
  if (iState == kDetectAction && pDetectAction) pDetectAction->DebugRender(renderManager);
}
