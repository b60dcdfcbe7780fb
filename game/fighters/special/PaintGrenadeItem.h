#pragma once
// The paint grenade as an item (type 5): carried in stacks, thrown by the
// fighter's throw action at 12.0 toward the aim point with 2.0 added upward
// and the thrower's own velocity.
#include "game/fighters/special/PaintGrenadeState.h"
#include "objects/items/Item.h"

class CPaintGrenade;

class CPaintGrenadeItem : public CItem {
public:
  static constexpr int kItemType = 5;
  static constexpr int32_t kMountData = 3;
  static constexpr float kThrowSpeed = 12.0f;
  static constexpr float kThrowLift = 2.0f;

  CPaintGrenadeItem();

  const char* GetSingularName() const override { return "paint grenade"; }
  const char* GetPluralName() const override { return "paint grenades"; }
  int FormatPickupMessage(int count, char* buffer, size_t size) override;
  bool AcceptsMount(const MeshAttribute& mount) override;
  void Use(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount, const TVector3* aim,
           int reserved) override;

  // The grenade a throw makes, set up but not yet in a world (Use adds it).
  CPaintGrenade* MakeGrenade(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount,
                             const TVector3& aim);

  PaintThrowParams params;
};

// The item types of the arena's specials for the level loader: the three
// flags (2, 3, 4) with the flag mesh and the paint grenade (5).
void RegisterSpecialItemTypes(int flagMesh);
