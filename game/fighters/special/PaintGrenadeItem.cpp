/*
 * Turns a throw into a live grenade. Use needs an aim point and hands over to MakeGrenade, which
 * works out the release point and launch velocity and sets the grenade up; Use then adds it to the
 * world. The registration function at the end ties the item to its type number.
 */
#include "game/fighters/special/PaintGrenadeItem.h"

#include <cstdio>
#include <string>

#include "core/settings/Settings.h"
#include "game/fighters/special/Flag.h"
#include "game/fighters/special/PaintGrenade.h"
#include "objects/types/ItemTypeRegistry.h"
#include "scene/mesh/MeshAttribute.h"
#include "world/GameWorld.h"

CPaintGrenadeItem::CPaintGrenadeItem() {
  bNeedsMount = 1;
  bSecondFlag = 1;
  fCoolDownTime = 1.0f;
  bMouseAim = 1;
  fPickupRadius = 1.2f;
  bUsedOnClient = 1;
  fFixedAimDistance = -1.0f;
}

int CPaintGrenadeItem::FormatPickupMessage(int, char* buffer, size_t size) {
  const char* text = "You have found paint grenades!\n";
  if (buffer && size > 0) std::snprintf(buffer, size, "%s", text);
  // The length counts the terminating zero, 32 here, and is the same for a null or short buffer,
  // so a caller can size one from it.
  return static_cast<int>(std::char_traits<char>::length(text)) + 1;
}

// The length test comes first because reading word 0 needs four bytes of data.
bool CPaintGrenadeItem::AcceptsMount(const MeshAttribute& mount) { return mount.GetDataLength() >= 4 && mount.GetDataWord(0) == static_cast<uint32_t>(kMountData); }

CPaintGrenade* CPaintGrenadeItem::MakeGrenade(CGameObject* owner, CActiveCollisionObject* collision,
                                              const TTransform* mount, const TVector3& aim) {
  TVector3 from = mount ? mount->origin : TVector3(0, 0, 0);
  if (auto* ownerBody = dynamic_cast<CSphereCollisionObject*>(owner)) {
    const CSettings* settings = GetCurrentSettings();
    const bool low = settings && settings->display.fDetail[0] == 0.0f;
    // For an owner with a sphere body this point, given in the body's own frame, replaces the
    // mount's origin; low detail releases nearer the body's centre.
    ownerBody->transform.TransformPoint(from, low ? TVector3(0, 0, 0.25f) : TVector3(0, 0.3f, 0.7f));
  }
  TVector3 d = aim - from;
  const float len = d.Length();
  if (len > 0.0f) d = d * (1.0f / len);
  // A level aim along x gives (12, 0, 2) before the thrower's velocity is added. An aim point
  // equal to the release point leaves only the lift.
  TVector3 velocity(kThrowSpeed * d.x, kThrowSpeed * d.y, kThrowSpeed * d.z + kThrowLift);
  if (auto* sphere = dynamic_cast<CSphereCollisionObject*>(collision)) velocity += sphere->vVelocity;
  auto* grenade = new CPaintGrenade;
  grenade->Setup(owner ? owner->GetObjectId() : -1, from, velocity, params, true);
  return grenade;
}

void CPaintGrenadeItem::Use(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount,
                            const TVector3* aim, int) {
  if (!aim) return;
  CPaintGrenade* grenade = MakeGrenade(owner, collision, mount, *aim);
  CGameWorld* world = GetGameWorld();
  if (!world) {
    // No world has taken the grenade over yet, so it must be freed here.
    delete grenade;
    return;
  }
  // A client's own grenade stays local; the server's copy reaches the rest.
  if (world->GetNetworkMode() == NetworkMode::Client)
    grenade->SetFlags(grenade->GetFlags() & ~GameObjectFlags::Networked);
  world->CreateObjectLocal(grenade, -1);
}

void RegisterSpecialItemTypes(int flagMesh) {
  RegisterFlagItemTypes(flagMesh);
  RegisterItemType(CPaintGrenadeItem::kItemType, new CPaintGrenadeItem);
}
