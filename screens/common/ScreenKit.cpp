/*
 * Gives screens access to the game's world that tolerates its absence, and turns layout sprites,
 * fonts and sound files into elements and playback. Many calls start from the current world and
 * return null or false, or do nothing, when it is missing. A failed save ends in ShowNotice, which
 * creates the message layer on demand. New elements go to the manager passed in, while Replace
 * ends one screen and hands the next to the world. The shell hooks and the exit flag are state
 * shared by the whole program.
 */
#include "screens/common/ScreenKit.h"

#include <set>
#include <string>
#include <utility>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/input/InputMan.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "device/cursor/SoftwareCursor.h"
#include "platform/window/PlatformWindow.h"
#include "game/match/SarvokWorld.h"
#include "session/MessageManager.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISound.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"

namespace ScreenKit {

namespace {
ShellHooks gHooks;
bool gExitAtMainMenu = false;
}  // namespace

// Stores a copy, so the caller's struct need not outlive the call. A hook left null makes its
// function do nothing.
void SetShellHooks(const ShellHooks& hooks) { gHooks = hooks; }
void SetFrontEndDisplayMode() {
  if (gHooks.pfnSetFrontEndDisplayMode) gHooks.pfnSetFrontEndDisplayMode();
}
void ResetFrameClock() {
  if (gHooks.pfnResetFrameClock) gHooks.pfnResetFrameClock();
}

void SetExitAtMainMenu(bool exit) { gExitAtMainMenu = exit; }
bool ExitsAtMainMenu() { return gExitAtMainMenu; }

// The cast yields null both without a game world and with one of another type, so callers have one
// pointer to check.
CSarvokWorld* World() { return dynamic_cast<CSarvokWorld*>(GetGameWorld()); }

bool SaveTeam(CSarvokWorld* world) {
  if (!world) return false;
  if (world->SaveTeam()) return true;
  // The team may be null, and the notice then reads: The team (none) was not saved: see the log.
  const CSarvokTeamSettings* team = world->GetPlayerTeam();
  const std::string text = "The team " + (team ? team->record.GetName() : std::string("(none)")) +
                           " was not saved: see the log.";
  ShowNotice(text.c_str());
  return false;
}

bool SaveSettings() {
  CSettings* settings = GetCurrentSettings();
  if (!settings) return false;
  if (settings->Save()) return true;
  TellSettingsNotSaved();
  return false;
}

void TellSettingsNotSaved() { ShowNotice("The settings were not saved: see the log."); }

void ShowNotice(const char* text) {
  CSarvokWorld* w = World();
  if (!w || !text) return;
  CMessageManager* lines = CMessageManager::GetInstance();
  if (!lines) {
    lines = new CMessageManager;
    w->PushLayer(lines);
    w->SetMessageLayer(lines);
  }
  if (lines->GetLineCount() == 0) w->LayoutMessageLines();
  lines->SetLineText(text, 0);
}

CSarvokTeamSettings* PlayerTeam() {
  CSarvokWorld* w = World();
  return w ? w->GetPlayerTeam() : nullptr;
}

CSarvokFonts* Fonts() {
  CSarvokWorld* w = World();
  return w ? w->GetFonts() : nullptr;
}

CFont* GetFont(const char* face, int height, uint32_t colour, bool bold, bool shadow, int shadowX, int shadowY,
               uint32_t shadowColour) {
  CUIResourceCache* cache = GetUIResourceCache(GetGameWorld());
  return cache ? cache->GetFont(face, height, colour, bold, false, shadow, shadowX, shadowY, shadowColour) : nullptr;
}

int Sound(const char* file) { return UISound::FindSound(file); }
int Downclick() { return Sound("data/sounds/ui/downclick.wav"); }
int Rollover() { return Sound("data/sounds/ui/rollover.wav"); }
int AltDownclick() { return Sound("data/sounds/ui/alt_downclick.wav"); }
int AltRollover() { return Sound("data/sounds/ui/alt_rollover.wav"); }
int SpecialDownclick() { return Sound("data/sounds/ui/special_downclick.wav"); }

namespace {
CSoundMan* SoundMan() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetSoundManager() : nullptr;
}
}  // namespace

void PlayOnce(const char* file) {
  if (CSoundMan* sm = SoundMan()) sm->Play2D(Sound(file), false, false, 1.0f);
}

