#pragma once
// What every carrier of items embeds: the packed record of one held item
// type, the results of a use, and the inventory's fields. The uses, mounts,
// reloads and messages of an inventory come with the item types.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

class CActiveCollisionObject;
class CGameObject;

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
  // The record of an item type, or null.
  const InventoryRecord* FindRecord(int type) const;
  // How many of the type are held (0 when none).
  int GetCount(int type) const;
  size_t GetRecordCount() const { return vRecords.size(); }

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
};
