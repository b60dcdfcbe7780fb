/*
 * Carries a team flag through its life as a world pickup and as an inventory item. A touch by
 * another team's fighter hands the flag to the pickup code and records the carrier in the team; a
 * touch by its own team sends a displaced flag home. Using the carried item puts a new flag in the
 * world. Each of these changes passes through SetTeamFlag, so the team's record names either the
 * flag object or its carrier. Radar entries are keyed by object ID, and a lying flag has to remove
 * its own before it goes.
 */
#include "game/fighters/special/Flag.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/special/FlagMatchLink.h"
#include "game/fighters/special/FlagMessages.h"
#include "objects/items/Inventory.h"
#include "objects/types/ItemTypeRegistry.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshAttribute.h"
#include "session/Player.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

constexpr uint32_t kOpaqueBlue = 0xFF0000FFu;
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr uint32_t kRadarLineOfSightFlag = 1u << 14;
// Has to agree with IsFlagItemType and with the types FlagKindForColour hands out.
constexpr int kFlagTypes[3] = {2, 3, 4};

uint32_t TeamColour(int32_t teamId) {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  // Without a session the colour is 0, which FlagKindForColour turns into item type 4.
  return sm ? sm->GetTeamColour(teamId) : 0;
}

}  // namespace

// The match is exact, alpha included: a blue of 0xFF0000FE already falls through to type 4.
FlagKind FlagKindForColour(uint32_t argb) {
  if (argb == kOpaqueBlue) return {2, 0};
  if (argb == kOpaqueRed) return {3, 1};
  return {4, 2};
}

bool IsFlagItemType(int type) { return type >= 2 && type <= 4; }

int FlagTeamIndexOfItemType(int type) {
  if (type == 2) return 1;
  if (type == 3) return 2;
  return 0;
}

int CountCarriedFlags(CSarvokAvatar& fighter) {
  CInventory* inventory = fighter.GetInventory();
  if (!inventory) return 0;
  int n = 0;
  for (int type : kFlagTypes) n += inventory->GetCount(type);
  return n;
}

// ---------------------------------------------------------------- support

namespace flagsupport {

CTeam* FindTeam(int32_t teamId) {
  CGameWorld* w = GetGameWorld();
  return w ? dynamic_cast<CTeam*>(w->FindObject(teamId)) : nullptr;
}

// The ID is that of the flag object or of the fighter carrying it, or -1 when no flag could be
// made. A null team is ignored, so callers may pass a failed FindTeam straight in.
void SetTeamFlag(CTeam* team, int32_t objectId) {
  if (!team) return;
  team->iKey2Id = objectId;
  team->Update(0.0f);
}

// Each player gets a message of its own, since the player's ID is part of it. IDs that do not lead
// to a CPlayer are skipped.
void SendFlagEvent(uint8_t event, uint8_t teamNumber) {
  CGameWorld* w = GetGameWorld();
  CSessionManager* sm = GetSessionManager(w);
  if (!w || !sm) return;
  CPlayer* local = sm->GetLocalPlayer();
  for (int32_t id : sm->viPlayers) {
    auto* player = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (!player) continue;
    FlagEventMessage e;
    e.iPlayerId = id;
    e.uEvent = event;
    e.uTeamNumber = teamNumber;
    uint8_t bytes[FlagEvent::kSize];
    e.Write(bytes);
    // The local player is reached through the Self destination, the others through their
    // connection.
    const int32_t to = player == local ? MessageDestination::Self : player->iConnectionId;
    w->SendMessage(to, AsMessage(bytes), true, true);
  }
}

void TellEverybody(const char* text) {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (sm) sm->SendTextMessage(-1, 2, text);
}

bool LineOfSightRadar() { return (GetFighterWorldLink().GetMatchFlags(GetGameWorld()) & kRadarLineOfSightFlag) != 0; }

void MarkCarrier(CSarvokAvatar& carrier, int32_t teamId, int kind) {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  RadarContactMap* map = sm ? sm->GetRadarMap() : nullptr;
  if (!map) return;
  RadarContactRecord r;
  r.iTeamId = teamId;
  // The record holds the address of the position, so the mark moves with the carrier without
  // further updates.
  r.pPosition = &carrier.transform.origin;
  r.iKind = kind;
  r.iVisibility = LineOfSightRadar() ? 2 : 0;
  map->Insert(r, static_cast<uint32_t>(carrier.GetObjectId()));
}

CFlag* MakeFlag(const TTransform& at, int32_t teamId) {
  CGameWorld* w = GetGameWorld();
  if (!w) return nullptr;
  auto* flag = new CFlag;
  // The flag is set up before it enters the world, so its owner, item type and place are already
  // in effect when it is added.
  flag->DropAt(at, teamId);
  w->CreateObjectLocal(flag, -1);
  return flag;
}

}  // namespace flagsupport

