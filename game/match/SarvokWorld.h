#pragma once
// The game's world on the engine's: match settings, the player name, the
// arena folders by level index and the game's object factory.
#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "core/math/Matrix.h"
#include "world/GameWorld.h"
#include "game/rules/season/TeamRoster.h"
#include "game/match/MatchSettings.h"
#include "game/match/world/ArenaNavGrid.h"

class CSarvokFonts;
class CRootGameLogic;
class CGenericCam;
class CMeshAnimatedCam;
class ShadedMesh;
class CBoundedObject;
class CAudience;

// The cameras a level load makes that the match logic and the screens
// reach; the world's camera list owns them, so these clear with it.
struct MatchCameraRefs {
  CGenericCam* pMain = nullptr;
  CGenericCam* pChase = nullptr;
  CGenericCam* pObserver = nullptr;
  CMeshAnimatedCam* pOpening = nullptr;
  CMeshAnimatedCam* pExit = nullptr;
};

// What the command line asks of one visibility precompute run.
struct VisibilityJob {
  uint8_t bBatch = 0;
  int32_t iLevelIndex = -1;
  int32_t iDepth = -1;
  int32_t iRays = 0;
  int32_t iChunkA = 8;
  int32_t iChunkB = 8;
  void* pWindow = nullptr;
};

// The challenge the match start refused last, kept so the map can tell
// the player why it cannot be played; each start clears it first.
struct ChallengeRefusal {
  enum Reason : uint8_t { kNone, kUnknownGameType, kLevelNotLoaded };
  int32_t iLevelSet = -1;
  int32_t iChallenge = -1;
  Reason eReason = kNone;
  bool Refuses(int levelSet, int challenge) const {
    return eReason != kNone && iLevelSet == levelSet && iChallenge == challenge;
  }
};

class CSarvokWorld : public CGameWorld {
public:
  static constexpr size_t kPlayerNameLength = 50;
  static constexpr uint8_t kMatchResultsKind = 13;
  // u16 size, u32 target, u8 kind, the player's and the opponent's team
  // records, u16 result.
  static constexpr size_t kMatchResultsSize = 3503;

  CSarvokWorld(void* window, void* instance);
  ~CSarvokWorld() override;

  // Runs the engine step once, or ten times while the cheat flag is set
  // and Ctrl and W are held.
  void Tick(float seconds) override;
  // Takes the end-of-match results message (kind 13) whatever its target;
  // every other message goes to the engine world.
  void ReceiveMessage(int32_t sender, const GameMessage* message) override;
  // The engine's overlay (the cursor), then the tooltip of the hovered
  // element.
  void RenderOverlay(CRenderManager* renderManager, void** frameLockSlot) override;
  void EnvironmentNuke() override;
  CGameObject* CreateObjectByType(int type) override;
  int GetGameSettingsSize() override;
  void* GetGameSettings() override;
  bool SetGameSettings(const void* settings, int size) override;

  // Stops all music and posts the quit message: the main menu's way out.
  void Quit();
  // The object pass, standing still while the match is paused.
  void TickObjects(float seconds);
  // The four fighter body meshes loaded and kept; the meshes are not built
  // yet, so this only logs once.
  void PreloadFighterMeshes();
  TeamRoster& GetRoster() { return roster; }
  // "Default Zub" (speed, agility and strength 50, health 100, rating 999):
  // the fighter of an avatar request without a record. Made on first use.
  const FighterRecord& GetDefaultFighter();
  // The player's team (roster slot 1), made when missing.
  CSarvokTeamSettings* GetPlayerTeam();

  // The saved teams file, for the player's team in roster slot 1.
  int FindSavedTeam(const char* name);
  bool SaveTeam();
  bool LoadSavedTeam(int record);
  bool DeleteSavedTeam(int record);
  // Where the world keeps its saved teams: the program's start-up points it
  // at the player's folder (app/PlayerFiles.h).
  std::string sTeamsFile = "data/teams.dat";

  // The fonts most screens share, made on first use from the world's UI
  // resource cache.
  CSarvokFonts* GetFonts();
  // The fonts when something has asked for them already, else null.
  CSarvokFonts* GetLoadedFonts() const { return pFonts.get(); }

  // Places the on-screen message lines for the screen width: a main line of
  // three and one line above and below it, in the session's message layer.
  void LayoutMessageLines();

