/*
 * Builds the map of one league from the player's team record and keeps its text panel in step with
 * the cursor. OnAdded creates the markers, medals and labels; ApplyTextRule then decides in each
 * update which challenge the panel describes, and ShowChallengeTexts fills it. Marker ids are
 * kFirstChallengeId plus the challenge index, and that index is compared with the record's next
 * challenge: lower is won, equal is next, higher is locked. The cheat chord changes the record,
 * clears the manager and runs OnAdded again with the sprite sets already loaded.
 */
#include "screens/season/MapScreen.h"

#include <algorithm>
#include <cstdio>

#include "core/debug/DebugFlags.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "ui/toolkit/button/UIAniButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"

// Indexed by league. The prefix forms sprite names such as "Germania0Normal", and the last four
// numbers bound the text panel.
const CMapScreen::LeagueLayout CMapScreen::kLeagueLayout[kLeagues] = {
    {6, "Germania", 48, 49, 256, 323},
    {7, "Morocco", 53, 65, 261, 337},
    {8, "Quarn", 43, 53, 242, 326},
};

namespace {
// Keeps a league from the record usable as a table index: -1 becomes 0 and 5 becomes 2.
int ClampLeague(int league) { return league < 0 ? 0 : league >= CMapScreen::kLeagues ? CMapScreen::kLeagues - 1 : league; }
}  // namespace

CMapScreen::CMapScreen() = default;

CMapScreen::~CMapScreen() {
  // The flag sprite in the manager comes from pFlagSet, so the elements go first. Left to the
  // default order, pFlagSet would be destroyed before the inherited manager.
  pManager.reset();
  pFlagSet.reset();
}

int CMapScreen::ChallengeCount(int league) {
  league = ClampLeague(league);
  const int inSet = static_cast<int>(CGameRules::Get().GetLevelSet(league).size());
  // A table number of 8 with 7 levels in the set gives 7, so no marker is made without a level
  // behind it.
  return std::min(kLeagueLayout[league].iChallenges, inSet);
}

