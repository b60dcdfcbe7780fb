/*
 * Asks a question and writes the answer to the caller's byte. The constructor only stores its
 * arguments; OnAdded loads the sprites and builds the elements, and Update polls the two buttons
 * until one is on.
 */
#include "ui/toolkit/dialog/YesNoDialog.h"

#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISound.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

CYesNoDialog::CYesNoDialog(uint8_t* target, bool clear, bool blockUpdates)
    : pTarget(target), bClearFlag(clear ? 1 : 0), bBlockUpdates(blockUpdates ? 1 : 0) {}

void CYesNoDialog::OnAdded(bool) {
  pSpriteSet->Load(kLayoutFile);
  bClear = bClearFlag;
  int x = 0, y = 0;
  // Centres the background: a client width of 800 and a sprite width of 300 give x = 250. The
  // buttons share this corner; without a background it stays (0, 0).
  if (CSpriteAnimPlayer* bg = pSpriteSet->FindSprite("background")) {
    x = UIWorldInput::ClientWidth() / 2 - bg->GetWidth() / 2;
    y = UIWorldInput::ClientHeight() / 2 - bg->GetHeight() / 2;
    pManager->AddElement(new CUISprite(0, bg, x, y));
  }
  // Y and N answer from the keyboard as well.
  const int special = UISound::FindSound("data/sounds/ui/special_downclick.wav");
  const int click = UISound::FindSound("data/sounds/ui/downclick.wav");
  const int rollover = UISound::FindSound("data/sounds/ui/rollover.wav");
  pManager->AddElement(
      new CUIButton(kYesId, pSpriteSet->FindSprite("yes_button"), x, y, 'Y', special, rollover, 0, false, false));
  pManager->AddElement(
      new CUIButton(kNoId, pSpriteSet->FindSprite("no_button"), x, y, 'N', click, rollover, 0, false, false));
}

void CYesNoDialog::Update(float seconds) {
  // Must come before SetModal, since the layer's HandleMouse does nothing while IsModal() holds.
  CUIActionLayer::Update(seconds);
  UIWorldInput::SetModal();
  int id = pManager->GetActivatedId();
  if (id != kYesId && id != kNoId) return;
  // A null target is allowed; the dialog then just closes.
  if (pTarget) *pTarget = id == kYesId ? 1 : 0;
  Kill();
  // Switched off so that a later poll does not find the same answer again.
  pManager->SetStateById(id, UIElementState::Off);
}
