/*
 * Simulates the wheels of a rigid body as spheres swept along their suspension axes. StepWheels
 * runs a step: each wheel looks for ground, takes its velocity from how far its centre moved,
 * works out a spring force, and then turns that force into a limit for tyre friction. All
 * resulting forces go to the body, which the wheels of a vehicle share. Between steps a wheel
 * carries its length, spin, grip and the swept length and rate that the next sweep commits.
 * ApplyDriveTorque stands outside StepWheels and uses the contact, grip and suspension force last
 * left in the wheel.
 */
#include "physics/wheel/Wheel.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "platform/PlatformRandom.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/RigidMath.h"
#include "spatial/rigid/SecondOrderSolution.h"

namespace {
// In [0, 1).
float RandomFraction() { return static_cast<float>(plat::Rand()) / (plat::RandMax + 1.0f); }

TMatrix RowRotationZ(float a) {
  TMatrix m;
  const float c = std::cos(a), s = std::sin(a);
  m.Set(c, s, 0, -s, c, 0, 0, 0, 1);
  return m;
}
// Leaves the y row alone, so spinning a wheel never moves its axle, which is row 1 of the wheel's
// rotation.
TMatrix RowRotationY(float a) {
  TMatrix m;
  const float c = std::cos(a), s = std::sin(a);
  m.Set(c, 0, -s, 0, 1, 0, s, 0, c);
  return m;
}

// Mean force of the damped spring over a step: x is the deviation from the
// load's equilibrium q, measured from the rest length.
float MeanSpringForce(float mass, float damping, float stiffness, float x0, float v0, float q, float dt,
                      float& rateOut, float& xOut) {
  // Solves the damped spring exactly instead of sampling it once, so a stiff spring does not
  // overshoot in a long step. The mean spring part is the integral of x over dt; the mean damping
  // part needs only the change of x, since the integral of the rate is xEnd - x0. If the solver
  // refuses the values or dt is not positive, the plain spring force is returned and the state
  // stays put: stiffness 1000, q = -0.1 and x0 = 0 give -100.
  CSecondOrderGeneralSolution s;
  if (!s.SetCoefficients(mass, damping, stiffness) || !s.SetInitialConditions(x0, v0) || !(dt > 0.0f)) {
    rateOut = v0;
    xOut = x0;
    return stiffness * (q + x0);
  }
  const double mean = (s.Integral(dt) - s.Integral(0.0)) / dt;
  const double xEnd = s.Value(dt);
  rateOut = static_cast<float>(s.Derivative(dt));
  xOut = static_cast<float>(xEnd);
  return static_cast<float>(stiffness * (q + mean) + damping * (xEnd - x0) / dt);
}
}  // namespace

CWheel::CWheel() {
  collisionInfo.iKind = CollisionKind::RigidBody;
  sweep.uFlags |= kSharedQueryFlag;
}

// The body, parameters and length must be set before GetCentreWorld is called, as it reads all
// three. Starting vLastCentre there keeps the first step from seeing a jump from an old position.
void CWheel::Attach(CRigidCollisionBody* body, float length, float rate, const WheelParams& p) {
  pBody = body;
  params = p;
  fLength = length;
  fRate = rate;
  fRadius = p.fRadius;
  fSpinRate = fSpinAngle = 0.0f;
  vSuspensionForce.Set(0, 0, 0);
  vVelocity.Set(0, 0, 0);
  bGripping = bLocked = false;
  fSweptLength = length;
  fSweptRate = rate;
  vLastCentre = GetCentreWorld();
  collisionInfo.pObject = body;
  // Points into this very wheel, so a wheel that is copied or moved in memory needs attaching
  // again.
  collisionInfo.pMaterial = &params.tyre;
  SetCollisionFlags(false, false, false, false, true, false);
  SetRenderFlags(true, true, false, false, false);
  UpdateTransform(nullptr);
}

