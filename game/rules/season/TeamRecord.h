#pragma once
// A team of the season: ten fighter slots, name, cash, season counters,
// league and next challenge, in one plain 1747-byte record so that the whole
// team is saved, loaded, copied and sent as one block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "game/rules/season/FighterRecord.h"

struct LevelTeamInfo;
class TeamRoster;

enum MatchResult : uint8_t { kResultNone = 0, kResultWon = 3, kResultLost = 4, kResultDraw = 5 };

struct TeamRecord {
  static constexpr size_t kStoredSize = 1747;
  static constexpr int kFighterSlots = 10;
  static constexpr int kNameSize = 25;
  static constexpr size_t kDeletedOffset = 1742;
  static constexpr size_t kChecksumOffset = 1743;
  static constexpr size_t kNameOffset = 1682;

  // The defaults of InitTeamRecord, checksum 0.
  TeamRecord();
  // Every field but the fighters and the checksum to its default.
  void InitFields();

  void Write(CByteWriter& w) const;
  // False when fewer than 1747 bytes remain. Reads the bytes as they are;
  // call Sanitize for a record from outside input.
  bool Read(CByteReader& r);
  std::vector<uint8_t> ToBytes() const;
  // Counts, worn fields, body models, league and next challenge into their
  // legal ranges; names terminated.
  void Sanitize();

  // CRC-32 from 0 over the stored bytes with the checksum field as 0; the
  // deleted byte and every padding byte count.
  uint32_t ComputeChecksum() const;
  static uint32_t ComputeChecksum(const uint8_t* storedBytes);

  // After a match: a win moves on one challenge and past a set's last
  // challenge to the next league; the result goes into the counters. True
  // when the step completed a league for the first time.
  bool AdvanceSeason();

  std::string GetName() const { return std::string(szTeamName); }
  void SetName(const char* name);  // at most 25 characters kept

  FighterRecord fighters[kFighterSlots];
  uint8_t uLiveFighters;
  uint8_t uSlotsUsed;
  char szTeamName[kNameSize + 1];  // the extra byte keeps a 25-character name terminated
  int32_t iCash;
  int32_t iFlag;
  uint16_t uLastPrize;
  uint16_t uLeagueWins;
  uint16_t uTotalWins;
  uint16_t uLeagueLosses;
  uint16_t uTotalLosses;
  uint16_t uLeagueDraws;
  uint16_t uTotalDraws;
  uint8_t uLastResult;
  uint8_t uDifficulty;  // 0 easy, 1 hard
  uint8_t uLeaguesCompleted;
  int32_t iMatchesPlayed;
  uint8_t uLeague;
  uint8_t uNextChallenge;
  int32_t iReserved;
  uint8_t uDeleted;
  uint32_t uChecksum;
};

// The defaults: ten default fighters, "Unnamed", 1500 gold, hard, the rest 0.
// The checksum is left as it was.
void InitTeamRecord(TeamRecord& record);

class CSarvokTeamSettings {
public:
  static constexpr int kStartingCash = 1500;

  CSarvokTeamSettings();
  CSarvokTeamSettings(const CSarvokTeamSettings& other) = default;
  CSarvokTeamSettings& operator=(const CSarvokTeamSettings& other) = default;
  virtual ~CSarvokTeamSettings() = default;
  void CopyFrom(const CSarvokTeamSettings& other) { *this = other; }

  virtual void FreeFighterSlot(int slot);
  // The n-th live fighter, counted from slot 0; null outside the live count.
  virtual FighterRecord* GetNthFighter(int n);
  virtual FighterRecord* GetFighter(int slot);  // slots below slots used
  virtual FighterRecord* AddFighter(const FighterRecord& fighter);
  virtual int AddFighterIndex(const FighterRecord& fighter);
  virtual void RemoveFighter(int slot);

  // Allied with its own roster index; a challenge team with the match teams
  // of its alliance list; the player's team (or one without a link) with a
  // challenge team that is allied with roster index 1.
  bool IsAllied(int teamIndex) const;

  std::vector<int32_t> SelectedFighters;
  TeamRecord record;
  const LevelTeamInfo* pLevelTeam = nullptr;  // null for the player's team
  int iRosterIndex = -1;
  TeamRoster* pRoster = nullptr;  // set when the roster stores the team
};
