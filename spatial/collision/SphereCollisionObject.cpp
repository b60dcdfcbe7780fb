/*
 * Moves, bounces and places an object made of spheres. GetMotionQuery turns the velocity into one
 * beam per sphere, CommitMotion moves the transform to the beams' end, and a hit goes through
 * OnCollision and OnHit to Bounce, whose new velocity feeds the next sweep of the same step. The
 * beam queries are program-wide, so their contents last only until the next fill. Methods here
 * that change the spheres or move the object finish with UpdateWorldBounds, which renews the box
 * and the octree entry.
 */
#include "spatial/collision/SphereCollisionObject.h"

#include <cfloat>
#include <cmath>

#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"

BeamArrayInfo& GetSphereMotionQuery() {
  static BeamArrayInfo query;
  query.uFlags |= kSharedQueryFlag;
  return query;
}

BeamArrayInfo& GetSpherePlacementQuery() {
  // Being separate from the motion query lets a hit handler test a placement without overwriting
  // the sweep in progress.
  static BeamArrayInfo query;
  query.uFlags |= kSharedQueryFlag;
  return query;
}

CSphereCollisionObject::CSphereCollisionObject() {
  collisionInfo.iKind = CollisionKind::Sphere;
  collisionInfo.pObject = this;
  transform.SetIdentity();
}

bool CSphereCollisionObject::Intersect(GenericIntersection* query) {
  const CollisionHooks& h = GetCollisionHooks();
  // An empty hook means a miss here, not a fall back to the spheres.
  if (pMeshInstance && query->uKind == IntersectionKind::Segment &&
      (query->uFlags & IntersectionFlags::MeshTriangles) != 0)
    return h.pfnIntersectRay ? h.pfnIntersectRay(pMeshInstance, query) : false;
  IntersectionHit best;
  best.t = FLT_MAX;
  bool any = false;
  for (const CollisionSphere& s : vSpheres) {
    TVector3 c;
    transform.TransformPoint(c, s.centre);
    query->hit.t = FLT_MAX;
    if (query->IntersectSphere(c, s.fRadius) && query->hit.t < best.t) {
      best = query->hit;
      any = true;
    }
  }
  if (any) query->hit = best;
  return any;
}

void CSphereCollisionObject::Render(CRenderManager* rm) {
  PlaceMeshInstance(pMeshInstance, transform);
  CCollisionObject::Render(rm);
}

CollisionInfo* CSphereCollisionObject::GetCollisionInfo(CCollisionObject*) {
  return fRestitution >= 0.0f ? &collisionInfo : nullptr;
}

bool CSphereCollisionObject::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  // A forwarding sphere keeps its velocity; the other object reacts and its answer is returned.
  if (collisionInfo.pForward) return collisionInfo.pForward->OnCollision(partner, hit);
  if (!partner) return false;
  switch (partner->iKind) {
    case CollisionKind::StaticPrimitive:
      OnHitStatic(partner, hit);
      return true;
    case CollisionKind::RigidBody:
      OnHitRigidBody(partner, hit);
      return true;
    case CollisionKind::Sphere:
      OnHitSphere(partner, hit);
      return true;
    default:
      return false;
  }
}

bool CSphereCollisionObject::OnHitStatic(CollisionInfo*, const IntersectionHit& hit) {
  OnHit(hit);
  return true;
}
bool CSphereCollisionObject::OnHitRigidBody(CollisionInfo*, const IntersectionHit& hit) {
  OnHit(hit);
  return true;
}
bool CSphereCollisionObject::OnHitSphere(CollisionInfo*, const IntersectionHit& hit) {
  OnHit(hit);
  return true;
}

void CSphereCollisionObject::OnHit(const IntersectionHit& hit) {
  if (fRestitution >= 0.0f) Bounce(hit);
}

void CSphereCollisionObject::FillBeams(BeamArrayInfo& q, const TTransform& at, const TVector3& motion, float grow) {
  const size_t n = vSpheres.size();
  q.SetItemCount(n);
  for (size_t i = 0; i < n; ++i) {
    BeamInfo& b = q.vItems[i];
    at.TransformPoint(b.vStart, vSpheres[i].centre);
    b.vEnd = b.vStart + motion;
    b.fRadius = vSpheres[i].fRadius * grow;
    b.uFlags = q.uFlags;
    b.hit = IntersectionHit();
    b.GetBounds(q.vItemBounds[i]);
  }
  q.hit = IntersectionHit();
}

GenericIntersection* CSphereCollisionObject::GetMotionQuery(float dt) {
  TVector3 m = vVelocity * dt;
  // A sphere that keeps striking the same object within one frame is
  // nudged out along that object's normals.
  if (vFrameContactObjects.size() >= 2) {
    // Each later contact with the first object adds 0.01, whatever dt is: three contacts with one
    // flat wall add 0.02 along its normal.
    for (size_t j = 1; j < vFrameContactNormals.size() && j < vFrameContactObjects.size(); ++j)
      if (vFrameContactObjects[j] == vFrameContactObjects[0]) m += vFrameContactNormals[j] * 0.01f;
  }
  BeamArrayInfo& q = GetSphereMotionQuery();
  // This assignment drops the shared bit the getter set, so it is included again; without it the
  // step would delete a static object.
  q.uFlags = IntersectionFlags::ComputeDetail | kSharedQueryFlag;
  FillBeams(q, transform, m, 1.0f);
  return &q;
}

