#pragma once
// Pushed over a decided match: whether the player won, the victory bonus
// paid into his cash, the fight music faded into the win or lose music.
// Done leads to the resurrection screen when fighters fell to killing
// blows, else to the map or, after the last challenge, the final screen.
#include <cstdint>

#include "screens/match/MatchOutcome.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CUIListBox;
class CUITextField;

struct VictoryBonus {
  float fPurse = 0.0f;
  float fAudience = 0.0f;
  float fHits = 0.0f;
  float fSpecialHits = 0.0f;
  float fLionDeaths = 0.0f;
  float fKillBlows = 0.0f;
  float fKnockOuts = 0.0f;
  float fTotal = 0.0f;
};

class CResultsScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/results/results.bin";
  static constexpr int kDone = 66;
  // The background frame of a defeat on the easy setting.
  static constexpr int kEasyLostFrame = 2;
  // The most the record's gold-earned field holds.
  static constexpr int kMaxMatchGold = 32767;

  explicit CResultsScreen(const MatchOutcome& outcome);
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CResultsScreen"; }

  // The amounts for a result of the player's team; a challenge outside its
  // set pays no purse.
  static VictoryBonus ComputeBonus(const MatchOutcome& outcome, float audienceFavour, int league, int challenge);
  // Pays the bonus into the player's record and, after a win, gives every
  // selected fighter a skill point.
  void ComputeVictoryBonus();
  void PlayResultMusic();

  MatchOutcome outcome;  // without its audience, read at once
  float fAudienceFavour = 0.0f;
  VictoryBonus bonus;
  uint8_t bWon = 0;
  float fFadeLevel = 0.0f;
  uint8_t bFading = 0;
  uint8_t bResultMusicStarted = 0;
  CUIListBox* pBonusList = nullptr;
  CUITextField* pTotal = nullptr;
};
