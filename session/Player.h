#pragma once
// A participant of the session (object type 2), here or at a remote
// machine: its name, its team (its owner), its peer's connection, the
// objects it controls (its avatars, one of them current) and the state the
// per-player network updates need.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"
#include "session/transport/UpdateRounds.h"
#include "world/GameObject.h"
#include "world/interfaces/ResourceContainer.h"

class CTeam;
struct RadarViewSphere;
struct SessionMessageView;

class CPlayer : public CGameObject, public CResourceContainer {
public:
  static constexpr int kObjectType = 2;
  static constexpr int32_t kNoConnection = -2;
  static constexpr float kDisconnectSeconds = 30.0f;
  static constexpr float kViewSphereRadius = 200.0f;
  // Input actions the player acts on before its avatar sees them.
  static constexpr int32_t kActionPreviousAvatar = 10;
  static constexpr int32_t kActionNextAvatar = 11;
  static constexpr int32_t kActionToggleRadar = 14;
  // Avatar types of a request.
  static constexpr uint32_t kAvatarVehicle = 4;
  static constexpr uint32_t kAvatarCreature = 5;

  CPlayer();
  // Leaves the session's and the team's player lists.
  ~CPlayer() override;

  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  GameMessage* MakeStateMessage(bool full) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override;

  // The object for an avatar request, at a free start position of the
  // team, owned by this player; null when none can be made.
  virtual CGameObject* CreateAvatar(const SessionMessageView& request);
  // Where the world is the authority: creates the avatar and answers the
  // sender with the new avatar or a refusal.
  virtual void RequestAvatar(int32_t senderConnection, const SessionMessageView& request);
  // A server's unreliable update round to this remote player.
  virtual void SendUpdates(float seconds);
  // A client's view position and its avatar's control message, to the
  // server.
  virtual void SendClientUpdate();
  virtual void Destroy();
  virtual void SendAvatarRequest(uint32_t parameter, uint32_t type);
  virtual void OnAvatarRefused(uint16_t reason);

  // Name (31 characters kept), team as owner, connection and rate; the
  // allowed update rate follows the rate setting.
  void Setup(const char* name, int32_t teamId, int32_t connectionId, uint32_t rateSetting);
  void SetUpdateRate(uint32_t bytesPerSecond, float baseInterval, int32_t levels);
  bool ApplyState(const SessionMessageView& state);
  void Disconnect();
  // Sets ready; on a server the player's connection is no longer
  // suspended.
  void OnClientReady();
  // On a server at a join: the full state of every object created for all,
  // in ascending ID order, to this player's connection, reliable.
  void SendReliableState();

  void AddControlledObject(int32_t objectId);
  // Drops the first entry of the ID and clears the object's compact-control
  // flag; the current index stays inside the list.
  void RemoveControlledObject(int32_t objectId);
  void SelectNextAvatar();
  void SelectPreviousAvatar();
  CGameObject* GetControlledObject(size_t n) const;
  CGameObject* GetCurrentAvatar() const;
  // 0 for an empty list.
  int32_t GetCurrentAvatarId() const;
  void SendSwitchAvatar();
  // Appends the sphere around the current avatar, when it is a bounded
  // object and there is room; answers the number of spheres written.
  int AddViewSphere(RadarViewSphere* spheres, int room) const;
  CTeam* GetTeam() const;

  int32_t iConnectionId = 0;
  uint8_t bReady = 0;
  // A player left out of every send to all peers.
  uint8_t bNoBroadcast = 0;
  uint32_t uRateSetting = 0;
  // The server's update rounds to this player and the client's update
  // timer.
  CUpdateRounds rounds;
  TVector3 vViewPosition{0, 0, 0};
  int32_t iCurrentIndex = -1;
  std::string sName;
  int32_t iAddedCount = 0;
  int32_t iRemovedCount = 0;
  uint8_t bDisconnected = 0;
  float fDisconnectTimer = 0.0f;
  std::vector<int32_t> viControlledObjects;
  uint8_t bAvatarRequestPending = 0;

private:
  void OnNewAvatar(int32_t objectId);
  void OnSwitchAvatar(int32_t objectId);
  void DestroyAvatar(int32_t objectId);
  void LeaveLists();

  std::vector<int32_t> viStateIds;  // reused by every full-state send
};

// An object a player's avatar request makes: it is placed at the start
// position with the request's parameter (the vehicle type, the creature's
// spawn parameter). The world objects implement it.
struct TeamStartPosition;
class CAvatarSpawn {
public:
  virtual ~CAvatarSpawn() = default;
  virtual void SpawnAvatar(const TeamStartPosition& at, uint32_t parameter) = 0;
};
