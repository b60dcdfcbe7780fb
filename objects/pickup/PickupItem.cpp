/*
 * Puts an item into the world to be touched, taken and brought back. Set-up comes from a level
 * record or a state message, and both routes end in SetItem, which picks the mesh and radius, and
 * SetActive, which switches collision and display. A touch gives the item to an inventory and
 * starts the pickup clip; Update then ends the clip, runs the respawn timer and fades the pickup
 * in. Messages carry takes and returns to other copies of the pickup. Pickups of mode 3 share a
 * file-wide list and holder, through which a take passes activity to another of them.
 */
#include "objects/pickup/PickupItem.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "platform/PlatformRandom.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshAttribute.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "spatial/collision/CollisionHooks.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Mode of a pickup built by SetupFromState. Update keeps such a pickup off the respawn timer, so
// it comes back through a message.
constexpr int32_t kNoMode = -1;
constexpr int kMaxEmptyDraws = 64;

PickupMeshEffectsHook g_meshEffects = nullptr;
// Ids rather than pointers, so a pickup that has gone is found out on lookup. Dead entries stay
// until HandOnRoaming happens to draw them.
std::vector<int32_t> g_roaming;
int32_t g_roamingHolder = -1;

CPickupItem* FindPickup(int32_t id) {
  CGameWorld* w = GetGameWorld();
  return w ? dynamic_cast<CPickupItem*>(w->FindObject(id)) : nullptr;
}

// Null for an empty item slot, no cache or a negative mesh index. The cast is unchecked, so
// iDisplayMesh has to name a ShadedMesh resource.
ShadedMesh* DisplayMesh(const CItem* item) {
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  if (!item || !cache || item->iDisplayMesh < 0) return nullptr;
  return static_cast<ShadedMesh*>(cache->GetResource(item->iDisplayMesh));
}

}  // namespace

// SetItem calls the hook when it attaches a new mesh, so a hook set later does not reach pickups
// already showing theirs.
void SetPickupMeshEffectsHook(PickupMeshEffectsHook hook) { g_meshEffects = hook; }

bool PickupLevelRecord::Read(const uint8_t* data, size_t length) {
  // The buffer starts with the current field values in stored layout, and the record is copied
  // over it. A short record thus replaces only its leading fields: 12 bytes set mode, type and
  // spare and leave the fraction and respawn time as they were.
  uint8_t image[kStoredSize];
  WriteU32(image, static_cast<uint32_t>(iMode));
  WriteU32(image + 4, uItemType);
  WriteU32(image + 8, static_cast<uint32_t>(iSpare));
  WriteF32(image + 12, fCountFraction);
  WriteF32(image + 16, fRespawnTime);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  // Both floats are checked before any field is assigned, so a refused record leaves the whole
  // structure unchanged.
  const float fraction = ReadF32(image + 12), respawn = ReadF32(image + 16);
  if (!std::isfinite(fraction) || !std::isfinite(respawn)) {
    DebugPrintf("CPickupItem: level record with a count fraction or respawn time that is not a number refused\n");
    return false;
  }
  iMode = static_cast<int32_t>(ReadU32(image));
  uItemType = ReadU32(image + 4);
  iSpare = static_cast<int32_t>(ReadU32(image + 8));
  fCountFraction = fraction;
  fRespawnTime = respawn;
  return true;
}

CPickupItem::CPickupItem() {
  SetNetworkFlags(true, true, false, false, false, true, false);
  SetOwnerId(-1);
}

CPickupItem::~CPickupItem() {
  // The radar entry made in OnAdded points at this object's transform.origin, so it has to go
  // before the object does.
  if (bRadarRegistered) {
    CSessionManager* sm = GetSessionManager(GetGameWorld());
    if (sm && sm->GetRadarMap()) sm->GetRadarMap()->Erase(static_cast<uint32_t>(GetObjectId()));
  }
  // Effects read the display instance's markers: they go before it.
  DeleteEffects();
}

int32_t CPickupItem::GetRoamingHolder() { return g_roamingHolder; }

void CPickupItem::ResetRoaming() {
  g_roaming.clear();
  g_roamingHolder = -1;
}

// ---------------------------------------------------------------- set-up

