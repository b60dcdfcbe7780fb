#pragma once
// The season map: the challenges of the player's league, medals on the
// ones won, the texts of the next (or the hovered) challenge; Next leads to
// the headquarters, Back to the saved seasons. A next challenge that
// cannot be played says so in the status.
#include <cstdint>
#include <memory>

#include "ui/toolkit/layer/UIActionLayer.h"

class CUIButtonGroup;
class CUISprite;
class CUITextField;
struct LevelInfo;

class CMapScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/MapScreen/MapScreen.bin";
  static constexpr const char* kFlagFile = "data/ui/createnewteam/createteam.bin";
  static constexpr int kLeagues = 3;
  static constexpr int kBackId = 0;
  static constexpr int kNextId = 1;
  static constexpr int kGroupId = 2;
  static constexpr int kFirstChallengeId = 2000;
  static constexpr int kFirstMedalId = 3000;
  // The status of a next challenge that cannot be played (the log says
  // which file and what in it): two lines of the status field.
  static constexpr const char* kUnknownGameText = "Its rules are damaged: it cannot be played.";
  static constexpr const char* kDamagedArenaText = "Its arena is damaged: it cannot be played.";

  struct LeagueLayout {
    int iChallenges;
    const char* szPrefix;
    int iLeft, iTop, iRight, iBottom;
  };
  static const LeagueLayout kLeagueLayout[kLeagues];

  CMapScreen();
  ~CMapScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CMapScreen"; }

  // The challenges shown for a league: the table's number, fewer when the
  // league's level set holds fewer.
  static int ChallengeCount(int league);
  void ApplyTextRule();
  // Ctrl+U with the cheat flag: P, M or C picks league 0, 1 or 2 from its
  // first challenge, a hovered challenge becomes the next one; the map is
  // built again. True when the chord was held.
  bool ApplyCheatChords();
  void ShowChallengeTexts(int challenge);
  // Why a challenge cannot be played (its game type has no match logic,
  // or the match start refused it), or null when nothing is known
  // against it.
  static const char* RefusalText(int league, int challenge);

  std::unique_ptr<CUISpriteSet> pFlagSet;
  CUIButtonGroup* pGroup = nullptr;
  CUITextField* pTitle = nullptr;
  CUITextField* pDescription = nullptr;
  CUITextField* pStatus = nullptr;
  CUISprite* pFlag = nullptr;
  int32_t iShown = -1;
  int32_t iLastHovered = -1;
};
