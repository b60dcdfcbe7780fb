#include "screens/season/HeadQuartersScreen.h"

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/MapScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

namespace {
// Training, the armory, equipping and selling come with their own screens;
// until then their buttons say so and the headquarters stays.
void ScreenNotBuilt(const char* what) { DebugPrintf("HeadQuarters: the %s screen is not built yet.\n", what); }
}  // namespace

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
  if (pError) pError->pPlayer->bVisible = 0;
  StartMenuMusic();
}

void CHeadQuartersScreen::ShowError() {
  if (!pError) return;
  pError->pPlayer->bVisible = 1;
  pError->pPlayer->bLoop = 0;
  pError->pPlayer->bPlaying = 1;
  pError->pPlayer->SetFrame(0);
}

void CHeadQuartersScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  CSarvokWorld* w = ScreenKit::World();
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!w || !team) return;
  const bool noFighters = team->record.uLiveFighters == 0;
  const bool inDebt = team->record.iCash < 0;
  const bool saveTeam = (w->matchSettings.uFlags & MatchFlags::SaveTeam) != 0;
  const int id = pManager->GetActivatedId();
  switch (id) {
    case kContinue:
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
      if (!saveTeam) break;
      if (noFighters)
        ShowError();
      else
        ScreenNotBuilt("training");
      break;
    case kArmory:
    case kEquip:
      pManager->SetStateById(id, id == kArmory ? UIElementState::Off : UIElementState::OffHovered);
      if (noFighters)
        ShowError();
      else if (!inDebt)
        ScreenNotBuilt(id == kArmory ? "armory" : "equip");
      break;
    case kSell:
      pManager->SetStateById(kSell, UIElementState::Off);
      ScreenNotBuilt("selling");
      break;
    default:
      break;
  }
}
