#pragma once
// A weapon lying in the arena for the taking: it shows the mesh of a weapon
// drawn from its tier, hands that weapon to the first unarmed fighter that
// touches it, then hides for 90 s and comes back with the same weapon.
// Only fighters take it: a grenade, an arrow or a body passing through
// would otherwise hide the weapon for the whole respawn time.
#include <cstdint>

#include "game/fighters/combat/HitReceiver.h"
#include "spatial/collision/SphereCollisionObject.h"
#include "world/GameObject.h"

struct WeaponPowerupEntry {
  const char* pWeaponName;
  const char* pMeshName;
};

class CWeaponPowerup : public CSphereCollisionObject, public CGameObject {
public:
  static constexpr int kTierSize = 6;
  static constexpr float kRespawnTime = 90.0f;
  static constexpr const char* kUnarmedWeaponName = "No Weapon";

  explicit CWeaponPowerup(bool powerful);
  ~CWeaponPowerup() override = default;

  // ---- sphere part
  bool AcceptsCollision(CCollisionObject* other) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  // ---- game object
  void OnAdded(bool) override {}
  bool HandleMessage(int32_t, const GameMessage*) override { return false; }
  GameMessage* MakeStateMessage(bool) override { return nullptr; }
  void Update(float dt) override;

  // Draws the weapon (one logic draw) and adds the power-up to the world.
  void Place(const TTransform& at, bool powerful);
  // The weapon of an entry of a tier (index taken modulo the tier size).
  static const WeaponPowerupEntry& GetTierEntry(bool powerful, int index);
  // The item ID of a weapon name: CRC-32 from 0 over its characters.
  static uint32_t WeaponItemId(const char* name);
  // Whether an object may take a power-up: an unarmed fighter that is not
  // a lion.
  static bool IsUnarmedFighter(CCollisionObject* other);
  // A fighter other than a lion.
  static bool IsFighterTaker(CCollisionObject* other);

  bool bAvailable = true;
  bool bPowerful = false;
  float fRespawnTimer = 0.0f;
  WeaponPowerupRecord weaponRecord;
  int iWeaponIndex = -1;

private:
  void SetShown(bool shown);
};
