/*
 * Runs a weapon pick-up from its placing through being taken to its return. Place draws an entry,
 * attaches the weapon record as a collision reaction and adds the object to the world. From then
 * on bAvailable decides everything: AcceptsCollision lets a fighter through only while it is set,
 * OnCollision clears it and starts the timer, and Update sets it again when the time has run out.
 */
#include "game/fighters/special/WeaponPowerup.h"

#include <cstring>
#include <strings.h>

#include "core/Crc32.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/fighters/special/SarvokLion.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/ObjectFlags.h"
#include "world/GameWorld.h"

namespace {

// WeaponItemId hashes these weapon names, so changing one letter or its case changes the item ID
// that the record carries.
const WeaponPowerupEntry kNormalTier[CWeaponPowerup::kTierSize] = {
    {"Dual Scissors", "data/items/powerups/k3.mesh"}, {"Flanged Mace", "data/items/powerups/m1.mesh"},
    {"Pugio Dagger", "data/items/powerups/k1.mesh"},  {"Dual Hatchet", "data/items/powerups/a1.mesh"},
    {"Wooden Hammer", "data/items/powerups/h1.mesh"}, {"Square Pilum", "data/items/powerups/sp1.mesh"},
};
const WeaponPowerupEntry kPowerfulTier[CWeaponPowerup::kTierSize] = {
    {"Pole Axe", "data/items/powerups/a2.mesh"},
    {"Flanged Mace", "data/items/powerups/m1.mesh"},
    {"Spiked Ball & Chain", "data/items/powerups/m3.mesh"},
    {"Vulcan's Hammer", "data/items/powerups/h3.mesh"},
    {"Tident and Net", "data/items/powerups/sp3.mesh"},
    {"Two Handed Battle Axe 1", "data/items/powerups/a3.mesh"},
};

}  // namespace

CWeaponPowerup::CWeaponPowerup(bool powerful) : bPowerful(powerful) {
  weaponRecord.iKind = WeaponPowerupRecord::kKind;
  // The record points back at its owner; being a member, it lives exactly as long as the object.
  weaponRecord.pObject = this;
}

const WeaponPowerupEntry& CWeaponPowerup::GetTierEntry(bool powerful, int index) {
  int i = index % kTierSize;
  // The C++ remainder keeps the sign of the index: -1 gives -1 and is lifted to 5, while 7 simply
  // gives 1.
  if (i < 0) i += kTierSize;
  return powerful ? kPowerfulTier[i] : kNormalTier[i];
}

uint32_t CWeaponPowerup::WeaponItemId(const char* name) {
  if (!name) return 0;
  return UpdateCrc32(0, name, static_cast<int>(std::strlen(name)));
}

void CWeaponPowerup::Place(const TTransform& at, bool powerful) {
  bPowerful = powerful;
  iWeaponIndex = plat::Rand() % kTierSize;
  const WeaponPowerupEntry& entry = GetTierEntry(powerful, iWeaponIndex);
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  auto* mesh = cache ? static_cast<ShadedMesh*>(cache->GetResourceByName(entry.pMeshName)) : nullptr;
  Init(at, TVector3(0, 0, 0), -1.0f, mesh, -1.0f, 0.0f, 0.0f, 100.0f);
  weaponRecord.iItemId = static_cast<int32_t>(WeaponItemId(entry.pWeaponName));
  // Appended on each call, so a second Place on the same object would list the record twice.
  vReactions.push_back(&weaponRecord);
  uObjectFlags |= ObjectFlags::CheckCollisionReaction | ObjectFlags::EffectGenOnReact;
  SetFlags(GetFlags() | GameObjectFlags::Networked);
  if (world) world->CreateObjectLocal(this, -1);
}

bool CWeaponPowerup::IsFighterTaker(CCollisionObject* other) {
  return other && dynamic_cast<CSarvokAvatar*>(other) && !dynamic_cast<CSarvokLion*>(other);
}

bool CWeaponPowerup::IsUnarmedFighter(CCollisionObject* other) {
  if (!IsFighterTaker(other)) return false;
  auto* fighter = static_cast<CSarvokAvatar*>(other);
  // Unarmed means holding the weapon named "No Weapon": a fighter with no weapon object at all, or
  // one without its info, is refused.
  if (!fighter || !fighter->pWeapon || !fighter->pWeapon->pInfo) return false;
  return strcasecmp(fighter->pWeapon->pInfo->sName.c_str(), kUnarmedWeaponName) == 0;
}

bool CWeaponPowerup::AcceptsCollision(CCollisionObject* other) { return bAvailable && IsUnarmedFighter(other); }

bool CWeaponPowerup::OnCollision(CollisionInfo* partner, const IntersectionHit&) {
  // The acceptance test (unarmed) ran before the hit was told, and the
  // taker may already hold the weapon by now: only its kind is checked
  // again, so that no grenade, arrow or body passing through takes it.
  if (!bAvailable || !partner || !IsFighterTaker(partner->pObject)) return true;
  // Cleared at once, so that a second fighter touching it in the same step is turned away.
  bAvailable = false;
  fRespawnTimer = kRespawnTime;
  SetShown(false);
  return true;
}

void CWeaponPowerup::Update(float dt) {
  if (bAvailable) return;
  fRespawnTimer -= dt;
  // Strictly below zero: a timer that lands on exactly 0 keeps the weapon hidden for one more
  // update.
  if (fRespawnTimer < 0.0f) {
    bAvailable = true;
    SetShown(true);
  }
}

void CWeaponPowerup::SetShown(bool shown) {
  if (pMeshInstance) pMeshInstance->bHidden = shown ? 0 : 1;
}
