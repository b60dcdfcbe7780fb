/*
 * Shows a centred menu over the match with exit, abort and resume. Exit and abort don't act at
 * once: each opens a yes/no dialog tied to its own flag, and an Update that finds the flag set
 * clears it and leaves the match. The cursor's flags are saved in OnAdded and put back by Resume.
 */
#include "screens/tactics/EscapeMenuScreen.h"

#include "audio/SoundMan.h"
#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/tactics/CursorFlags.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "objects/creature/Creature.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameWorld.h"

using namespace UIElementState;

namespace {
// A count rather than a flag, so that destroying one menu doesn't report closed while another
// still lives.
int gLiveMenus = 0;

void StopSounds() {
  if (CGameWorld* w = GetGameWorld())
    if (CSoundMan* s = w->GetSoundManager()) s->StopAllSounds();
}
}  // namespace

CEscapeMenuScreen::CEscapeMenuScreen() { ++gLiveMenus; }
CEscapeMenuScreen::~CEscapeMenuScreen() { --gLiveMenus; }
bool CEscapeMenuScreen::IsOpen() { return gLiveMenus > 0; }

void CEscapeMenuScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  bClear = 0;
  bUpdatedOnce = bExitConfirmed = bAbortConfirmed = 0;
  // Saved first: after Animate the three flags would read 1, and Resume would put those back
  // instead of the earlier values.
  CursorFlags::Read(aCursorFlags);
  CursorFlags::Animate();
  Downclick();
  Rollover();
  AltRollover();
  AltDownclick();
  const int click = SpecialDownclick(), rollover = AltRollover();
  CSpriteAnimPlayer* bg = FindLayoutSprite(pSpriteSet.get(), "Background");
  int x = 0, y = 0;
  if (bg) {
    bg->fSpeed = 0.0f;
    bg->SetFrame(0);
    // The corner that centres the background also offsets the buttons. A client 800 wide and a
    // background 400 wide give x = 400 - 200 = 200; without a background it stays 0.
    x = UIWorldInput::ClientWidth() / 2 - bg->GetWidth() / 2;
    y = UIWorldInput::ClientHeight() / 2 - bg->GetHeight() / 2;
  }
  pBackground = AddSprite(pManager.get(), pSpriteSet.get(), "Background", -1, x, y);
  AddButton(pManager.get(), pSpriteSet.get(), "Exit", kExit, -1, click, rollover, x, y);
  AddButton(pManager.get(), pSpriteSet.get(), "Abort", kAbort, -1, click, rollover, x, y);
  AddButton(pManager.get(), pSpriteSet.get(), "Resume", kResume, 27, click, rollover, x, y);
  // A fighter under the player's direct control stops where it is.
  CGameWorld* w = GetGameWorld();
  CSessionManager* s = w ? GetSessionManager(w) : nullptr;
  CPlayer* player = s ? s->GetLocalPlayer() : nullptr;
  if (auto* c = player ? dynamic_cast<CCreature*>(player->GetCurrentAvatar()) : nullptr) c->ClearMovement();
}

void CEscapeMenuScreen::SetBackground(bool visible) {
  if (!pBackground || !pBackground->GetPlayer()) return;
  CSpriteAnimPlayer* p = pBackground->GetPlayer();
  p->bLoop = 0;
  p->bVisible = visible ? 1 : 0;
  p->bPlaying = 0;
  pBackground->iState = visible ? Off : Hidden;
}

bool CEscapeMenuScreen::IsAsking() const {
  CGameWorld* w = GetGameWorld();
  if (!w) return false;
  for (CGameActionLayer* l : w->GetLayers()) {
    // A question is recognised as this menu's by the flag it points to, so other yes/no dialogs
    // don't hide the background; a dead one no longer counts.
    auto* question = dynamic_cast<CYesNoDialog*>(l);
    if (question && !question->IsDead() &&
        (question->pTarget == &bExitConfirmed || question->pTarget == &bAbortConfirmed))
      return true;
  }
  return false;
}

void CEscapeMenuScreen::LeaveMatch() {
  TacticsMatch::Get().AbortMatch();
  MarkForDeletion();
}

void CEscapeMenuScreen::Resume() {
  MarkForDeletion();
  CursorFlags::Write(aCursorFlags);
}

void CEscapeMenuScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  const int id = pManager->GetActivatedId();
  // Hidden for as long as its question is open; back once it is answered.
  SetBackground(!IsAsking());
  CGameWorld* w = GetGameWorld();
  if (bExitConfirmed) {
    // Cleared at once so that one answer leaves the match only once, even if Update runs again
    // before the layer is removed.
    bExitConfirmed = 0;
    LeaveMatch();
    StopSounds();
    if (auto* sw = dynamic_cast<CSarvokWorld*>(w)) sw->Quit();
    else if (w) w->RequestExit(0);
  }
  if (bAbortConfirmed) {
    bAbortConfirmed = 0;
    LeaveMatch();
    StopSounds();
  }
  if (id == kExit || id == kAbort) {
    pManager->SetStateById(id, OffHovered);
    // Hidden here because the IsAsking check above ran before this dialog existed; from the next
    // update on that check takes over.
    SetBackground(false);
    if (w) w->PushLayer(new CYesNoDialog(id == kExit ? &bExitConfirmed : &bAbortConfirmed, false, false));
  } else if (id == kResume) {
    Resume();
  }
  bUpdatedOnce = 1;
}

void CEscapeMenuScreen::HandleInput(const InputEvent& event) {
  CUIActionLayer::HandleInput(event);
  // The key that opened the menu must not close it in the same step.
  if (bUpdatedOnce && event.iAction == kEscapeAction) MarkForDeletion();
}