  // ---- navigation (game/match/world/WorldNavigation.cpp)
  // Null reads the level folder's navpath.bin. When the file is there a new
  // grid is built and installed; otherwise the current one stays.
  bool LoadNavigationPath(const char* fileName);
  // Replaces (and deletes) the grid; null leaves none. A new grid gets its
  // flags from navflags.bin, or computes them.
  void SetNavGrid(std::unique_ptr<CArenaNavGrid> grid);
  CArenaNavGrid* GetNavGrid() const { return pNavGrid.get(); }
  // True when the level folder's navflags.bin matched and was applied.
  bool LoadWalkableFlags();
  void ComputeWalkableFlags();
  // The four words of the terrain's reference marker; zeros without one.
  void GetLevelWords(uint32_t out[4]) const;

  // Creates every fighter of every session team at its start positions
  // (game/match/team/TeamSpawn.h); at a direct
  // level start at most two teams of one fighter each.
  void SpawnTeams();

  // ---- level state
  void SetTeamFlagTransform(int team, const TTransform& transform);
  const TTransform& GetTeamFlagTransform(int team) const;
  // Ignores -1 and ids already listed.
  void AddFighterId(int32_t id);
  const std::vector<int32_t>& GetFighterIds() const { return vFighterIds; }
  // Loads and shows once the level's textures before the match.
  void PreloadLevelTextures();
  // The fighter body meshes that exist, loaded and kept; true when all four
  // were found.
  bool PreloadFighterMeshesNow();
  // The level's crowd, made by the match logic once the level is loaded
  // and kept until the environment goes (the object table owns it); a
  // second call answers the one made. Null before.
  CAudience* CreateAudience();
  CAudience* GetAudience() const { return pAudience; }
  void SetCurrentGameLogic(CRootGameLogic* logic) { pCurrentGameLogic = logic; }
  CRootGameLogic* GetCurrentGameLogic() const { return pCurrentGameLogic; }

  static constexpr int kTeamFlagCount = 3;
  TTransform tTeamFlags[kTeamFlagCount] = {TTransform::Identity(), TTransform::Identity(), TTransform::Identity()};
  MatchCameraRefs cameras;
  // Path graphs and splines of the level: kept in the octree, owned here,
  // gone with the environment.
  std::vector<std::unique_ptr<CBoundedObject>> vLevelFigures;
  std::vector<std::string> vFightMusic;
  int32_t iCurrentMusic = -1;
  // A rotation in sixteenths of a turn; the arena cameras turn by it.
  int32_t iHeadingStep = 0;
  // One-shot zoom requests of the interface, taken by the chase camera.
  uint8_t bZoomInRequest = 0;
  uint8_t bZoomOutRequest = 0;
  uint8_t bDirectControl = 0;
  uint8_t bViewToggle = 0;
  uint8_t bCollisionByte = 0;
  uint8_t bDebugToggle = 0;
  uint8_t bResultsReceived = 0;
  // Set at the match start, cleared once the player's fighters take
  // orders; the crowd and the mode clocks stand still while it is set.
  uint8_t bMatchNotStarted = 0;
  // Set when joining a match failed: the match logic then goes back to the
  // main menu.
  uint8_t bFlaggedForNuking = 0;
  uint32_t uLastMatchResult = 0;
  ChallengeRefusal lastRefusal;
  // Keeps at most kPlayerNameLength characters.
  void SetPlayerName(const std::string& name);

  MatchSettings matchSettings;
  MatchSettings previousMatchSettings;
  std::string sPlayerName;
  uint8_t bNetworkStart = 0;
  // Set whenever a front-end screen starts the menu music.
  uint8_t bMenuMusic = 0;
  uint8_t bPaused = 0;
  // One folder per level index, each ending in a separator.
  std::vector<std::string> vArenaFolders;
  // The arena folder of an index, or null outside the list.
  const std::string* GetArenaFolder(int index) const;
  VisibilityJob* pVisibilityJob = nullptr;
  TeamRoster roster;
  // The packed image handed out as the game-settings block.
  uint8_t uSettingsImage[MatchSettings::kStoredSize] = {};

private:
  std::unique_ptr<CSarvokFonts> pFonts;
  std::unique_ptr<FighterRecord> pDefaultFighter;
  std::unique_ptr<CArenaNavGrid> pNavGrid;
  CRootGameLogic* pCurrentGameLogic = nullptr;
  CAudience* pAudience = nullptr;
  std::vector<int32_t> vFighterIds;
};
