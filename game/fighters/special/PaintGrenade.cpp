/*
 * Flies a paint grenade, bursts it on first contact and removes it when its lifetime is over.
 * Setup prepares it from a throw or from a network message, and Update then drives everything:
 * flight, the call to Explode, the growing blast sphere, the jets and the splats. The grenade and
 * its blast share one harm record, paintHit, so both report the same attacker and team. The
 * explosion and splat timers carry the phase, and start out negative.
 */
#include "game/fighters/special/PaintGrenade.h"

#include <cfloat>
#include <cstring>

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

CPaintGrenade::CPaintGrenade() {
  paintHit.iKind = HarmingObjectRecord::kKind;
  paintHit.pObject = this;
  // Contacts with the blast name the sphere itself, not the grenade.
  blast.collisionInfo.pObject = &blast;
}

void CPaintGrenade::Setup(int32_t ownerId, const TVector3& position, const TVector3& velocity,
                          const PaintThrowParams& throwParams, bool thrown) {
  SetOwnerId(ownerId);
  paintHit.uStrength = 100;
  paintHit.colour = TColor(255, 255, 255, 255);
  paintHit.iTeamId = GetOwnerTeamId();
  paintHit.iAttackerId = ownerId;
  paintHit.uSpare = 255;
  bThrown = thrown;
  // The list holds a pointer to the member, and the test keeps a second Setup from adding it
  // twice.
  if (vReactions.empty()) vReactions.push_back(&paintHit);
  uObjectFlags |= ObjectFlags::CheckCollisionReaction;
  SetNetworkFlags(true, false, false, false, false, true, true);
  params = throwParams;
  fExplosionTime = -1.0f;
  // Negative means no splats: Update counts this timer only from 0 on, and Explode starts it.
  fSplatTimer = -1.0f;
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  // Shared by all grenades: -2 means not yet looked up. The lookup waits for a cache and is then
  // done once, so a failed one is not tried again and the grenade goes without a mesh.
  static int meshIndex = -2;
  if (cache && meshIndex == -2) meshIndex = cache->GetIndex(kMesh);
  auto* mesh = cache && meshIndex >= 0 ? static_cast<ShadedMesh*>(cache->GetResource(meshIndex)) : nullptr;
  TTransform at = TTransform::Identity();
  at.origin = position;
  Init(at, velocity, params.GrenadeRadius(), mesh, params.f[5], params.f[6], 0.0f, 100.0f);
}

PaintGrenadeState CPaintGrenade::GetState(uint8_t kind) const {
  PaintGrenadeState s;
  s.iObjectId = GetObjectId();
  s.uKind = kind;
  CGameWorld* world = GetGameWorld();
  s.uWord = world ? static_cast<uint32_t>(world->iUpdateCount) : 0;
  s.iOwnerId = GetOwnerId();
  s.vPosition = transform.origin;
  s.vVelocity = vVelocity;
  s.params = params;
  return s;
}

// Without a world or a free message the result is null.
GameMessage* CPaintGrenade::MakeStateMessage(bool) {
  CGameWorld* world = GetGameWorld();
  GameMessage* m = world ? world->AllocMessage(PaintGrenadeState::kSize) : nullptr;
  if (!m) return nullptr;
  GetState(GameMessageKind::State).Write(MessageBytes(m));
  return m;
}

bool CPaintGrenade::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return true;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CPaintGrenade::HandleMessageBytes(int32_t, const uint8_t* bytes, size_t received) {
  if (!bytes || received < GameMessageLayout::kMinSize) return true;
  const uint8_t kind = bytes[GameMessageLayout::kKind];
  // A grenade that already has its collision spheres ignores further states and goes on with its
  // own flight. One set up from a message counts as thrown, which selects the throw sound.
  if ((kind == GameMessageKind::Create || kind == GameMessageKind::State) && !HasCollisionSpheres()) {
    PaintGrenadeState s;
    if (s.Read(bytes, received)) Setup(s.iOwnerId, s.vPosition, s.vVelocity, s.params, true);
  }
  return true;
}

void CPaintGrenade::PlaySound(const char* name) {
  CGameWorld* world = GetGameWorld();
  if (!world || !world->GetSoundManager() || !world->GetResourceCache()) return;
  const int source = world->GetResourceCache()->GetIndex(name);
  // An unknown sound is passed over silently.
  if (source == -1) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(transform.origin, false, 20.0f, 0, 1.0f, 0);
  world->GetSoundManager()->Play(source, desc, -1);
}

