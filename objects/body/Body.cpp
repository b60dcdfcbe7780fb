/*
 * Runs a breakable rigid body from set-up, through physics and collisions, to its fade-out and
 * deletion. SetupFromType finds the model, places the body and looks up its sounds; Update then
 * steps the physics, sweeps for collisions and moves the fade along. Collisions come in through
 * OnCollision, which sorts them by kind into damage, impacts and pushes. Damage decides whether
 * the body is alive, and fFadeTimer counts up while it lives and down once it is destroyed.
 */
#include "objects/body/Body.h"

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "objects/WorldClock.h"
#include "objects/body/BodySounds.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/interfaces/DamageChannels.h"

namespace {

BodyHooks g_hooks;

constexpr int32_t kBodyOriginAttribute = 55;
// The factor 0.5 that turns the fade timer into opacity is 1 divided by this time, so the two must
// change together.
constexpr float kFadeTime = 2.0f;
constexpr float kContactSoundGap = 0.3f;

}  // namespace

// The hooks are copied, and the functions called here are each tested for null first, so a partly
// filled set works.
void SetBodyHooks(const BodyHooks& hooks) { g_hooks = hooks; }
const BodyHooks& GetBodyHooks() { return g_hooks; }

CBody::CBody() {
  SetFlags(GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal | GameObjectFlags::InUpdateRounds);
  uObjectFlags |= ObjectFlags::Targetable;
}

CBody::~CBody() {
  // Effects read the instance's markers: they go before it.
  DeleteEffects();
}

// The sum of the distances along the axes, scaled by 0.01: offsets of 100, -50 and 50 give 2.
// Without a view hook the distance is taken from the world's origin.
float CBody::GetUpdatePriority(int32_t viewingPlayerId) {
  TVector3 view{0, 0, 0};
  if (g_hooks.pfnGetViewPosition) g_hooks.pfnGetViewPosition(viewingPlayerId, view);
  const TVector3& p = body.vPosition;
  auto a = [](float v) { return v < 0 ? -v : v; };
  return (a(p.x - view.x) + a(p.y - view.y) + a(p.z - view.z)) * 0.01f;
}

bool CBody::SetupFromType(int32_t typeId, const TTransform& transform, const TVector3& velocity,
                          const TVector3& angularVelocity, float damageFraction, CRigidObjectDesc* model) {
  iBodyType = typeId;
  fFadeTimer = 0.0f;
  // Turns the fraction into points, so fMaxDamage must be set before the call: 0.25 of 200 is 50.
  fDamage = damageFraction * fMaxDamage;
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  // A model passed in takes precedence. The resource type is checked first because the static cast
  // below relies on it.
  if (!model && cache && cache->GetResourceType(typeId) == kResourceTypeRigidBody)
    model = static_cast<CRigidObjectDesc*>(cache->GetResource(typeId));
  if (!model) {
    DebugPrintf("CBody: no model for type %d\n", typeId);
    return false;
  }
  TTransform placed = transform;
  ShadedMesh* mesh = model->pMesh;
  if (mesh) {
    int origin = mesh->FindAttributeByType(kBodyOriginAttribute);
    if (origin >= 0) {
      const TVector3& o = mesh->vAttributes[static_cast<size_t>(origin)].transform.origin;
      // Shifts the placement by the marker's offset in the mesh. Asked for z 10 with the marker at
      // z 2, the body is placed at z 8.
      placed.origin = {placed.origin.x - o.x, placed.origin.y - o.y, placed.origin.z - o.z};
    }
  }
  if (!InitFromDesc(model, placed, velocity, angularVelocity)) return false;
  if (mesh) {
    int names = mesh->FindAttributeByType(kSoundNamesAttribute);
    if (names >= 0) {
      const auto& data = mesh->vAttributes[static_cast<size_t>(names)].vData;
      iClunkSound = FindNamedSound(data.data(), data.size(), "clunk", cache);
      iSmashSound = FindNamedSound(data.data(), data.size(), "smash", cache);
      iChinkSound = FindNamedSound(data.data(), data.size(), "chink", cache);
      iSlideSound = FindNamedSound(data.data(), data.size(), "slide", cache);
    }
  }
  if (pMeshInstance) {
    // Starts invisible to match the fade timer of 0; Update brings the opacity up.
    pMeshInstance->SetOpacity(0.0f, true);
    if (g_hooks.pfnAddMeshEffects) g_hooks.pfnAddMeshEffects(*this, pMeshInstance);
  }
  return true;
}

