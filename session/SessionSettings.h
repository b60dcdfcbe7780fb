#pragma once
// The parameters of one session, handed by value to StartSession.
#include <cstdint>
#include <string>

struct SessionSettings {
  int32_t iTeamCount = 0;
  int32_t iMaxPlayers = 0;
  bool bAcceptingJoins = false;
  bool bAutoTeam = false;
  bool bPasswordRequired = false;
  std::string sName;
  std::string sPassword;
  bool bStartPaused = false;
  bool bStartWaiting = false;
};
