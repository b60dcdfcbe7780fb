/*
 * Shows the team's live fighters as toggles with a small figure each, and starts a match with
 * those switched on. OnAdded finds the team and makes the figures; ShowFighterButtons makes the
 * toggles and settles the challenge, whose limits Update looks up again each time. Update compares
 * the toggles with aSelected and iSelectedCount, left from the update before, and switches off
 * what the challenge does not admit. Start runs from CollectSelection through the count check to
 * StartMatch, after which the match, the map or the headquarters takes over.
 */
#include "screens/match/SelectTeamScreen.h"

#include <cstdio>

#include "game/match/MatchStart.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "screens/common/ScreenKit.h"
#include "screens/match/MatchOutcome.h"
#include "screens/season/FighterPreview.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/season/MapScreen.h"
#include "ui/toolkit/button/UIAniButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

// Constructor and destructor are defined here because aFigures holds unique_ptrs to CSarvokAvatar,
// which the header merely forward-declares; deleting one needs the complete type.
CSelectTeamScreen::CSelectTeamScreen() = default;

CSelectTeamScreen::~CSelectTeamScreen() {
  for (auto& f : aFigures) f.reset();
}

// Five toggles to a row, 87 pixels apart, with rows 104 pixels apart. Toggle 7 is column 2 of row
// 1: x = 105 + 2 * 87 = 279, y = 84 + 104 = 188. Render uses the same corner, so figure and toggle
// stay together.
void CSelectTeamScreen::TogglePosition(int i, int& x, int& y) {
  x = 105 + (i % 5) * 87;
  y = 84 + (i / 5) * 104;
}

// Caps the team's count at kSlots, because callers index aToggles and aFigures with it. Without a
// team it gives 0, which is why loops bounded by it may use pTeam unchecked.
int CSelectTeamScreen::LiveCount() const {
  if (!pTeam) return 0;
  const int live = pTeam->record.uLiveFighters;
  return live < kSlots ? live : kSlots;
}

// Null while iChallenge is -1; callers then fall back to limits of 1 to kSlots fighters and allow
// ranged weapons.
const LevelInfo* CSelectTeamScreen::Challenge() const {
  return iChallenge >= 0 ? CGameRules::Get().GetLevel(iLevelSet, iChallenge) : nullptr;
}

void CSelectTeamScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  for (auto& t : aToggles) t = nullptr;
  for (auto& s : aSelected) s = 0;
  iSelectedCount = 0;
  Downclick();
  Rollover();
  const int altRollover = AltRollover(), altClick = AltDownclick();
  pTeam = PlayerTeam();
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "Background", -1);
  AddButton(m, s, "Button_Start", kStart, -1, 0, altRollover);
  AddButton(m, s, "Button_Back", kBack, -1, altClick, altRollover);
  CSarvokFonts* fonts = Fonts();
  CFont* shared12 = fonts ? fonts->pBold12 : nullptr;
  pChallengeText = AddLabel(m, GetFont("Arial", 10, 0xBEA679, true), 135, 342, 509, 404, 12, 0);
  pMessage = AddLabel(m, shared12, 135, 411, 509, 434, 1, 0);
  pTeamName = AddLabel(m, shared12, 241, 307, 394, 323, 1, 1);
  if (pTeam) pTeamName->AppendText(pTeam->record.szTeamName);
  ShowFighterButtons(pTeam ? pTeam->record.uLeague : 0);
  for (int i = 0; i < LiveCount(); ++i) {
    const FighterRecord* f = pTeam->GetNthFighter(i);
    // A slot without a record keeps a null figure, so every later use of aFigures tests the
    // pointer first.
    if (!f) continue;
    aFigures[i] = FighterPreview::Make(*f);
    aFigures[i]->bPreviewTurning = 0;
    aFigures[i]->fPreviewHeading = 1.570795f;
    aFigures[i]->bPreviewAttackShown = 0;
    aFigures[i]->PlayPreviewAnimation(true, false);
  }
}

