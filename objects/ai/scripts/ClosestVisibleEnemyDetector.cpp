/*
 * Scores an enemy by its distance, after ruling out team-mates and candidates hidden behind static
 * terrain. The sight ray runs from the searcher's origin to the centre of the candidate's box;
 * without a world octree that test is skipped and distance alone decides.
 */
#include "objects/ai/scripts/ClosestVisibleEnemyDetector.h"

#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "spatial/octree/ObjectFlags.h"
#include "world/interfaces/AIControlInterface.h"

namespace {
constexpr float kSightStep = 0.5f;
}

uint32_t CClosestVisibleEnemyDetector::GetTypeMask() { return ObjectFlags::Targetable; }

float CClosestVisibleEnemyDetector::Score(CAIControlInterface* searcher, CGameObject* candidate,
                                          CBoundedObject* bounded) {
  if (!searcher || !candidate || !bounded) return 0.0f;
  if (searcher->GetTeamId() == candidate->GetOwnerTeamId()) return 0.0f;
  TTransform* t = searcher->GetWorldTransform();
  if (!t) return 0.0f;
  const TVector3 centre = bounded->box.GetCentre();
  CGameWorld* world = GetGameWorld();
  COctree* octree = world ? world->GetOctree() : nullptr;
  if (octree) {
    RayInfo ray(t->origin, centre);
    // No hit object is asked for, since terrain anywhere on the ray is enough to reject.
    if (octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, false, kSightStep, 0)) return 0.0f;
  }
  // 1 / (1 + d) stays positive and strictly falling, and keeps distinct
  // world-scale distances apart in float.
  const float d = ApproxVectorLength(centre - t->origin);
  // A distance of 9 scores 0.1 and one of 99 scores 0.01, so the nearer candidate wins.
  return 1.0f / (1.0f + d);
}
