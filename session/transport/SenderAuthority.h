#pragma once
// What a server knows of each connection's player, asked before a message
// from a client reaches the world. The session layer implements it; a
// server without one accepts from clients only what needs no player (the
// join request and text lines).
#include <cstdint>

class CSenderAuthority {
public:
  virtual ~CSenderAuthority() = default;
  // True when the player object with that ID belongs to the connection.
  virtual bool IsPlayerOf(int32_t connectionKey, int32_t playerId) const = 0;
  // True when the connection's player controls the object.
  virtual bool ControlsObject(int32_t connectionKey, int32_t objectId) const = 0;
  virtual bool IsPlayerObject(int32_t objectId) const = 0;
  virtual bool IsTeamObject(int32_t objectId) const = 0;
};
