#pragma once
// The mover made of collision spheres: creatures, fighters, pickups and
// grenades build on it. It sweeps its spheres along its velocity, bounces
// off what it strikes with restitution and friction, slides along the
// crease when squeezed between two opposing surfaces, and keeps a walker
// from sliding down slopes gentler than its limit.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/collision/CollisionObject.h"

class ShadedMesh;
class BeamArrayInfo;

class CSphereCollisionObject : public CActiveCollisionObject {
public:
  CSphereCollisionObject();
  ~CSphereCollisionObject() override = default;

  bool Intersect(GenericIntersection* query) override;
  void Render(CRenderManager* rm) override;
  // Null for a non-solid object (negative restitution).
  CollisionInfo* GetCollisionInfo(CCollisionObject* asker) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;
  GenericIntersection* GetMotionQuery(float dt) override;
  void CommitMotion(COctree* octree, GenericIntersection* query) override;

  virtual bool OnHitStatic(CollisionInfo* partner, const IntersectionHit& hit);
  virtual bool OnHitRigidBody(CollisionInfo* partner, const IntersectionHit& hit);
  virtual bool OnHitSphere(CollisionInfo* partner, const IntersectionHit& hit);
  virtual void UpdateWorldBounds(COctree* octree);
  virtual void ComputeLocalBounds();

  // A sphere radius above 0 gives one sphere at the origin; otherwise the
  // spheres come from the mesh's collision-sphere entries. sizeValue above 0
  // is kept as the size, otherwise the sum of the mesh's sphere radii.
  void Init(const TTransform& transform, const TVector3& velocity, float sphereRadius, ShadedMesh* mesh,
            float restitution, float friction, float slopeLimit, float sizeValue);
  void SetCollisionSpheres(float radius, COctree* octree);
  bool HasCollisionSpheres() const { return !vSpheres.empty(); }
  void SetTransform(const TTransform& transform);
  void AttachMeshInstance(ShadedMesh* mesh, COctree* octree, uint32_t flag);
  // Whether the spheres, placed at the transform and grown by 1%, overlap a
  // solid mover.
  bool TestPlacement(const TTransform& transform, COctree* octree);
  // Adds an acceleration along the unit direction d; on a slope gentler
  // than the limit only the part into the surface is kept.
  void ApplyAcceleration(const TVector3& d, float magnitude, float dt);

  void OnHit(const IntersectionHit& hit);
  void Bounce(const IntersectionHit& hit);
  void Reflect(const TVector3& normal);

  CollisionInfo collisionInfo;
  TTransform transform;
  TVector3 vVelocity{0, 0, 0};
  float fSize = 0.0f;
  TAabb localBox{{0, 0, 0}, {0, 0, 0}};
  std::vector<CollisionSphere> vSpheres;
  float fRestitution = 0.0f;
  float fFriction = 0.0f;
  float fSlopeLimit = 0.0f;
  // The mesh the instance and the spheres came from.
  ShadedMesh* pMesh = nullptr;

private:
  // One beam per sphere; each takes the query's flags, so set those first.
  void FillBeams(BeamArrayInfo& query, const TTransform& at, const TVector3& motion, float grow);
};

// The program-wide queries the sphere objects share; marked shared.
BeamArrayInfo& GetSphereMotionQuery();
BeamArrayInfo& GetSpherePlacementQuery();