void CWheel::ResetState(float length, float rate, float spin) {
  fLength = length;
  fRate = rate;
  fSpinRate = spin;
  vSuspensionForce.Set(0, 0, 0);
  vVelocity.Set(0, 0, 0);
  // A reset is no motion of the wheel.
  vLastCentre = GetCentreWorld();
}

// Stops the spin at once; while locked, ApplyTyreForces does not bring the wheel back towards its
// rolling rate.
void CWheel::SetLocked(bool locked) {
  bLocked = locked;
  if (locked) fSpinRate = 0.0f;
}

// ---------------------------------------------------------------- geometry

TVector3 CWheel::GetMountWorld() const {
  TVector3 out;
  return pBody ? pBody->body.transform.TransformPoint(out, params.vMount) : params.vMount;
}
TVector3 CWheel::GetAxisWorld() const {
  TVector3 out;
  return pBody ? pBody->body.transform.TransformVector(out, params.vAxis) : params.vAxis;
}
// The length is counted from the mount along the axis: a mount at height 1 with the axis straight
// down and length 0.3 puts the centre at 0.7.
TVector3 CWheel::GetCentreWorld() const { return GetMountWorld() + GetAxisWorld() * fLength; }
TVector3 CWheel::GetCentreLocal() const { return params.vMount + GetSuspensionVectorLocal(); }
TVector3 CWheel::GetSuspensionVectorLocal() const { return params.vAxis * fLength; }
TVector3 CWheel::GetCentreAtSweptLength() const { return GetMountWorld() + GetAxisWorld() * fSweptLength; }
TVector3 CWheel::GetCentreAtRestLength() const { return GetMountWorld() + GetAxisWorld() * params.fRestLength; }

// Lies in the ground plane at right angles to the axle: axle (0, 1, 0) and normal (0, 0, 1) give
// (1, 0, 0). It has a meaning only while there is a contact.
TVector3 CWheel::GetRollingDirection() const {
  TVector3 d = Cross(wheelTransform.rot.rows[1], contactHit.normal);
  d.Normalize();
  return d;
}

// Adds the rim's motion to that of the centre, so a wheel rolling without slip gives zero. With
// radius 0.5, spin 20 moves the lowest point back at 10, which cancels a forward speed of 10.
TVector3 CWheel::GetContactPointVelocity() const {
  const TVector3 r = contactHit.point - wheelTransform.origin;
  return vVelocity + Cross(wheelTransform.rot.rows[1], r) * fSpinRate;
}

float CWheel::GetRollingSpinRate() const {
  if (!pContactObject) return 0.0f;
  const TVector3 axle = wheelTransform.rot.rows[1];
  const TVector3 r = contactHit.point - wheelTransform.origin;
  // The distance is taken at right angles to the axle, so a contact beside the wheel's middle does
  // not lengthen the lever. A contact on the axle itself has no lever and yields 0.
  const float dist = (r - axle * Dot(r, axle)).Length();
  if (dist == 0.0f) return 0.0f;
  const TVector3 n = contactHit.normal;
  const TVector3 tangential = vVelocity - n * Dot(vVelocity, n);
  return Dot(tangential, GetRollingDirection()) / dist;
}

float CWheel::GetSupportedMass() const { return pBody ? pBody->body.fMass * params.fLoadShare : 0.0f; }

float CWheel::GetSuspensionMass() const {
  const float supported = GetSupportedMass();
  if (!pBody || !(supported > 0.0f)) return supported;
  // How readily the body gives along the axis at the mount, pushed there by
  // every wheel of its share at once: in a pitch or roll the body turns
  // under all of them, and a wheel that took its plain share of the mass
  // would push it past its rest every step.
  const CRigidBody& b = pBody->body;
  const TVector3 A = GetAxisWorld();
  const TVector3 arm = Cross(GetMountWorld() - b.vPosition, A);
  const float give = b.fInverseMass + (b.bRotationLocked ? 0.0f : Dot(arm, MulColumn(b.mWorldInverseInertia, arm)));
  if (!(give > 0.0f)) return supported;
  // With a body mass of 1200 and a share of 0.25 the plain share is 300. If turning makes the
  // mount give twice as easily, the result is 0.25 / (2 / 1200) = 150. The minimum keeps it from
  // ever exceeding the plain share.
  return std::min(supported, params.fLoadShare / give);
}

