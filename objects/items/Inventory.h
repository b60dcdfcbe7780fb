#pragma once
// What every carrier of items (creatures, fighters, vehicles) embeds: the
// items held as packed records (type, count, mount point), the selected
// record, reload and cool-down timers, and the aim point with an optional
// target. The inventory decides whether a use is allowed, finds mount
// points on the owner's mesh, aims (the mouse for the local player, target
// acquisition for auto-targeting items), draws the carried items and the
// crosshair, and keeps clients in step through its two messages
// (objects/items/InventoryMessages.h).
//
// Invariants: at most one record per type; a count never exceeds its type's
// maximum; a record of count 0 exists only for unlimited types; the
// selection is -1 exactly when there are no records; no two records hold
// the same mount point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CActiveCollisionObject;
class CControlInterface;
class CGameObject;
class CItem;
class CMeshInstance;
class COctree;
class CRenderManager;
class ShadedMesh;
struct CameraView;
struct GameMessage;
struct InventoryStateView;

// 5 bytes on the wire: u8 type, u16 count, s16 mount point (-1 none).
struct InventoryRecord {
  static constexpr size_t kSize = 5;
  uint8_t uType = 0;
  uint16_t uCount = 0;
  int16_t iMountPoint = -1;

  void Write(uint8_t* out) const;
  static InventoryRecord Read(const uint8_t* in);
};

// The answers of a use.
namespace InventoryUse {
constexpr int Used = 0;
constexpr int MountedReloading = -1;
constexpr int NotHeld = -2;
constexpr int CoolingDown = -3;
constexpr int Reloading = -4;
constexpr int NoMountPoint = -5;
constexpr int SentToServer = -6;
constexpr int NotLocalAvatar = -7;
constexpr int RefusedByItem = -8;
}  // namespace InventoryUse

class CInventory {
public:
  // Mesh attribute types of mount markers: a dedicated one names the one
  // item type that may sit there in its first data word; any type that
  // accepts it may sit on a general one.
  static constexpr int32_t kGeneralMount = 101;
  static constexpr int32_t kDedicatedMount = 105;
  static constexpr float kRetargetInterval = 0.5f;
  static constexpr float kFullSendInterval = 2.0f;
  static constexpr float kMouseAimReach = 500.0f;
  static constexpr float kIdleAimReach = 10.0f;
  // Counts are 16-bit on the wire.
  static constexpr int kMaxRecordCount = 0xFFFF;

  CInventory() = default;

  void SetOwner(CGameObject* owner, float capacity);
  int32_t GetOwnerId() const;
  int32_t GetOwnerPlayerId() const;

  // Records.
  const InventoryRecord* GetRecords() const { return vRecords.empty() ? nullptr : vRecords.data(); }
  size_t GetRecordCount() const { return vRecords.size(); }
  const InventoryRecord* FindRecord(int type) const;
  int FindRecordIndex(int type);
  int GetItemCount(int type);
  int GetCount(int type) const;
  int GetSelectedType() const;
  CItem* GetSelectedItem() const;

  // Pickups, scripts and fighters give items here; false on a client, for
  // an unregistered type, a negative count, or when the load would not fit.
  bool AddItems(int type, int count);
  void SetItemCount(int type, int count, bool send);

  // One of the InventoryUse answers.
  int UseItem(int type);
  int UseSelectedItem();

  void SelectItemType(int type);
  void SelectNext();
  void SelectPrevious();
  void ResetTimers();
  const TVector3& GetAimPoint() const { return vAimPoint; }

  void Update(float seconds);
  void AcquireTarget(float seconds);
  void UpdateMouseAim(CControlInterface* input, const CameraView& camera, COctree* octree);
  void Render(CRenderManager* renderManager);
  void RenderSelectedItemView(CRenderManager* renderManager);

  // Messages. The owner's handler routes kinds 6 and 7 here; received is
  // the number of bytes at hand (for a message, its size field). A refused
  // use request answers NotHeld; a refused state changes nothing and
  // answers false.
  int HandleUseRequest(int32_t senderConnection, const GameMessage* message);
  int HandleUseRequest(int32_t senderConnection, const uint8_t* bytes, size_t received);
  bool ApplyStateRecord(const GameMessage* message);
  bool ApplyStateRecord(const uint8_t* bytes, size_t received);
  // The state layout of the current fields (17 + 5n bytes), as sent and as
  // the carriers embed it in their own state messages.
  size_t GetStateRecordSize() const;
  // Writes GetStateRecordSize bytes; false (nothing written) when room is
  // smaller.
  bool WriteStateRecord(uint8_t* out, size_t room) const;
  void SendInventory(bool forced);
  void SendUseRequest(int type);
  void SendSelection();

  // Mount points.
  int FindRecordByMount(int mount) const;
  bool IsMountInUse(int mount) const;
  bool IsDedicatedMount(int mount) const;
  int FindFreeMount(int type) const;
  int FindTakeableMount(int type) const;

  CActiveCollisionObject* pCollisionObject = nullptr;
  CGameObject* pOwner = nullptr;
  std::vector<InventoryRecord> vRecords;
  std::vector<int> viRecordIndex;
  float fReloadTimer = 0.0f;
  float fCoolDownTimer = 0.0f;
  float fSinceLastUse = 10000.0f;
  float fSinceReload = 10000.0f;
  int iLastUsedType = -1;
  int iConsecutiveUses = 0;
  int iSelected = -1;
  float fCapacity = 0.0f;
  float fLoad = 0.0f;
  uint8_t bAimValid = 0;
  TVector3 vAimPoint{0, 0, 0};
  int32_t iTargetId = -1;
  float fRetargetTimer = 0.0f;
  float fLastSendTime = 0.0f;

private:
  CMeshInstance* GetOwnerInstance() const;
  const ShadedMesh* GetOwnerMesh() const;
  bool GetMountTransform(int mount, TTransform& out) const;
  // Erases a record; the selection becomes selected mod the new count, or
  // -1 when none are left.
  void EraseRecord(int index);
  void AppendRecord(int type, int count);
  void StartReload(const CItem& item);
  void ReplaceRecords(const InventoryStateView& state);
  // A ray's first hit (or nearest) for aiming; false when nothing is hit.
  bool CastAimRay(COctree* octree, const TVector3& from, const TVector3& to, uint32_t include, bool nearest,
                  TVector3& hitPoint, int32_t& hitId) const;
};
