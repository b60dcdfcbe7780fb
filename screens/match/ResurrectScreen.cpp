/*
 * Lets the player buy back fighters marked as killed, working on its own copy of the outcome.
 * RefillList builds the rows from the marks, Resurrect clears a mark against payment and rebuilds
 * the list, and Done removes whoever is still marked, leaves the match world, saves the team and
 * picks the next screen. The list vVictims ties each row to a member, so it has to be rebuilt
 * together with the rows.
 */
#include "screens/match/ResurrectScreen.h"

#include <cstdio>

#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/WinScreen.h"
#include "screens/season/MapScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

CResurrectScreen::CResurrectScreen(const MatchOutcome& o) : outcome(o) { outcome.pAudience = nullptr; }

CResurrectScreen::~CResurrectScreen() = default;

// Half the resale value, fraction included: a resale value of 301 costs 150.5 and is shown as
// 150g.
float CResurrectScreen::Cost(const FighterRecord& fighter) { return fighter.GetResaleValue() * 0.5f; }

// Goes from row to member to team index. With vVictims 0, 2 and SelectedFighters 5, 1, 3, row 1 is
// member 2 and so fighter 3. Null for no selection or a member beyond the selected fighters.
FighterRecord* CResurrectScreen::VictimFighter(int row) const {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!team || row < 0 || row >= static_cast<int>(vVictims.size())) return nullptr;
  const size_t member = static_cast<size_t>(vVictims[static_cast<size_t>(row)]);
  return member < team->SelectedFighters.size() ? team->GetNthFighter(team->SelectedFighters[member]) : nullptr;
}

void CResurrectScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  for (const char* f : {"data/sounds/ui/downclick.wav", "data/sounds/ui/rollover.wav",
                        "data/sounds/ui/special_downclick.wav"})
    Sound(f);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  CSpriteAnimPlayer* bgPlayer = FindLayoutSprite(s, "Background");
  int bw = 0, bh = 0;
  // Without the background art both sizes stay zero, and everything is placed from the centre of
  // the client area.
  if (bgPlayer) {
    bgPlayer->SetFrame(0);
    bw = bgPlayer->GetWidth(), bh = bgPlayer->GetHeight();
  }
  const int x = UIWorldInput::ClientWidth() / 2 - bw / 2, y = UIWorldInput::ClientHeight() / 2 - bh / 2;
  AddSprite(m, s, "Background", 0, x, y);
  AddButton(m, s, "Button_Done", kDone, -1, Downclick(), Rollover(), x, y);
  AddButton(m, s, "Button_Resurrect", kResurrect, -1, Downclick(), Rollover(), x, y);
  CSarvokFonts* fonts = Fonts();
  pList = new CUIListBox(-1, fonts ? fonts->pBold12 : nullptr, FindLayoutSprite(s, "highlight"), x + 240, y + 159,
                         x + 429, y + 298, 1, 4, 0);
  pList->Clear();
  m->AddElement(pList);
  CFont* white = GetFont("arial", 12, 0xFFFFFF, true);
  pCost = AddLabel(m, white, x + 358, y + 317, x + 429, y + 338, 1, 1);
  pCash = AddLabel(m, white, x + 242, y + 356, x + 313, y + 377, 1, 1);
  // The list has to be filled first, because the cost shown depends on the row it selects.
  RefillList();
  ShowCost();
  ShowCash();
}

void CResurrectScreen::ShowCash() {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  char text[32];
  std::snprintf(text, sizeof text, "%dg", team ? static_cast<int>(team->record.iCash) : 0);
  ScreenKit::SetLabel(pCash, text);
}

void CResurrectScreen::ShowCost() {
  // Cleared first, so the label stays blank when no fighter is selected.
  ScreenKit::SetLabel(pCost, nullptr);
  const FighterRecord* f = pList ? VictimFighter(pList->GetSelectedIndex()) : nullptr;
  if (!f) return;
  char text[32];
  std::snprintf(text, sizeof text, "%dg", static_cast<int>(Cost(*f)));
  ScreenKit::SetLabel(pCost, text);
}

void CResurrectScreen::RefillList() {
  // Read before the list is cleared, so the selection can be put back after the rows are rebuilt.
  const int selected = pList ? pList->GetSelectedIndex() : -1;
  vVictims.clear();
  if (!pList) return;
  pList->Clear();
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  for (size_t n = 0; team && n < outcome.vKilledByKillBlow.size(); ++n) {
    if (!outcome.vKilledByKillBlow[n]) continue;
    // Added before the lookup, since VictimFighter finds the member through this entry. A fighter
    // that cannot be found still gets an empty row, which keeps rows and vVictims in step.
    vVictims.push_back(static_cast<int>(n));
    const FighterRecord* f = VictimFighter(static_cast<int>(vVictims.size()) - 1);
    pList->AddRow(f ? f->szName : "");
  }
  const int rows = pList->GetRowCount();
  // Buying back the last of three rows leaves two, so selection 2 moves to 1. An empty list
  // selects -1.
  pList->Select(rows == 0 ? -1 : (selected >= rows ? rows - 1 : selected), true);
}

void CResurrectScreen::Resurrect() {
  pManager->SetStateById(kResurrect, UIElementState::OffHovered);
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  const int row = pList ? pList->GetSelectedIndex() : -1;
  const FighterRecord* f = VictimFighter(row);
  // Cash is compared with the cost in whole gold. At a cost of 150.5, cash of 150 is enough, and
  // the subtraction gives -0.5, which is cut to 0.
  if (!team || !f || team->record.iCash < static_cast<int>(Cost(*f))) {
    ScreenKit::PlayRefusal();
    return;
  }
  // The mark must be cleared before RefillList, which empties vVictims and builds the new rows
  // from the marks.
  outcome.vKilledByKillBlow[static_cast<size_t>(vVictims[static_cast<size_t>(row)])] = 0;
  team->record.iCash = static_cast<int32_t>(static_cast<float>(team->record.iCash) - Cost(*f));
  ShowCash();
  RefillList();
  ShowCost();
}

void CResurrectScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  UIWorldInput::SetModal();
  // Repeated every step so that the cost follows the selected row.
  ShowCost();
  const int id = pManager->GetActivatedId();
  if (id == kResurrect) {
    Resurrect();
  } else if (id == kDone) {
    pManager->SetStateById(kDone, UIElementState::OffHovered);
    CSarvokWorld* w = ScreenKit::World();
    CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
    if (!w || !team) return;
    // Whoever was not bought back leaves the team here, ahead of the save, so the saved team no
    // longer holds them.
    RemoveKillBlowVictims(outcome, team);
    LeaveMatchWorld(this);
    ScreenKit::SaveTeam(w);
    const TeamRecord& rec = team->record;
    // Short of challenge 8, a team without live fighters plays on with at least 1000 gold; with
    // 999 the season is lost.
    if (rec.uNextChallenge == 8)
      w->PushLayer(new CWinScreen(true));
    else if (rec.uLiveFighters > 0 || rec.iCash > 999)
      w->PushLayer(new CMapScreen);
    else
      w->PushLayer(new CWinScreen(false));
  }
}
