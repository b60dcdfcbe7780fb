#pragma once
// GameType 1: a senator to protect. His side (his team and the teams his
// challenge record lists as allies) wins once every hostile team is out
// while he stands, and loses when he falls; a meter shows his health.
// GameType 2: the player's team wins once the minotaur's team (team 3) is
// out, and loses when it falls first.
#include "game/match/RootGameLogic.h"

class CSarvokTeamSettings;
class CSessionManager;
class CUIPowerMeter;
class TeamRoster;

class CSenatorGameLogic : public CRootGameLogic {
public:
  static constexpr int kSenatorTeamAIType = 2;
  static constexpr int kMeterTeam = 3;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CSenatorGameLogic"; }

  // The last roster entry from index 2 on whose challenge team has the
  // senator's team AI; 0 when there is none.
  static int FindSenatorTeam(const TeamRoster& roster);
  // The meter's fill for the senator's team (team 3) now: his health
  // fraction; 0 without him or with a zero damage limit.
  static float SenatorHealth(CSessionManager& session);

  CUIPowerMeter* pMeter = nullptr;  // owned by the layer stack
};

// The senator rule on a session with the senator's team index and record;
// true when it decided, false when the match goes on. A missing record
// decides without results. Without a senator's team (index 0: no challenge
// team has his team AI) the match is one of plain elimination.
bool DecideForSenator(CSessionManager& session, int senatorTeam, const CSarvokTeamSettings* senatorRecord);

class CMinotaurGameLogic : public CRootGameLogic {
public:
  static constexpr int kMinotaurTeam = 3;
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CMinotaurGameLogic"; }
};

// The minotaur rule without the world checks; true when it decided, false
// when the match goes on (the base rule's turn).
bool DecideForMinotaur(CSessionManager& session);