// ---------------------------------------------------------------- CFlag

CFlag::CFlag() { SetNetworkFlags(true, true, false, false, false, true, false); }

// The radar record points at this object's own origin, so it must not outlive the flag.
CFlag::~CFlag() { LeaveRadar(); }

// Serves both new flags and flags rebuilt from a network message. Item type and texture frame are
// derived from the team's colour, so the team ID and the transform are enough to restore a flag.
void CFlag::DropAt(const TTransform& at, int32_t teamId) {
  const FlagKind kind = FlagKindForColour(TeamColour(teamId));
  SetupFromState(at, kind.iItemType, 1, true, kEffectRange);
  iMode = 2;
  SetOwnerId(teamId);
  iColourVariant = kind.iColourVariant;
  if (pMeshInstance) pMeshInstance->SetTextureAnimationFrame(0, static_cast<uint32_t>(iColourVariant), true);
  SetTransform(at);
  // A client keeps the height it was given and casts no ray of its own.
  if (GetNetworkMode() == NetworkMode::Client) return;
  COctree* octree = GetOctree();
  if (!octree) return;
  RayInfo ray(at.origin + TVector3(0, 0, 2.0f), at.origin - TVector3(0, 0, 10.0f));
  ray.hit.t = FLT_MAX;
  if (octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, true, 0.5f, 0)) {
    TTransform grounded = transform;
    // Only the height changes. A flag dropped at z 5 is searched for ground from 7 down to -5;
    // terrain at 4.2 puts it at 4.2.
    grounded.origin.z = ray.hit.point.z;
    SetTransform(grounded);
  }
}

void CFlag::OnAdded(bool created) {
  CGameObject::OnAdded(created);
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (RadarContactMap* map = sm ? sm->GetRadarMap() : nullptr) {
    RadarContactRecord r;
    r.iTeamId = 0;
    r.pPosition = &transform.origin;
    r.iKind = 1;
    r.iVisibility = 0;
    map->Insert(r, static_cast<uint32_t>(GetObjectId()));
    bRadarEntered = true;
  }
}

void CFlag::Render(CRenderManager* rm) { CSphereCollisionObject::Render(rm); }

bool CFlag::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return false;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CFlag::HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received) {
  if (!bytes || received < GameMessageLayout::kMinSize) return false;
  const uint8_t kind = bytes[GameMessageLayout::kKind];
  // Creation and state messages take the same path, because DropAt sets up a flag in full either
  // way. Other kinds go to the base pickup.
  if (kind != GameMessageKind::Create && kind != GameMessageKind::State)
    return CPickupItem::HandleMessageBytes(senderConnection, bytes, received);
  FlagStateMessage s;
  // An unreadable message changes nothing but still counts as handled.
  if (s.Read(bytes, received)) DropAt(s.transform, s.iOwner);
  return true;
}

GameMessage* CFlag::MakeStateMessage(bool) {
  return MakeFlagStateMessage(GetObjectId(), FlagStateMessage::kFlagType, GetOwnerId(), transform);
}

