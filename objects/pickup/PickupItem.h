#pragma once
// A powerup lying in the level: a small sphere that shows an item type's
// display mesh, spins or plays its animation, and gives a number of items
// of that type to the first body with an inventory that touches it. It
// then plays its "pickup" clip, disappears, and comes back by its mode:
//   0      a random type at each respawn, back after the respawn time;
//   1      never leaves for good: its inactive state is cleared each update;
//   2      gone for good once taken;
//   3      a roaming powerup: one of all mode-3 pickups is active, and a
//          take hands the role to another one chosen at random;
//   other  back after the respawn time with its fixed type.
// Level record 1002 places it; network object type 6 replicates it.
#include <cstdint>
#include <vector>

#include "spatial/collision/SphereCollisionObject.h"
#include "world/GameObject.h"
#include "world/interfaces/AttachObjectCarrier.h"

class CMeshInstance;
struct MeshAttribute;

// The attach effects of a display instance, from the effects layer above;
// without it a pickup shows no effects.
using PickupMeshEffectsHook = void (*)(CAttachObjectCarrier& carrier, CMeshInstance* instance);
void SetPickupMeshEffectsHook(PickupMeshEffectsHook hook);

// The data of a type-1002 level record.
struct PickupLevelRecord {
  static constexpr size_t kStoredSize = 20;
  int32_t iMode = 0;
  uint32_t uItemType = 0;
  int32_t iSpare = -1;
  float fCountFraction = 0.5f;
  float fRespawnTime = 20.0f;
  // A short block keeps the defaults it does not reach; none at all keeps
  // them all. False (logged, defaults kept) for a fraction or time that is
  // not a finite number.
  bool Read(const uint8_t* data, size_t length);
};

class CPickupItem : public CSphereCollisionObject, public CGameObject, public CAttachObjectCarrier {
public:
  static constexpr int kObjectType = 6;
  static constexpr int32_t kLevelRecordType = 1002;
  static constexpr int32_t kInventoryToucherKind = 11;
  static constexpr uint8_t kTakenKind = 14;
  static constexpr uint8_t kReturnKind = 15;
  static constexpr uint16_t kStateSize = 73;
  static constexpr float kEffectRange = 100.0f;
  static constexpr float kFadeInTime = 2.0f;

  CPickupItem();
  ~CPickupItem() override;

  // ---- sphere part
  void Render(CRenderManager* rm) override;
  bool AcceptsCollision(CCollisionObject*) override { return true; }
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  // ---- game object
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  void Update(float seconds) override;

  // ---- carrier
  float GetTriggerValue(int32_t channel) override;

  // From a level record (the level loader adds the pickup afterwards).
  void SetupFromLevel(const TTransform& at, float respawnTime, int32_t mode, int32_t itemType, float countFraction,
                      int32_t spare);
  void SetupFromLevelRecord(const MeshAttribute& record);
  // A replicated pickup: it never comes back by itself.
  void SetupFromState(const TTransform& at, int32_t itemType, int32_t itemCount, bool active, float effectRange);
  void ChooseItem();
  void SetItem(int32_t type, int32_t count);
  void SetActive(bool on);
  void PlayPickupAnimation(const char* clip);

  bool IsActive() const { return !bInactive; }
  static int32_t GetRoamingHolder();
  // Forgets the roaming list and holder (a level teardown, tests).
  static void ResetRoaming();

  int32_t iItemType = -1;
  int32_t iItemCount = -1;
  float fRespawnTime = 20.0f;
  float fTimer = 0.0f;
  float fEffectRangeSquared = kEffectRange * kEffectRange;
  bool bInactive = false;
  bool bFadingIn = false;
  bool bTaking = false;
  int32_t iMode = 0;
  int32_t iLevelItemType = 0;
  int32_t iSpare = -1;
  float fCountFraction = 0.0f;
  bool bVisible = true;
  float fSpin = 0.0f;

private:
  void HandOnRoaming();
  void SendReturn(int32_t targetId, int32_t type, int32_t count);
  void SendTaken();
  bool bRadarRegistered = false;
};
