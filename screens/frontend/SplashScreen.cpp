/*
 * Plays two screens in a row, each lasting until its animation reaches the last frame or its skip
 * button is activated. OnAdded builds the elements, and Update runs the base class first and then
 * decides whether to hand over through ScreenKit::Replace, from the opening to the logo and from
 * the logo to the main menu. The logo also ends on a key, which HandleInput stores in a flag for
 * the next Update to read.
 */
#include "screens/frontend/SplashScreen.h"

#include "audio/SoundMan.h"
#include "core/input/InputEvent.h"
#include "platform/PlatformClock.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameWorld.h"

CSplashScreen::CSplashScreen() = default;

CSplashScreen::~CSplashScreen() {
  // The skip button shows a player of the second set.
  pManager.reset();
  pSkipSet.reset();
}

void CSplashScreen::OnAdded(bool) {
  pSpriteSet->LoadMapped(kLayoutFile);
  bClear = 1;
  ScreenKit::PlayOnce("data/sounds/other/splash_zentrik.wav");
  // Clicks and keys from before the opening must not count as pressed.
  for (int vk : {plat::VKey::Escape, plat::VKey::LButton, plat::VKey::RButton, plat::VKey::Space})
    plat::GetAsyncKeyState(vk);
  // Half of 640x480 is taken from the centre of the client area: at 1024x768 the opening starts at
  // 192, 144.
  const int x = UIWorldInput::ClientWidth() / 2 - 320;
  const int y = UIWorldInput::ClientHeight() / 2 - 240;
  if (CUISprite* opening = ScreenKit::AddSprite(pManager.get(), pSpriteSet.get(), "Opening", 0, x, y)) {
    opening->bDoubled = 1;
    pOpening = opening->GetPlayer();
  }
  ScreenKit::ResetFrameClock();
  pSkipSet = std::make_unique<CUISpriteSet>();
  pSkipSet->LoadMapped(kSkipFile);
  ScreenKit::AddButton(pManager.get(), pSkipSet.get(), "NilButton", kSkipId, -1, 0, 0);
}

void CSplashScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  // Without its art the opening has nothing to show and ends at once.
  const bool lastFrame = !pOpening || pOpening->GetFrameIndex() >= pOpening->GetFrameCount() - 1;
  // Frames count from zero, so a clip of 30 frames is finished at index 29.
  if (pManager->GetActivatedId() != kSkipId && !lastFrame) return;
  // Silences the opening before the logo appears, so a skipped opening does not leave its sound
  // running on.
  if (CGameWorld* w = GetGameWorld())
    if (CSoundMan* sm = w->GetSoundManager()) {
      sm->StopAllSounds();
      sm->StopAllMusic();
    }
  ScreenKit::Replace(this, new CSplashScreenLogic, false);
}

void CSplashScreenLogic::OnAdded(bool) {
  ScreenKit::SetFrontEndDisplayMode();
  ScreenKit::SetFreeCursor();
  fTimer = 0.0f;
  iLogo = 0;
  uStartTime = plat::GetTimeMs();
  pSpriteSet->LoadMapped(kLayoutFile);
  if (CSpriteAnimPlayer* p = ScreenKit::FindLayoutSprite(pSpriteSet.get(), "Orvane")) {
    p->bLoop = 1;
    p->bVisible = 1;
    p->bPlaying = 0;
    aLogos[0] = new CUISprite(0, p, 0, 0);
    pManager->AddElement(aLogos[0]);
  }
  // Looping is turned off again for the logo on show, because Update waits for its last frame.
  if (CUISprite* logo = aLogos[iLogo]) {
    logo->pPlayer->bLoop = 0;
    logo->pPlayer->bVisible = 1;
    logo->pPlayer->bPlaying = 1;
  }
  ScreenKit::AddButton(pManager.get(), pSpriteSet.get(), "NillButton", kSkipId, -1, 0, 0);
  bSoundPlayed = 0;
}

// Events before the first Update are dropped whole, for the skip button as well as for the key
// flag.
void CSplashScreenLogic::HandleInput(const InputEvent& event) {
  if (!bListening) return;
  if (event.iAction == 0 && event.fX != 0.0f) bKeyPressed = 1;
  CUIActionLayer::HandleInput(event);
}

void CSplashScreenLogic::Update(float seconds) {
  if (!bListening) {
    // This step's polled cursor may still hold the click that ended the
    // opening: the logo starts listening with the next step.
    bListening = 1;
    // The base update is skipped in this step, so the logo sprite is updated by hand.
    if (CUISprite* logo = aLogos[iLogo]) logo->Update(seconds * 1000.0f);
    return;
  }
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  CSpriteAnimPlayer* player = aLogos[iLogo] ? aLogos[iLogo]->pPlayer : nullptr;
  if (player) player->Advance(seconds);
  // The first step returned early and is not counted towards the sound delay.
  fTimer += seconds;
  if (!bSoundPlayed && fTimer >= kSoundDelay) {
    ScreenKit::PlayOnce("data/sounds/other/splash.wav");
    bSoundPlayed = 1;
  }
  // With no logo sprite this is true at once, and the screen ends on its second Update.
  const bool lastFrame = !player || player->GetFrameIndex() >= player->GetFrameCount() - 1;
  if (pManager->GetActivatedId() != kSkipId && !lastFrame && !bKeyPressed) return;
  uStartTime = plat::GetTimeMs();
  pManager->SetStateById(kSkipId, UIElementState::Off);
  fTimer = 0.0f;
  ScreenKit::Replace(this, new CMainScreen, false);
}
