#pragma once
// Walks a path graph edge by edge, choosing at random at every node (never
// straight back unless it is the only way), and hands over to its detect
// action when it sees an enemy; once that action is done it finds the
// nearest edge again and walks on.
#include <cstdint>

#include "objects/ai/scripts/ClosestVisibleEnemyDetector.h"
#include "world/interfaces/AIControlInterface.h"

class C3DPath;

class CPatrolAI : public CAIActionScript {
public:
  enum State { kIdle = 0, kFindEdge = 1, kWalk = 2, kDetectAction = 3 };

  CPatrolAI() = default;
  CPatrolAI(const CPatrolAI&) = delete;
  CPatrolAI& operator=(const CPatrolAI&) = delete;
  ~CPatrolAI() override;

  void Start() override {}
  bool Update(float seconds) override;
  void DebugRender(CRenderManager* renderManager) override;
  void ReadParameters(const char* text) override;

  int iState = kIdle;
  int iCurrentEdge = -1;
  C3DPath* pPathGraph = nullptr;
  float fDetectRange = 200.0f;
  float fDetectTimer = 0.0f;
  CClosestVisibleEnemyDetector* pEvaluator = nullptr;
  CAIActionScript* pDetectAction = nullptr;

private:
  bool Walk(float seconds);
  // The edge to follow from the node reached over the current edge; -1 at
  // a dead end.
  int ChooseNextEdge(int node) const;
};
