/*
 * Shows one help page at a time, with iPage as the only state behind it. OnAdded builds the labels
 * with page 0, and each Update writes the text of iPage into them before it looks at the buttons,
 * so a turned page appears on the next update. Done goes back to the main menu.
 */
#include "screens/frontend/RulesScreen.h"

#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"

void CRulesScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  const int click = Downclick(), rollover = Rollover();
  CUIManager* m = pManager.get();
  AddSprite(m, pSpriteSet.get(), "Background", 0);
  AddButton(m, pSpriteSet.get(), "Prev", kPrev, -1, click, rollover);
  AddButton(m, pSpriteSet.get(), "Next", kNext, -1, click, rollover);
  AddButton(m, pSpriteSet.get(), "Done", kDone, -1, click, rollover);
  CFont* font = GetFont("Arial", 10, 0xBEA679, false);
  iPage = 0;
  pTitle = AddLabel(m, font, 114, 89, 524, 106, 1, 1, GetPageTitle(0));
  pBody = AddLabel(m, font, 114, 107, 524, 417, 50, 0, GetPageBody(0).c_str());
}

void CRulesScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  // Called ahead of the IsDead test, so it also runs on an update where the screen is already
  // dead.
  UIWorldInput::SetModal();
  if (IsDead()) return;
  ScreenKit::SetLabel(pTitle, GetPageTitle(iPage));
  ScreenKit::SetLabel(pBody, GetPageBody(iPage).c_str());
  switch (pManager->GetActivatedId()) {
    case kPrev:
      pManager->SetStateById(kPrev, UIElementState::OffHovered);
      // Paging stops at both ends, which keeps iPage within 0 to 20.
      if (iPage > 0) --iPage;
      break;
    case kNext:
      pManager->SetStateById(kNext, UIElementState::OffHovered);
      if (iPage < kPageCount - 1) ++iPage;
      break;
    case kDone:
      pManager->SetStateById(kDone, UIElementState::OffHovered);
      ScreenKit::Replace(this, new CMainScreen, false);
      break;
    default:
      break;
  }
}
