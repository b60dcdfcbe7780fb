#pragma once
// GameType 4: team elimination with three key icons over the arena that
// light up one by one as the first opponent team's fighters fall: with
// three or more standing none shows, with none standing all three.
#include "game/match/logic/TeamEliminationGameLogic.h"

class CSpriteAnimPlayer;
class CUIActionLayer;

class CMarveliskGameLogic : public CTeamEliminationGameLogic {
public:
  static constexpr const char* kArtFile = "data/ui/ChallengeSpecific/art.bin";
  static constexpr int kKeys = 3;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CMarveliskGameLogic"; }

  // Keys lit for that many opponents standing.
  static int KeysShown(int livingOpponents);

  // The icon layer (owned by the layer stack) and its key players, null
  // when the art is missing.
  CUIActionLayer* pKeyLayer = nullptr;
  CSpriteAnimPlayer* pKeys[kKeys] = {};
};