void CSelectTeamScreen::ShowFighterButtons(int levelSet) {
  using namespace ScreenKit;
  iLevelSet = levelSet;
  SetLabel(pChallengeText, nullptr);
  Downclick();
  Rollover();
  const int select = Sound("data/sounds/ui/select.wav");
  CFont* bold10 = Fonts() ? Fonts()->pBold10 : nullptr;
  for (int i = 0; i < LiveCount(); ++i) {
    const FighterRecord* f = pTeam->GetNthFighter(i);
    int x, y;
    TogglePosition(i, x, y);
    CSpriteAnimPlayer* normal = FindLayoutSprite(pSpriteSet.get(), "SarvokIcon0");
    CSpriteAnimPlayer* hover = FindLayoutSprite(pSpriteSet.get(), "SarvokIcon0");
    CSpriteAnimPlayer* on = FindLayoutSprite(pSpriteSet.get(), "BorderSprite");
    // If a sprite is missing the toggle stays null: Update and CollectSelection skip it, and that
    // fighter cannot be chosen, though his name label is still added.
    if (normal && on) {
      const int shift = i < 5 ? 1 : -1;
      auto* t = new CUIAniButton(kFirstToggle + i, normal, hover, on, x, y + shift, -1, select, 0, 0, false, false);
      if (f) t->SetText(f->szName);
      pManager->AddElement(t);
      aToggles[i] = t;
    }
    CUITextField* name = AddLabel(pManager.get(), bold10, x + 4, y + 79, x + 80, y + 92, 1, 1, f ? f->szName : "");
    name->bNoWrap = 1;
  }
  // Reset first, since ShowChallengeText returns early without a team and would otherwise leave an
  // older challenge number standing.
  iChallenge = -1;
  ShowChallengeText();
}

void CSelectTeamScreen::ShowChallengeText() {
  if (!pTeam) return;
  iChallenge = pTeam->record.uNextChallenge;
  if (const LevelInfo* level = Challenge()) ScreenKit::SetLabel(pChallengeText, level->sDescription.c_str());
}

void CSelectTeamScreen::UpdatePreviews(float seconds) {
  if (CSarvokWorld* w = ScreenKit::World()) w->TickObjects(seconds);
  for (int i = 0; i < LiveCount(); ++i)
    if (aFigures[i]) aFigures[i]->UpdatePreview(seconds);
}

bool CSelectTeamScreen::RangedAllowed() const {
  const LevelInfo* level = Challenge();
  return !level || level->iGameType != kRangedForbiddenType;
}

void CSelectTeamScreen::CollectSelection(std::vector<int32_t>& list) const {
  list.clear();
  for (int i = 0; i < LiveCount(); ++i)
    if (aToggles[i] && aToggles[i]->IsActive()) list.push_back(i);
}

void CSelectTeamScreen::StartMatch() {
  CSarvokWorld* w = ScreenKit::World();
  MatchStartRequest request;
  request.iLevelSet = iLevelSet;
  request.iChallenge = iChallenge;
  request.pTeam = pTeam;
  // The leading :: selects the free function; the plain name would find this member, which takes
  // no arguments.
  if (w && ::StartMatch(*w, request)) return;
  // The refusal is asked about this very level set and challenge. Any other failure falls through
  // to the headquarters below.
  if (w && w->lastRefusal.Refuses(iLevelSet, iChallenge)) {
    // What a load made of the level goes, as after a match, with its
    // fight music; the map tells the player why the challenge cannot be
    // played.
    if (w->lastRefusal.eReason == ChallengeRefusal::kLevelNotLoaded) {
      LeaveMatchWorld(nullptr);
      ScreenKit::StopAllMusic();
    }
    w->InsertLayerAtBottom(new CMapScreen);
    return;
  }
  if (CGameWorld* gw = GetGameWorld()) gw->InsertLayerAtBottom(new CHeadQuartersScreen);
}

namespace {
// The figures face the player's side while they stand still.
constexpr float kFigureRestHeading = 1.5707964f;

// Both texts take n through their %d, and only the noun differs: a limit of 1 gives "at least 1
// sarvok", a limit of 3 "at least 3 sarvoks". Text beyond the buffer is cut off.
void ShowMessage(CUITextField* field, const char* singular, const char* plural, int n) {
  char text[96];
  std::snprintf(text, sizeof(text), n == 1 ? singular : plural, n);
  ScreenKit::SetLabel(field, text);
}
}  // namespace

