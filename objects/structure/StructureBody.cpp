/*
 * Runs level structures: mesh instances that collide, take damage, carry effects and answer
 * trigger channels. CreateStructureFromRecord reads the record, sets the body up and adds it to
 * the world. Collision goes through either a sphere-tree obstacle or terrain polygons, both built
 * during setup. Hits arrive in OnCollision and end in TakeDamage or a push, while Update opens a
 * new round of hits.
 */
#include "objects/structure/StructureBody.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "objects/WorldClock.h"
#include "objects/body/GameCollisionInfo.h"
#include "objects/structure/StructureHooks.h"
#include "objects/structure/StructureRecords.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/interfaces/DamageChannels.h"

namespace {

StructureHooks g_hooks;

constexpr int32_t kCollisionSphereAttribute = 2;

bool IsClient() {
  CGameWorld* w = GetGameWorld();
  return w && w->GetNetworkMode() == 4;
}

}  // namespace

// The struct is copied, so the caller's need not outlive the call.
void SetStructureHooks(const StructureHooks& hooks) { g_hooks = hooks; }
const StructureHooks& GetStructureHooks() { return g_hooks; }

CStructureBody::CStructureBody() {}

CStructureBody::~CStructureBody() {
  // Runs while the obstacle still exists, because it has to be taken out of the octree before it
  // is freed.
  RemoveFromOctree();
  pObstacle.reset();
  pSphereTree.reset();
  // The polygons leave the octree they were built into before their blocks are cleared.
  polygons.RemoveFrom(pInsertedInto ? pInsertedInto : GetOctree());
  polygons.vBlocks.clear();
  // Effects read the instance's markers: they go before it.
  DeleteEffects();
  delete pMeshInstance;
  pMeshInstance = nullptr;
}

// Harmless when the world has already entered the structure: InsertIntoOctree checks the InOctree
// flag of each object first.
void CStructureBody::OnAdded(bool created) {
  (void)created;
  InsertIntoOctree(0);
}

void CStructureBody::Update(float seconds) {
  // Lets descriptors that stay in touch act again in the next round.
  vHitList.clear();
  UpdateEffects(seconds);
  if (pMeshInstance) pMeshInstance->AdvanceOperations(seconds);
}

// Only the excess over the threshold hurts, scaled by the world step: strength 30 over threshold
// 10 with step 0.02 and factor 0.5 gives 0.2. A strength equal to the threshold does nothing.
void CStructureBody::ApplyImpact(const IntersectionHit& hit, float strength) {
  if (strength > fImpactThreshold) TakeDamage(hit, (strength - fImpactThreshold) * WorldStep() * fImpactFactor);
}

// Unlike an impact, this is not scaled by the world step: 30 over a threshold of 10 with factor
// 0.5 gives 10.
void CStructureBody::ApplyContactDamage(const IntersectionHit& hit, float strength) {
  if (strength > fContactThreshold) TakeDamage(hit, (strength - fContactThreshold) * fContactFactor);
}

void CStructureBody::TakeDamage(const IntersectionHit& hit, float amount) {
  (void)hit;
  // A client applies no damage itself. The second test also makes OnDestroyed run once, since
  // damage held at the maximum turns later hits away.
  if (IsClient() || fDamage >= fMaxDamage) return;
  fDamage += amount;
  if (fDamage >= fMaxDamage) {
    fDamage = fMaxDamage;
    OnDestroyed();
  }
}

