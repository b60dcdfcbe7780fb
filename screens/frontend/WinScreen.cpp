/*
 * Builds the closing screen of a season and waits for its one button. OnAdded starts the music and
 * places the win or lose button, then the flag and statistics if there is a player's team. Update
 * leaves for the saved seasons once the button is activated.
 */
#include "screens/frontend/WinScreen.h"

#include <cstdio>
#include <string>

#include "audio/SoundMan.h"
#include "game/rules/season/TeamRecord.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameWorld.h"

CWinScreen::CWinScreen(bool won) : bWon(won ? 1 : 0) {}

CWinScreen::~CWinScreen() {
  // The flag sprite plays art held by pFlagSet, so the elements must go before the set.
  pManager.reset();
  pFlagSet.reset();
}

void CWinScreen::OnAdded(bool) {
  using namespace ScreenKit;
  bClear = 1;
  pSpriteSet->Load(kLayoutFile);
  pFlagSet = std::make_unique<CUISpriteSet>();
  pFlagSet->Load(kFlagFile);
  StopAllMusic();
  if (CSoundMan* sm = GetGameWorld() ? GetGameWorld()->GetSoundManager() : nullptr)
    sm->PlayMusic(Sound("data/sounds/music/music_wingame.ogg"), true, 1.0f);
  // Centres a 640x480 area; at 1024x768 the offsets are 192 and 144.
  const int ox = (UIWorldInput::ClientWidth() - 640) / 2, oy = (UIWorldInput::ClientHeight() - 480) / 2;
  CUIManager* m = pManager.get();
  AddButton(m, pSpriteSet.get(), bWon ? "Win" : "Lose", 1, -1, Downclick(), Rollover(), ox, oy);
  CSarvokTeamSettings* team = PlayerTeam();
  // The button is already in place, so the screen can be left even without a team.
  if (!team) return;
  const TeamRecord& r = team->record;
  if (bWon) {
    char name[32];
    // Flag 3 looks up the sprite named PlayerFlag3.
    std::snprintf(name, sizeof(name), "PlayerFlag%d", static_cast<int>(r.iFlag));
    AddSprite(m, pFlagSet.get(), name, 0, ox + 276, oy + 28);
  }
  char text[256];
  // Wins and losses are read as signed 16-bit numbers: a stored 40000 would print as -25536.
  std::snprintf(text, sizeof(text),
                "%s Lifetime Stats\n\nWins: %d  Losses: %d  Money: %d gold\nSurviving sarvoks: %d", r.szTeamName,
                static_cast<int>(static_cast<int16_t>(r.uTotalWins)),
                static_cast<int>(static_cast<int16_t>(r.uTotalLosses)), static_cast<int>(r.iCash),
                static_cast<int>(r.uLiveFighters));
  AddLabel(m, GetFont("arial", 12, 0xBEA679, true), ox + 170, oy + 358, ox + 465, oy + 440, 7, 0, text, 0);
}

void CWinScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  UIWorldInput::SetModal();
  if (IsDead() || pManager->GetActivatedId() != 1) return;
  ScreenKit::StopAllMusic();
  pManager->SetStateById(1, UIElementState::OffHovered);
  ScreenKit::Replace(this, new CContinueSavedSeasonScreen, false);
}