void PlayRefusal() { PlayOnce("data/sounds/ui/neg.wav"); }

void StartMenuMusic(bool checks) {
  CSoundMan* sm = SoundMan();
  if (!sm) return;
  // Both early returns leave bMenuMusic as it was. Missing settings do not count as music turned
  // off, so the music starts then.
  if (checks) {
    if (sm->IsMusicPlaying()) return;
    CSettings* s = GetCurrentSettings();
    if (s && s->control.fVolume[1] == 0.0f) return;
  }
  sm->PlayMusic(Sound("data/sounds/music/music_menu.ogg"), true, 1.0f);
  if (CSarvokWorld* w = World()) w->bMenuMusic = 1;
}

void StopAllMusic() {
  if (CSoundMan* sm = SoundMan()) sm->StopAllMusic();
}

void SetFreeCursor() {
  CGameWorld* w = GetGameWorld();
  if (auto* input = w ? dynamic_cast<CInputMan*>(w->GetInputManager()) : nullptr) input->SetFreeCursor(true);
  // Start-up hides the system cursor for the drawn one; while that has no
  // image the menus would have no cursor at all.
  CSoftwareCursor* cursor = w ? w->GetSoftwareCursor() : nullptr;
  // Without a world there is no drawn cursor either, so the system cursor is shown then too.
  if (!cursor || !cursor->HasImage()) plat::ShowSystemCursor(true);
}

CSpriteAnimPlayer* FindLayoutSprite(CUISpriteSet* set, const char* name) {
  if (!set || !name) return nullptr;
  if (CSpriteAnimPlayer* p = set->FindSprite(name)) return p;
  // Kept for the whole run, so a screen opened again does not log the same gap twice, while the
  // same name missing from another layout is still logged.
  static std::set<std::pair<std::string, std::string>> reported;
  if (reported.insert({set->GetFileName(), name}).second)
    DebugPrintf("Screens: the layout '%s' has no sprite '%s'; its element is left out.\n", set->GetFileName().c_str(),
                name);
  return nullptr;
}

CUISprite* AddSprite(CUIManager* manager, CUISpriteSet* set, const char* name, int id, int x, int y) {
  CSpriteAnimPlayer* p = FindLayoutSprite(set, name);
  if (!p || !manager) return nullptr;
  auto* e = new CUISprite(id, p, x, y);
  manager->AddElement(e);
  return e;
}

CUIButton* AddButton(CUIManager* manager, CUISpriteSet* set, const char* name, int id, int hotKey, int click,
                     int rollover, int x, int y) {
  CSpriteAnimPlayer* p = FindLayoutSprite(set, name);
  // Both pointers are checked before the button is created, so a null return leaves nothing to
  // delete.
  if (!p || !manager) return nullptr;
  auto* b = new CUIButton(id, p, x, y, hotKey, click, rollover, 0, false, false);
  manager->AddElement(b);
  return b;
}

CUITextField* AddLabel(CUIManager* manager, CFont* font, int left, int top, int right, int bottom, int lines,
                       int alignment, const char* text, int id) {
  auto* f = new CUITextField(id, font, nullptr, left, top, right, bottom, false);
  f->SetLineCapacity(lines);
  f->iAlignment = alignment;
  if (text) f->AppendText(text);
  // Without a manager the field is still returned, and freeing it is left to the caller.
  if (manager) manager->AddElement(f);
  return f;
}

void SetLabel(CUITextField* field, const char* text) {
  if (!field) return;
  // Setting the same capacity again is what empties the field, so the append below starts from a
  // blank one. A null text just clears it.
  field->SetLineCapacity(field->iMaxLines);
  if (text) field->AppendText(text);
}

// Takes ownership of next: it goes to the world, or is deleted when there is no world to hold it.
// current is killed even when next is null, so such a call closes a screen without opening
// another.
void Replace(CUIActionLayer* current, CGameActionLayer* next, bool onTop) {
  if (current) current->Kill();
  CGameWorld* w = GetGameWorld();
  if (!next) return;
  if (!w) {
    delete next;
    return;
  }
  if (onTop)
    w->PushLayer(next);
  else
    w->InsertLayerAtBottom(next);
}

}  // namespace ScreenKit
