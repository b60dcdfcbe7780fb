/*
 * Places a team's base in the world, senses fighters touching it and turns a carried flag into a
 * capture. Local set-up and network messages both end in SetupWithMesh, which sets the owner, the
 * marker data and the sensing sphere and may be run again on a live base. Contacts pass through
 * OnCollision, which decides whether they count, to Capture, which empties the carrier and puts
 * the flag back. The octree and the radar map hold pointers into the base, so the destructor has
 * to withdraw both.
 */
#include "game/fighters/special/FlagBase.h"

#include <cfloat>

#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/special/Flag.h"
#include "game/fighters/special/FlagMatchLink.h"
#include "game/fighters/special/FlagMessages.h"
#include "objects/items/Inventory.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshAttribute.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

CFlagBase::CFlagBase() = default;

// The octree refers to the sense member and the radar record to its position, so both entries must
// go before the members are destroyed. bRadarEntered limits the erase to a base that did insert
// itself.
CFlagBase::~CFlagBase() {
  if (sense.HasFlag(ObjectFlags::InOctree))
    if (COctree* octree = GetOctree()) octree->Remove(&sense);
  if (bRadarEntered) {
    CSessionManager* sm = GetSessionManager(GetGameWorld());
    if (sm && sm->GetRadarMap()) sm->GetRadarMap()->Erase(static_cast<uint32_t>(GetObjectId()));
  }
}

// Without a world or a cache the mesh is passed on as null, and the rest of the set-up still runs.
void CFlagBase::Setup(const TTransform& at, int32_t teamId) {
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  auto* mesh = cache ? static_cast<ShadedMesh*>(cache->GetResourceByName(kMesh)) : nullptr;
  SetupWithMesh(at, teamId, mesh);
}

// A missing mesh is only logged: the owner, the network flags and the sensing sphere are set up
// all the same. Each accepted state message comes through here too, so everything set must stand
// being set again.
void CFlagBase::SetupWithMesh(const TTransform& at, int32_t teamId, ShadedMesh* mesh) {
  if (!mesh || !SetupFromMesh(at, mesh, true, true, true, true, false))
    DebugPrintf("CFlagBase: no base mesh \"%s\"\n", kMesh);
  SetOwnerId(teamId);
  SetNetworkFlags(true, true, true, false, false, true, false);
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  // The whole 32-bit colour is compared, so another alpha or another shade of red gives 0, as does
  // a missing session manager. The choice is made at set-up and not followed afterwards.
  iRedFlag = sm && sm->GetTeamColour(teamId) == 0xFFFF0000u ? 1 : 0;

  // Cleared first, so that a second set-up with a markerless mesh does not go on using the old
  // marker's numbers.
  bHasMarker = false;
  const int marker = mesh ? mesh->FindAttributeByType(kMarkerAttributeType) : -1;
  if (marker >= 0) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(marker)];
    // Three 4-byte words are read at 0, 4 and 8, so the last one ends at byte 12.
    if (a.GetDataLength() >= 12) {
      iMarkerMaterial = static_cast<int32_t>(a.GetDataWord(0));
      aiMarkerTextures[0] = static_cast<int32_t>(a.GetDataWord(4));
      aiMarkerTextures[1] = static_cast<int32_t>(a.GetDataWord(8));
      bHasMarker = true;
    } else {
      DebugPrintf("CFlagBase: base marker of %u bytes ignored\n", a.GetDataLength());
    }
  }

  COctree* octree = GetOctree();
  // The sphere may still be in the octree from an earlier set-up. It is taken out before Init
  // gives it a new place, then inserted again.
  if (sense.HasFlag(ObjectFlags::InOctree) && octree) octree->Remove(&sense);
  sense.Init(at, TVector3(0, 0, 0), kSenseRadius, nullptr, -1.0f, 0.0f, 0.0f, 100.0f);
  sense.collisionInfo.pForward = this;
  if (octree) octree->Insert(&sense);

  if (octree) {
    // The ray runs from the origin toward a point 10 units below and meets static terrain only.
    // With the base at z 12 and terrain at z 11.5, the mesh is drawn at 11.5 while the sphere
    // keeps its centre at 12. Without a hit the mesh stays where it was placed.
    RayInfo ray(at.origin, at.origin - TVector3(0, 0, 10.0f));
    ray.hit.t = FLT_MAX;
    if (octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, true, 0.5f, 0)) {
      TTransform grounded = at;
      grounded.origin = ray.hit.point;
      if (pMeshInstance) pMeshInstance->SetLocalTransform(grounded, true);
    }
  }
}