void CSphereCollisionObject::CommitMotion(COctree* octree, GenericIntersection* query) {
  auto* q = static_cast<BeamArrayInfo*>(query);
  if (q->vItems.empty() || vSpheres.empty()) return;
  TVector3 centre;
  transform.TransformPoint(centre, vSpheres[0].centre);
  // The beams share one motion, so the first sphere's shift moves the whole object: a centre at x
  // 1 with its beam ending at 1.5 moves the origin by 0.5.
  transform.origin += q->vItems[0].vEnd - centre;
  PlaceMeshInstance(pMeshInstance, transform);
  UpdateWorldBounds(octree);
}

void CSphereCollisionObject::UpdateWorldBounds(COctree* octree) {
  // Out of the tree with the box it was placed by, back in with the new one:
  // a single-node object is found by its box on removal, so one whose box
  // changed first would stay linked in the nodes it left.
  const bool listed = octree && HasFlag(ObjectFlags::InOctree);
  if (listed) octree->Remove(this);
  box = localBox;
  box.Translate(transform.origin);
  if (listed) octree->Insert(this, COctree::kStandardStraddle);
}

void CSphereCollisionObject::ComputeLocalBounds() {
  bool first = true;
  auto take = [&](const TVector3& centre, float radius) {
    TAabb b;
    b.SetAroundPoint(centre, radius);
    // Starting from the first box keeps the origin out of the union: a lone sphere at x 3 with
    // radius 1 spans 2 to 4, not 0 to 4.
    if (first)
      localBox = b;
    else
      localBox.Union(b);
    first = false;
  };
  for (const CollisionSphere& s : vSpheres) take(s.centre, s.fRadius);
  const CollisionHooks& h = GetCollisionHooks();
  if (pMeshInstance && h.pfnGetWorldRadius) take(TVector3(0, 0, 0), h.pfnGetWorldRadius(pMeshInstance));
  if (first) localBox = TAabb({0, 0, 0}, {0, 0, 0});
}

void CSphereCollisionObject::Init(const TTransform& t, const TVector3& velocity, float sphereRadius, ShadedMesh* mesh,
                                  float restitution, float friction, float slopeLimit, float sizeValue) {
  transform = t;
  vVelocity = velocity;
  pMesh = mesh;
  // The mesh and its instance must be set before SetCollisionSpheres, which reads the one for
  // spheres and the other for the bounds.
  if (mesh) {
    DeleteMeshInstance(pMeshInstance);
    pMeshInstance = CreateMeshInstance(mesh, transform, 0.033f, 1.0f, 0);
  }
  fSize = sizeValue;
  if (!(sizeValue > 0.0f)) {
    fSize = 0.0f;
    const CollisionHooks& h = GetCollisionHooks();
    if (mesh && h.pfnCollectCollisionSpheres) {
      std::vector<CollisionSphere> spheres;
      h.pfnCollectCollisionSpheres(mesh, spheres);
      for (const CollisionSphere& s : spheres) fSize += s.fRadius;
    }
  }
  // Set up again while in the tree (a replicated object takes every state
  // message this way), it moves there with its new box.
  SetCollisionSpheres(sphereRadius, HasFlag(ObjectFlags::InOctree) ? COctree::GetCurrent() : nullptr);
  fRestitution = restitution;
  fFriction = friction;
  fSlopeLimit = slopeLimit;
  collisionInfo.pObject = this;
  // GetCollisionInfo makes the same test, so a negative restitution gives an object that is told
  // of hits but neither blocks nor is blocked.
  const bool solid = restitution >= 0.0f;
  SetCollisionFlags(true, false, false, true, solid, true);
  SetRenderFlags(true, true, false, false, true);
  if (solid) uObjectFlags |= ObjectFlags::RigidDynamic | ObjectFlags::NoCamaraPass;
}

void CSphereCollisionObject::SetCollisionSpheres(float radius, COctree* octree) {
  vSpheres.clear();
  if (radius > 0.0f) {
    vSpheres.push_back({TVector3(0, 0, 0), radius});
  } else {
    const CollisionHooks& h = GetCollisionHooks();
    if (pMesh && h.pfnCollectCollisionSpheres) h.pfnCollectCollisionSpheres(pMesh, vSpheres);
  }
  ComputeLocalBounds();
  UpdateWorldBounds(octree);
}

void CSphereCollisionObject::SetTransform(const TTransform& t) {
  transform = t;
  PlaceMeshInstance(pMeshInstance, transform);
  // The contact belonged to the old place; without it ApplyAcceleration applies the full
  // acceleration until a sweep is blocked again.
  pContactObject = nullptr;
  UpdateWorldBounds(COctree::GetCurrent());
}