void CPickupItem::SetupFromLevel(const TTransform& at, float respawnTime, int32_t mode, int32_t itemType,
                                 float countFraction, int32_t spare) {
  Init(at, TVector3(0, 0, 0), 0.1f, nullptr, -1.0f, 0.0f, 0.0f, 100.0f);
  fRespawnTime = respawnTime;
  iMode = mode;
  iLevelItemType = itemType;
  fCountFraction = countFraction;
  iSpare = spare;
  // Needs the mode, level type and fraction set above. Init was given no mesh and a stand-by
  // radius; the SetItem call inside supplies the item's own.
  ChooseItem();
  // Mode 3 pickups start switched off; OnAdded turns one on when no living holder exists.
  SetActive(mode != 3);
}

void CPickupItem::SetupFromLevelRecord(const MeshAttribute& record) {
  PickupLevelRecord r;
  // With no data or a refused record r keeps its defaults, and the pickup is still set up from
  // them.
  if (!record.vData.empty()) r.Read(record.vData.data(), record.vData.size());
  const size_t types = GetItemTypeCount();
  // The remainder brings any stored type into the registry's range: with 10 types, 23 becomes 3.
  // An empty registry takes the other branch, since a remainder by zero is undefined.
  const int32_t type = types ? static_cast<int32_t>(r.uItemType % types) : 0;
  SetupFromLevel(record.transform, r.fRespawnTime, r.iMode, type, r.fCountFraction, r.iSpare);
}

void CPickupItem::SetupFromState(const TTransform& at, int32_t itemType, int32_t itemCount, bool active,
                                 float effectRange) {
  // Kept squared because Update compares it with a squared camera distance.
  fEffectRangeSquared = effectRange * effectRange;
  uObjectFlags |= ObjectFlags::SingleNode;
  CItem* item = GetItemType(itemType);
  Init(at, TVector3(0, 0, 0), item ? item->fPickupRadius : 0.1f, DisplayMesh(item), -1.0f, 0.0f, 0.0f, 100.0f);
  iMode = kNoMode;
  fCountFraction = -1.0f;
  fRespawnTime = -1.0f;
  SetItem(itemType, itemCount);
  SetActive(active);
}

void CPickupItem::ChooseItem() {
  if (iMode == 0) {
    const size_t types = GetItemTypeCount();
    if (types) {
      int32_t t = static_cast<int32_t>(static_cast<size_t>(plat::Rand()) % types);
      // One more draw makes a repeat of the last item rarer without ruling it out: with 4
      // registered types the chance falls from 1/4 to 1/16.
      if (t == iItemType) t = static_cast<int32_t>(static_cast<size_t>(plat::Rand()) % types);
      // An empty slot has nothing to give, and a pickup that gives nothing
      // is never taken and so never redraws: draw again until a registered
      // type comes up (a bounded number of times).
      for (int tries = 0; !GetItemType(t) && tries < kMaxEmptyDraws; ++tries)
        t = static_cast<int32_t>(static_cast<size_t>(plat::Rand()) % types);
      iItemType = t;
    }
  } else {
    iItemType = iLevelItemType;
  }
  CItem* item = GetItemType(iItemType);
  // An empty slot of the registry has nothing to give. A fraction outside
  // 0..1 (a damaged record) would count outside the item's range, or
  // beyond what a count holds: it is taken to the nearer end.
  const float fraction = fCountFraction < 0.0f ? 0.0f : (fCountFraction > 1.0f ? 1.0f : fCountFraction);
  // The cast drops the fractional part: a range of 5 to 10 at fraction 0.5 gives 5 + 2 = 7. Only a
  // fraction of 1 reaches the maximum.
  const int32_t count =
      item ? item->iMinPerPickup +
                 static_cast<int32_t>(static_cast<double>(item->iMaxPerPickup - item->iMinPerPickup) * fraction)
           : 0;
  SetItem(iItemType, count);
}

