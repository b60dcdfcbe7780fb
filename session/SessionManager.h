#pragma once
// The session manager: always object 1 of the world. Holds the session's
// players and teams by ID; the local player joins through it.
#include <cstdint>
#include <vector>

#include "world/GameObject.h"
#include "session/SessionSettings.h"

class CPlayer;

class CSessionManager : public CGameObject {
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
  bool IsTeamId(int32_t objectId) const;
  // Marks the player of the lost connection disconnected.
  void OnPlayerDisconnected(int32_t connectionId);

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
