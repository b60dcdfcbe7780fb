#pragma once
// The game's world on the engine's: match settings, the player name, the
// arena folders by level index and the game's object factory.
#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "world/GameWorld.h"
#include "game/rules/season/TeamRoster.h"
#include "game/match/MatchSettings.h"

class CSarvokFonts;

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

class CSarvokWorld : public CGameWorld {
public:
  static constexpr size_t kPlayerNameLength = 50;

  CSarvokWorld(void* window, void* instance);
  ~CSarvokWorld() override;

  // Runs the engine step once, or ten times while the cheat flag is set
  // and Ctrl and W are held.
  void Tick(float seconds) override;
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
  // The player's team (roster slot 1), made when missing.
  CSarvokTeamSettings* GetPlayerTeam();

  // data/teams.dat, for the player's team in roster slot 1.
  int FindSavedTeam(const char* name);
  bool SaveTeam();
  bool LoadSavedTeam(int record);
  bool DeleteSavedTeam(int record);
  // Where the world keeps its saved teams (tests point it elsewhere).
  std::string sTeamsFile = "data/teams.dat";

  // The fonts most screens share, made on first use from the world's UI
  // resource cache.
  CSarvokFonts* GetFonts();

  // Places the on-screen message lines for the screen width.
  void LayoutMessageLines();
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
};