void CPaintGrenade::OnAdded(bool) {
  PlaySound(bThrown ? kThrowSound : kShotSound);
  SendCreateToPeers();
}

// Only a server sends. The message is packed once and the same bytes serve every receiver; the
// local player and players with a connection ID of 0 or less are left out.
void CPaintGrenade::SendCreateToPeers() {
  CGameWorld* world = GetGameWorld();
  if (!world || world->GetNetworkMode() != NetworkMode::Server) return;
  CSessionManager* sm = GetSessionManager(world);
  if (!sm) return;
  uint8_t bytes[PaintGrenadeState::kSize];
  GetState(GameMessageKind::Create).Write(bytes);
  CPlayer* local = sm->GetLocalPlayer();
  for (int32_t id : sm->viPlayers) {
    auto* player = dynamic_cast<CPlayer*>(world->FindObject(id));
    if (!player || player == local || player->iConnectionId <= 0) continue;
    // The thrower's machine already has its own local grenade.
    if (player->GetCurrentAvatarId() == GetOwnerId()) continue;
    world->SendMessage(player->iConnectionId, AsMessage(bytes), true, false);
  }
}

void CPaintGrenade::Explode() {
  fExplosionTime = 0.0f;
  // Starting at a full interval makes the first splat fall due in the same update as the impact.
  fSplatTimer = kSplatInterval;
  blast.Init(transform, TVector3(0, 0, 0), params.StartRadius(), nullptr, -1.0f, 0.0f, 0.0f, 100.0f);
  // The blast carries the grenade's own record; the test keeps it from being listed twice.
  if (blast.vReactions.empty()) blast.vReactions.push_back(&paintHit);
  blast.uObjectFlags |= ObjectFlags::CheckCollisionReaction;
  if (COctree* octree = GetOctree()) octree->Insert(&blast);
  StartJets();
  PlaySound(kExplodeSound);
}

void CPaintGrenade::Update(float dt) {
  COctree* octree = GetOctree();
  // Gravity changes the velocity before the move, so this frame's step already includes it.
  vVelocity.z -= kGravity * dt;
  if (octree) {
    CollideWithWorld(octree, dt, false, 4, nullptr);
    if (blast.HasFlag(ObjectFlags::InOctree)) {
      // The blast is moved after the grenade, so it is tested at the grenade's new place.
      blast.SetTransform(transform);
      blast.CollideWithWorld(octree, dt, false, 4, nullptr);
    }
  } else {
    // Without an octree there is nothing to collide with, and the grenade simply moves on.
    transform.origin += vVelocity * dt;
  }

  transform.rot.RotateAboutY(10.0f * dt);
  transform.rot.RotateAboutZ(4.0f * dt);
  if (pMeshInstance) pMeshInstance->SetLocalTransform(transform, true);

  // The impact update only starts the explosion; its age begins to grow in the next one. The age
  // is raised before the blast radius is worked out from it.
  if (!HasExploded()) {
    if (pContactObject) {
      vImpactNormal = contactHit.normal;
      Explode();
    }
  } else if (fExplosionTime < params.Lifetime()) {
    UpdateJets(dt);
    MoveParticles(dt);
    fExplosionTime += dt;
    blast.SetCollisionSpheres(PaintBlastRadius(fExplosionTime, params), octree);
  }
  // Tested apart from the branch above, so the grenade goes in the same update in which its age
  // reaches the lifetime.
  if (HasExploded() && !(fExplosionTime < params.Lifetime())) MarkForDeletion();

  if (fSplatTimer >= 0.0f) {
    fSplatTimer += dt;
    // The loop keeps the splat rate independent of the frame rate: from 0, a frame of two and a
    // half intervals makes two splats and carries the half over.
    while (fSplatTimer >= kSplatInterval) {
      fSplatTimer -= kSplatInterval;
      MakeSplat();
    }
  }

  // A grenade outside the octree's root box on any axis is removed, so one that never hits
  // anything does not fly on for good. A point exactly on a face still counts as inside.
  if (octree && octree->GetRoot()) {
    const TAabb& root = octree->GetRoot()->box;
    const TVector3& p = transform.origin;
    if (p.x < root.min.x || p.y < root.min.y || p.z < root.min.z || p.x > root.max.x || p.y > root.max.y ||
        p.z > root.max.z)
      MarkForDeletion();
  }
}

// Inactive particles can stay in the list, so its size is not the count.
int CPaintGrenade::CountActiveParticles() const {
  int n = 0;
  for (const PaintParticle& p : vParticles) n += p.bActive ? 1 : 0;
  return n;
}
