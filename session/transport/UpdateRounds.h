#pragma once
// The unreliable object stream of a server to one remote player, and a
// client's own update to its server. A server sends a player, at an
// adaptive interval, rounds of object states that favour the objects that
// matter most to that player: a cycle is 2^levels rounds, round r sends the
// objects whose priority is at most base interval x 2^(lowest set bit of r),
// and round 0 sends everything. At the end of each cycle the interval is
// chosen so that a cycle's bytes, repeated, stay within the player's rate
// and its share of the server's rate.
//
// A player keeps one CUpdateRounds; what it needs of the player, the
// session and the objects comes through UpdateRoundPlayer and
// CUpdateRoundHost.
#include <cstdint>
#include <vector>

class CGameObject;
class CGameWorld;
struct GameMessage;

struct UpdateRoundPlayer {
  int32_t iPlayerId = -1;
  int32_t iConnectionKey = 0;
  bool bDisconnected = false;
  // The object the player currently steers; -1 or 0 for none.
  int32_t iCurrentAvatarId = -1;
};

class CUpdateRoundHost {
public:
  virtual ~CUpdateRoundHost() = default;
  // The short update (kind 4) of a controllable object, null for others.
  virtual GameMessage* MakeShortUpdate(CGameObject& object) = 0;
  // The control message (kind 5) of a controllable object, null for others.
  virtual GameMessage* MakeControlMessage(CGameObject& object) = 0;
  // Remote players sharing the server's rate: connected, with a key other
  // than 0, not the local player.
  virtual int ComputeUpdateShare() const = 0;
  // This machine's network byte rate setting (bytes per second).
  virtual float GetNetworkRate() const = 0;
};

class CUpdateRounds {
public:
  static constexpr float kClientUpdateInterval = 0.1f;
  static constexpr float kIntervalWarning = 0.5f;

  CUpdateRounds() { SetUpdateRate(5000, 0.1f, 5); }

  void SetUpdateRate(uint32_t bytesPerSecond, float baseInterval, int levels);

  // One step of the server's stream to the player; answers the number of
  // messages sent.
  int SendUpdates(float seconds, const UpdateRoundPlayer& player, CGameWorld& world, CUpdateRoundHost& host);
  // The priority bound of a round: base x 2^b for the lowest set bit b of
  // the round among the levels' bits, the largest float for none.
  float ThresholdForRound(int round) const;

  // The client's timer: true when an update is due this step.
  bool ClientUpdateDue(float seconds);
  // The view position, then the avatar's control message, to the server;
  // both unreliable and critical.
  static void SendClientUpdate(CGameWorld& world, int32_t playerId, CGameObject* avatar, CUpdateRoundHost& host);
  // 23 bytes to the player: the update count at 7, the current camera's
  // position at 11.
  static GameMessage* MakeViewPositionMessage(CGameWorld& world, int32_t playerId);

  float GetAllowedRate() const { return fAllowedRate; }
  float GetBaseInterval() const { return fBaseInterval; }
  int GetLevels() const { return iLevels; }
  float GetBytesThisCycle() const { return fBytesThisCycle; }
  float GetInterval() const { return fInterval; }
  float GetIntervalTimer() const { return fIntervalTimer; }
  int GetRound() const { return iRound; }
  float GetClientTimer() const { return fClientTimer; }

private:
  void EndCycle(CUpdateRoundHost& host);

  float fAllowedRate = 0.0f;
  float fBaseInterval = 0.1f;
  int iLevels = 5;
  float fBytesThisCycle = 0.0f;
  float fInterval = 0.1f;
  float fIntervalTimer = 0.0f;
  int iRound = 0;
  float fClientTimer = 0.0f;
  std::vector<int32_t> vIds;  // reused by every round
};
