#pragma once
// Moves one fighter to a goal position over the arena navigation grid. A
// goal near and in sight is walked to straight; otherwise the fighter walks
// to the nearest grid node, a path of nodes to the node nearest the goal is
// searched and followed node by node, and the last stretch is walked
// straight. A fighter that stops making progress counts as stuck: walking
// straight or to a node then ends, and on a path it falls back to the
// previous node and searches again. Without a path it looks around for a
// tick and stands.
//
// Embedded in the fighter's control AI, which sets the grid and the owner;
// the combat and search scripts give goals and run Update in the ticks in
// which they move the fighter. Main thread only.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "world/interfaces/AIControlInterface.h"

class CNavGrid;
class CZubNavOwner;

class CZubNavAI : public CAIActionScript {
public:
  enum State : int32_t {
    kArrived = 0,
    kDecide = 1,
    kWalkStraight = 2,
    kFindStartNode = 3,
    kWalkToNode = 4,
    kSearch = 5,
    kFollowPath = 6,
    kNoPath = 7,
    kLookAround = 8,
    kNoGrid = 9,
    kSettle = 10,
  };

  static constexpr float kDirectDistanceSquared = 25.0f;
  static constexpr float kArrivedDistanceSquared = 0.0001f;
  static constexpr float kProgressSquared = 0.02f;
  static constexpr float kStuckSeconds = 1.0f;
  static constexpr float kArrivalHalfHeight = 2.0f;
  static constexpr uint32_t kPathColour = 0xFFFF0000;

  // True in the idle states (arrived, no grid); false while moving or while
  // the owner's attack runs.
  bool Update(float seconds) override;
  void DebugRender(CRenderManager* renderManager) override;

  void SetGrid(CNavGrid* grid) { pGrid = grid; }
  CNavGrid* GetGrid() const { return pGrid; }
  void SetOwner(CZubNavOwner* owner) { pOwner = owner; }

  // A new goal, replacing the one before. A goal outside the world's box is
  // logged and changes nothing; a tethered fighter's goal is pulled onto
  // its tether sphere.
  void MoveTo(const TVector3& goal);
  // The point the fighter should face while it moves.
  TVector3 GetLookPoint();
  bool IsStuckLong() const { return fStuckTime > kStuckSeconds; }
  // The grid holds no path to the goal given last.
  bool HasNoPath() const { return bNoPath; }

  int32_t iState = kArrived;
  TVector3 vGoal{0, 0, 0};
  float fArrivalTolerance = 0.5f;
  CNavGrid* pGrid = nullptr;
  // Goal node first, the node after the start node last.
  std::vector<int> viPath;
  int32_t iPathPosition = -1;
  int32_t iCurrentNode = -1;
  // Node-index differences (next minus current) of steps that got stuck.
  std::vector<int32_t> viBlockedSteps;
  TVector3 vLastPosition{0, 0, 0};
  float fStuckTime = 0.0f;
  TVector3 vLookOffset{0, 0, 0};
  bool bNoPath = false;

private:
  TVector3 GetFighterPosition();
  // The fighter stands in the box point +- (tolerance, tolerance, 2.0).
  bool At(const TVector3& point);
  bool DirectPathClear();
  bool IsStuck(float seconds);
  void MoveToward(const TVector3& point, float seconds);
  TVector3 NodePosition(int index) const;
  int PathNode(int position) const;
  void Search(float seconds);
  void FollowPath(float seconds);

  CZubNavOwner* pOwner = nullptr;
};
