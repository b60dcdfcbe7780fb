#pragma once
// The session manager (object 1) as the world and its objects see it. The
// session layer implements it; the world finds it by looking up object 1.
#include <cstdint>
#include <vector>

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
  // On a server: the connections a send to every peer goes to (the
  // players that are connected, remote and not left out of broadcasts).
  // False leaves the choice to the transport, which sends to every
  // connection it holds.
  virtual bool CollectBroadcastKeys(std::vector<int32_t>& keys) const {
    (void)keys;
    return false;
  }
  // The connection key of a player object; -2 when it has none.
  virtual int32_t GetPlayerConnectionKey(const CGameObject& player) const {
    (void)player;
    return -2;
  }
};
