#pragma once
// What every front-end and season screen shares: the game's world, the UI
// sounds by file, layout sprites turned into elements (a sprite missing from
// its layout leaves its element out and is logged once), the refusal sound,
// the menu music, and moving from one screen to the next.
#include <cstdint>

class CSarvokWorld;
class CSarvokTeamSettings;
class CSarvokFonts;
class CUIActionLayer;
class CGameActionLayer;
class CUIManager;
class CUISpriteSet;
class CUISprite;
class CUIButton;
class CUITextField;
class CFont;
class CSpriteAnimPlayer;

namespace ScreenKit {

// The program's hooks into the shell, which the screens cannot reach
// themselves; start-up fills them in.
struct ShellHooks {
  void (*pfnSetFrontEndDisplayMode)() = nullptr;
  // Makes the frame loop forget the time spent loading.
  void (*pfnResetFrameClock)() = nullptr;
};
void SetShellHooks(const ShellHooks& hooks);
void SetFrontEndDisplayMode();
void ResetFrameClock();

// Without a display nobody can use the menu: the main menu then ends the
// program as soon as it is reached.
void SetExitAtMainMenu(bool exit);
bool ExitsAtMainMenu();

CSarvokWorld* World();
// Roster entry 1, made when missing; null without the game's world.
CSarvokTeamSettings* PlayerTeam();
// Saves the player's team; when that fails the player is told on the
// message line over every screen which team was not saved (the log says
// why). True when it was saved.
bool SaveTeam(CSarvokWorld* world);
// Saves the current settings (settings.dat); when that fails the player is
// told on the message line over every screen (the log says why). True when
// they were saved.
bool SaveSettings();
// That notice alone, for a save made before any screen could show it.
void TellSettingsNotSaved();
// A text on the message line over every screen, the message layer made
// when no session has made it yet.
void ShowNotice(const char* text);
CSarvokFonts* Fonts();
// A font of the world's UI resource cache (null without one).
CFont* GetFont(const char* face, int height, uint32_t colour, bool bold, bool shadow = false, int shadowX = 0,
               int shadowY = 0, uint32_t shadowColour = 0);

// UI sound resource indices.
int Sound(const char* file);
int Downclick();
int Rollover();
int AltDownclick();
int AltRollover();
int SpecialDownclick();
// Plays a file once on the effects category.
void PlayOnce(const char* file);
// "data/sounds/ui/neg.wav"
void PlayRefusal();
// The menu music unless it already plays or the music is turned off
// (checks false starts it regardless); sets the world's menu-music flag.
void StartMenuMusic(bool checks = true);
void StopAllMusic();
void SetFreeCursor();

// The set's first sprite of that name, or null (logged once per layout
// file and name).
CSpriteAnimPlayer* FindLayoutSprite(CUISpriteSet* set, const char* name);
// The element is added to the manager and returned; null when the sprite
// is missing.
CUISprite* AddSprite(CUIManager* manager, CUISpriteSet* set, const char* name, int id, int x = 0, int y = 0);
CUIButton* AddButton(CUIManager* manager, CUISpriteSet* set, const char* name, int id, int hotKey, int click,
                     int rollover, int x = 0, int y = 0);
// A read-only text field of n lines (alignment 0 left, 1 centred).
CUITextField* AddLabel(CUIManager* manager, CFont* font, int left, int top, int right, int bottom, int lines,
                       int alignment, const char* text = nullptr, int id = -1);
// Empties the field (keeping its capacity) and writes the text.
void SetLabel(CUITextField* field, const char* text);

// The screen marks itself dead; the next one goes below every layer or on
// top of the stack.
void Replace(CUIActionLayer* current, CGameActionLayer* next, bool onTop);

}  // namespace ScreenKit