bool CStructureBody::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  // The range test relies on the kinds being numbered from Contact to AreaPush without foreign
  // values between; a new kind outside that range is ignored.
  if (!partner || partner->iKind < GameCollisionKind::Contact || partner->iKind > GameCollisionKind::AreaPush)
    return false;
  const int32_t kind = partner->iKind;
  // Handled before the hit list, so several contacts in one update each count.
  if (kind == GameCollisionKind::Contact) {
    fLastContactTime = WorldClock();
    ApplyContactDamage(hit, static_cast<RigidImpactInfo*>(partner)->fImpulse);
    return false;
  }
  // Each descriptor acts once per update however many of its parts touch.
  if (std::find(vHitList.begin(), vHitList.end(), partner) != vHitList.end()) return false;
  vHitList.push_back(partner);
  float g = 0.0f;
  switch (kind) {
    case GameCollisionKind::Damage:
      TakeDamage(hit, static_cast<DamageCollisionInfo*>(partner)->fAmount);
      break;
    case GameCollisionKind::Impact:
      ApplyImpact(hit, static_cast<ImpactCollisionInfo*>(partner)->fStrength);
      break;
    case GameCollisionKind::Push:
      ApplyPush(static_cast<PushCollisionInfo*>(partner)->vForce, hit.point);
      break;
    case GameCollisionKind::AreaDamage:
      // AreaStrength reports through g and returns false when there is nothing to apply. The world
      // step turns the strength into damage for this step.
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g)) TakeDamage(hit, g * WorldStep());
      break;
    case GameCollisionKind::AreaImpact:
      // No world step here, because ApplyImpact already multiplies by it.
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g)) ApplyImpact(hit, g);
      break;
    case GameCollisionKind::AreaPush:
      // The push follows the hit normal, with g as its length when the normal has unit length.
      if (AreaStrength(*static_cast<AreaCollisionInfo*>(partner), hit.point, g))
        ApplyPush({g * hit.normal.x, g * hit.normal.y, g * hit.normal.z}, hit.point);
      break;
    default:
      break;
  }
  return false;
}

// Damage channels are asked first, then the two contact channels, and whatever remains is looked
// up as a clip marker. A channel the damage table answers therefore never reaches the marker
// lookup.
float CStructureBody::GetTriggerValue(int32_t channel) {
  const float d = GetDamageFraction();
  const float t = WorldClock();
  const bool recentImpact = t - fLastImpactTime <= 0.1f;
  bool on = false;
  if (DamageChannelValue(channel, d, recentImpact, fLastImpactStrength, on)) return on ? 1.0f : 0.0f;
  switch (channel) {
    // Channels 20 and 21 are opposites: exactly one second after the last contact 20 is still on,
    // and 21 comes on after that.
    case 20: on = t - fLastContactTime <= 1.0f; break;
    case 21: on = t - fLastContactTime > 1.0f; break;
    default:
      // The marker of that id in the instance's current clip.
      return pMeshInstance ? pMeshInstance->operations.IsInClipMarker(channel) : 0.0f;
  }
  return on ? 1.0f : 0.0f;
}

bool CStructureBody::Intersect(GenericIntersection* query) {
  // Struck through the obstacle or the polygons, never directly.
  (void)query;
  return false;
}

void CStructureBody::Render(CRenderManager* rm) {
  DrawEffects(rm);
  if (rm) tagList.Stamp(static_cast<int32_t>(rm->uSceneCount));
  CCollisionObject::Render(rm);
}

bool CStructureBody::SetupFromRecord(const TTransform& transform, int32_t resourceId, bool unused, bool inside,
                                     bool foreground, bool receivesShadows, bool pickLod) {
  iResourceId = resourceId;
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  // The type is checked before the cast below, which would otherwise treat another resource as a
  // mesh.
  if (!cache || cache->GetResourceType(resourceId) != kResourceTypeMesh) return false;
  auto* mesh = static_cast<ShadedMesh*>(cache->GetResource(resourceId));
  if (!mesh) return false;
  return SetupFromMesh(transform, mesh, unused, inside, foreground, receivesShadows, pickLod);
}

