#pragma once
// A mover whose state is a rigid body: it sweeps from its pose to the pose
// predicted for the end of the step, answers contacts with impulses, rests
// on surfaces with friction and reports impacts to both parties. Each step
// its owner calls ApplyGravityAndDrag, ResolveContacts, IntegrateEuler and
// ClearAccumulators on it, then the collision step.
//
// Against the world a body sweeps its collision spheres; a body with hull
// pieces also carries them in the same sweep, and another hull body answers
// with the closest-feature test of the two hull trees.
#include <cstdint>

#include "spatial/collision/CollisionObject.h"
#include "spatial/octree/SphereTree.h"
#include "spatial/rigid/RigidBody.h"
#include "spatial/sweep/SweptQueries.h"

class CRigidObjectDesc;
namespace vclip {
class HullTreeNode;
}

// The report both parties of a contact impulse receive (kind 4).
struct RigidImpactInfo : CollisionInfo {
  float fImpulse = 0.0f;
  TVector3 vVelocity{0, 0, 0};
  TVector3 vNormal{0, 0, 0};
  float fNormalSpeed = 0.0f;
  TVector3 vTangentVelocity{0, 0, 0};

  void Fill(float impulse, const TVector3& velocity, const TVector3& normal);
  void Negate();
};
RigidImpactInfo& GetRigidImpactInfo();

// A body's sweep: its spheres as beams, and its hull tree moving between
// the same two poses for partners that have one.
class CRigidMotionInfo : public BeamArrayInfo {
public:
  CRigidMotionInfo() { uFlags |= kSharedQueryFlag; }
  bool IntersectPolyhedron(vclip::HullTreeNode* other, const TTransform& otherTransform) override;
  bool HasHull() const { return hull.pHull != nullptr; }
  CPolyhedronInfo hull;
};

class CRigidCollisionBody : public CActiveCollisionObject {
public:
  CRigidCollisionBody();
  ~CRigidCollisionBody() override;

  bool Intersect(GenericIntersection* query) override;
  void Render(CRenderManager* rm) override;
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &collisionInfo; }
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;
  GenericIntersection* GetMotionQuery(float dt) override;
  void CommitMotion(COctree* octree, GenericIntersection* query) override;

  // False (logged) when the description's mass is refused by the body.
  bool InitFromDesc(CRigidObjectDesc* desc, const TTransform& transform, const TVector3& velocity,
                    const TVector3& angularVelocity);
  void SetTransform(const TTransform& transform);
  const SphereTreeNode* GetSphereTree() const;
  bool IsAtRest() const;
  bool IsResting() const;

  // k = 1 / dt of the step.
  void ApplyGravityAndDrag(float k);
  void ResolveContacts(float dt);

  CRigidBody body;
  CRigidObjectDesc* pDesc = nullptr;
  SphereTreeNode* pCurrentTree = nullptr;
  uint32_t uCurrentGeneration = 1;
  SphereTreeNode* pPreviousTree = nullptr;
  uint32_t uPreviousGeneration = 2;
  uint32_t uGeneration = 2;
  vclip::HullTreeNode* pHullCopy = nullptr;
  bool bInContact = false;
  bool bStopped = false;
  float fNormalForce = 0.0f;
  CRigidCollisionBody* pRestingPartner = nullptr;
  const SurfaceMaterial* pGroundMaterial = nullptr;
  CollisionInfo collisionInfo;
  // The step length the last motion query was made for.
  float fLastStep = 0.0f;
  // The contact a stopped body holds through this step's collision step:
  // not moving, it sweeps nothing and would find no contact, then fall
  // onto its surface again the step after and never stay at rest.
  CCollisionObject* pHeldContact = nullptr;
  IntersectionHit heldContactHit;

  // The body stands on its contact's surface: three of its collision
  // spheres touch the plane (within kSupportGap) around the point under its
  // centre of mass. A body balanced on a corner or an edge does not.
  bool IsSupportedOnContact() const;
  static constexpr float kSupportGap = 0.02f;
  static constexpr size_t kMaxSupports = 16;

private:
  bool OnStaticContact(CollisionInfo* partner, const IntersectionHit& hit);
  bool OnPairContact(CollisionInfo* partner, const IntersectionHit& hit);
  void PlaceInWorld(COctree* octree);
  void CarryTree(SphereTreeNode* tree, const TTransform& to);
};

// The shared sweep of every body; marked shared so the step keeps it.
CRigidMotionInfo& GetRigidMotionQuery();
