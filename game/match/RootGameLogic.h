#pragma once
// The base match logic: an action layer at the bottom of the stack that
// runs the match from the opening fly-over to the results. Each step it
// runs the world's object pass and the match camera and asks its mode
// (IsMatchDecided) whether the match is over; once it is, it ends the
// session's game, stores every fighter's record in the roster once, writes
// the team results into the roster, sends the results message and, after
// the exit fly-over, pushes the results layer exactly once. The level's
// static meshes play their clips each step. Command input is held back
// under the escape menu and once the match is over. A local match stands
// still while the window is inactive; a failed join takes the world back
// to the main menu.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/match/logic/SoundFade.h"
#include "world/GameActionLayer.h"

class CSarvokAvatar;
class CSarvokCreature;
class CSarvokWorld;
class CMatchCameraDirector;

// What the match logic makes or asks but cannot see from here: the in-match
// HUD, the results screen and whether an escape menu is open, registered
// by the screens at start-up. Without a results maker CNoResultsScreenLayer
// is pushed; without a HUD maker the match runs with no HUD; without the
// menu query no menu is ever open.
struct MatchLogicHooks {
  CGameActionLayer* (*pfnMakeHud)(CSarvokWorld& world) = nullptr;
  CGameActionLayer* (*pfnMakeResults)(CSarvokWorld& world) = nullptr;
  bool (*pfnIsEscapeMenuOpen)(CSarvokWorld& world) = nullptr;
  CGameActionLayer* (*pfnMakeEscapeMenu)(CSarvokWorld& world) = nullptr;
  // Shows the results screen itself (it takes the match's outcome at
  // once); false when it could not, and then pfnMakeResults is asked.
  bool (*pfnShowResults)(CSarvokWorld& world) = nullptr;
  // The main menu, for the way back after a failed join; without it the
  // world is reset and left without a screen.
  CGameActionLayer* (*pfnMakeMainMenu)(CSarvokWorld& world) = nullptr;
  // The fighter selected in the HUD, which the match camera follows when
  // it follows nobody else; null without one.
  CSarvokCreature* (*pfnHudSelectedFighter)(CGameActionLayer* hud) = nullptr;
  // Restarts the frame clock once a match is loaded, so that the load does
  // not count as one long step; without it the clock runs on.
  void (*pfnResetFrameClock)() = nullptr;
};

// The game actions the match logic answers itself (the key bindings').
namespace MatchAction {
constexpr int32_t Escape = 1;
constexpr int32_t ReopenHud = 4;
constexpr int32_t NextCamera = 7;      // game debugging, with Ctrl
constexpr int32_t PreviousCamera = 8;  // game debugging
constexpr int32_t View = 9;
}  // namespace MatchAction
MatchLogicHooks& GetMatchLogicHooks();

// What a world without screens gets where the results screen would go
// (headless runs, tools): the results are in the roster already, so it only
// says so and removes itself on its first update.
class CNoResultsScreenLayer : public CGameActionLayer {
public:
  void Update(float seconds) override;
  const char* GetName() const override { return "CNoResultsScreenLayer"; }
};

// Set by every drawn frame of a match logic, cleared when the logic goes.
bool HasMatchLogicDrawn();

namespace SessionResult {
constexpr int32_t ByTime = 1;
constexpr int32_t Decided = 3;
constexpr int32_t Draw = 5;
constexpr int32_t AbortedServer = 6;
constexpr int32_t AbortedPlayer = 7;
}  // namespace SessionResult

// The game-debug chords and keys of a match: each debug toggle flips
// with Ctrl and its numeric-keypad digit; toggle 5 draws the navigation
// grid.
namespace MatchDebug {
constexpr int kToggleCount = 13;
constexpr int kKeypadToggles = 9;
constexpr int kNavGridToggle = 5;
// Ctrl+A walks the followed creature on at most once a second (with Shift
// backwards).
constexpr float kFollowStepSeconds = 1.0f;
}  // namespace MatchDebug

// The first-person view of a living fighter draws its selected item up
// close; without a living fighter the view widens to 72 degrees.
namespace MatchView {
constexpr float kItemNear = 0.01f;
constexpr float kItemFar = 2.0f;
constexpr float kNoAvatarAngle = 1.2566371f;
}  // namespace MatchView

class CRootGameLogic : public CGameActionLayer {
public:
  CRootGameLogic();
  // Stops being the world's current game logic.
  ~CRootGameLogic() override;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  // Swallowed under the escape menu and the opening fly-over; escape opens
  // the menu, the HUD action reopens a closed HUD, the view action cycles
  // the views; every event then goes to the local player.
  void HandleInput(const InputEvent& event) override;
  // Gives back a held back-buffer lock and has the world step right after
  // this layer; from the first Update on, draws the crowd, the shadows and
  // the scene from the current camera.
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override;

  // The base rule: only the cheat keys decide.
  virtual bool IsMatchDecided();
  // A strike killed its target (the combat code calls it).
  virtual void OnFighterKilled(CSarvokAvatar* killer, CSarvokAvatar* victim);

  // The local player's current avatar, or null.
  CSarvokCreature* GetLocalAvatar() const;
  // A local match stands still while the window is inactive; a missing or
  // null window counts as active.
  static bool IsWindowActive();
  // How many times the results layer was pushed (once per match).
  int GetResultsPushCount() const { return iResultsPushed; }

  uint8_t bOpeningDone = 0;
  uint8_t bOpeningPlaying = 0;
  uint8_t bMatchOver = 0;
  uint8_t bUpdated = 0;
  CGameActionLayer* pHud = nullptr;  // owned by the layer stack
  int32_t iFollowedCreature = -1;
  uint8_t bDecided = 0;
  uint8_t bDebugToggles[MatchDebug::kToggleCount] = {};
  int32_t iViewCycle = 0;
  // Seconds since the followed creature was last walked on (debugging).
  float fFollowTimer = 0.0f;
  SoundFade fade;

protected:
  CSarvokWorld* World() const;
  // The end of a decided match (exit camera, game over, records, results).
  void EndMatch();
  void UpdateMatchCamera(float dt);
  void UpdateSoundFade(float dt, bool menuOpen);
  // The debug toggles and the world's debug keys (game debugging only).
  void UpdateDebugKeys();
  // After a failed join: everything goes and the main menu comes back.
  void ResetToMainMenu();
  // The followed creature walked on with Ctrl+A (game debugging only).
  void StepFollowedCreatureByKeys(float dt);
  // The software cursor's sprite flags (loop, visible, playing) all set or
  // all cleared; nothing without a sprite cursor.
  static void ShowSoftwareCursor(bool shown);
  // The input manager's command input and its bound actions (the free
  // cursor), held back under the escape menu and once the match is over.
  static void SuspendCommandInput(bool suspended);
  // The level's static meshes play their clips on, one step each.
  void AdvanceLevelAnimations(float dt);
  // The first-person view's item close-up, or its 72-degree widening.
  void RenderFirstPersonView(CRenderManager* renderManager);
  // After the end of the match stored every fighter's record in the
  // roster, before the results go out.
  virtual void OnRecordsStored() {}

private:
  std::unique_ptr<CMatchCameraDirector> pCameras;
  int iResultsPushed = 0;
  std::vector<int32_t> vIdScratch;  // the object table walk, reused
};

// The match logic of a challenge's GameType; null for a type without one.
CRootGameLogic* CreateGameLogic(int gameType);
// True for the game types that have a match logic (0 to 9).
bool IsKnownGameType(int gameType);
