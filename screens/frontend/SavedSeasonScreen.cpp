/*
 * Lists the saved teams and loads, deletes or leaves for a new one. ReadSavedTeamSummaries fills
 * aSummaries and the list together, so list row i always belongs to aSummaries[i], and the entry's
 * iRecord leads back to the file. Update first finishes a confirmed deletion, then refreshes the
 * summary if the selection changed, then handles the buttons. Deleting takes two passes: the
 * button opens a dialog, and a later update acts on bConfirmDelete.
 */
#include "screens/frontend/SavedSeasonScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/match/SarvokWorld.h"
#include "game/rules/season/TeamsFile.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/frontend/WinScreen.h"
#include "screens/season/MapScreen.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {
const char* const kLeagueNames[3] = {"Pit", "Morocco", "Quarn"};

// iNextChallenge counts from 0, so 7 is the eighth challenge still to be played and 8 means the
// last league is finished.
bool SeasonWon(const SavedTeamSummary& s) { return s.iLeague == 2 && s.iNextChallenge > 7; }
}  // namespace

CContinueSavedSeasonScreen::CContinueSavedSeasonScreen() {
  for (SavedTeamSummary& s : aSummaries) {
    s.iRecord = -1;
    s.bGameOver = 0;
  }
}

void CContinueSavedSeasonScreen::ReadSavedTeamSummaries() {
  for (SavedTeamSummary& s : aSummaries) {
    s = SavedTeamSummary();
  }
  // Takes away row 0 as many times as there can be rows, since this method adds at most kMaxTeams.
  if (pList)
    for (int i = 0; i < kMaxTeams; ++i) pList->RemoveRow(0);
  CSarvokWorld* w = ScreenKit::World();
  const std::string file = w ? w->sTeamsFile : std::string(kTeamsFileName);
  int filled = 0;
  for (const SavedTeamEntry& e : ListSavedTeams(file.c_str())) {
    if (filled >= kMaxTeams) break;
    // Skipped entries make rows and records differ: if record 1 of 0, 1 and 2 is deleted, row 1
    // holds record 2. Use iRecord, not the row, to load or delete.
    if (e.bDeleted) continue;
    SavedTeamSummary& s = aSummaries[filled++];
    const TeamRecord& r = e.record;
    s.iRecord = e.iRecord;
    s.uComputedChecksum = e.uComputedChecksum;
    s.uStoredChecksum = e.uStoredChecksum;
    // The last byte is left out of the copy and must still be zero from the reset above, as it
    // ends the name.
    std::memcpy(s.szName, r.szTeamName, sizeof(s.szName) - 1);
    s.iLeague = r.uLeague;
    s.iWins = static_cast<int16_t>(r.uLeagueWins);
    // Draws count as losses here: two losses and one draw show as 3.
    s.iLosses = static_cast<int16_t>(r.uLeagueLosses) + static_cast<int16_t>(r.uLeagueDraws);
    s.iRounds = static_cast<int16_t>(r.uTotalWins) + static_cast<int16_t>(r.uTotalLosses) +
                static_cast<int16_t>(r.uTotalDraws);
    s.iCash = r.iCash;
    s.iLiveFighters = r.uLiveFighters;
    s.iNextChallenge = r.uNextChallenge;
    s.iDifficulty = r.uDifficulty;
    // Both must hold: with no fighters left, 999 in cash ends the season and 1000 does not.
    s.bGameOver = s.iLiveFighters == 0 && s.iCash < 1000;
  }
  if (pList)
    for (int i = 0; i < filled; ++i) pList->AddRow(aSummaries[i].szName);
}

void CContinueSavedSeasonScreen::FormatSummary(const SavedTeamSummary& s, char* out, size_t size) {
  // On a mismatch none of the record's values are shown, as they may be damaged.
  if (s.uComputedChecksum != s.uStoredChecksum) {
    std::snprintf(out, size, "Checksum error, cannot load team.");
    return;
  }
  std::string text = s.iDifficulty ? "Difficulty: Hard\n" : "Difficulty: Easy\n";
  char line[128];
  std::snprintf(line, sizeof(line), "Players: %i\nCash: $%i\n\n", s.iLiveFighters, s.iCash);
  text += line;
  if (SeasonWon(s)) {
    text += "All levels completed.\n";
  } else {
    // A league number outside 0 to 2 is shown under the last name rather than read past the table.
    const char* league = s.iLeague >= 0 && s.iLeague < 3 ? kLeagueNames[s.iLeague] : kLeagueNames[2];
    std::snprintf(line, sizeof(line), "Stats for %s\nWin: %i  Loss: %i\nNext challenge: %i\n", league, s.iWins,
                  s.iLosses, s.iNextChallenge + 1);
    text += line;
  }
  std::snprintf(line, sizeof(line), "\nTotal Rounds: %i", s.iRounds);
  text += line;
  std::snprintf(out, size, "%s", text.c_str());
}

void CContinueSavedSeasonScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  bClear = 1;
  bConfirmDelete = 0;
  iLastSummarised = -1;
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Accept", kAccept, -1, Downclick(), AltRollover());
  AddButton(m, s, "Back", kBack, -1, AltDownclick(), AltRollover());
  AddButton(m, s, "CreateTeam", kCreateTeam, -1, AltDownclick(), AltRollover());
  AddButton(m, s, "DeleteTeam", kDeleteTeam, -1, Downclick(), AltRollover());
  CFont* font = Fonts() ? Fonts()->pBold14 : nullptr;
  pList = new CUIListBox(kList, font, FindLayoutSprite(s, "Highlight"), 127, 110, 291, 366, 5, 0, 0);
  pList->iAlignment = 1;
  pList->SetEnabled(false);
  m->AddElement(pList);
  pSummary = AddLabel(m, font, 350, 100, 505, 360, 10, 0, nullptr, kSummary);
  // The list must exist by now to receive its rows, and the selection and the count below depend
  // on them.
  ReadSavedTeamSummaries();
  pList->Select(0, true);
  iTeamCount = pList->GetRowCount();
  if (CSarvokWorld* w = World()) w->PreloadFighterMeshes();
}

void CContinueSavedSeasonScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  CSarvokWorld* w = ScreenKit::World();
  // The dialog was given the address of this flag, so this screen has to outlive it. Clearing it
  // first makes one answer delete one team.
  if (bConfirmDelete) {
    bConfirmDelete = 0;
    --iTeamCount;
    const int d = pList->GetSelectedIndex();
    if (w && d >= 0 && d < kMaxTeams) w->DeleteSavedTeam(aSummaries[d].iRecord);
    ReadSavedTeamSummaries();
    const int rows = pList->GetRowCount();
    if (rows > 0) {
      // Keeps the selection in place, or moves it up if the last row went: deleting row 2 of three
      // leaves two rows and selects row 1.
      pList->Select(d < rows ? d : rows - 1, true);
    } else {
      ScreenKit::SetLabel(pSummary, nullptr);
    }
    // The same row number may now stand for another team, so -1 forces the summary to be written
    // again.
    iLastSummarised = -1;
  }
  const int row = pList->GetSelectedIndex();
  // Guards both the list and aSummaries; the Accept branch relies on it before it uses row as an
  // index.
  const bool isRow = row >= 0 && row < pList->GetRowCount() && row < kMaxTeams;
  if (row != iLastSummarised) {
    iLastSummarised = row;
    if (isRow) {
      char text[512];
      FormatSummary(aSummaries[row], text, sizeof(text));
      ScreenKit::SetLabel(pSummary, text);
    }
  }
  switch (pManager->GetActivatedId()) {
    case kAccept: {
      pManager->SetStateById(kAccept, UIElementState::OffHovered);
      if (!isRow || !w || !w->LoadSavedTeam(aSummaries[row].iRecord)) break;
      const SavedTeamSummary& s = aSummaries[row];
      // Tested before bGameOver, so a finished season counts as won even with no fighters and
      // little cash.
      if (SeasonWon(s)) {
        ScreenKit::Replace(this, new CWinScreen(true), true);
      } else if (!s.bGameOver) {
        w->matchSettings.uDifficulty = 0;
        ScreenKit::Replace(this, new CMapScreen, false);
      } else {
        ScreenKit::Replace(this, new CWinScreen(false), true);
      }
      break;
    }
    case kBack:
      ScreenKit::Replace(this, new CMainScreen, false);
      break;
    case kCreateTeam:
      pManager->SetStateById(kCreateTeam, UIElementState::OffHovered);
      // Refuses a new team once the list holds kMaxTeams, since further teams would get no row.
      if (iTeamCount > kMaxTeams - 1)
        ScreenKit::PlayRefusal();
      else
        ScreenKit::Replace(this, new CNewTeamScreen, false);
      break;
    case kDeleteTeam:
      pManager->SetStateById(kDeleteTeam, UIElementState::OffHovered);
      if (pList->GetRowCount() > 0) {
        if (CGameWorld* gw = GetGameWorld()) gw->PushLayer(new CYesNoDialog(&bConfirmDelete, false, false));
      } else {
        ScreenKit::PlayRefusal();
      }
      break;
    default:
      break;
  }
}
