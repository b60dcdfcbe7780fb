#pragma once
// Decides where a fighter goes while it is not fighting: in mode 0 it holds
// a guard node of the navigation grid and goes back to it when pushed more
// than 2.0 away; in mode 1 it walks a route of grid nodes, and when the
// route ends it takes the queued mode or holds the node nearest to it.
// Every goal goes to the control AI's navigation script, and the fighter is
// turned toward that script's look point while it walks.
//
// Embedded in the fighter's control AI, which links its navigation script
// and runs this script while the fighter is in moving mode. Main thread
// only.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "world/interfaces/AIControlInterface.h"

class CZubNavAI;
struct ScriptRoute;

class CZubSearchAI : public CAIActionScript {
public:
  static constexpr float kGuardDistance = 2.0f;

  // MoveToCurrentPoint, then the navigation script's arrival tolerance is
  // set to 0.5.
  void Start() override;
  // Always false.
  bool Update(float seconds) override;

  // Not owned: the control AI's navigation script.
  void SetNavigator(CZubNavAI* nav) { pNav = nav; }
  CZubNavAI* GetNavigator() const { return pNav; }

  // Gives the navigation script the goal of the current mode.
  void MoveToCurrentPoint();
  // Clears the route and the side list; mode 0 guards the node nearest to
  // the fighter.
  void SetMode(int32_t mode);
  // While a route is walked a different mode is queued (once); in mode 0 the
  // mode is taken at once.
  void RequestMode(int32_t mode);
  // Appended unless it repeats the route's last node.
  void AddRoutePoint(int node);
  // The route's points turned into their nearest grid nodes. A mode other
  // than 0 and 1 is taken as 0 (hold), a queued mode other than -1, 0 and 1
  // as none.
  void SetRoute(const ScriptRoute& route);

  bool bOrdered = false;
  CZubNavAI* pNav = nullptr;
  int32_t iRouteSetRow = -1;
  int32_t iMode = 0;
  int32_t iQueuedMode = -1;
  int32_t iGuardNode = -1;
  std::vector<int> viSideList;
  std::vector<int> viRoute;
  int32_t iRoutePosition = -1;
  std::vector<int> viThirdList;
  int32_t iThirdPosition = -1;

private:
  void ClearLists();
  TVector3 GetFighterPosition();
  void TurnTowardLookPoint(float seconds);
};
