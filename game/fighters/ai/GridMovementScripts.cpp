/*
 * Moves AI fighters over the world's navigation grid, falling back to a direct mover while there
 * is no grid. The navigation script owns both movers and names itself the grid mover's owner; its
 * queries about attack, tether and ids are answered from the fighter and its control AI. A search
 * script made by the installed factory shares the grid mover of the navigation script it is given.
 */
#include "game/fighters/ai/GridMovementScripts.h"

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/nav/WorldNavGrid.h"

namespace {

CSarvokAvatar* FighterOf(CAIActionScript& script) {
  return script.pControl ? AsFighter(script.pControl->GetGameObject()) : nullptr;
}

}  // namespace

void CGridNavScript::Start() {
  grid.SetOwner(this);
  grid.SetGrid(GetWorldNavGrid());
  grid.Attach(pControl, -1);
  direct.Attach(pControl, -1);
}

bool CGridNavScript::Update(float dt) {
  // The level's grid may come after the fighter's spawn.
  if (!grid.GetGrid()) grid.SetGrid(GetWorldNavGrid());
  // Only one mover is updated per call, and the direct one stops being updated once a grid is
  // found.
  if (!grid.GetGrid()) return direct.Update(dt);
  return grid.Update(dt);
}

// Both movers get the goal, so whichever one Update picks already has it.
void CGridNavScript::MoveTo(const TVector3& goal) {
  grid.MoveTo(goal);
  direct.MoveTo(goal);
}

bool CGridNavScript::IsAttackRunning() {
  CSarvokAvatar* f = FighterOf(*this);
  CZubControlAI* ai = f ? GetControlAI(*f) : nullptr;
  return ai && ai->GetCombat().GetAttackTimer() > 0.0f;
}

bool CGridNavScript::GetTether(TVector3& centre, float& radius) {
  CSarvokAvatar* f = FighterOf(*this);
  // A negative distance means no tether and leaves the outputs untouched; zero still counts as a
  // tether.
  if (!f || f->fTetherDistance < 0.0f) return false;
  centre = f->vHomePosition;
  radius = f->fTetherDistance;
  return true;
}

int32_t CGridNavScript::GetNavObjectId() {
  CSarvokAvatar* f = FighterOf(*this);
  return f ? f->GetObjectId() : -1;
}

int32_t CGridNavScript::GetNavTargetId() {
  CSarvokAvatar* f = FighterOf(*this);
  CZubControlAI* ai = f ? GetControlAI(*f) : nullptr;
  return ai ? ai->GetAttackTarget() : -1;
}

CGridSearchScript::CGridSearchScript(CGridNavScript* nav) {
  if (nav) search.SetNavigator(&nav->GetGridScript());
}

void CGridSearchScript::Start() { search.Attach(pControl, iTargetId); }

bool CGridSearchScript::Update(float dt) { return search.Update(dt); }

void InstallGridMovementScripts() {
  MovementScriptFactory f;
  f.pfnMakeNav = []() -> CZubNavScript* { return new CGridNavScript(); };
  f.pfnMakeSearch = [](CZubNavScript* nav, TargetRef*) -> CZubSearchScript* {
    // The cast yields null for another kind of navigation script, and the search then gets no
    // navigator.
    return new CGridSearchScript(dynamic_cast<CGridNavScript*>(nav));
  };
  SetMovementScriptFactory(f);
}