// The order matters: flags first, then the instance, then the collision built from it, then the
// box, and the effects last. On false the body is unusable and the caller deletes it.
bool CStructureBody::SetupFromMesh(const TTransform& transform, ShadedMesh* mesh, bool unused, bool inside,
                                   bool foreground, bool receivesShadows, bool pickLod) {
  (void)unused;
  (void)pickLod;  // the instance is its own representative
  if (!mesh) return false;
  SetCollisionFlags(false, false, false, false, false, false);
  SetRenderFlags(true, true, false, receivesShadows, foreground);
  SetFlags(GetFlags() | GameObjectFlags::Networked | GameObjectFlags::CreateToAll | GameObjectFlags::InUpdateRounds);
  uObjectFlags |= ObjectFlags::Targetable | ObjectFlags::SingleNode;
  SetMeshInstance(mesh, transform);
  if (!pMeshInstance) return false;
  // A structure placed outside the root box gets no obstacle and no polygons, but is still drawn.
  if (inside) BuildCollision();
  // Set after the collision is built, so that an obstacle made just now
  // counts; an instance with levels of detail takes them without one.
  if (!foreground && (pObstacle || pMeshInstance->GetLODCount() > 1))
    uObjectFlags |= 0x10000000u | ObjectFlags::CastsShadows;
  // The box must hold both the drawn mesh and the obstacle: x from 0 to 4 and from -1 to 3 gives
  // -1 to 4.
  pMeshInstance->GetWorldBounds(box, true);
  if (pObstacle) {
    box.min = {std::min(box.min.x, pObstacle->box.min.x), std::min(box.min.y, pObstacle->box.min.y),
               std::min(box.min.z, pObstacle->box.min.z)};
    box.max = {std::max(box.max.x, pObstacle->box.max.x), std::max(box.max.y, pObstacle->box.max.y),
               std::max(box.max.z, pObstacle->box.max.z)};
  }
  // Effects are added before the test below, which counts them: a structure with no effects,
  // animation or sound triggers has nothing to update and gives up its network and update flags.
  if (g_hooks.pfnAddMeshEffects) g_hooks.pfnAddMeshEffects(*this, pMeshInstance);
  if (GetEffects().empty() && !pMeshInstance->IsAnimated() && pMeshInstance->vSoundTriggers.empty())
    SetFlags(GetFlags() & ~(GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal));
  return true;
}

// Replaces any earlier instance. When initialisation fails the pointer is left null, which
// SetupFromMesh tests.
void CStructureBody::SetMeshInstance(ShadedMesh* mesh, const TTransform& transform) {
  delete pMeshInstance;
  pMeshInstance = new CMeshInstance;
  if (!pMeshInstance->InitFromMesh(mesh, false, false, false, 0, 0, nullptr, true, nullptr)) {
    delete pMeshInstance;
    pMeshInstance = nullptr;
    return;
  }
  pMeshInstance->SetLocalTransform(transform, true);
  pMeshInstance->GetWorldBounds(box, true);
}

TTransform CStructureBody::GetWorldTransform() const {
  return pMeshInstance ? pMeshInstance->GetWorldTransform() : TTransform::Identity();
}

// Collects the mesh's sphere attributes: the centre is the attribute's origin, the radius the
// first four bytes of its data. Shorter data is skipped. With no spheres the tree stays null, and
// that makes BuildCollision choose polygons.
void CStructureBody::BuildSphereTree(const ShadedMesh* mesh) {
  pSphereTree.reset();
  std::vector<const MeshAttribute*> spheres;
  for (const MeshAttribute& a : mesh->vAttributes)
    if (a.iType == kCollisionSphereAttribute && a.vData.size() >= 4) spheres.push_back(&a);
  if (spheres.empty()) return;
  auto radius = [](const MeshAttribute& a) {
    float r;
    // Copied bytewise because the data is a byte array with no promise of float alignment.
    std::memcpy(&r, a.vData.data(), 4);
    return r;
  };
  pSphereTree = std::make_unique<SphereTreeNode>();
  // A single sphere becomes the root itself. Three spheres become three children under a root
  // fitted around them, so the children must be set before the fit.
  if (spheres.size() == 1) {
    pSphereTree->SetSphere(spheres[0]->transform.origin, radius(*spheres[0]));
    return;
  }
  pSphereTree->AllocChildren(static_cast<uint32_t>(spheres.size()));
  for (uint32_t i = 0; i < spheres.size(); ++i)
    pSphereTree->GetChild(i).SetSphere(spheres[i]->transform.origin, radius(*spheres[i]));
  pSphereTree->FitToChildren();
}

// Needs the sphere tree and the mesh instance. It also reads the shadow and foreground flags of
// the structure, so those must be set before the collision is built.
void CStructureBody::CreateObstacle() {
  pObstacle = std::make_unique<CStaticObstacle>();
  pObstacle->Init(*pSphereTree, GetWorldTransform(), pMeshInstance, this);
  pObstacle->SetRenderFlags(false, true, true, (uObjectFlags & ObjectFlags::RecShadows) != 0, false);
  if (uObjectFlags & ObjectFlags::ForegroundObject) pObstacle->uObjectFlags &= ~0x10000000u;
}

