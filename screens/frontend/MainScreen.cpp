/*
 * Builds the main menu and turns the activated button into the next screen or the end of the
 * program. OnAdded prepares display mode, cursor, layout and music, and Update then polls the
 * manager for an activated id. Every choice ends this layer, either by Kill or through Replace.
 */
#include "screens/frontend/MainScreen.h"

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/CreditsScreen.h"
#include "screens/frontend/OptionsScreen.h"
#include "screens/frontend/RulesScreen.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

void CMainScreen::OnAdded(bool) {
  ScreenKit::SetFrontEndDisplayMode();
  ScreenKit::SetFreeCursor();
  pSpriteSet->Load(kLayoutFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  using namespace ScreenKit;
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Exit", kExit, 'X', -1, Rollover());
  AddButton(m, s, "InstantAction", kInstantAction, 'I', Downclick(), Rollover());
  AddButton(m, s, "Options", kOptions, 'O', Downclick(), Rollover());
  AddButton(m, s, "Credits", kCredits, 'C', Downclick(), Rollover());
  AddButton(m, s, "Rules", kRules, 'R', Downclick(), Rollover());
  StartMenuMusic();
}

void CMainScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  // The base update may have ended this layer already, and going on could then open a second
  // screen.
  if (IsDead()) return;
  // Tested before the buttons, so no choice is acted on while the exit flag is set.
  if (ScreenKit::ExitsAtMainMenu()) {
    DebugPrintf("MainScreen: no display to use the menu with; the program ends.\n");
    Kill();
    if (CSarvokWorld* w = ScreenKit::World()) w->Quit();
    return;
  }
  switch (pManager->GetActivatedId()) {
    case kExit:
      Kill();
      if (CSarvokWorld* w = ScreenKit::World()) w->Quit();
      break;
    case kInstantAction:
      if (CSarvokWorld* w = ScreenKit::World()) {
        // The OR keeps flags that are already set. Both settings are written before the next
        // screen is created, so they are in place when it starts.
        w->matchSettings.uFlags = static_cast<uint16_t>(w->matchSettings.uFlags | MatchFlags::SaveTeam);
        w->matchSettings.uModeByte = 3;
      }
      ScreenKit::Replace(this, new CContinueSavedSeasonScreen, false);
      break;
    case kOptions:
      ScreenKit::Replace(this, new COptionsScreen, false);
      break;
    case kCredits:
      pManager->SetStateById(kCredits, UIElementState::OffHovered);
      ScreenKit::Replace(this, new CCreditsScreen, false);
      break;
    case kRules:
      // Goes on top of the stack, while the other screens opened here go below every layer.
      ScreenKit::Replace(this, new CRulesScreen, true);
      break;
    default:
      break;
  }
}