void CMapScreen::OnAdded(bool created) {
  using namespace ScreenKit;
  // ApplyCheatChords passes false to rebuild the elements from the sets loaded the first time.
  if (created) {
    pSpriteSet->Load(kLayoutFile);
    pFlagSet = std::make_unique<CUISpriteSet>();
    pFlagSet->Load(kFlagFile);
  }
  const int click = Downclick(), altRollover = AltRollover(), altClick = AltDownclick();
  Rollover();
  CSarvokTeamSettings* team = PlayerTeam();
  // Without a team nothing is built and pGroup stays null, which ApplyTextRule checks.
  if (!team) return;
  const TeamRecord& r = team->record;
  const int league = ClampLeague(r.uLeague);
  const int next = r.uNextChallenge;
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();

  iShown = -1;
  if (CUISprite* bg = AddSprite(m, s, "Background", -1)) {
    // The background holds one frame per league; playback is stopped so that it stays on this one.
    bg->pPlayer->SetFrame(league);
    bg->pPlayer->bPlaying = 0;
  }
  CUIButton* back[kLeagues] = {};
  CUIButton* nextButtons[kLeagues] = {};
  char name[64];
  for (int i = 0; i < kLeagues; ++i) {
    std::snprintf(name, sizeof(name), "BackButton%d", i);
    back[i] = AddButton(m, s, name, kBackId, -1, altClick, altRollover);
    std::snprintf(name, sizeof(name), "NextButton%d", i);
    nextButtons[i] = AddButton(m, s, name, kNextId, -1, click, altRollover);
  }
  CFont* textFont = GetFont("Arial", 10, 0xBEA679, true);
  CFont* statusFont = GetFont("Arial", 12, 0xCB0707, true, true, 1, 1, 0x000000);
  const LeagueLayout& l = kLeagueLayout[league];
  // For league 0 the text runs from x 65 to 239, the title from y 53 to 75 and the description
  // from 75 to 323. The status takes the last 40 pixels, from 283, so a long description can run
  // into it.
  const int x0 = l.iLeft + 17, x1 = l.iRight - 17;
  pTitle = AddLabel(m, textFont, x0, l.iTop + 4, x1, l.iTop + 26, 1, 1);
  pDescription = AddLabel(m, textFont, x0, l.iTop + 26, x1, l.iBottom, 30, 0);
  pStatus = AddLabel(m, statusFont, x0, l.iBottom - 40, x1, l.iBottom, 4, 1);
  iLastHovered = -1;
  std::snprintf(name, sizeof(name), "PlayerFlag%d", static_cast<int>(r.iFlag));
  pFlag = AddSprite(m, pFlagSet.get(), name, -1, 97, 210);
  // ShowChallengeTexts shows the flag for won challenges.
  if (pFlag) pFlag->pPlayer->bVisible = 0;

  pGroup = CUIButtonGroup::CUIButtonGroupWithId(kGroupId);
  pGroup->MakeRadio();
  m->AddElement(pGroup);
  const int count = ChallengeCount(league);
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof(name), "%s%dNormal", l.szPrefix, i);
    CSpriteAnimPlayer* own = FindLayoutSprite(s, name);
    // A skipped marker shifts the later children, so a child's position in the group need not be
    // its challenge. The loops below go by id for that reason.
    if (!own) continue;
    CSpriteAnimPlayer* art = own;
    int x = 0, y = 0;
    if (i < next) {
      // A won challenge shows the plain marker where its own art stood.
      if (CSpriteAnimPlayer* dummy = FindLayoutSprite(s, "DummyButton")) {
        art = dummy;
        // The offset cancels the plain marker's own position: with its image at 10 and the
        // challenge's art at 110, x is 100.
        x = own->GetImageX() - dummy->GetImageX();
        y = own->GetImageY() - dummy->GetImageY();
      }
    }
    auto* b = new CUIAniButton(kFirstChallengeId + i, art, art, art, x, y, -1, 0, 0, 0, false, false);
    // The same art serves all states, so hovering or selecting does not swap the picture.
    for (CSpriteAnimPlayer*& p : b->aStatePlayers) p = art;
    pGroup->AddElement(b);
  }
  // The buttons of all leagues exist under the same two ids; hiding the others leaves one Back and
  // one Next to use.
  for (int i = 0; i < kLeagues; ++i) {
    if (back[i]) back[i]->SetState(i == league ? UIElementState::Off : UIElementState::Hidden);
    if (nextButtons[i]) nextButtons[i]->SetState(i == league ? UIElementState::Off : UIElementState::Hidden);
  }
  for (int i = 0; i < pGroup->GetCount(); ++i)
    if (auto* b = dynamic_cast<CUIAniButton*>(pGroup->GetChild(i))) b->SetPlayback(false, true, false);
  for (int i = 0; i < pGroup->GetCount(); ++i) {
    auto* b = dynamic_cast<CUIAniButton*>(pGroup->GetChild(i));
    if (!b || b->GetId() - kFirstChallengeId >= next) continue;
    if (CSpriteAnimPlayer* medal = FindLayoutSprite(s, "Medal")) {
      // The place where the marker is drawn, its image position plus the button's offset.
      // Subtracting the medal's own position puts the medal there: marker at 110, medal image at
      // 30, offset 80.
      const int x = static_cast<int>(b->aStatePlayers[0]->GetImageX()) + b->iX;
      const int y = static_cast<int>(b->aStatePlayers[0]->GetImageY()) + b->iY;
      m->AddElement(new CUISprite(kFirstMedalId + b->GetId() - kFirstChallengeId, medal, x - medal->GetImageX(),
                                  y - medal->GetImageY()));
    }
    b->SetPlayback(true, true, true);
  }
  // The medals were added after the group, so they draw over the opaque
  // marker of their won challenge; bringing the group to the front would
  // bury them under it.
  pGroup->SelectOnly(kFirstChallengeId + next);
  // Once the league's challenges are all won, no marker has this id, hence the check.
  if (auto* b = dynamic_cast<CUIAniButton*>(pGroup->FindById(kFirstChallengeId + next))) b->SetPlayback(true, true, true);
  ApplyTextRule();
  StartMenuMusic();
}

void CMapScreen::ShowChallengeTexts(int challenge) {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!team) return;
  const int next = team->record.uNextChallenge;
  const LevelInfo* level = CGameRules::Get().GetLevel(ClampLeague(team->record.uLeague), challenge);
  ScreenKit::SetLabel(pTitle, level ? level->sName.c_str() : nullptr);
  ScreenKit::SetLabel(pDescription, level ? level->sDescription.c_str() : nullptr);
  // Status and flag are reset first because a playable next challenge sets neither. With next at
  // 3, challenge 1 shows the flag and the completed text, 5 the not-ready text, and 3 a refusal if
  // there is one.
  ScreenKit::SetLabel(pStatus, nullptr);
  if (pFlag) pFlag->pPlayer->bVisible = 0;
  iShown = challenge;
  if (challenge < next) {
    if (pFlag) {
      pFlag->pPlayer->bLoop = 1;
      pFlag->pPlayer->bVisible = 1;
      pFlag->pPlayer->bPlaying = 1;
    }
    ScreenKit::SetLabel(pStatus, "You have already completed this challenge.");
  } else if (challenge > next) {
    ScreenKit::SetLabel(pStatus, "You are not yet ready to attempt this challenge.");
  } else if (const char* refusal = RefusalText(ClampLeague(team->record.uLeague), challenge)) {
    ScreenKit::SetLabel(pStatus, refusal);
  }
}

