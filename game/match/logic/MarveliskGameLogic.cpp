/*
 * Adds a layer of key icons to the elimination match and sets their visibility from the living
 * members of team 2. OnAdded builds the layer and keeps the sprite players; Update then works out
 * the number of lit keys anew at each step, so nothing is accumulated between steps.
 */
#include "game/match/logic/MarveliskGameLogic.h"

#include <algorithm>

#include "game/match/SarvokWorld.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

namespace {
void Show(CSpriteAnimPlayer* key, bool shown) {
  if (!key) return;
  const int32_t on = shown ? 1 : 0;
  key->bLoop = key->bVisible = key->bPlaying = on;
}
}  // namespace

// Five opponents give 3 - 5 = -2, clamped to 0; two give 1; none give 3.
int CMarveliskGameLogic::KeysShown(int livingOpponents) { return std::clamp(kKeys - livingOpponents, 0, kKeys); }

void CMarveliskGameLogic::OnAdded(bool created) {
  CTeamEliminationGameLogic::OnAdded(created);
  CSarvokWorld* w = World();
  if (!w) return;
  pKeyLayer = new CUIActionLayer(kArtFile);
  for (int i = 0; i < kKeys; ++i) {
    pKeys[i] = pKeyLayer->GetSpriteSet()->FindSprite("key");
    Show(pKeys[i], false);
    // The icons stand 100 apart, at x 150, 250 and 350. A sprite that wasn't found adds no
    // element, and Show skips its null entry later.
    if (pKeys[i]) pKeyLayer->GetUIManager()->AddElement(new CUISprite(-1, pKeys[i], 150 + 100 * i, 10));
  }
  w->PushLayer(pKeyLayer);
}

void CMarveliskGameLogic::Update(float seconds) {
  CTeamEliminationGameLogic::Update(seconds);
  CSessionManager* session = GetSessionManager(World());
  CTeam* opponents = session ? session->GetTeam(2) : nullptr;
  const int shown = KeysShown(opponents ? opponents->CountLivingMembers() : 0);
  for (int i = 0; i < kKeys; ++i) Show(pKeys[i], i < shown);
}
