/*
 * Shows the credits against a clock: OnAdded swaps the music, places the picture and stores the
 * start time, and Update sets the picture's velocity once the delay is over. The position is
 * written only at the start and on each wrap. Activating Done brings back the menu music and the
 * main menu.
 */
#include "screens/frontend/CreditsScreen.h"

#include "platform/PlatformClock.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "audio/SoundMan.h"
#include "world/GameWorld.h"

float CCreditsScreen::TextX() const {
  // A 600-pixel picture in an 800-pixel client area gets (800 - 600) / 2 + 4 = 104; a picture much
  // wider than the area gets a negative x.
  const int w = pText ? pText->GetWidth() : 0;
  return static_cast<float>((UIWorldInput::ClientWidth() - w) / 2 + 4);
}

void CCreditsScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  const int click = AltDownclick(), rollover = AltRollover();
  StopAllMusic();
  const int music = Sound("data/sounds/music/music_credits.ogg");
  if (music != -1)
    if (CSoundMan* sm = GetGameWorld() ? GetGameWorld()->GetSoundManager() : nullptr) sm->PlayMusic(music, true, 1.0f);
  CUIManager* m = pManager.get();
  AddSprite(m, pSpriteSet.get(), "BackgroundNoAlpha", -1);
  if (CUISprite* text = AddSprite(m, pSpriteSet.get(), "Text", 2)) {
    pText = text->GetPlayer();
    pText->SetPosition(TextX(), kStartY);
  }
  AddSprite(m, pSpriteSet.get(), "Background", 0);
  AddButton(m, pSpriteSet.get(), "Done", kDone, -1, click, rollover);
  uStartTime = plat::GetTimeMs();
}

void CCreditsScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  if (pText && plat::GetTimeMs() - uStartTime > kScrollDelayMs) {
    UIWorldInput::CursorState cursor;
    const bool held = UIWorldInput::ReadCursor(cursor) && cursor.bLeftDown;
    pText->fVelocityX = 0.0f;
    pText->fVelocityY = held ? kFastSpeed : kSlowSpeed;
    // A picture 1200 pixels tall jumps to kRestartY once fY is under -1200, when its bottom edge
    // has passed y 0.
    if (pText->fY < -static_cast<float>(pText->GetHeight())) pText->SetPosition(TextX(), kRestartY);
  }
  if (pManager->GetActivatedId() != kDone) return;
  ScreenKit::StopAllMusic();
  Kill();
  // Passing false starts the menu music even at volume 0.
  ScreenKit::StartMenuMusic(false);
  ScreenKit::Replace(this, new CMainScreen, true);
}