bool CFlag::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  // Clients never decide who takes or recovers a flag; for them, and for partners of another kind,
  // this is a plain sphere contact.
  if (!partner || partner->iKind != kInventoryToucherKind || GetNetworkMode() == NetworkMode::Client)
    return CSphereCollisionObject::OnCollision(partner, hit);
  auto* toucher = dynamic_cast<CSarvokAvatar*>(partner->pObject);
  if (!toucher || !toucher->IsAlive() || !IsActive()) return false;
  const bool gauntlet = GetFlagMatchLink().IsGauntlet(GetGameWorld());
  CTeam* toucherTeam = dynamic_cast<CTeam*>(toucher->GetOwnerTeam());
  // In the gauntlet, fighters of team index 2 can neither take nor recover flags.
  if (gauntlet && toucherTeam && toucherTeam->iTeamIndex == 2) return false;
  CTeam* flagTeam = flagsupport::FindTeam(GetOwnerId());
  // Teams are compared by ID, so a flag whose team object cannot be found can still be taken; only
  // recovery needs the team itself.
  if (toucher->GetOwnerTeamId() != GetOwnerId()) return TakenBy(*toucher, flagTeam, partner, hit);
  if (flagTeam) RecoverFor(*flagTeam);
  return false;
}

bool CFlag::TakenBy(CSarvokAvatar& toucher, CTeam* flagTeam, CollisionInfo* partner, const IntersectionHit& hit) {
  const bool gauntlet = GetFlagMatchLink().IsGauntlet(GetGameWorld());
  if (!gauntlet && toucher.IsBusy()) return false;
  flagsupport::SetTeamFlag(flagTeam, toucher.GetObjectId());
  char text[256];
  if (gauntlet) {
    const int remaining =
        (flagTeam ? static_cast<int>(flagTeam->viTrackedA.size()) : 0) - CountCarriedFlags(toucher) - 1;
    std::snprintf(text, sizeof text, "%d gauntlet flags remaining.\n", remaining);
  } else {
    const CTeam* toucherTeam = dynamic_cast<const CTeam*>(toucher.GetOwnerTeam());
    // Long team names are cut to fit the buffer; a missing team prints as an empty name.
    std::snprintf(text, sizeof text, "%s has the %s flag.\n", toucherTeam ? toucherTeam->sTeamName.c_str() : "",
                  flagTeam ? flagTeam->sTeamName.c_str() : "");
  }
  flagsupport::TellEverybody(text);
  flagsupport::SendFlagEvent(FlagEvent::Taken, flagTeam ? static_cast<uint8_t>(flagTeam->iTeamIndex) : 0);
  if (!gauntlet) flagsupport::MarkCarrier(toucher, 0, 1);
  const bool result = CPickupItem::OnCollision(partner, hit);
  // Gone for good: the radar must not keep showing a flag here.
  LeaveRadar();
  return result;
}

void CFlag::LeaveRadar() {
  // Makes repeated calls harmless: taking, recovery and the destructor all come here, and only the
  // first erases the entry.
  if (!bRadarEntered) return;
  bRadarEntered = false;
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (sm && sm->GetRadarMap()) sm->GetRadarMap()->Erase(static_cast<uint32_t>(GetObjectId()));
}

void CFlag::RecoverFor(CTeam& team) {
  const TVector3* base = team.GetKeyObject3Centre();
  // A flag within 0.5 of its base counts as home, so teammates walking over it do not trigger a
  // recovery. At 0.3 away nothing happens; at 3 away it is sent back.
  if (!base || !((transform.origin - *base).Length() > kRecoverDistance)) return;
  // The old flag is not moved. It is switched off, which makes OnCollision ignore it, and a new
  // object takes its place at the base.
  SetActive(false);
  LeaveRadar();
  char text[256];
  std::snprintf(text, sizeof text, "%s flag has been recovered.\n", team.sTeamName.c_str());
  flagsupport::TellEverybody(text);
  flagsupport::SendFlagEvent(FlagEvent::Recovered, static_cast<uint8_t>(team.iTeamIndex));
  TTransform home = TTransform::Identity();
  home.origin = *base;
  CFlag* flag = flagsupport::MakeFlag(home, team.GetObjectId());
  // The new flag has a different object ID, so the team has to be pointed at it.
  flagsupport::SetTeamFlag(&team, flag ? flag->GetObjectId() : -1);
}