namespace {
// Before the first ground contact there is no material, and surface material 0 stands in.
const SurfaceMaterial& Ground(const SurfaceMaterial* m) { return m ? *m : GetSurfaceMaterial(0); }
}  // namespace
float CWheel::GetStaticFriction() const { return CombineStaticFriction(params.tyre, Ground(pGroundMaterial)); }
float CWheel::GetSlidingFriction() const { return CombineSlidingFriction(params.tyre, Ground(pGroundMaterial)); }
// Sideways sliding uses the skid material, while sliding along the rolling direction uses the tyre
// material.
float CWheel::GetSkidFriction() const { return CombineSlidingFriction(params.skid, Ground(pGroundMaterial)); }
float CWheel::GetRollingResistance() const {
  return CombineRollingResistance(params.tyre, Ground(pGroundMaterial));
}

void CWheel::UpdateTransform(COctree* octree) {
  wheelTransform.origin = GetCentreWorld();
  const TMatrix bodyRot = pBody ? pBody->body.transform.rot : TTransform::Identity().rot;
  // A positive steering angle turns the wheel to the right (clockwise seen
  // from above), the sense in which the controls, the AI and the handbrake
  // turn read it.
  wheelTransform.rot = RowRotationY(-fSpinAngle) * (RowRotationZ(-fSteeringAngle) * bodyRot);
  box.SetAroundPoint(wheelTransform.origin, fRadius);
  if (octree && HasFlag(ObjectFlags::InOctree)) octree->Move(this, 3);
  PlaceMeshInstance(pMeshInstance, wheelTransform);
}

// ---------------------------------------------------------------- collision

bool CWheel::Intersect(GenericIntersection* query) { return query->IntersectSphere(wheelTransform.origin, fRadius); }

// The result tells whether the partner was a kind the wheel can stand on; other kinds leave the
// swept length alone.
bool CWheel::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  if (!partner) return false;
  if (partner->iKind == CollisionKind::StaticPrimitive) return OnHitStatic(partner, hit);
  if (partner->iKind == CollisionKind::RigidBody) return OnHitRigidBody(partner, hit);
  return false;
}

GenericIntersection* CWheel::GetMotionQuery(float) {
  sweep.vStart = GetMountWorld();
  sweep.vEnd = GetCentreAtRestLength();
  // The sweep reaches as far as the ground contact keeps the centre off the
  // ground (radius, bump and margin): with the bare radius, a suspension
  // whose rest compression is below the margin finds no ground at its own
  // equilibrium and chatters between contact and flight.
  sweep.fRadius = fRadius + fBumpOffset + kContactMargin;
  sweep.uFlags = IntersectionFlags::ComputeDetail | kSharedQueryFlag;
  // The query object is reused for each sweep, so the previous hit has to be cleared.
  sweep.hit = IntersectionHit();
  return &sweep;
}

// Takes over the length OnGroundHit found or, with no hit, the one UpdateSuspension predicted. The
// octree entry is not moved here.
void CWheel::CommitMotion(COctree*, GenericIntersection*) {
  fLength = fSweptLength;
  fRate = fSweptRate;
  UpdateTransform(nullptr);
}

