/*
 * Turns the player's entries into a saved team record. OnAdded lays out the buttons, the name
 * field, the difficulty pair and the first banner; Update then acts on the one activated id the
 * manager reports. iFlag is the banner number shared by the arrows, BuildFlagSprite and the
 * founded record. Accept cuts the name to its stored length, refuses an empty or taken one, and
 * opens the map only if FoundTeam returns a team.
 */
#include "screens/frontend/NewTeamScreen.h"

#include <cstdio>
#include <cstring>

#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "screens/season/MapScreen.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

// The match difficulty is already written when SetTeam returns null; no record is filled or saved
// in that case.
CSarvokTeamSettings* FoundTeam(CSarvokWorld& w, const std::string& name, bool hard, int flag) {
  w.matchSettings.uDifficulty = hard ? 1 : 0;
  CSarvokTeamSettings* team = w.roster.SetTeam(TeamRoster::kPlayerTeam, new CSarvokTeamSettings);
  if (!team) return nullptr;
  TeamRecord& r = team->record;
  const std::string stored = CNewTeamScreen::StoredName(name);
  // Zeroing the whole array gives the name its terminator, as the copy brings none: a 24-character
  // name fills bytes 0 to 23 and byte 24 stays zero.
  std::memset(r.szTeamName, 0, sizeof(r.szTeamName));
  std::memcpy(r.szTeamName, stored.data(), stored.size());
  r.uDifficulty = hard ? 1 : 0;
  r.iCash = hard ? 2600 : 5000;
  r.iFlag = flag;
  ScreenKit::SaveTeam(&w);
  return team;
}

CNewTeamScreen::CNewTeamScreen() = default;

// The manager's difficulty buttons use sprites found in pDifficultySet. Members of this class are
// destroyed before inherited ones, so without these resets the set would go while the buttons
// still exist.
CNewTeamScreen::~CNewTeamScreen() {
  pManager.reset();
  pDifficultySet.reset();
}

void CNewTeamScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Accept", kAccept, -1, Downclick(), AltRollover());
  AddButton(m, s, "Back", kBack, -1, AltDownclick(), AltRollover());
  AddButton(m, s, "LeftButton", kLeft, -1, SpecialDownclick(), 0);
  AddButton(m, s, "RightButton", kRight, -1, SpecialDownclick(), 0);

  CSarvokFonts* fonts = Fonts();
  pName = new CUITextField(kName, fonts ? fonts->pBold14 : nullptr, fonts ? fonts->pCursor14 : nullptr, 225, 135,
                           412, 154, false);
  pName->SetFinishOnEnter();
  pName->SetEnabled(true);
  pName->iAlignment = 1;
  pName->bKeepCaretInView = 1;
  pName->bShiftCase = 1;
  m->AddElement(pName);
  pName->SetState(UIElementState::On);

  pDifficulty = new CUIButtonGroup;
  pDifficultySet = std::make_unique<CUISpriteSet>();
  pDifficultySet->Load(kDifficultyFile);
  if (CSpriteAnimPlayer* p = FindLayoutSprite(pDifficultySet.get(), "Easy")) {
    auto* b = new CUIButton(kEasyId, p, 202, 327, -1, Downclick(), 0, 0, false, false);
    b->SetText("Your sarvoks cannot be permanently killed.");
    pDifficulty->AddElement(b);
  }
  if (CSpriteAnimPlayer* p = FindLayoutSprite(pDifficultySet.get(), "Hard")) {
    auto* b = new CUIButton(kHardId, p, 322, 327, -1, Downclick(), 0, 0, false, false);
    b->SetText("Killing blows destroy your sarvok, but with a chance to resurrect at the end.");
    pDifficulty->AddElement(b);
  }
  pDifficulty->SelectOnly(kHardId);
  pDifficulty->MakeRadio();
  m->AddElement(pDifficulty);
  iFlag = 0;
  BuildFlagSprite();
}

void CNewTeamScreen::BuildFlagSprite() {
  // The old banner goes first, since the new one takes the same id. If the layout has no sprite of
  // that name, no banner is shown.
  pManager->RemoveById(kFlagId);
  char name[32];
  std::snprintf(name, sizeof(name), "PlayerFlag%d", static_cast<int>(iFlag));
  if (CSpriteAnimPlayer* p = ScreenKit::FindLayoutSprite(pSpriteSet.get(), name))
    pManager->AddElement(new CUISprite(kFlagId, p, 268, 216));
}

void CNewTeamScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  switch (pManager->GetActivatedId()) {
    case kAccept: {
      pManager->SetStateById(kAccept, UIElementState::OffHovered);
      CSarvokWorld* w = ScreenKit::World();
      // The name is checked as it will be saved: a longer one that matches
      // a saved team in its first 24 characters is the same team.
      const std::string name = StoredName(pName ? pName->GetCaretLineText() : std::string());
      if (!w || name.empty() || w->FindSavedTeam(name.c_str()) != -1) {
        ScreenKit::PlayRefusal();
        break;
      }
      // The cast keeps the low byte, which turns the button ids into 0 and 1: kEasyId 200 + 56 =
      // 256 gives 0, kHardId 201 + 56 = 257 gives 1.
      const uint8_t difficulty = static_cast<uint8_t>(pDifficulty->GetActivatedId() + 56);
      if (!FoundTeam(*w, name, difficulty != 0, iFlag)) break;
      w->matchSettings.uDifficulty = difficulty;
      ScreenKit::Replace(this, new CMapScreen, false);
      break;
    }
    case kBack:
      ScreenKit::Replace(this, new CContinueSavedSeasonScreen, false);
      break;
    case kLeft:
      pManager->SetStateById(kLeft, UIElementState::OffHovered);
      // Adding kFlagCount before taking one away keeps the remainder from going negative: banner 0
      // goes to (0 + 9 - 1) % 9 = 8.
      iFlag = (iFlag + kFlagCount - 1) % kFlagCount;
      BuildFlagSprite();
      break;
    case kRight:
      pManager->SetStateById(kRight, UIElementState::OffHovered);
      iFlag = (iFlag + 1) % kFlagCount;
      BuildFlagSprite();
      break;
    default:
      break;
  }
}
