/*
 * Builds navigation and search scripts through replaceable makers, falling back to plain ones that
 * steer the fighter directly; the hold script both sets goals on the navigation script it was
 * given and steps it.
 */
#include "game/fighters/ai/MovementScripts.h"

namespace {
MovementScriptFactory gFactory;
}  // namespace

void SetMovementScriptFactory(const MovementScriptFactory& factory) { gFactory = factory; }

CZubNavScript* MakeNavScript() {
  if (gFactory.pfnMakeNav) return gFactory.pfnMakeNav();
  return new CDirectNavScript();
}

CZubSearchScript* MakeSearchScript(CZubNavScript* nav, TargetRef* target) {
  if (gFactory.pfnMakeSearch) return gFactory.pfnMakeSearch(nav, target);
  return new CHoldSearchScript(nav);
}

void CDirectNavScript::Start() { bHasGoal = false; }

void CDirectNavScript::MoveTo(const TVector3& goal) {
  vGoal = goal;
  bHasGoal = true;
}

bool CDirectNavScript::Update(float dt) {
  if (!pControl || !bHasGoal) return false;
  TVector3 here;
  pControl->GetPosition(&here);
  TVector3 d = vGoal - here;
  // Height is ignored, so a goal above or below the fighter still counts as reached.
  d.z = 0.0f;
  if (d.LengthSquared() <= kArrival * kArrival) {
    bHasGoal = false;
    pControl->Stop();
    return false;
  }
  pControl->MoveToward(vGoal, dt, 1.0f, kArrival);
  return true;
}

void CHoldSearchScript::Start() {
  if (pControl) pControl->GetPosition(&vHold);
}

bool CHoldSearchScript::Update(float dt) {
  if (!pControl || !pNav) return false;
  if (pNav->GetControl() != pControl) pNav->SetControl(pControl);
  TVector3 here;
  pControl->GetPosition(&here);
  TVector3 d = vHold - here;
  d.z = 0.0f;
  // Within one unit no new goal is set, but navigation still runs below so that a walk already
  // begun can finish.
  if (d.LengthSquared() > 1.0f) pNav->MoveTo(vHold);
  pNav->Update(dt);
  return true;
}
