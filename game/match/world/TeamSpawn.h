#pragma once
// The team spawn: every fighter of every team of the match at its team's
// start positions. The world decides who is spawned where; the fighters'
// owner makes each creature through the maker it registers (the body, its
// record, its visuals and its control AI are theirs).
#include <cstdint>

class CGameObject;
class CSarvokOpponentInfo;
class CSarvokTeamSettings;
class CTeam;
struct FighterRecord;
struct TeamStartPosition;

struct FighterSpawnRequest {
  int iTeamIndex = 0;
  int iFighterSlot = 0;
  const FighterRecord* pRecord = nullptr;
  // The challenge's opponent record of the slot (teams from 2 on), or null:
  // then opponent type 0, a control AI, tether and reaction -1.
  const CSarvokOpponentInfo* pOpponent = nullptr;
  const TeamStartPosition* pStart = nullptr;
  CTeam* pTeam = nullptr;
};

struct TeamSpawnHooks {
  // A new fighter (not yet in the world) for the request, or null.
  CGameObject* (*pfnMakeFighter)(const FighterSpawnRequest& request) = nullptr;
  // The script library's route entry for the difficulty (0 to 2).
  void (*pfnPickRoute)(int difficulty) = nullptr;
};

TeamSpawnHooks& GetTeamSpawnHooks();
