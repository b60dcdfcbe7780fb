#pragma once
// Everything that can be struck is a CCollisionObject kept in the octree;
// everything that moves under its own power is a CActiveCollisionObject,
// which once per frame sweeps a query along its motion, tests the octree's
// candidates once each, tells both sides of each hit, and either commits the
// motion or reacts and sweeps the rest of the step again within a budget.
//
// Hit handlers run inside the step: an object struck there may be marked
// dead by its owner but must not be deleted until the step has returned.
#include <cstdint>
#include <vector>

#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Intersection.h"

class COctree;
class CCollisionObject;
struct SurfaceMaterial;

namespace CollisionKind {
constexpr int32_t StaticPrimitive = 1;
constexpr int32_t RigidBody = 2;
constexpr int32_t Sphere = 3;
constexpr int32_t ImpactReport = 4;
}  // namespace CollisionKind

// Queries with this flag bit are program-wide statics the step never deletes.
constexpr uint32_t kSharedQueryFlag = 0x80000000u;

// The descriptor an object shows to its partner; the words after the object
// mean what the kind says (receivers test the kind first).
struct CollisionInfo {
  int32_t iKind = 0;
  CCollisionObject* pObject = nullptr;
  // Static primitives: their surface material.
  const SurfaceMaterial* pMaterial = nullptr;
  // Static primitives: the owner that receives forwarded hits. Spheres: the
  // object their own hits are forwarded to.
  CCollisionObject* pForward = nullptr;
};

class CCollisionObject : public CBoundedObject {
public:
  CCollisionObject();
  // Releases the owned mesh instance.
  ~CCollisionObject() override;

  void Render(CRenderManager* rm) override;
  // Null: this object does not collide with the asker.
  virtual CollisionInfo* GetCollisionInfo(CCollisionObject* asker);
  // Consulted only when both sides carry CheckCollisionReaction.
  virtual bool AcceptsCollision(CCollisionObject* other);
  virtual bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit);

  // Sets or clears, in this order, ColliderObject, EffectGenOnReact,
  // ReactionPair, UpdateBeforeCritical, NoPenetration, ReactActiveCritical.
  void SetCollisionFlags(bool collider, bool effectGen, bool reactionPair, bool updateBeforeCritical,
                         bool noPenetration, bool reactActive);
  bool HasFlag(uint32_t bit) const { return (uObjectFlags & bit) != 0; }

  uint32_t uFrameTag = 0;
  std::vector<CollisionInfo*> vReactions;
};

class CActiveCollisionObject : public CCollisionObject {
public:
  CActiveCollisionObject();

  // The swept query for moving for dt from the current state.
  virtual GenericIntersection* GetMotionQuery(float dt) = 0;
  virtual void CommitMotion(COctree* octree, GenericIntersection* query) = 0;
  virtual void OnMotionUnresolved() {}

  // Callers pass pushed = false, budget = 4 and no pair partner. True when
  // the last sweep was committed without a blocking hit, false when the
  // budget ran out (the rest of the motion is dropped).
  bool CollideWithWorld(COctree* octree, float dt, bool pushed = false, int budget = kTopLevelBudget,
                        CCollisionObject* pairPartner = nullptr);
  // Tests and tells one sweep; true when a blocking hit was found (the
  // contact object and hit are then set).
  bool DispatchHits(GenericIntersection* query, std::vector<CCollisionObject*>& candidates, uint32_t pass);

  static constexpr int kTopLevelBudget = 4;

  float fPushedTime = 0.0f;
  CCollisionObject* pContactObject = nullptr;
  IntersectionHit contactHit;
  GenericIntersection* pMotionQuery = nullptr;
  std::vector<CCollisionObject*> vFrameContactObjects;
  std::vector<TVector3> vFrameContactNormals;

private:
  void ReleaseMotionQuery();
  void GatherCandidates(COctree* octree, const TAabb& bounds);
};

// The step's program-wide counter of top-level passes.
uint32_t GetCollisionPassCount();