void CPickupItem::SetItem(int32_t type, int32_t count) {
  iItemType = type;
  iItemCount = count;
  CItem* item = GetItemType(type);
  ShadedMesh* mesh = DisplayMesh(item);
  const ShadedMesh* current = pMeshInstance ? pMeshInstance->GetMesh() : nullptr;
  // An unchanged mesh keeps its instance, running clip and effects. On a change the effects go
  // first, because they read the markers of the instance about to be replaced.
  if (mesh != current) {
    DeleteEffects();
    AttachMeshInstance(mesh, GetOctree(), 0);
    if (pMeshInstance && g_meshEffects) g_meshEffects(*this, pMeshInstance);
  }
  if (item) SetCollisionSpheres(item->fPickupRadius, GetOctree());
}

// fTimer has two uses: switched on, it counts down the fade-in; switched off, it starts at 0 and
// counts up to the respawn time. Both branches clear bTaking, so a pickup that returns can be
// taken again.
void CPickupItem::SetActive(bool on) {
  if (on) {
    if (pMeshInstance) pMeshInstance->PlayAnimationByName("idle", true);
    DebugPrintf("Powerup: Activating\n");
    uObjectFlags |= ObjectFlags::ColliderObject;
    bInactive = bTaking = false;
    fTimer = kFadeInTime;
    bFadingIn = true;
    bVisible = true;
  } else {
    DebugPrintf("Powerup: Deactivating\n");
    uObjectFlags &= ~ObjectFlags::ColliderObject;
    fTimer = 0.0f;
    bFadingIn = false;
    bVisible = false;
    bTaking = false;
    bInactive = true;
  }
}

void CPickupItem::PlayPickupAnimation(const char* clip) {
  // A take can arrive twice, by collision and by message; while the clip runs, the second must not
  // call OnPickedUp again or restart the clip.
  if (bTaking) return;
  if (CItem* item = GetItemType(iItemType)) item->OnPickedUp();
  const bool has = pMeshInstance && pMeshInstance->pClipTable && pMeshInstance->pClipTable->FindClip(clip);
  // Without the clip there is no end for Update to wait for, so the pickup switches off at once.
  if (!has) {
    SetActive(false);
    return;
  }
  bTaking = true;
  pMeshInstance->PlayAnimationByName(clip, true);
}

// ---------------------------------------------------------------- world

void CPickupItem::OnAdded(bool created) {
  CGameObject::OnAdded(created);
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (RadarContactMap* map = sm ? sm->GetRadarMap() : nullptr) {
    RadarContactRecord record;
    // The address is handed over, not a copy of the position, so the contact follows the pickup
    // when it moves.
    record.pPosition = &transform.origin;
    record.iKind = 3;
    map->Insert(record, static_cast<uint32_t>(GetObjectId()));
    bRadarRegistered = true;
  }
  if (iMode == 3) {
    g_roaming.push_back(GetObjectId());
    CPickupItem* holder = FindPickup(g_roamingHolder);
    // The first mode 3 pickup added becomes the holder and switches on. Later ones stay off unless
    // the holder has gone or died by then.
    if (!holder || holder->IsDead()) {
      g_roamingHolder = GetObjectId();
      SetActive(true);
    }
  }
}

// The message is header only: size in bytes 0-1, target id in 2-5, kind in 6, 7 bytes together.
void CPickupItem::SendTaken() {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(7) : nullptr;
  if (!m) return;
  SetMessageSize(m, 7);
  SetMessageTarget(m, GetObjectId());
  SetMessageKind(m, kTakenKind);
  w->SendMessage(0, m, true, true);
}

// Type and count follow the 7-byte header at offsets 7 and 11, which makes 15 bytes.
// HandleMessageBytes reads the same offsets, so the two must change together.
void CPickupItem::SendReturn(int32_t targetId, int32_t type, int32_t count) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(15) : nullptr;
  if (!m) return;
  SetMessageSize(m, 15);
  SetMessageTarget(m, targetId);
  SetMessageKind(m, kReturnKind);
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, static_cast<uint32_t>(type));
  WriteU32(p + 11, static_cast<uint32_t>(count));
  w->SendMessage(0, m, true, true);
}