bool CWheel::Sweep(COctree* octree, float dt) {
  // One pass along the suspension: the beam always runs from the mount to
  // full extension, so the step's re-sweeps of the rest of a motion would
  // only meet the same hit again. The body the wheel hangs under is no
  // candidate (the step would hide only the wheel itself).
  pContactObject = nullptr;
  vFrameContactObjects.clear();
  vFrameContactNormals.clear();
  GenericIntersection* query = GetMotionQuery(dt);
  TAabb bounds;
  query->GetBounds(bounds);
  vCandidates.clear();
  if (octree) {
    // Both flag words are saved whole and put back after the query, so the body is hidden from
    // this one search only.
    const uint32_t mine = uObjectFlags, bodys = pBody ? pBody->uObjectFlags : 0;
    uObjectFlags &= ~ObjectFlags::ColliderObject;
    if (pBody) pBody->uObjectFlags &= ~ObjectFlags::ColliderObject;
    vResults.clear();
    octree->QueryBox(bounds, &vResults, ObjectFlags::ColliderObject, 0);
    uObjectFlags = mine;
    if (pBody) pBody->uObjectFlags = bodys;
    for (CBoundedObject* o : vResults) vCandidates.push_back(dynamic_cast<CCollisionObject*>(o));
  }
  static uint32_t pass = 0;
  // One counter serves all wheels. The forced top bit keeps the number from ever being 0, even
  // when it wraps: the first pass is 0x80000001.
  pass = (pass + 1) | 0x80000000u;
  const bool blocked = DispatchHits(query, vCandidates, pass);
  if (blocked && pContactObject) {
    vFrameContactObjects.push_back(pContactObject);
    vFrameContactNormals.push_back(contactHit.normal);
    if (CollisionInfo* info = pContactObject->GetCollisionInfo(this)) OnCollision(info, contactHit);
  }
  // Must follow OnCollision, which sets the swept length and rate that are committed here.
  CommitMotion(octree, query);
  return !blocked;
}

bool CWheel::OnHitStatic(CollisionInfo* partner, const IntersectionHit& hit) {
  OnGroundHit(partner->pMaterial, hit);
  return true;
}

// A rigid body answers with its own material; a partner that is no CRigidCollisionBody falls back
// to the material in its collision info.
bool CWheel::OnHitRigidBody(CollisionInfo* partner, const IntersectionHit& hit) {
  auto* other = dynamic_cast<CRigidCollisionBody*>(partner->pObject);
  OnGroundHit(other ? &other->body.material : partner->pMaterial, hit);
  return true;
}

// Finds the suspension length at which the centre rests on the hit plane. P is the hit point
// raised by radius, bump and margin; d0 and d1 are the heights above that plane of the mount and
// of a point one axis vector further on. With the mount 1.0 above flat ground, the axis straight
// down and an offset of 0.4, d0 = 0.6 and d1 = -0.4, so t = 0.6.
void CWheel::OnGroundHit(const SurfaceMaterial* material, const IntersectionHit& hit) {
  if (material) pGroundMaterial = material;
  const TVector3 M = GetMountWorld(), A = GetAxisWorld();
  const TVector3 P = hit.point + hit.normal * (fRadius + fBumpOffset + kContactMargin);
  const float d0 = Dot(M - P, hit.normal), d1 = Dot(M + A - P, hit.normal);
  // Equal distances mean the axis runs parallel to the ground, where the division would be by
  // zero.
  float t = d0 == d1 ? params.fRestLength : d0 / (d0 - d1);
  // Only a plane the centre could not reach below its mount means the
  // wheel went into the ground; the length of an airborne step is no limit.
  if (!(t > 0.0f)) {
    DebugPrintf("CWheel: Warning - body may have interpenetrated!\n");
    ++uPenetrationWarnings;
    t = params.fRestLength;
  }
  fSweptLength = std::min(t, params.fRestLength);
  fSweptRate = 0.0f;
}

// ---------------------------------------------------------------- suspension and tyres

void CWheel::UpdateRoughness(float dt) {
  const float s = pBody ? ApproxVectorLength(pBody->body.vVelocity) : 0.0f;
  if (pContactObject) {
    // The chance of a new bump is speed times dt, so bumps come by distance travelled and not by
    // time: speed 10 and a step of 0.01 give one chance in ten.
    if (RandomFraction() < s * dt) fBumpTarget = RandomFraction() * GetRollingResistance();
  } else {
    fBumpTarget = 0.0f;
  }
  // The offset also moves with distance, by 0.4 per unit travelled, so a standing wheel keeps its
  // present bump.
  const float step = 0.4f * s * dt;
  if (fBumpOffset < fBumpTarget)
    fBumpOffset = std::min(fBumpOffset + step, fBumpTarget);
  else
    fBumpOffset = std::max(fBumpOffset - step, fBumpTarget);
}

