#pragma once
// The saved teams of data/teams.dat (at most ten) with a summary of the
// selected one: continue its season, found a new team, delete one after a
// yes/no question, or go back to the main menu.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CUIListBox;
class CUITextField;

struct SavedTeamSummary {
  int32_t iRecord = -1;
  uint32_t uComputedChecksum = 0;
  uint32_t uStoredChecksum = 0;
  char szName[25] = {};
  int32_t iLeague = 0;
  int32_t iWins = 0;
  int32_t iLosses = 0;
  int32_t iRounds = 0;
  int32_t iCash = 0;
  int32_t iLiveFighters = 0;
  int32_t iNextChallenge = 0;
  uint8_t bGameOver = 0;
  int32_t iDifficulty = 0;
};

class CContinueSavedSeasonScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/ContinueSavedSeason/continuesavedseason.bin";
  static constexpr int kMaxTeams = 10;
  enum : int { kAccept = 1, kBack = 2, kCreateTeam = 3, kDeleteTeam = 4, kList = 6, kSummary = 7 };

  CContinueSavedSeasonScreen();
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CContinueSavedSeasonScreen"; }

  void ReadSavedTeamSummaries();
  // The summary text of one row.
  static void FormatSummary(const SavedTeamSummary& s, char* out, size_t size);

  CUIListBox* pList = nullptr;
  CUITextField* pSummary = nullptr;
  uint8_t bConfirmDelete = 0;
  int32_t iTeamCount = 0;
  SavedTeamSummary aSummaries[kMaxTeams];
  int32_t iLastSummarised = -1;
};
