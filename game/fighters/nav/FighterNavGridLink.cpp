/*
 * Connects fighters to the world's navigation grid by passing their id and position to its
 * occupancy calls, and gives search scripts their route at spawn. Without a grid, refreshing gives
 * -1 and leaving does nothing.
 */
#include "game/fighters/nav/FighterNavGridLink.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/fighters/scripts/ZubSearchHolder.h"

int CFighterNavGridLink::RefreshGridNode(CSarvokAvatar& fighter, const TVector3& position, int previousNode,
                                         bool byPosition) {
  CNavGrid* grid = GetWorldNavGrid();
  if (!grid) return -1;
  // A dead fighter keeps its cell: lookups by position stop with its death.
  if (!byPosition) return grid->IsValid(previousNode) ? previousNode : -1;
  // The returned cell must come back as previousNode on the next call, so that the grid can move
  // the registration.
  return grid->UpdateOccupancy(previousNode, fighter.GetObjectId(), position);
}

void CFighterNavGridLink::LeaveGrid(CSarvokAvatar& fighter, int node) {
  if (CNavGrid* grid = GetWorldNavGrid()) grid->ClearOccupancy(node, fighter.GetObjectId());
}

void CFighterNavGridLink::OnSpawnControlAI(CSarvokAvatar& fighter, int difficulty) {
  auto* holder = dynamic_cast<CZubSearchHolder*>(fighter.GetBehaviour());
  CZubSearchAI* search = holder ? holder->GetSearchScript() : nullptr;
  // Fighters without a search holder or script, or with route-set row -1, get no route here.
  if (!search || search->iRouteSetRow == -1) return;
  search->SetRoute(GetScriptLibrary().PickRoute(search->iRouteSetRow, difficulty));
}