bool CPickupItem::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  // In network mode 4 a touch takes nothing here; the take arrives as a message instead.
  if (!partner || partner->iKind != kInventoryToucherKind || GetNetworkMode() == 4)
    return CSphereCollisionObject::OnCollision(partner, hit);
  if (bTaking || bInactive) return false;
  DebugPrintf("Powerup: Handling Pickup Effect\n");
  auto* control = dynamic_cast<CAIControlInterface*>(partner->pObject);
  CInventory* inventory = control ? control->GetInventory() : nullptr;
  if (inventory) {
    // An inventory that refuses the items leaves the pickup active and unannounced, so this has to
    // come before the clip and the message.
    if (!inventory->AddItems(iItemType, iItemCount)) return false;
    DebugPrintf("Powerup: Adding Item to Inventory\n");
    PlayPickupAnimation("pickup");
    SendTaken();
    if (CItem* item = GetItemType(iItemType)) {
      char text[256];
      item->FormatPickupMessage(iItemCount, text, sizeof text);
      CSessionManager* sm = GetSessionManager(GetGameWorld());
      const int32_t player = inventory->GetOwnerPlayerId();
      if (sm && player >= 0) sm->SendTextMessage(player, 0, text);
    }
  } else {
    DebugPrintf("Powerup: Subject has No Inventory, Disabling Powerup\n");
    PlayPickupAnimation("pickup");
  }
  if (iMode == 3) HandOnRoaming();
  return false;
}