// ---------------------------------------------------------------- CInventoryFlag

CInventoryFlag::CInventoryFlag(int displayMesh) {
  LoadMesh(displayMesh);
  iDisplayMesh = displayMesh;
  bNeedsMount = 0;
  bSecondFlag = 1;
  fReloadTime = 0.0f;
  iMinPerPickup = iMaxPerPickup = 1;
  bInstantUse = 0;
  bConsumes = 1;
  // The mode is asked once, at construction: up to 64 flags in the gauntlet, otherwise 1.
  iMaxCount = GetFlagMatchLink().IsGauntlet(GetGameWorld()) ? kGauntletMaxCount : 1;
  if (pDisplayInstance) pDisplayInstance->PlayAnimationByName("idle", true);
}

int CInventoryFlag::FormatPickupMessage(int, char* buffer, size_t size) {
  const char* text = "You have the opponent's flag!\n";
  if (buffer && size > 0) std::snprintf(buffer, size, "%s", text);
  // Returns the full length, 30, even when the buffer is null or too short, in the way of
  // snprintf. A buffer of 10 receives 9 characters and the terminator.
  return static_cast<int>(std::char_traits<char>::length(text));
}

bool CInventoryFlag::AcceptsMount(const MeshAttribute& mount) {
  // The length is tested first, so that the first word is read only when the mount holds at least
  // its 4 bytes.
  return mount.GetDataLength() >= 4 && mount.GetDataWord(0) == static_cast<uint32_t>(kMountData);
}

void CInventoryFlag::Use(CGameObject* owner, CActiveCollisionObject*, const TTransform*, const TVector3*, int) {
  auto* carrier = dynamic_cast<CSarvokAvatar*>(owner);
  TTransform at = carrier ? carrier->transform : TTransform::Identity();
  // DropAt's ray starts 2.0 above this lowered point. For a carrier at z 10 the flag is placed at
  // 9.5 and the search runs from 11.5 down to -0.5.
  at.origin.z -= 0.5f;
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  // The item keeps no team ID, so the team is found again from the item type: type 3 gives index
  // 2, then that team's ID.
  const int32_t teamId = sm ? sm->GetTeamId(FlagTeamIndexOfItemType(iTypeNumber)) : -1;
  if (carrier) flagsupport::MarkCarrier(*carrier, teamId, 4);
  CFlag* flag = flagsupport::MakeFlag(at, teamId);
  flagsupport::SetTeamFlag(flagsupport::FindTeam(teamId), flag ? flag->GetObjectId() : -1);
}

void CInventoryFlag::RenderAtMount(CRenderManager* rm, const TTransform* mount, const TVector3& aim, int reserved,
                                   float sinceReload, float sinceLastUse, int32_t ownerId) {
  if (pDisplayInstance) {
    // The same pairing of type and frame as in FlagKindForColour, so a carried flag looks like the
    // one that lay in the arena.
    const int variant = iTypeNumber == 2 ? 0 : iTypeNumber == 3 ? 1 : 2;
    pDisplayInstance->SetTextureAnimationFrame(0, static_cast<uint32_t>(variant), true);
    pDisplayInstance->operations.SetClipTime(sinceReload);
  }
  CItem::RenderAtMount(rm, mount, aim, reserved, sinceReload, sinceLastUse, ownerId);
}

void RegisterFlagItemTypes(int displayMesh) {
  for (int type : kFlagTypes) {
    auto* item = new CInventoryFlag(displayMesh);
    // Use and RenderAtMount read the team and the texture frame from this number, so it must be
    // set for each of the three items.
    item->iTypeNumber = type;
    RegisterItemType(type, item);
  }
}
