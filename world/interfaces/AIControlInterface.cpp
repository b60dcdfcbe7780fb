/*
 * Binds behaviour scripts to the interface they drive and looks up their target by ID on each
 * request, so no object pointer is kept between calls.
 */
#include "world/interfaces/AIControlInterface.h"

#include "world/GameWorld.h"

void CAIActionScript::Attach(CAIControlInterface* control, int32_t targetId) {
  pControl = control;
  Start();
  // Stored after Start, so Start still sees the previous target and anything it writes here is
  // overwritten.
  iTargetId = targetId;
}

CGameObject* CAIActionScript::GetTarget() {
  if (iTargetId == -1) return nullptr;
  CGameWorld* w = GetGameWorld();
  CGameObject* o = w ? w->FindObject(iTargetId) : nullptr;
  if (!o) iTargetId = -1;
  return o;
}

CAIControlInterface::~CAIControlInterface() { delete pBehaviour; }

void CAIControlInterface::MoveBy(const TVector3& offset, float seconds, float speedFactor) {
  TTransform* t = GetWorldTransform();
  if (!t) return;
  TVector3 to(t->origin.x + offset.x, t->origin.y + offset.y, t->origin.z + offset.z);
  MoveToward(to, seconds, speedFactor, 0.1f);
}

void CAIControlInterface::SetBehaviour(CAIActionScript* script) {
  // Setting the held script again must stop here, or it would be deleted and then used.
  if (script == pBehaviour) return;
  delete pBehaviour;
  pBehaviour = script;
  if (script) {
    script->SetControl(this);
    script->Start();
  }
}
