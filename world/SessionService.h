#pragma once
// The session manager (object 1) as the world and its objects see it. The
// session layer implements it; the world finds it by looking up object 1.
#include <cstdint>

class CGameObject;

class CSessionService {
public:
  virtual ~CSessionService() = default;
  // True when the ID is one of the session's team IDs.
  virtual bool IsTeamId(int32_t objectId) const = 0;
  virtual bool IsTeamObject(const CGameObject& object) const = 0;
  virtual bool IsPlayerObject(const CGameObject& object) const = 0;
  // The local player's current avatar, or null.
  virtual CGameObject* GetLocalPlayerAvatar() const = 0;
  virtual void OnPlayerDisconnected(int32_t connectionId) = 0;
};