void CBody::Update(float seconds) {
  fTimeSinceContactSound += seconds;
  COctree* octree = GetOctree();
  // Compares the top of the body's box with the bottom of the octree's root box, so the body must
  // be wholly below the world to count as lost.
  if (IsAlive() && octree && octree->GetRoot() && box.max.z < octree->GetRoot()->box.min.z) {
    DebugPrintf("%s has exited environment (%f %f %f) destroyed!\n", GetName(), body.vPosition.x, body.vPosition.y,
                body.vPosition.z);
    // Destroyed once: the damage is pinned at the maximum here.
    fDamage = fMaxDamage;
    OnDestroyed();
  }
  StepPhysics(seconds);
  // Only the rigid body's own resting state skips the sweep: a body that is
  // merely slow keeps the contact of its last sweep, and at the top of a
  // bounce that stale contact would hold it in the air for good.
  if (!body.bResting && octree) CollideWithWorld(octree, seconds);
  if (IsAlive()) {
    if (fFadeTimer < kFadeTime) {
      fFadeTimer += seconds;
      // Half a second after set-up the opacity is 0.25, and it is capped at 1 because the last
      // step can overshoot.
      if (pMeshInstance) pMeshInstance->SetOpacity(fFadeTimer * 0.5f > 1.0f ? 1.0f : fFadeTimer * 0.5f, true);
    }
  } else {
    fFadeTimer -= seconds;
    // Written as a negation so that a timer that is not a number also ends in deletion.
    if (!(fFadeTimer > 0.0f)) {
      MarkForDeletion();
    } else if (pMeshInstance) {
      pMeshInstance->SetOpacity(fFadeTimer * 0.5f, true);
    }
  }
  UpdateEffects(seconds);
}

void CBody::StepPhysics(float seconds) {
  // Asleep: the rigid body's resting state, which its next push ends.
  if (!body.bResting) {
    CGameWorld* w = GetGameWorld();
    // Prefers the world's own inverse step and otherwise derives it from the time passed: 0.02
    // seconds gives 50. Zero seconds gives 0 instead of a division by zero.
    ApplyGravityAndDrag(w && w->fInverseStep > 0.0f ? w->fInverseStep : (seconds > 0.0f ? 1.0f / seconds : 0.0f));
    ResolveContacts(seconds);
    body.IntegrateEuler(seconds);
  }
  // Runs for a resting body too, so that forces gathered for one step are not carried into the
  // next.
  body.ClearAccumulators();
}

void CBody::ApplyImpact(const IntersectionHit& hit, float strength) {
  // Only the part above the threshold hurts, scaled by the step because an impact acts over time.
  // Strength 50 with threshold 30, factor 2 and a step of 0.05 does 2 damage.
  if (strength > fImpactThreshold) TakeDamage(hit, (strength - fImpactThreshold) * fImpactFactor * WorldStep());
}

void CBody::TakeDamage(const IntersectionHit& hit, float amount) {
  (void)hit;
  // Leaving early for a destroyed body keeps later hits from restarting its fade-out.
  if (GetNetworkMode() == 4 || !IsAlive()) return;
  fDamage += amount;
  // The time and relative strength of the last hit are kept for GetTriggerValue.
  fLastDamageTime = WorldClock();
  fLastDamageStrength = amount * fInvMaxDamage;
  if (fDamage >= fMaxDamage) OnDestroyed();
}

// Sets the full fade time, so the fade-out starts opaque even if the body was still fading in.
void CBody::OnDestroyed() { fFadeTimer = kFadeTime; }

void CBody::ApplyPush(const TVector3& force, const TVector3& point) { body.ApplyForceAtPoint(force, point); }

void CBody::PlayContactSound(int sound, const TVector3& at) {
  CGameWorld* w = GetGameWorld();
  CSoundMan* sm = w ? w->GetSoundManager() : nullptr;
  if (!sm) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(at, false, 50.0f, 0, 1.0f, 0);
  sm->Play(sound, desc, -1);
}

