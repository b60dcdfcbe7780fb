#pragma once
// The session manager: always object 1 of the world. Holds the session's
// players and teams by ID; the local player joins through it.
#include <cstdint>
#include <vector>

#include "session/SessionSettings.h"
#include "world/GameObject.h"
#include "world/SessionService.h"

class CGameWorld;
class CPlayer;

class CSessionManager : public CGameObject, public CSessionService {
public:
  static constexpr int kObjectType = 1;
  static constexpr int32_t kObjectId = 1;
  CSessionManager();
  const char* GetName() const override;

  // (Re)creates the teams (the first named "Neutral") and enters the
  // waiting, paused or running state.
  void StartSession(SessionSettings settings);
  CPlayer* GetLocalPlayer() const;
  void SetLocalPlayerId(int32_t id) { iLocalPlayerId = id; }
  bool IsTeamId(int32_t objectId) const override;
  bool IsTeamObject(const CGameObject& object) const override;
  bool IsPlayerObject(const CGameObject& object) const override;
  CGameObject* GetLocalPlayerAvatar() const override;
  // Marks the player of the lost connection disconnected.
  void OnPlayerDisconnected(int32_t connectionId) override;

  enum class State { Idle, Waiting, Paused, Running };
  State GetState() const { return state; }
  const SessionSettings& GetSettings() const { return settings; }

  std::vector<int32_t> viPlayers;
  std::vector<int32_t> viTeams;
  int32_t iLocalPlayerId = -1;

private:
  SessionSettings settings;
  State state = State::Idle;
};

// The world's object 1 as the session manager, or null.
CSessionManager* GetSessionManager(const CGameWorld* world);
