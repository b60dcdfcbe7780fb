#pragma once
// What the team AIs need to know about the teams of the match: each team
// number's AI, its flags (avoided by everyone, truce with the player's
// team), its alliances, the match's fighters and whether the level's
// opening camera is still flying. The game's teams fill it as they enter
// the world (the headless match runner fills it itself); without entries
// every team stands alone and nobody is avoided.
#include <cstdint>
#include <vector>

class CGameWorld;
class CSarvokAvatar;
class CTeamAI;
struct LevelTeamInfo;

struct TeamAISlot {
  CTeamAI* pAI = nullptr;  // not owned: the team owns its AI
  bool bAvoidTeam = false;
  bool bPlayerTruce = false;
  std::vector<int> viAlliances;  // team numbers
};

class CTeamAIDirectory {
public:
  // Grows the table to hold the team number (negative numbers refused).
  TeamAISlot* GetSlot(int teamNumber);
  const TeamAISlot* FindSlot(int teamNumber) const;
  // A team entering the world: its AI (null: none) and, from the
  // challenge's record (null: none), its avoid and truce flags and its
  // alliances.
  void EnterTeam(int teamNumber, CTeamAI* ai, const LevelTeamInfo* info);
  // A team leaving: its AI is no longer reachable.
  void LeaveTeam(int teamNumber);
  void Clear();

  // Team numbers 0 to GetRosterSize() - 1: the session's teams, or more
  // when entries were made beyond them.
  int GetRosterSize() const;
  CTeamAI* GetTeamAI(int teamNumber) const;
  bool IsAvoided(int teamNumber) const;
  bool HasPlayerTruce(int teamNumber) const;
  // The roster entry of team says other is allied: the same team, one of
  // its alliances, or for the player's team a team that names it.
  bool IsAllied(int team, int other) const;
  const std::vector<int>* GetAlliances(int teamNumber) const;

  // The match's fighters (every team's members in team order unless the
  // match gives its own list). out is emptied first and keeps its storage.
  void CollectFighters(std::vector<CSarvokAvatar*>& out) const;
  bool IsOpeningCameraRunning() const;

  // The match's own answers; null keeps the defaults.
  bool (*pfnOpeningCameraRunning)(CGameWorld* world) = nullptr;
  void (*pfnCollectFighters)(std::vector<CSarvokAvatar*>& out) = nullptr;

private:
  std::vector<TeamAISlot> vSlots;
};

CTeamAIDirectory& GetTeamAIDirectory();
