#pragma once
// data/teams.dat, the saved teams: a plain array of 1747-byte team records
// with no header; a record whose deleted byte is set is a free place for the
// next save. Every change rewrites the file through a temporary file and a
// rename, so a crash mid-save loses no team.
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/season/TeamRecord.h"

class TeamRoster;

inline constexpr const char* kTeamsFileName = "data/teams.dat";

// Saves and deletes of a file that another running game is writing are
// refused with a logged message.

// The number of the first live record with exactly this name, or -1.
int FindSavedTeam(const char* name, const char* file = kTeamsFileName);
// Saves over the live record of the same name (first 25 characters), else
// into the first deleted place, else after the last whole record. The
// stored checksum is that of the bytes written.
bool SaveTeam(const TeamRecord& team, const char* file = kTeamsFileName);
// Record n when it is whole, live and its checksum matches; its values are
// then brought into their legal ranges.
bool LoadSavedTeam(int n, TeamRecord& out, const char* file = kTeamsFileName);
// Marks record n deleted (its checksum is left, so it can never load).
bool DeleteSavedTeam(int n, const char* file = kTeamsFileName);

// At start: removes the temporaries that saves killed mid-write left beside
// the file (never those of a game still running); logs and answers how
// many went.
int RemoveInterruptedSaves(const char* file = kTeamsFileName);

// The same operations on roster slot 1: a loaded team replaces it.
bool SaveRosterTeam(TeamRoster& roster, const char* file = kTeamsFileName);
bool LoadSavedTeamIntoRoster(int n, TeamRoster& roster, const char* file = kTeamsFileName);

struct SavedTeamEntry {
  int iRecord = -1;
  TeamRecord record;  // sanitized
  bool bDeleted = false;
  bool bChecksumOk = false;
  uint32_t uStoredChecksum = 0;
  uint32_t uComputedChecksum = 0;
};
// Name of the cross-process lock that a save or delete holds on a file (by
// its absolute path), so two running games never write it at once.
std::string TeamsFileLockName(const char* file);

// Every whole record of the file in order, for the saved-season list.
std::vector<SavedTeamEntry> ListSavedTeams(const char* file = kTeamsFileName);
