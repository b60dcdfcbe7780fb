#include "world/interfaces/AIControlInterface.h"

#include "scene/render/RenderManager.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"
#include "world/GameWorld.h"

namespace {
constexpr float kSightStep = 0.5f;
COctree* WorldOctree() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetOctree() : nullptr;
}
}  // namespace

void CAIActionScript::Attach(CAIControlInterface* control, int32_t targetId) {
  pControl = control;
  Start();
  iTargetId = targetId;
}

CGameObject* CAIActionScript::GetTarget() {
  if (iTargetId == -1) return nullptr;
  CGameWorld* w = GetGameWorld();
  CGameObject* o = w ? w->FindObject(iTargetId) : nullptr;
  if (!o) iTargetId = -1;
  return o;
}

CBoundedObject* CAIActionScript::GetTargetBounded() { return dynamic_cast<CBoundedObject*>(GetTarget()); }

void CAIActionScript::DebugRender(CRenderManager* renderManager) {
  if (!renderManager || !pControl) return;
  TTransform* t = pControl->GetWorldTransform();
  CBoundedObject* target = GetTargetBounded();
  if (!t || !target) return;
  renderManager->DrawLine(t->origin, target->box.GetCentre(), TColor(255, 255, 255, 255));
}

CAIControlInterface::~CAIControlInterface() { delete pBehaviour; }

void CAIControlInterface::MoveBy(const TVector3& offset, float seconds, float speedFactor) {
  TTransform* t = GetWorldTransform();
  if (!t) return;
  TVector3 to(t->origin.x + offset.x, t->origin.y + offset.y, t->origin.z + offset.z);
  MoveToward(to, seconds, speedFactor, 0.1f);
}

void CAIControlInterface::SetBehaviour(CAIActionScript* script) {
  if (script == pBehaviour) return;
  delete pBehaviour;
  pBehaviour = script;
  if (script) {
    script->SetControl(this);
    script->Start();
  }
}

bool CAIControlInterface::HasLineOfSight(const TVector3& point) {
  TTransform* t = GetWorldTransform();
  COctree* octree = WorldOctree();
  if (!t) return false;
  if (!octree) return true;
  RayInfo ray(t->origin, point);
  return !octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, false, kSightStep, 0);
}

bool CAIControlInterface::HasClearPath(const TVector3& point, float radius) {
  TTransform* t = GetWorldTransform();
  COctree* octree = WorldOctree();
  if (!t) return false;
  if (!octree) return true;
  BeamInfo beam(t->origin, point, radius);
  return !octree->IntersectNearest(beam, nullptr, ObjectFlags::StaticTerrain);
}