void CSelectTeamScreen::Update(float seconds) {
  UpdatePreviews(seconds);
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  const LevelInfo* level = Challenge();
  const int minimum = level ? level->iMinPlayerSarvoks : 1;
  const int maximum = level ? level->iMaxPlayerSarvoks : kSlots;
  const int id = pManager->GetActivatedId();
  if (id == kStart) {
    pManager->SetStateById(kStart, UIElementState::Off);
    std::vector<int32_t> chosen;
    CollectSelection(chosen);
    const int n = static_cast<int>(chosen.size());
    // The team receives the choice before the count is checked, so a refused choice also replaces
    // the previous one. The match request carries the team, not this list.
    if (pTeam) pTeam->SelectedFighters = chosen;
    if (n < minimum) {
      ShowMessage(pMessage, "You must select at least %d sarvok.", "You must select at least %d sarvoks.", minimum);
    } else if (n > maximum) {
      ShowMessage(pMessage, "You can't have more than %d sarvok.", "You can't have more than %d sarvoks.", maximum);
    } else {
      // StartMatch does not remove this screen itself, so it is marked here first; whatever
      // StartMatch brings in then takes its place.
      MarkForDeletion();
      StartMatch();
    }
  } else if (id == kBack) {
    ScreenKit::Replace(this, new CHeadQuartersScreen, false);
    return;
  }
  int counted = 0;
  for (int i = 0; i < kSlots; ++i) {
    CUIAniButton* t = aToggles[i];
    if (!t) continue;
    CSarvokAvatar* figure = aFigures[i].get();
    if (!t->IsActive()) {
      if (figure) {
        figure->bPreviewTurning = 0;
        figure->fPreviewHeading = kFigureRestHeading;
        figure->bPreviewAttackShown = 0;
      }
      // Forgetting the slot makes a later click count as a new choice, which must pass the maximum
      // again.
      aSelected[i] = 0;
      continue;
    }
    // Fighters already accepted pass; a new one needs room by the count of the last update. With a
    // maximum of 3 and three accepted, a fourth toggle finds aSelected 0 and 3 < 3 false, so it is
    // switched off.
    if (aSelected[i] || iSelectedCount < maximum) {
      const FighterRecord* f = pTeam ? pTeam->GetNthFighter(i) : nullptr;
      // A fighter without a weapon carries nothing ranged.
      const auto* weapon = f ? dynamic_cast<const CSarvokWeaponInfo*>(f->GetWornItemInfo(kEquipWeapon)) : nullptr;
      if (RangedAllowed() || !weapon || !weapon->bRanged) {
        ++counted;
        if (figure) {
          figure->bPreviewTurning = 1;
          // The flag lets the attack animation start once per choice; without it, it would restart
          // on every update while the toggle is on.
          if (!figure->bPreviewAttackShown) {
            figure->PlayPreviewAnimation(true, true);
            figure->bPreviewAttackShown = true;
          }
        }
        aSelected[i] = 1;
      } else {
        t->SetState(UIElementState::Off);
        ScreenKit::PlayRefusal();
        ScreenKit::SetLabel(pMessage, "Ranged units are not allowed in this challenge.");
      }
    } else {
      t->SetState(UIElementState::Off);
      ScreenKit::PlayRefusal();
    }
  }
  // Stored after the loop, so the test inside it works with one fixed number rather than one that
  // grows from toggle to toggle.
  iSelectedCount = counted;
}

void CSelectTeamScreen::Render(CRenderManager* renderManager, void** frameLockSlot) {
  // The base draws the toggles first, and the figures are then drawn over them.
  CUIActionLayer::Render(renderManager, frameLockSlot);
  for (int i = 0; i < LiveCount(); ++i) {
    if (!aFigures[i]) continue;
    int x, y;
    TogglePosition(i, x, y);
    FighterPreview::Render(aFigures[i].get(), renderManager, frameLockSlot, x, y, x + 83, y + 74);
  }
}