void CSphereCollisionObject::AttachMeshInstance(ShadedMesh* mesh, COctree* octree, uint32_t flag) {
  float first = 0.0f, second = 1.0f;
  const CollisionHooks& h = GetCollisionHooks();
  // Read before the old instance is deleted, so the new one carries on with its timing. The
  // spheres are not reloaded from the new mesh.
  if (pMeshInstance && h.pfnGetTimingValues) h.pfnGetTimingValues(pMeshInstance, first, second);
  DeleteMeshInstance(pMeshInstance);
  pMeshInstance = nullptr;
  pMesh = mesh;
  if (mesh) pMeshInstance = CreateMeshInstance(mesh, transform, first, second, flag);
  ComputeLocalBounds();
  UpdateWorldBounds(octree);
}

bool CSphereCollisionObject::TestPlacement(const TTransform& at, COctree* octree) {
  if (!octree || vSpheres.empty()) return false;
  BeamArrayInfo& q = GetSpherePlacementQuery();
  q.uFlags = IntersectionFlags::ComputeDetail | IntersectionFlags::Coarse | kSharedQueryFlag;
  FillBeams(q, at, TVector3(0, 0, 0), 1.01f);
  // Our own spheres must not count; the bit is put back as it was.
  const bool solid = HasFlag(ObjectFlags::NoPenetration);
  uObjectFlags &= ~ObjectFlags::NoPenetration;
  CBoundedObject* hitObject = nullptr;
  const bool found = octree->IntersectNearest(
      q, &hitObject, ObjectFlags::ColliderObject | ObjectFlags::NoPenetration | ObjectFlags::RigidDynamic);
  if (solid) uObjectFlags |= ObjectFlags::NoPenetration;
  return found;
}

void CSphereCollisionObject::ApplyAcceleration(const TVector3& d, float a, float dt) {
  const float k = a * dt;
  if (!pContactObject) {
    vVelocity += d * k;
    return;
  }
  const TVector3& n = contactHit.normal;
  const float c = -Dot(n, d);
  // c is the cosine between d and the direction into the surface. At 0 or below d does not press
  // on it; at 1 nothing runs along it, and rounding above 1 would put a negative number under the
  // root.
  if (!(c > 0.0f && c < 1.0f)) {
    vVelocity += d * k;
    return;
  }
  const float tangent = std::sqrt(1.0f - c * c) / c;
  if (tangent >= fSlopeLimit) {
    vVelocity += d * k;
    return;
  }
  // w is the direction of d within the surface. For n (0.6, 0.8, 0) and d (0, -1, 0), c is 0.8 and
  // tangent 0.75; with a limit of 1, along is (0.48, -0.36, 0) and (-0.48, -0.64, 0) remains,
  // straight into the surface.
  TVector3 w = Cross(Cross(n, d), n);
  w.Normalize();
  const TVector3 along = w * Dot(d, w);
  vVelocity += (d - along) * k;
}

void CSphereCollisionObject::Bounce(const IntersectionHit& hit) {
  const size_t count = vFrameContactNormals.size();
  // Opposing first and last normals form a crease, and only the velocity along it is kept. With
  // normals (0.8, 0.6, 0) and (-0.8, 0.6, 0), the velocity (1, -2, 3) becomes (0, 0, 3).
  if (count > 1 && Dot(vFrameContactNormals.front(), vFrameContactNormals.back()) < 0.0f) {
    const TVector3 n1 = vFrameContactNormals.front(), n2 = vFrameContactNormals.back();
    TVector3 c = Cross(n1, n2);
    c.Normalize();
    TVector3 v = c * Dot(vVelocity, c);
    // If the motion along the crease runs into a contact between those two, the way is closed and
    // the mover stops.
    for (size_t i = 1; i + 1 < count; ++i)
      if (Dot(vFrameContactNormals[i], v) < 0.0f) v.Set(0, 0, 0);
    vVelocity = v;
    // Adds a speed of about 0.005 out of the crease. Exactly opposite normals sum to zero, and the
    // length of 1 then avoids dividing by zero.
    TVector3 p = n1 + n2;
    float len = ApproxVectorLength(p);
    if (len == 0.0f) len = 1.0f;
    vVelocity += p * (0.005f / len);
    return;
  }
  Reflect(hit.normal);
}

void CSphereCollisionObject::Reflect(const TVector3& n) {
  // For velocity (1, -2, 0), n (0, 1, 0), friction 0.25 and restitution 0.5, h is -2, friction
  // leaves (0.75, -2, 0), and adding 2 * 1.5 along n gives (0.75, 1, 0).
  const float h = -std::fabs(Dot(vVelocity, n));
  vVelocity -= (vVelocity - n * h) * fFriction;
  vVelocity += n * (std::fabs(h) * (fRestitution + 1.0f));
}