void CBody::OnContact(const IntersectionHit& hit, const RigidImpactInfo& contact) {
  CGameWorld* w = GetGameWorld();
  const bool sounds = w && w->GetSoundManager();
  const float strength = contact.fImpulse;
  if (strength > fContactThreshold) TakeDamage(hit, (strength - fContactThreshold) * fContactFactor);
  // Damage has been dealt by now, so the gap limits only effects and sounds, not how often
  // contacts hurt.
  if (!(fTimeSinceContactSound > kContactSoundGap)) return;
  if (InContact() && g_hooks.pfnSpawnContactEffects)
    g_hooks.pfnSpawnContactEffects(this, hit.point, strength, contact.vTangentVelocity, strength > fContactThreshold,
                                   WorldStep());
  if (strength > fContactThreshold) {
    if (!sounds) return;
    PlayContactSound((plat::CosmeticRand() & 1) == 0 ? iClunkSound : iSmashSound, hit.point);
    fTimeSinceContactSound = 0.0f;
    return;
  }
  if (!sounds) return;
  // Only drawn with a sound manager: off the game's stream.
  if (static_cast<float>(plat::CosmeticRand()) * 0.000031f < 2.0f * WorldStep()) {
    const bool slow = ApproxLength(contact.vTangentVelocity) < contact.fNormalSpeed;
    PlayContactSound(slow ? iChinkSound : iSlideSound, hit.point);
  }
  // The gap restarts even when the draw played nothing, so soft contacts get one draw per gap.
  fTimeSinceContactSound = 0.0f;
}

bool CBody::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  const int32_t kind = partner ? partner->iKind : 0;
  // The range test relies on the kinds handled below lying between Contact and AreaPush, and each
  // cast below relies on the kind matching the partner's real type.
  if (kind < GameCollisionKind::Contact || kind > GameCollisionKind::AreaPush)
    return CRigidCollisionBody::OnCollision(partner, hit);
  float g = 0.0f;
  switch (kind) {
    case GameCollisionKind::Contact:
      OnContact(hit, *static_cast<RigidImpactInfo*>(partner));
      break;
    case GameCollisionKind::Damage:
      TakeDamage(hit, static_cast<DamageCollisionInfo*>(partner)->fAmount);
      break;
    case GameCollisionKind::Impact:
      ApplyImpact(hit, static_cast<ImpactCollisionInfo*>(partner)->fStrength);
      break;
    case GameCollisionKind::Push: {
      auto* push = static_cast<PushCollisionInfo*>(partner);
      ApplyPush(push->vForce, push->bAtHitPoint ? hit.point : body.vPosition);
      break;
    }
    case GameCollisionKind::AreaDamage:
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g)) TakeDamage(hit, g * WorldStep());
      break;
    case GameCollisionKind::AreaImpact:
      // The strength goes in unscaled because ApplyImpact multiplies by the step itself, unlike
      // the area damage above.
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g)) ApplyImpact(hit, g);
      break;
    case GameCollisionKind::AreaPush:
      // Pushes against the hit normal: strength 5 on a normal of (0, 0, 1) gives a force of (0, 0,
      // -5).
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g))
        ApplyPush({-g * hit.normal.x, -g * hit.normal.y, -g * hit.normal.z}, body.vPosition);
      break;
    default:
      break;
  }
  return false;
}

float CBody::GetTriggerValue(int32_t channel) {
  const float d = GetDamageFraction();
  const bool recent = WorldClock() - fLastDamageTime <= 0.1f;
  bool on = false;
  // The shared damage channels are asked first, so the cases below see only channels that call did
  // not answer.
  if (DamageChannelValue(channel, d, recent, fLastDamageStrength, on)) return on ? 1.0f : 0.0f;
  switch (channel) {
    // The contact channels come in opposite pairs, so exactly one of each pair is on.
    case 20: on = fTimeSinceContactSound <= 0.1f; break;
    case 21: on = fTimeSinceContactSound > 0.1f; break;
    case 30: on = IsResting(); break;
    case 31: on = !IsResting(); break;
    case 32: on = InContact(); break;
    case 33: on = !InContact(); break;
    default:
      // The marker of that id in the instance's current clip.
      return pMeshInstance ? pMeshInstance->operations.IsInClipMarker(channel) : 0.0f;
  }
  return on ? 1.0f : 0.0f;
}

void CBody::Render(CRenderManager* rm) {
  CRigidCollisionBody::Render(rm);
  DrawEffects(rm);
}
