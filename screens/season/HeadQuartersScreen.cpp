/*
 * Builds the hub's buttons from the layout and turns an activated one into a screen change, the
 * error animation or nothing. OnAdded gives the buttons the ids that Update later gets back from
 * the manager, and keeps the hidden error sprite that ShowError starts. Update reads the live
 * fighters, the cash and the save-team flag before it looks at the buttons, so the cases share one
 * set of conditions. Without a world or a player team it ignores the buttons.
 */
#include "screens/season/HeadQuartersScreen.h"

#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "game/match/SarvokWorld.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/EquipTeamScreen.h"
#include "screens/season/MapScreen.h"
#include "screens/season/SellSarvoksScreen.h"
#include "screens/season/TrainingScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

void CHeadQuartersScreen::OnAdded(bool) {
  using namespace ScreenKit;
  SetFreeCursor();
  pSpriteSet->Load(kLayoutFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Button_Continue", kContinue, 'P', Downclick(), AltRollover());
  AddButton(m, s, "Button_Back", kBack, 'X', AltDownclick(), AltRollover());
  AddButton(m, s, "Button_BuySlaves", kBuy, 'M', Downclick(), Rollover());
  AddButton(m, s, "Button_Equip", kEquip, 'B', Downclick(), Rollover());
  AddButton(m, s, "Button_Train", kTrain, 'D', Downclick(), Rollover());
  AddButton(m, s, "Button_SellSarvoks", kSell, 'S', Downclick(), Rollover());
  AddButton(m, s, "Button_Armory", kArmory, 'A', Downclick(), Rollover());
  pError = AddSprite(m, s, "Error", kError);
  // Hidden until ShowError starts it. The pointer can be null, which is why both users check it.
  if (pError) pError->pPlayer->bVisible = 0;
  StartMenuMusic();
}

void CHeadQuartersScreen::ShowError() {
  if (!pError) return;
  pError->pPlayer->bVisible = 1;
  pError->pPlayer->bLoop = 0;
  pError->pPlayer->bPlaying = 1;
  // The rewind makes a second refusal play from the start, even when the first has not finished.
  pError->pPlayer->SetFrame(0);
}

bool CHeadQuartersScreen::TakeDebugChord() {
  if (!g_bGameDebugging) return false;
  // Both keys are asked every time, so that each poll clears both.
  const bool q = (plat::GetAsyncKeyState('Q') & plat::kKeyPressedBit) != 0;
  const bool w = (plat::GetAsyncKeyState('W') & plat::kKeyPressedBit) != 0;
  // A Q seen without W is used up by that poll, so both presses must fall between the same two
  // polls. Control is tested as held at this moment.
  if (!q || !w || !plat::IsKeyDownNoQuery(plat::VKey::Control)) return false;
  ScreenKit::Replace(this, new CWinScreen(true), true);
  return true;
}

void CHeadQuartersScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  // The screen may be dead after the base update; a dead one must not start another replacement.
  if (IsDead()) return;
  if (TakeDebugChord()) return;
  CSarvokWorld* w = ScreenKit::World();
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!w || !team) return;
  const bool noFighters = team->record.uLiveFighters == 0;
  const bool inDebt = team->record.iCash < 0;
  const bool saveTeam = (w->matchSettings.uFlags & MatchFlags::SaveTeam) != 0;
  const int id = pManager->GetActivatedId();
  switch (id) {
    case kContinue:
      // Continue can leave this screen in place, so its button is set back before the conditions
      // are tested. The empty team comes first: with no fighters and a debt the error shows, with
      // fighters and cash -1 the screen stays without it, and cash 0 passes.
      pManager->SetStateById(kContinue, UIElementState::OffHovered);
      if (noFighters) {
        ShowError();
      } else if (inDebt) {
      } else if (saveTeam) {
        ScreenKit::Replace(this, new CSelectTeamScreen, true);
      } else {
        // Nothing would take this screen's place, and an empty stack ends
        // the program: the headquarters stays.
        DebugPrintf("HeadQuarters: no team selection outside a saved season; staying.\n");
      }
      break;
    case kBack:
      ScreenKit::Replace(this, new CMapScreen, false);
      break;
    case kBuy:
      ScreenKit::Replace(this, new CBuySlavesScreen, false);
      break;
    case kTrain:
      pManager->SetStateById(kTrain, UIElementState::OffHovered);
      // Without the save-team flag training does nothing, not even show the error for an empty
      // team.
      if (!saveTeam) break;
      if (noFighters)
        ShowError();
      else
        ScreenKit::Replace(this, new CDistributeSkillPoints, false);
      break;
    case kArmory:
    case kEquip:
      // Both buttons share the same refusals and differ in the state they return to and the screen
      // they open. A debt leaves the switch without the error sprite.
      pManager->SetStateById(id, id == kArmory ? UIElementState::Off : UIElementState::OffHovered);
      if (noFighters)
        ShowError();
      else if (inDebt)
        break;
      else if (id == kArmory)
        ScreenKit::Replace(this, new CArmoryScreen(0, false), true);
      else
        ScreenKit::Replace(this, new CEquipTeamScreen(0), false);
      break;
    case kSell:
      pManager->SetStateById(kSell, UIElementState::Off);
      ScreenKit::Replace(this, new CSellSarvoksScreen, false);
      break;
    default:
      break;
  }
}