// Spheres win over polygons: a mesh with even one usable sphere attribute gets an obstacle and no
// polygons.
void CStructureBody::BuildCollision() {
  BuildSphereTree(pMeshInstance->GetMesh());
  if (pSphereTree) {
    CreateObstacle();
    return;
  }
  pPolygonInstance = pMeshInstance;
  pPolygonInstance->GetWorldTransform();
  BuildTerrainPolygons(GetOctree(), pPolygonInstance, polygons, 7, this, false, true);
  // Remembered so that removal uses this octree even if GetOctree later returns another.
  pInsertedInto = GetOctree();
}

void CStructureBody::InsertIntoOctree(uint32_t extraFlags) {
  COctree* octree = GetOctree();
  if (!octree) return;
  pInsertedInto = octree;
  if (pObstacle && !(pObstacle->uObjectFlags & ObjectFlags::InOctree)) octree->Insert(pObstacle.get(), 7);
  // The structure itself stands for its instance's drawable parts (the
  // world may have entered it already when it was added).
  uObjectFlags |= extraFlags;
  if (!(uObjectFlags & ObjectFlags::InOctree)) octree->InsertLimited(this, 7);
}

void CStructureBody::RemoveFromOctree() {
  // Prefers the octree used for insertion; the flag checks make a repeated call do nothing.
  COctree* octree = pInsertedInto ? pInsertedInto : GetOctree();
  if (!octree) return;
  if (pObstacle && (pObstacle->uObjectFlags & ObjectFlags::InOctree)) octree->Remove(pObstacle.get());
  if (uObjectFlags & ObjectFlags::InOctree) octree->Remove(this);
}

// Returns null when the record, the mesh, the setup or the world refuses; a body already made is
// deleted first.
CStructureBody* CreateStructureFromRecord(int32_t type, const TTransform& transform, const uint8_t* data, size_t size,
                                          const char* dataRoot, const char* arenaFolder) {
  StructureRecord rec;
  if (!ReadStructureRecord(type, data, size, dataRoot, arenaFolder, rec)) return nullptr;
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  int index = cache ? cache->GetIndex(rec.sFileName.c_str()) : -1;
  // Without a cache the index is -1, so the first test ends the condition before the null pointer
  // is used.
  if (index < 0 || cache->GetResourceType(index) != kResourceTypeMesh) {
    if (type != kArenaStructureRecord) DebugPrintf("Missing Attach Source!: %s\n", rec.sFileName.c_str());
    return nullptr;
  }
  const TAabb& root = w->GetOctree()->GetRoot() ? w->GetOctree()->GetRoot()->box : TAabb{};
  const TVector3& o = transform.origin;
  // Edges count as inside: with a root from -100 to 100, x = 100 gets collision and x = 100.5 does
  // not.
  bool inside = o.x >= root.min.x && o.x <= root.max.x && o.y >= root.min.y && o.y <= root.max.y &&
                o.z >= root.min.z && o.z <= root.max.z;
  auto* s = new CStructureBody;
  if (!s->SetupFromRecord(transform, index, false, inside, rec.bForeground, rec.bReceivesShadows, false)) {
    delete s;
    return nullptr;
  }
  // The distances go with the switch but are not used with fading off.
  if (rec.bFadingOff) s->pMeshInstance->SetFadeDistances(false, 1000000.0f, 1000000.0f, true);
  if (type == kArenaStructureRecord) {
    s->SetFlags(s->GetFlags() & ~(GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal));
    // This assigns the whole flag word instead of adding to it, so it has to come before
    // AddObject; later it would erase InOctree.
    if (s->pMeshInstance->IsAnimated()) s->uObjectFlags = ObjectFlags::Renderable;
  }
  if (w->AddObject(s, -1) == 0) {
    delete s;
    return nullptr;
  }
  // Enters the obstacle too, which adding the structure alone does not show here; parts already in
  // the octree are left as they are.
  s->OnAdded(true);
  return s;
}