void CWheel::UpdateSuspension(float dt) {
  vSuspensionForce.Set(0, 0, 0);
  if (fLength > params.fRestLength) {
    fLength = params.fRestLength;
    fRate = 0.0f;
  }
  UpdateRoughness(dt);
  if (!pBody) return;
  const TVector3 A = GetAxisWorld();
  const float rest = params.fRestLength;
  float rateEnd = 0.0f, xEnd = 0.0f;
  if (pContactObject) {
    const float ms = GetSuspensionMass();
    // The length change at which the spring carries this wheel's share of the force now gathered
    // on the body. A force of 11760 along the axis, a share of 0.25 and stiffness 30000 give q =
    // -0.098, a compression.
    const float q = -(params.fLoadShare * Dot(pBody->body.vForce, A)) / params.fStiffness;
    // Measured from the real motion of centre and mount, because the sweep has just set the rate
    // to zero on contact.
    fRate = Dot(vVelocity - pBody->body.GetPointVelocity(GetMountWorld()), A);
    const float mean =
        MeanSpringForce(ms, params.fDamping, params.fStiffness, fLength - rest - q, fRate, q, dt, rateEnd, xEnd);
    const TVector3 F = A * mean;
    const TVector3 n = contactHit.normal;
    // Only the part along the ground normal pushes the body; forces along the ground are left to
    // ApplyTyreForces.
    vSuspensionForce = n * Dot(F, n);
    fSweptRate = rateEnd;
    // The next sweep finds the ground; without it the wheel hangs at rest.
    fSweptLength = rest;
  } else {
    // Off the ground the spring moves only the wheel's own mass, and gravity on that mass sets the
    // equilibrium.
    const float mw = params.fMass;
    const float q = A.z * mw * -9.8f / params.fStiffness;
    const float mean =
        MeanSpringForce(mw, params.fDamping, params.fStiffness, fLength - rest - q, fRate, q, dt, rateEnd, xEnd);
    vSuspensionForce = A * mean;
    fSweptRate = rateEnd;
    // Adding q and the rest length turns the deviation back into a length. The clamp needs a rest
    // length that is not negative.
    fSweptLength = std::clamp(rest + xEnd + q, -rest, rest);
  }
}

void CWheel::ApplyDriveTorque(float torque, float dt) {
  if (!pBody) return;
  if (pContactObject && !bLocked && torque != 0.0f) {
    const TVector3 drive = GetRollingDirection() * (torque / fRadius);
    const float load = Dot(vSuspensionForce, contactHit.normal);
    if (bGripping && GetStaticFriction() * load > drive.Length()) {
      pBody->body.ApplyForceAtPoint(drive, GetMountWorld());
      return;
    }
    bGripping = false;
  } else if (!(torque > 0.0f)) {
    return;
  }
  if (params.fInertia > 0.0f) fSpinRate += torque / params.fInertia * dt;
}

