#pragma once
// Base of everything that lives in the world: world objects, action layers
// and cameras. Objects keep one another's IDs, never pointers, and look each
// other up through the current world when they need one another.
#include <cstdint>

#include "core/input/InputEvent.h"

struct GameMessage;
class COctree;

namespace GameObjectFlags {
constexpr uint32_t Networked = 0x1;
constexpr uint32_t CreateToAll = 0x2;
constexpr uint32_t CreateToOwner = 0x4;
constexpr uint32_t InUpdateRounds = 0x8;
constexpr uint32_t ReportCreation = 0x10;
constexpr uint32_t DestroyToAll = 0x20;
constexpr uint32_t PlayerControlled = 0x40;
constexpr uint32_t Changed = 0x80;
constexpr uint32_t NotCritical = 0x100;
constexpr uint32_t UpdatedLocal = 0x200;
constexpr uint32_t Dead = 0x10000;
}  // namespace GameObjectFlags

class CGameObject {
public:
  // Subclasses set the owner and flags they start with; the rest starts
  // cleared (ID 0, no owned block).
  CGameObject() = default;
  CGameObject(int32_t ownerId, uint32_t flags) : iOwnerId(ownerId), uFlags(flags) {}
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;

  virtual ~CGameObject();
  // created: true for a new object, false when the world built it from a
  // state message of an object it did not know.
  virtual void OnAdded(bool created);
  // For create and state messages of objects the world does not hold yet,
  // the result says whether the new object accepts the message.
  virtual bool HandleMessage(int32_t senderConnection, const GameMessage* message);
  virtual GameMessage* MakeStateMessage(bool full);
  virtual float GetUpdatePriority(int32_t viewingPlayerId);
  virtual void Update(float seconds);
  virtual void HandleInput(const InputEvent& event);
  virtual const char* GetName() const;

  void MarkForDeletion() { uFlags |= GameObjectFlags::Dead; }
  bool IsDead() const { return (uFlags & GameObjectFlags::Dead) != 0; }
  void SetOwnerId(int32_t id) { iOwnerId = id; }
  int32_t GetOwnerId() const { return iOwnerId; }
  int32_t GetObjectId() const { return iObjectId; }
  void SetObjectId(int32_t id) { iObjectId = id; }
  uint32_t GetFlags() const { return uFlags; }
  void SetFlags(uint32_t flags) { uFlags = flags; }

  void SetNetworkFlags(bool networked, bool createToAll, bool inUpdateRounds, bool createToOwner, bool destroyToAll,
                       bool updatedWhenLocal, bool notCritical);
  // Frees the block held before (if any) and keeps the new one (malloc'd).
  void SetOwnedBlock(void* block);
  void* GetOwnedBlock() const { return pOwnedBlock; }

  // Owner chains through the current world's table; without a session
  // manager there are no teams or players to find.
  CGameObject* GetOwnerTeam() const;
  int32_t GetOwnerPlayerId() const;
  int32_t GetOwnerTeamId() const;
  void SetOwnerBelowTeam(int32_t newOwnerId);
  bool IsLocalPlayerAvatar() const;

  // Reached through the current world; null or 0 without one.
  COctree* GetOctree() const;
  int32_t GetNetworkMode() const;
  void* GetResource(int resourceIndex) const;

  int32_t iObjectId = 0;
  uint8_t uByte4 = 0;
  int32_t iOwnerId = -1;
  uint32_t uWord = 0;  // free for subclasses (a player keeps a float timer here)
  uint32_t uFlags = 0;
  uint8_t uByte14 = 0;

private:
  void* pOwnedBlock = nullptr;
};