// Draws ids at random, erasing dead ones and redrawing when the holder itself comes up. With ids 4
// and 9 and holder 4, drawing 4 tries again and drawing 9 activates it. Fewer than two ids leave
// nobody to hand on to.
void CPickupItem::HandOnRoaming() {
  while (g_roaming.size() >= 2) {
    const size_t at = static_cast<size_t>(plat::Rand()) % g_roaming.size();
    const int32_t id = g_roaming[at];
    CPickupItem* next = FindPickup(id);
    if (!next || next->IsDead()) {
      g_roaming.erase(g_roaming.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    if (id == g_roamingHolder) continue;
    g_roamingHolder = id;
    next->SetActive(true);
    // In mode 3 ChooseItem sets the item type to the level type, so this names what the next
    // pickup really holds.
    SendReturn(id, next->iLevelItemType, next->iItemCount);
    return;
  }
}

void CPickupItem::Update(float seconds) {
  // A mode 2 pickup is taken once: when inactive it skips the respawn timer below.
  if (bInactive && iMode == 2) return;
  if (iMode == 1) bInactive = bFadingIn = false;
  // Only here does a pickup bring itself back. Network mode 4 and kNoMode wait for a return
  // message, and mode 3 waits for HandOnRoaming.
  if (bInactive && GetNetworkMode() != 4 && iMode != 3 && iMode != kNoMode) {
    fTimer += seconds;
    if (fTimer > fRespawnTime) {
      ChooseItem();
      SetActive(true);
      // Sent after ChooseItem, because a random pickup may have drawn a new type and the receivers
      // take type and count from this message.
      SendReturn(GetObjectId(), iItemType, iItemCount);
    }
  } else if (bFadingIn) {
    fTimer -= seconds;
    // Opacity rises as the timer falls: 0.5 with one second left, 1 at zero.
    if (pMeshInstance) pMeshInstance->SetOpacity(1.0f - 0.5f * fTimer, true);
    if (!(fTimer > 0.0f)) {
      fTimer = 0.0f;
      bFadingIn = false;
    }
  }
  CGameWorld* w = GetGameWorld();
  CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
  if (cam) {
    const TVector3 d = cam->view.view.origin - transform.origin;
    // Stands before the inactive return below, so effects near the camera keep running after the
    // pickup has been taken.
    if (d.LengthSquared() < fEffectRangeSquared) UpdateEffects(seconds);
  }
  if (bInactive) return;
  const bool playing = pMeshInstance && pMeshInstance->operations.GetCurrentClip();
  if (playing) {
    pMeshInstance->AdvanceOperations(seconds);
  } else {
    // Half a turn a second.
    fSpin = std::fmod(fSpin + kPi * seconds, 2.0f * kPi);
  }
  // Ends the take that PlayPickupAnimation began. Tested after the clip was advanced, so the
  // pickup goes in the same update in which the clip finishes, and the respawn timer starts from
  // 0.
  if (bTaking && pMeshInstance && pMeshInstance->operations.IsClipFinished()) SetActive(false);
}

void CPickupItem::Render(CRenderManager* rm) {
  if (!bVisible) return;
  // The spin is the display's offset, on top of its placement and its clip.
  if (pMeshInstance) {
    // A turn about the z axis: at a quarter turn the first two rows become (0, 1, 0) and (-1, 0,
    // 0).
    TTransform spin = TTransform::Identity();
    const float c = std::cos(fSpin), s = std::sin(fSpin);
    spin.rot.rows[0].Set(c, s, 0);
    spin.rot.rows[1].Set(-s, c, 0);
    pMeshInstance->SetOffsetTransform(spin, false);
  }
  PlaceMeshInstance(pMeshInstance, transform);
  CCollisionObject::Render(rm);
  DrawEffects(rm);
}

float CPickupItem::GetTriggerValue(int32_t channel) {
  if (channel == 0) return 1.0f;
  return pMeshInstance ? pMeshInstance->operations.IsInClipMarker(channel) : 0.0f;
}

// ---------------------------------------------------------------- messages

GameMessage* CPickupItem::MakeStateMessage(bool) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(kStateSize) : nullptr;
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  // Clears the message first, so any byte not written below is sent as zero.
  std::memset(p, 0, kStateSize);
  WriteU16(p, kStateSize);
  WriteU32(p + 2, static_cast<uint32_t>(GetObjectId()));
  p[6] = 3;
  WriteU32(p + 7, static_cast<uint32_t>(w->iUpdateCount));
  p[11] = kObjectType;
  WriteU32(p + 12, static_cast<uint32_t>(-1));
  // Each row takes 12 bytes: row 1 starts at 28 and row 2 at 40, which puts the origin at 52.
  // HandleMessageBytes reads the twelve floats back in this order.
  for (int r = 0; r < 3; ++r) {
    WriteF32(p + 16 + 12 * r, transform.rot.rows[r].x);
    WriteF32(p + 20 + 12 * r, transform.rot.rows[r].y);
    WriteF32(p + 24 + 12 * r, transform.rot.rows[r].z);
  }
  WriteF32(p + 52, transform.origin.x);
  WriteF32(p + 56, transform.origin.y);
  WriteF32(p + 60, transform.origin.z);
  WriteU32(p + 64, static_cast<uint32_t>(iItemType));
  WriteU32(p + 68, static_cast<uint32_t>(iItemCount));
  p[72] = bInactive ? 0 : 1;
  return m;
}

bool CPickupItem::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return false;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CPickupItem::HandleMessageBytes(int32_t, const uint8_t* bytes, size_t received) {
  if (!bytes || received < 7) return false;
  const size_t size = ReadU16(bytes);
  // The smaller of the declared and received sizes counts: 40 bytes declaring 15 are treated as
  // 15. The length checks in the cases below rely on this.
  if (size < received) received = size;
  switch (bytes[6]) {
    case 2:
    case 3: {
      if (received < kStateSize) {
        DebugPrintf("CPickupItem: state message of %u bytes refused\n", static_cast<unsigned>(received));
        return false;
      }
      float f[12];
      // All twelve floats are read and tested before SetupFromState runs, so a refused message
      // leaves the pickup as it was.
      for (int i = 0; i < 12; ++i) f[i] = ReadF32(bytes + 16 + 4 * i);
      for (float v : f)
        if (!std::isfinite(v)) {
          DebugPrintf("CPickupItem: state message with a placement that is not a number refused\n");
          return false;
        }
      TTransform at;
      at.Set({f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]});
      SetupFromState(at, static_cast<int32_t>(ReadU32(bytes + 64)), static_cast<int32_t>(ReadU32(bytes + 68)),
                     bytes[72] != 0, kEffectRange);
      return true;
    }
    case kTakenKind:
      // A take this pickup made itself comes back to it in the local mode.
      if (!bInactive) PlayPickupAnimation("pickup");
      return true;
    case kReturnKind:
      if (received < 15) return false;
      // The item comes before the activation, so that SetActive starts the idle clip on the new
      // item's mesh instance and not on the old one.
      SetItem(static_cast<int32_t>(ReadU32(bytes + 7)), static_cast<int32_t>(ReadU32(bytes + 11)));
      SetActive(true);
      return true;
    default:
      return false;
  }
}
