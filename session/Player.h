#pragma once
// A player of the session (object type 2): its peer connection, the objects
// it controls and the one it currently drives.
#include <cstdint>
#include <vector>

#include "world/GameObject.h"

class CPlayer : public CGameObject {
public:
  static constexpr int kObjectType = 2;
  static constexpr int32_t kNoConnection = -2;
  CPlayer();
  const char* GetName() const override;

  // Drops the object from the controlled list and clears its
  // player-controlled flag.
  void RemoveControlledObject(int32_t objectId);
  void AddControlledObject(int32_t objectId);
  // The object it currently controls, or null.
  CGameObject* GetCurrentAvatar() const;

  int32_t iConnectionId = kNoConnection;
  uint8_t bExcludeFromBroadcast = 0;
  uint8_t bDisconnected = 0;
  int32_t iCurrentAvatarId = -1;
  std::vector<int32_t> viControlledObjects;
};
