#pragma once
// The game's world on the engine's: match settings, the player name, the
// arena folders by level index and the game's object factory.
#include <cstdint>
#include <string>
#include <vector>

#include "world/GameWorld.h"
#include "game/rules/season/TeamRoster.h"
#include "game/match/MatchSettings.h"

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

  // Places the on-screen message lines for the screen width.
  void LayoutMessageLines();
  // Keeps at most kPlayerNameLength characters.
  void SetPlayerName(const std::string& name);

  MatchSettings matchSettings;
  MatchSettings previousMatchSettings;
  std::string sPlayerName;
  uint8_t bNetworkStart = 0;
  // One folder per level index, each ending in a separator.
  std::vector<std::string> vArenaFolders;
  // The arena folder of an index, or null outside the list.
  const std::string* GetArenaFolder(int index) const;
  VisibilityJob* pVisibilityJob = nullptr;
  TeamRoster roster;
  // The packed image handed out as the game-settings block.
  uint8_t uSettingsImage[MatchSettings::kStoredSize] = {};
};