// A wheel is either sliding, with friction of fixed size against the slip, or gripping, with
// whatever force stops the slip within the step. Losing the ground drops the grip, so each landing
// begins as sliding.
void CWheel::ApplyTyreForces(float dt) {
  if (!pContactObject || !pBody || !(dt > 0.0f)) {
    if (!pContactObject) bGripping = false;
    fSpinAngle += dt * fSpinRate;
    return;
  }
  const TVector3 n = contactHit.normal;
  const float N = Dot(n, vSuspensionForce);
  // Friction needs a load; a suspension that pulls on the ground yields none.
  if (N > 0.0f) {
    const TVector3 d = GetRollingDirection();
    const TVector3 l = Cross(n, d);
    const TVector3 axle = wheelTransform.rot.rows[1];
    const float vl = Dot(l, vVelocity);
    float vs = 0.0f;
    // The slip along the rolling direction stays 0 for a gripping, unlocked wheel, since it rolls
    // freely. Which way positive spin moves the rim depends on how the axle points, hence the two
    // signs.
    if (!bGripping || bLocked)
      vs = Cross(axle, d).z > 0.0f ? Dot(d, vVelocity) + fSpinRate * fRadius : Dot(d, vVelocity) - fSpinRate * fRadius;
    const TVector3 centre = wheelTransform.origin;
    if (!bGripping) {
      float Fl = GetSkidFriction() * N * (vl > 0.0f ? -1.0f : 1.0f);
      // Below a slip of 2 the force fades in proportion, a quarter of it at 0.5, so that it does
      // not flip its sign from step to step around zero.
      if (std::fabs(vl) < 2.0f) Fl *= std::fabs(vl) * 0.5f;
      float Fs = GetSlidingFriction() * N * (vs > 0.0f ? -1.0f : 1.0f);
      if (!bLocked && params.fInertia > 0.0f) {
        const float target = GetRollingSpinRate();
        // Friction turns the wheel towards its rolling rate and stops there. This uses Fs before
        // the low-speed fading below, so the spin still catches up when the slip is small.
        const float step = std::fabs(fRadius * Fs) / params.fInertia * 3.0f * dt;
        fSpinRate = fSpinRate < target ? std::min(fSpinRate + step, target) : std::max(fSpinRate - step, target);
      }
      if (std::fabs(vs) < 2.0f) Fs *= std::fabs(vs) * 0.5f;
      pBody->body.ApplyForceAtPoint(l * Fl + d * Fs, centre);
      // Grip returns once the contact point moves slower than 0.5; the comparison is with the
      // square.
      if (GetContactPointVelocity().LengthSquared() < 0.25f) bGripping = true;
    } else {
      const float L = GetStaticFriction() * N;
      const float ms = GetSuspensionMass();
      // The force that would bring the carried mass to rest in one step: mass 300, sideways speed
      // 0.1 and dt 0.01 give -3000. If either part exceeds the static limit, both are clamped to
      // it and the next step starts out sliding.
      float Fl = -ms * vl / dt, Fs = -ms * vs / dt;
      if (std::fabs(Fl) > L || std::fabs(Fs) > L) {
        bGripping = false;
        Fl = std::clamp(Fl, -L, L);
        Fs = std::clamp(Fs, -L, L);
      }
      // Taken off after the clamp, so rolling resistance does not count towards losing grip.
      Fs -= GetRollingResistance() * Dot(d, vVelocity) * N;
      pBody->body.ApplyForceAtPoint(l * Fl + d * Fs, centre);
      if (bGripping && !bLocked) fSpinRate = GetRollingSpinRate();
    }
  }
  fSpinAngle += dt * fSpinRate;
}

// Runs in separate passes over all wheels. The suspension needs the velocities from the first
// pass, and the tyres need the suspension forces as their load.
void StepWheels(CWheel* wheels, size_t count, COctree* octree, float dt) {
  if (!wheels || !(dt > 0.0f)) return;
  for (size_t i = 0; i < count; ++i) {
    CWheel& w = wheels[i];
    w.Sweep(octree, dt);
    const TVector3 c = w.GetCentreWorld();
    w.vVelocity = (c - w.vLastCentre) * (1.0f / dt);
    w.vLastCentre = c;
  }
  // All spring forces are worked out before any is applied, so that one wheel's push does not
  // enter the body force from which the next wheel takes its equilibrium.
  for (size_t i = 0; i < count; ++i) wheels[i].UpdateSuspension(dt);
  for (size_t i = 0; i < count; ++i)
    if (wheels[i].pBody) wheels[i].pBody->body.ApplyForceAtPoint(wheels[i].vSuspensionForce, wheels[i].GetMountWorld());
  for (size_t i = 0; i < count; ++i) wheels[i].ApplyTyreForces(dt);
}