void CFlagBase::OnAdded(bool created) {
  CStructureBody::OnAdded(created);
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (RadarContactMap* map = sm ? sm->GetRadarMap() : nullptr) {
    RadarContactRecord r;
    r.iTeamId = 0;
    // The record holds a pointer into the sensing sphere, not a copy, so the radar sees a later
    // set-up's position without a new insert.
    r.pPosition = &sense.transform.origin;
    r.iKind = 7;
    r.iVisibility = 0;
    map->Insert(r, static_cast<uint32_t>(GetObjectId()));
    bRadarEntered = true;
  }
}

bool CFlagBase::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (message) HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
  return true;
}

bool CFlagBase::HandleMessageBytes(int32_t, const uint8_t* bytes, size_t received) {
  if (!bytes || received < GameMessageLayout::kMinSize) return true;
  const uint8_t kind = bytes[GameMessageLayout::kKind];
  // Create and State are treated alike: both run the whole set-up. The message's owner field
  // carries the team ID.
  if (kind != GameMessageKind::Create && kind != GameMessageKind::State) return true;
  FlagStateMessage s;
  if (s.Read(bytes, received)) Setup(s.transform, s.iOwner);
  return true;
}

// With a mesh the grounded placement is sent; the sphere's transform serves only when there is no
// mesh instance.
GameMessage* CFlagBase::MakeStateMessage(bool) {
  return MakeFlagStateMessage(GetObjectId(), FlagStateMessage::kBaseType, GetOwnerId(),
                              pMeshInstance ? pMeshInstance->GetWorldTransform() : sense.transform);
}

void CFlagBase::Render(CRenderManager* rm) {
  // The marker's material shows the texture of the owning team's colour;
  // the textures are slots of the base mesh.
  ShadedMesh* mesh = pMeshInstance ? pMeshInstance->GetMesh() : nullptr;
  // The texture is set on the mesh, not on the instance, so it is put in right before this base is
  // drawn. Negative numbers are sorted out before the casts to unsigned.
  if (bHasMarker && mesh && iMarkerMaterial >= 0) {
    const int32_t slot = aiMarkerTextures[iRedFlag ? 1 : 0];
    if (slot >= 0)
      if (CTexture* texture = mesh->GetSlotTexture(static_cast<uint32_t>(slot)))
        mesh->SetFaceTexture(static_cast<uint32_t>(iMarkerMaterial), texture);
  }
  CStructureBody::Render(rm);
}

// A client never captures: it leaves the contact to the base class. The kind test must come before
// the cast to FighterIdentityRecord below, since nothing else vouches for the record's type.
bool CFlagBase::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  if (!partner || partner->iKind != FighterIdentityRecord::kKind || GetNetworkMode() == NetworkMode::Client)
    return CStructureBody::OnCollision(partner, hit);
  auto* record = static_cast<FighterIdentityRecord*>(partner);
  auto* carrier = dynamic_cast<CSarvokAvatar*>(record->pObject);
  // The record's team is written when the fighter enters the world; a
  // fighter that changed teams since answers for its current one.
  const int32_t carrierTeam = carrier ? carrier->GetOwnerTeamId() : record->iTeamId;
  if (!record->bCarryingFlag || carrierTeam != GetOwnerId()) return false;
  // The flag's team is read before the mark is cleared, and the mark is cleared before Capture
  // runs. Further contacts with the same record then fail the test above, so one carried flag
  // counts once.
  const int32_t carried = record->iFlagTeamId;
  record->bCarryingFlag = false;
  if (carrier) Capture(*carrier, carried);
  return false;
}

void CFlagBase::Capture(CSarvokAvatar& carrier, int32_t carriedTeamId) {
  if (CInventory* inventory = carrier.GetInventory()) {
    for (int type : {3, 2, 4}) inventory->SetItemCount(type, 0, true);
  }
  if (!GetFlagMatchLink().IsGauntlet(GetGameWorld())) flagsupport::MarkCarrier(carrier, carrier.GetOwnerTeamId(), 4);
  CGameWorld* w = GetGameWorld();
  // An unknown flag team skips the flag's return, but the captured event below can still be sent.
  if (CTeam* team = flagsupport::FindTeam(carriedTeamId)) {
    TTransform home;
    if (!GetFlagMatchLink().GetFlagHome(w, *team, home)) {
      DebugPrintf("CFlagBase: no flag home for team %d; the flag goes down at the base\n", team->iTeamIndex);
      home = sense.transform;
    }
    CFlag* flag = flagsupport::MakeFlag(home, carriedTeamId);
    // If no flag could be made the team gets -1, so it does not keep the ID of the old flag.
    flagsupport::SetTeamFlag(team, flag ? flag->GetObjectId() : -1);
  }
  if (flagsupport::FindTeam(carrier.GetOwnerTeamId())) flagsupport::SendFlagEvent(FlagEvent::Captured, 0);
}
