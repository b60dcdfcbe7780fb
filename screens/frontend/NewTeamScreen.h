#pragma once
// Founding a team: a name, a banner (one of nine flags) and a difficulty;
// Accept saves the new team to data/teams.dat and opens the season map.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/layer/UIActionLayer.h"

class CSarvokTeamSettings;
class CSarvokWorld;
class CUIButtonGroup;
class CUITextField;

// A new season's team in the player's roster slot, as Accept founds it:
// the name (at most the stored length), the difficulty into the match
// settings and the record, the starting cash of that difficulty, the
// banner; then saved. Null when there is no such team.
CSarvokTeamSettings* FoundTeam(CSarvokWorld& world, const std::string& name, bool hard, int flag);

class CNewTeamScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/CreateNewTeam/CreateTeam.bin";
  static constexpr const char* kDifficultyFile = "data/ui/createnewteam/easyhard.bin";
  static constexpr int kFlagCount = 9;
  static constexpr int kFlagId = 77;
  static constexpr int kEasyId = 200;
  static constexpr int kHardId = 201;
  // A saved name keeps this many characters (the record's 25th byte ends it).
  static constexpr size_t kMaxNameLength = 24;
  enum : int { kAccept = 1, kBack = 2, kName = 3, kLeft = 5, kRight = 6 };

  CNewTeamScreen();
  ~CNewTeamScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CNewTeamScreen"; }

  void BuildFlagSprite();
  // The typed name as it will be stored.
  static std::string StoredName(const std::string& typed) { return typed.substr(0, kMaxNameLength); }

  std::unique_ptr<CUISpriteSet> pDifficultySet;
  CUIButtonGroup* pDifficulty = nullptr;
  CUITextField* pName = nullptr;
  int32_t iFlag = 0;
};
