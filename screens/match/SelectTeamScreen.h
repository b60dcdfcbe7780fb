#pragma once
// The last screen before a match: the player's fighters as ten toggles,
// the coming challenge, and Start, which hands the chosen fighters to the
// match start within the challenge's limits and its rule on ranged
// weapons. Back returns to the headquarters.
//
// Toggle i stands for the i-th live fighter (as the team counts its live
// fighters), so toggles, figures and the chosen indexes always agree, even
// for a team whose used slots hold freed places.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/toolkit/layer/UIActionLayer.h"

class CSarvokAvatar;
class CSarvokTeamSettings;
class CUIAniButton;
class CUITextField;
struct LevelInfo;

class CSelectTeamScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/SelectTeam/SelectTeam.bin";
  static constexpr int kSlots = 10;
  static constexpr int kFirstToggle = 1000;
  static constexpr int kRangedForbiddenType = 4;
  enum : int { kStart = 1, kBack = 2 };

  CSelectTeamScreen();
  ~CSelectTeamScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override { return "CSelectTeamScreen"; }

  void ShowFighterButtons(int levelSet);
  void ShowChallengeText();
  void UpdatePreviews(float seconds);
  bool RangedAllowed() const;
  void CollectSelection(std::vector<int32_t>& list) const;
  // Hands the choice to the match; when no match takes over, a new
  // headquarters does, so the season goes on.
  void StartMatch();

  // The toggle's place on screen.
  static void TogglePosition(int i, int& x, int& y);
  const LevelInfo* Challenge() const;
  int LiveCount() const;

  CSarvokTeamSettings* pTeam = nullptr;
  CUIAniButton* aToggles[kSlots] = {};
  uint8_t aSelected[kSlots] = {};
  int32_t iSelectedCount = 0;
  int32_t iLevelSet = 0;
  int32_t iChallenge = -1;
  CUITextField* pChallengeText = nullptr;
  CUITextField* pMessage = nullptr;
  CUITextField* pTeamName = nullptr;
  std::unique_ptr<CSarvokAvatar> aFigures[kSlots];
};