const char* CMapScreen::RefusalText(int league, int challenge) {
  const LevelInfo* level = CGameRules::Get().GetLevel(league, challenge);
  // An unknown game type is found from the level itself, before any match was tried. The world's
  // recorded refusal counts only if it matches this league and challenge, and a reason other than
  // the game type is reported as a damaged arena.
  if (level && !IsKnownGameType(level->iGameType)) return kUnknownGameText;
  const CSarvokWorld* w = ScreenKit::World();
  if (!w || !w->lastRefusal.Refuses(league, challenge)) return nullptr;
  return w->lastRefusal.eReason == ChallengeRefusal::kUnknownGameType ? kUnknownGameText : kDamagedArenaText;
}

void CMapScreen::ApplyTextRule() {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!pGroup || !team) return;
  const int hovered = pGroup->GetHoveredId();
  // Id 2004 gives challenge 4; ids below the first challenge count as no hover.
  const int h = hovered >= kFirstChallengeId ? hovered - kFirstChallengeId : -1;
  if (h >= 0) {
    if (h == iLastHovered) return;
    ShowChallengeTexts(h);
    iLastHovered = h;
    return;
  }
  UIWorldInput::CursorState cursor;
  // While the left button is held off the markers, the panel stays on the challenge last shown
  // instead of jumping back to the next one.
  const bool held = UIWorldInput::ReadCursor(cursor) && cursor.bLeftDown;
  if (held && iShown >= 0) {
    const int shown = iShown;
    ShowChallengeTexts(shown);
    return;
  }
  const int next = team->record.uNextChallenge;
  // 7 is the last index of the longest league in the table; from 8 on there is no next challenge
  // to describe.
  if (next <= 7) {
    // Both must match: after a hover elsewhere they differ, and the next challenge's texts are
    // written again once.
    if (iLastHovered == next && iShown == next) return;
    ShowChallengeTexts(next);
    iLastHovered = next;
  } else {
    ScreenKit::SetLabel(pTitle, nullptr);
    ScreenKit::SetLabel(pDescription, nullptr);
    ScreenKit::SetLabel(pStatus, nullptr);
    if (pFlag) pFlag->pPlayer->bVisible = 0;
  }
}

bool CMapScreen::ApplyCheatChords() {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  // The keys are tested as held, so the map is rebuilt in each update while Ctrl and U stay down,
  // even without a third key.
  if (!g_bCheats || !team || !plat::IsKeyDownNoQuery(plat::VKey::Control) || !plat::IsKeyDownNoQuery('U'))
    return false;
  TeamRecord& r = team->record;
  // Read before the manager is cleared, since the group goes with it.
  const int hovered = pGroup ? pGroup->GetHoveredId() : -1;
  if (plat::IsKeyDownNoQuery('P') || plat::IsKeyDownNoQuery('M') || plat::IsKeyDownNoQuery('C')) {
    r.uLeague = plat::IsKeyDownNoQuery('P') ? 0 : plat::IsKeyDownNoQuery('M') ? 1 : 2;
    r.uNextChallenge = 0;
  } else if (hovered >= kFirstChallengeId) {
    // Hovering id 2005 makes challenge 5 the next one, and 0 to 4 then count as won.
    r.uNextChallenge = static_cast<uint8_t>(hovered - kFirstChallengeId);
  }
  // The elements go with the manager's contents; the sprite sets stay.
  pManager->Clear();
  // These pointed to elements the manager has just dropped; OnAdded sets them again.
  pGroup = nullptr;
  pTitle = pDescription = pStatus = nullptr;
  pFlag = nullptr;
  OnAdded(false);
  return true;
}

void CMapScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  ApplyCheatChords();
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  switch (pManager->GetActivatedId()) {
    case kBackId:
      // The Back buttons of the leagues share one id, so each is visited. Hidden ones are skipped,
      // or another league's button would appear.
      for (int i = 0; i < pManager->GetCount(); ++i)
        if (pManager->GetChild(i)->GetId() == kBackId && pManager->GetChild(i)->GetState() != UIElementState::Hidden)
          pManager->GetChild(i)->SetState(UIElementState::Off);
      ScreenKit::Replace(this, new CContinueSavedSeasonScreen, true);
      return;
    case kNextId: {
      // The season is over once the last league's next challenge reaches its level count: with 8
      // levels, at 8. Next then leads to the main screen.
      const bool finished = team && team->record.uLeague == 2 &&
                            team->record.uNextChallenge >= CGameRules::Get().GetLevelSet(2).size();
      if (finished)
        ScreenKit::Replace(this, new CMainScreen, false);
      else
        ScreenKit::Replace(this, new CHeadQuartersScreen, false);
      break;
    }
    default:
      break;
  }
  ApplyTextRule();
}
