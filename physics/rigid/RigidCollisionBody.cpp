/*
 * Carries a rigid body through a step of the collision world: it predicts the motion, is tested
 * along it, answers contacts with impulses and then takes the predicted place. GetMotionQuery
 * writes the prediction and fills one query shared by all bodies; CommitMotion makes it real and
 * swaps the two carried sphere trees with their stamps. ResolveContacts turns the gathered forces
 * into friction and support, so gravity, drag and thrust have to be added before it. A contact it
 * holds is taken up by the next CommitMotion.
 */
#include "physics/rigid/RigidCollisionBody.h"

#include <cmath>

#include "physics/rigid/RigidObjectDesc.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/ContactImpulses.h"
#include "spatial/rigid/RigidMath.h"
#include "spatial/vclip/HullTree.h"

namespace {
// Copies the description's tree into dest carried by the transform, reusing
// dest's nodes when its shape already matches (a step allocates nothing).
void CarrySphereTree(const SphereTreeNode& src, SphereTreeNode& dest, const TTransform& t, uint32_t stamp) {
  t.TransformPoint(dest.centre, src.centre);
  // The radius is copied as it is, so the transform may turn and move but not scale.
  dest.radius = src.radius;
  dest.uFrameStamp = stamp;
  if (dest.uChildCount != src.uChildCount) dest.AllocChildren(src.uChildCount);
  for (uint32_t i = 0; i < src.uChildCount; ++i) CarrySphereTree(src.pChildren[i], dest.pChildren[i], t, stamp);
}

// Moves a point as if it were fixed to a body going from one pose to the other: with a shift of
// (1,0,0), (2,0,0) becomes (3,0,0).
TVector3 CarryPoint(const TTransform& from, const TTransform& to, const TVector3& p) {
  TVector3 local, out;
  from.InverseTransformPoint(local, p);
  return to.TransformPoint(out, local);
}

TVector3 CarryVector(const TTransform& from, const TTransform& to, const TVector3& v) {
  TVector3 local, out;
  from.InverseTransformVector(local, v);
  return to.TransformVector(out, local);
}

TVector3 Scaled(const TVector3& a, const TVector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

// ---------------------------------------------------------------- impact report

void RigidImpactInfo::Fill(float impulse, const TVector3& velocity, const TVector3& normal) {
  iKind = CollisionKind::ImpactReport;
  fImpulse = impulse;
  vVelocity = velocity;
  vNormal = normal;
  // Needs a normal of length one. Velocity (3,0,-4) on normal (0,0,1) gives a normal speed of -4
  // and a tangent velocity of (3,0,0).
  fNormalSpeed = Dot(velocity, normal);
  vTangentVelocity = velocity - normal * fNormalSpeed;
}

// Turns the report to the partner's point of view. fNormalSpeed stays, since flipping both
// velocity and normal leaves their product the same.
void RigidImpactInfo::Negate() {
  vVelocity = -vVelocity;
  vNormal = -vNormal;
  vTangentVelocity = -vTangentVelocity;
}

// One report for all contacts, overwritten by the next one. A receiver that wants to keep it must
// copy it.
RigidImpactInfo& GetRigidImpactInfo() {
  static RigidImpactInfo info;
  return info;
}

// Likewise one query for all bodies: the pointer from GetMotionQuery holds its contents only until
// the next body asks.
CRigidMotionInfo& GetRigidMotionQuery() {
  static CRigidMotionInfo query;
  return query;
}

bool CRigidMotionInfo::IntersectPolyhedron(vclip::HullTreeNode* other, const TTransform& otherTransform) {
  if (!hull.pHull) return false;
  // The query is reused against several partners, so the hit time starts over at its largest for
  // each.
  hull.hit.t = FLT_MAX;
  if (!hull.IntersectPolyhedron(other, otherTransform)) return false;
  hit = hull.hit;
  // Our hulls face outward: the measured normal points into the partner,
  // and a contact normal points from the partner towards the mover.
  hit.normal = -hit.normal;
  return true;
}

// ---------------------------------------------------------------- CRigidCollisionBody

CRigidCollisionBody::CRigidCollisionBody() {
  uObjectFlags = 0;
  collisionInfo.iKind = CollisionKind::RigidBody;
  collisionInfo.pObject = this;
  // Points into this object's own body, so the info is valid only as long as the object lives.
  collisionInfo.pMaterial = &body.material;
  SetCollisionFlags(true, true, true, true, true, false);
  SetRenderFlags(true, true, false, false, true);
  uObjectFlags |= 0x28000u;
}

// The two trees and the hull copy belong to this object; the description is borrowed and not
// freed.
CRigidCollisionBody::~CRigidCollisionBody() {
  delete pCurrentTree;
  delete pPreviousTree;
  if (pHullCopy) pHullCopy->Destroy();
}

// May be called again: trees and mesh instance are kept and the hull copy is replaced. If the body
// refuses its values, the old description stays in place.
bool CRigidCollisionBody::InitFromDesc(CRigidObjectDesc* desc, const TTransform& transform, const TVector3& velocity,
                                       const TVector3& angularVelocity) {
  if (!desc) return false;
  if (!body.Init(transform, velocity, angularVelocity, desc->massProperties, desc->params.material, false))
    return false;
  pDesc = desc;
  if (!pCurrentTree) pCurrentTree = new SphereTreeNode;
  if (!pPreviousTree) pPreviousTree = new SphereTreeNode;
  // Both trees start at the same pose, so the one that later becomes current has valid nodes
  // whichever it is.
  CarrySphereTree(desc->sphereTree, *pCurrentTree, transform, uCurrentGeneration);
  CarrySphereTree(desc->sphereTree, *pPreviousTree, transform, uPreviousGeneration);
  box = desc->box;
  // The box is moved but not turned, so the description's box has to enclose the body in every
  // orientation.
  box.Translate(body.vPosition);
  if (desc->pMesh && !pMeshInstance) pMeshInstance = CreateMeshInstance(desc->pMesh, transform, 0.033f, 5.0f, 0);
  if (body.bResting)
    uObjectFlags &= ~ObjectFlags::ReactionPair;
  else
    uObjectFlags |= ObjectFlags::ReactionPair;
  if (pHullCopy) pHullCopy->Destroy();
  pHullCopy = desc->pHullTree ? new vclip::HullTreeNode(*desc->pHullTree) : nullptr;
  collisionInfo.pObject = this;
  collisionInfo.pMaterial = &body.material;
  return true;
}

const SphereTreeNode* CRigidCollisionBody::GetSphereTree() const { return pDesc ? &pDesc->sphereTree : nullptr; }

// Picks the finest shape the query can use: mesh triangles for a segment that asks for them, hulls
// when both sides have one, otherwise the spheres.
bool CRigidCollisionBody::Intersect(GenericIntersection* query) {
  if (!pDesc) return false;
  if (pMeshInstance && query->uKind == IntersectionKind::Segment &&
      (query->uFlags & IntersectionFlags::MeshTriangles)) {
    // The instance's own triangle test, through the instance side's ray
    // hook.
    const CollisionHooks& h = GetCollisionHooks();
    // Without the hook the answer is no hit; it does not fall back to the spheres.
    return h.pfnIntersectRay ? h.pfnIntersectRay(pMeshInstance, query) : false;
  }
  if (pHullCopy) {
    auto* motion = dynamic_cast<CRigidMotionInfo*>(query);
    if ((motion && motion->HasHull()) || query->uKind == IntersectionKind::MovingPolyhedron)
      return query->IntersectPolyhedron(pHullCopy, body.transform);
  }
  SphereTreeInstance tree;
  tree.pBodyTree = &pDesc->sphereTree;
  tree.transform = body.transform;
  // This is the stamp CarrySphereTree wrote into pCurrentTree's nodes, which is why the trees and
  // their stamps must be swapped together.
  tree.uFrameStamp = uCurrentGeneration;
  tree.pWorldTree = pCurrentTree;
  return query->IntersectSphereTree(tree);
}

void CRigidCollisionBody::Render(CRenderManager* rm) {
  CCollisionObject::Render(rm);
  if (!pHullCopy || !pHullCopy->polyhedron) return;
  for (const vclip::Edge& e : pHullCopy->polyhedron->edges) {
    TVector3 a, b;
    body.transform.TransformPoint(a, e.pTail->coords);
    body.transform.TransformPoint(b, e.pHead->coords);
    DrawDebugLine(rm, a, b, 0xffffffffu);
  }
}

void CRigidCollisionBody::PlaceInWorld(COctree* octree) {
  // The box must be renewed before the octree moves the object. Without a description it shrinks
  // to a point at the body's position.
  box = pDesc ? pDesc->box : TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  box.Translate(body.vPosition);
  if (octree && HasFlag(ObjectFlags::InOctree)) octree->Move(this, 3);
  PlaceMeshInstance(pMeshInstance, body.transform);
}

// Puts the body straight into a new pose with no sweep. The spare tree is filled with the new pose
// and swapped in, so the tree of the old pose becomes the previous one.
void CRigidCollisionBody::SetTransform(const TTransform& transform) {
  ++uGeneration;
  body.SetTransform(transform);
  if (pDesc && pPreviousTree) CarrySphereTree(pDesc->sphereTree, *pPreviousTree, transform, uGeneration);
  std::swap(pCurrentTree, pPreviousTree);
  uPreviousGeneration = uCurrentGeneration;
  uCurrentGeneration = uGeneration;
  PlaceInWorld(COctree::GetCurrent());
  // The old contact belonged to the place the body has left.
  pContactObject = nullptr;
}

// Prepares the step without moving the body: body.transform stays until CommitMotion. The spare
// tree now holds the predicted pose.
GenericIntersection* CRigidCollisionBody::GetMotionQuery(float dt) {
  if (!pDesc) return nullptr;
  fLastStep = dt;
  ++uGeneration;
  body.PredictTransform(dt);
  if (pPreviousTree) CarrySphereTree(pDesc->sphereTree, *pPreviousTree, body.predicted, uGeneration);
  uPreviousGeneration = uGeneration;

  CRigidMotionInfo& q = GetRigidMotionQuery();
  q.uFlags = IntersectionFlags::ComputeDetail | kSharedQueryFlag;
  // The query is shared, so the last body's hit must not carry over.
  q.hit = IntersectionHit();
  q.SetItemCount(pDesc->vSpheres.size());
  for (size_t i = 0; i < pDesc->vSpheres.size(); ++i) {
    BeamInfo& b = q.vItems[i];
    const RigidCollisionSphere& s = pDesc->vSpheres[i];
    // Each sphere is swept in a straight line between its two centres, so a turn is followed by
    // its chord rather than its arc.
    body.transform.TransformPoint(b.vStart, s.centre);
    body.predicted.TransformPoint(b.vEnd, s.centre);
    b.fRadius = s.fRadius;
    b.uFlags = IntersectionFlags::ComputeDetail;
  }
  q.UpdateItemBounds();
  q.hull.pHull = pHullCopy;
  q.hull.uFlags = IntersectionFlags::ComputeDetail | kSharedQueryFlag;
  q.hull.startTransform = body.transform;
  q.hull.endTransform = body.predicted;
  return &q;
}

// Makes the prediction real. A contact found this step wins over the one ResolveContacts held, and
// the held one serves a single commit.
void CRigidCollisionBody::CommitMotion(COctree* octree, GenericIntersection*) {
  if (!pContactObject && pHeldContact) {
    // The held contact still touches only while its partner stays put too.
    auto* other = dynamic_cast<CRigidCollisionBody*>(pHeldContact);
    if (!other || other->IsResting()) {
      pContactObject = pHeldContact;
      contactHit = heldContactHit;
    }
  }
  pHeldContact = nullptr;
  if (pContactObject) {
    // Contact point and normal ride along with the body. This must be done before the prediction
    // is accepted, while the old transform is still there to carry from.
    contactHit.point = CarryPoint(body.transform, body.predicted, contactHit.point);
    contactHit.normal = CarryVector(body.transform, body.predicted, contactHit.normal);
  }
  body.AcceptPredictedTransform();
  std::swap(pCurrentTree, pPreviousTree);
  std::swap(uCurrentGeneration, uPreviousGeneration);
  PlaceInWorld(octree);
}

// Impulses are answered for static primitives and rigid bodies only. An impact report, which the
// contact methods send back through here, falls to the last line and so starts no further contact.
bool CRigidCollisionBody::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  if (!partner) return false;
  if (partner->iKind == CollisionKind::StaticPrimitive) return OnStaticContact(partner, hit);
  if (partner->iKind == CollisionKind::RigidBody) return OnPairContact(partner, hit);
  return false;
}

bool CRigidCollisionBody::OnStaticContact(CollisionInfo* partner, const IntersectionHit& hit) {
  // Kept for the friction in ResolveContacts; a partner without a material leaves the earlier one
  // in force.
  if (partner->pMaterial) pGroundMaterial = partner->pMaterial;
  pRestingPartner = nullptr;
  // Taken before the impulse, which changes it, so the report tells how hard the body came in.
  const TVector3 velocity = body.GetPointVelocity(hit.point);
  float j;
  // A body that cannot turn and has two or more contacts this frame, as in a corner, gets them
  // solved together; otherwise each contact gets its own impulse.
  if (vFrameContactNormals.size() < 2 || !body.bRotationLocked)
    j = ApplyStaticContact(body, hit.point, hit.normal, body.material);
  else
    j = ResolveCreaseOrStatic(body, vFrameContactNormals.data(), vFrameContactNormals.size(), body.material);
  RigidImpactInfo& impact = GetRigidImpactInfo();
  impact.pObject = this;
  impact.pMaterial = &body.material;
  impact.Fill(j, velocity, hit.normal);
  OnCollision(&impact, hit);
  if (partner->pObject) {
    impact.Negate();
    partner->pObject->OnCollision(&impact, hit);
  }
  return true;
}

bool CRigidCollisionBody::OnPairContact(CollisionInfo* partner, const IntersectionHit& hit) {
  auto* other = dynamic_cast<CRigidCollisionBody*>(partner->pObject);
  // Contact with itself, or with something that is not such a body, counts as handled without an
  // impulse.
  if (!other || other == this) return true;
  pGroundMaterial = &other->body.material;
  // Remembered only while the partner rests; ResolveContacts then measures sliding against it and
  // hands it the reaction.
  pRestingPartner = other->IsResting() ? other : nullptr;
  const TVector3 relative = body.GetPointVelocity(hit.point) - other->body.GetPointVelocity(hit.point);
  const float j = ResolvePairContact(body, other->body, hit.point, hit.normal);
  RigidImpactInfo& impact = GetRigidImpactInfo();
  impact.pObject = this;
  impact.pMaterial = &body.material;
  impact.Fill(j, relative, hit.normal);
  OnCollision(&impact, hit);
  impact.Negate();
  other->OnCollision(&impact, hit);
  // Asked after the impulse, so a partner set moving by this very hit is flagged too.
  if (!other->IsResting()) other->uObjectFlags |= ObjectFlags::ReactionPair;
  return true;
}

// Slow enough to rest, whether or not it touches anything. Spin is compared in the body's own
// axes, each with its own limit, and a speed that is not a number counts as moving.
bool CRigidCollisionBody::IsAtRest() const {
  if (!pDesc) return false;
  const RigidPhysicsParams& p = pDesc->params;
  if (!(body.vVelocity.LengthSquared() < p.fRestSpeedSquared)) return false;
  TVector3 w;
  body.transform.InverseTransformVector(w, body.vAngularVelocity);
  return std::fabs(w.x) < p.vRestAngular.x && std::fabs(w.y) < p.vRestAngular.y && std::fabs(w.z) < p.vRestAngular.z;
}

// Resting also needs a contact, and a partner slow enough itself. The partner is asked IsAtRest
// and not IsResting, so the question does not travel down a stack of bodies.
bool CRigidCollisionBody::IsResting() const {
  if (body.bResting) return true;
  if (!pContactObject || !IsAtRest()) return false;
  return !(pRestingPartner && !pRestingPartner->IsAtRest());
}

void CRigidCollisionBody::ApplyGravityAndDrag(float k) {
  if (!pDesc) return;
  const RigidPhysicsParams& p = pDesc->params;
  body.AddForce(p.vGravity * body.fMass);
  const float s = ApproxVectorLength(body.vVelocity);
  if (s > 0.0f) {
    TVector3 u;
    body.transform.InverseTransformVector(u, body.vVelocity);
    const float d = ApproxVectorLength(Scaled(u, p.vLinearDrag));
    // k limits the drag to the share of speed it may take per second; with k as one over the step
    // it can stop the body but not reverse it. With mass 10, speed 4 and k 60, a d of 2 gives
    // factor 5 and force 20. A d of 400 exceeds 240, so the factor is 600 and the force 2400,
    // which stops the body in 1/60 second.
    const float factor = d <= s * k ? d * body.fMass / s : body.fMass * k;
    body.AddForce(body.vVelocity * -factor);
  }
  const float t = ApproxVectorLength(body.vAngularVelocity);
  if (t > 0.0f) {
    TVector3 w;
    body.transform.InverseTransformVector(w, body.vAngularVelocity);
    const float d = ApproxVectorLength(Scaled(w, p.vAngularDrag));
    // No mass here, because the angular momentum it multiplies already holds the inertia.
    const float factor = d <= t * k ? d / t : k;
    body.AddTorque(body.vAngularMomentum * -factor);
  }
}

namespace {
// Twice the signed area of the triangle (a, b, c) in the plane.
float Turn(float ax, float ay, float bx, float by, float cx, float cy) {
  // Positive when the points run anticlockwise: (0,0), (1,0), (0,1) gives 1.
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}
}  // namespace

// Tells whether the body would stand rather than tip on its contact plane. Spheres near the plane
// are laid out in two dimensions, and with fewer than three of them the answer is no.
bool CRigidCollisionBody::IsSupportedOnContact() const {
  if (!pDesc || !pContactObject) return false;
  const TVector3 n = contactHit.normal;
  // A frame in the contact plane.
  TVector3 u = std::fabs(n.x) < 0.9f ? Cross(n, TVector3(1, 0, 0)) : Cross(n, TVector3(0, 1, 0));
  // The cross product is shorter than one unless n is square to the axis used. The y axis steps in
  // when n lies near x, where the product would vanish.
  u.Normalize();
  const TVector3 w = Cross(n, u);
  float su[kMaxSupports], sv[kMaxSupports];
  size_t count = 0;
  for (const RigidCollisionSphere& sphere : pDesc->vSpheres) {
    TVector3 c;
    body.transform.TransformPoint(c, sphere.centre);
    // A sphere supports if its lowest point is within the gap: a centre 0.52 above the plane with
    // radius 0.5 leaves 0.02. Further supports are ignored once the arrays are full.
    if (Dot(c - contactHit.point, n) - sphere.fRadius > kSupportGap || count == kMaxSupports) continue;
    su[count] = Dot(c, u);
    sv[count] = Dot(c, w);
    ++count;
  }
  const float pu = Dot(body.vPosition, u), pv = Dot(body.vPosition, w);
  // The centre of mass over some triangle of supports: the body stands.
  for (size_t a = 0; a < count; ++a)
    for (size_t b = a + 1; b < count; ++b)
      for (size_t c = b + 1; c < count; ++c) {
        const float t0 = Turn(su[a], sv[a], su[b], sv[b], pu, pv);
        const float t1 = Turn(su[b], sv[b], su[c], sv[c], pu, pv);
        const float t2 = Turn(su[c], sv[c], su[a], sv[a], pu, pv);
        // Either sign will do, as the triangle may run either way round. Zero counts too, so a
        // centre exactly over an edge stands.
        if ((t0 >= 0 && t1 >= 0 && t2 >= 0) || (t0 <= 0 && t1 <= 0 && t2 <= 0)) return true;
      }
  return false;
}

// Turns the force gathered this step into friction and support at the contact, and stops the body
// when static friction can hold it.
void CRigidCollisionBody::ResolveContacts(float dt) {
  bStopped = false;
  pHeldContact = nullptr;
  // A reference to the live sum, so nothing may be added to the body's force until the friction
  // has been worked out from it.
  const TVector3& F = body.vForce;
  const TVector3 n = contactHit.normal;
  if (!body.bRotationLocked) {
    if (!pContactObject) {
      // In the first step after a contact is lost, friction still acts with the fNormalForce of
      // the last touching step. bInContact is false by then, so the support force is left out.
      if (!bInContact) return;
      bInContact = false;
    } else {
      bInContact = true;
      const float fn = Dot(F, n);
      // Only force into the surface presses on it: -98 along the normal gives 98, a pull away
      // gives 0.
      fNormalForce = fn < 0.0f ? -fn : 0.0f;
    }
  } else {
    if (!pContactObject) return;
    const float fn = Dot(F, n);
    fNormalForce = fn < 0.0f ? -fn : 0.0f;
  }
  const float N = fNormalForce;
  TVector3 total(0, 0, 0);
  if (N > 0.0f && dt > 0.0f) {
    const SurfaceMaterial& ground = pGroundMaterial ? *pGroundMaterial : GetSurfaceMaterial(0);
    const float us = CombineStaticFriction(ground, body.material);
    const float uk = CombineSlidingFriction(ground, body.material);
    TVector3 v = body.vVelocity;
    // Sliding is measured against the partner's surface, so a body carried along by it is not
    // braked.
    if (pRestingPartner) v -= pRestingPartner->body.GetPointVelocity(contactHit.point);
    const TVector3 vt = v - n * Dot(v, n);
    // With N taken from this step's force, adding it back along n leaves the part of the force
    // that lies in the surface.
    const TVector3 Ft = F + n * N;
    const float vtLen = vt.Length(), ftLen = Ft.Length();
    TVector3 friction(0, 0, 0);
    if (vtLen >= 1.0f) {
      // Never more than the force that stops the slide within the step.
      const float cap = body.fMass * vtLen / dt;
      // With mass 10, sliding speed 2 and a step of 0.02 the cap is 1000, so a friction of 49
      // passes unchanged.
      friction = vt * -((uk * N < cap ? uk * N : cap) / vtLen);
    } else if (ftLen == 0.0f || us * N > ftLen) {
      // Static friction is strong enough, so it cancels the sideways force exactly.
      if (ftLen != 0.0f) friction = -Ft;
      if (Dot(v, n) >= 0.5f) {
        // The body is leaving the surface, so just its sliding is taken away; the speed along the
        // normal and the spin remain.
        body.ApplyImpulse(vt * -body.fMass);
      } else {
        // Held by static friction the body stops turning with its sliding:
        // left turning about its centre while its centre is held, it would
        // rock from corner to corner, each landing's impulse setting it
        // turning the other way, and never come to rest.
        body.vVelocity.Set(0, 0, 0);
        body.vAngularMomentum.Set(0, 0, 0);
        body.vAngularVelocity.Set(0, 0, 0);
        bStopped = true;
        // A stopped body makes no new contact by moving, so a well supported one keeps this
        // contact for CommitMotion. One that would tip lets it go.
        if (IsSupportedOnContact()) {
          pHeldContact = pContactObject;
          heldContactHit = contactHit;
        }
      }
    } else {
      // Too slow to slide but pushed harder than static friction holds. The friction works against
      // the force, since a speed this small gives no dependable direction.
      friction = Ft * -(uk * N / ftLen);
    }
    total = friction;
  }
  // Cancels the force pressing into the surface, so the body does not sink in.
  if (bInContact) total += n * N;
  if (!(bStopped && body.bRotationLocked))
    body.AddForce(total);
  else
    body.ClearAccumulators();
  // The partner gets the opposite of friction and support, and so bears this body's load.
  if (pRestingPartner) pRestingPartner->body.AddForce(-total);

  const float s = Dot(n, body.vAngularMomentum);
  // Spin about the normal is worn down by contact: a momentum of 2 loses a tenth and becomes 1.8,
  // while 0.4 is below the limit and goes to zero.
  body.vAngularMomentum += n * (std::fabs(s) >= 0.5f ? -0.1f * s : -s);
  // Recomputed from the changed momentum so that the two agree; a body locked against turning gets
  // none.
  body.vAngularVelocity = body.bRotationLocked ? TVector3(0, 0, 0)
                                               : MulColumn(body.mWorldInverseInertia, body.vAngularMomentum);
}
