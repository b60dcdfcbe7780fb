/*
 * Settles a decided match and shows the result. OnAdded picks the panel, pays the bonus through
 * ComputeVictoryBonus and then fills the labels from it, so the money is in the record before the
 * player presses Done. Update fades the old music, starts the result tune and, on Done, rolls up
 * the match statistics. It then either leaves the match world and saves, or passes the outcome on
 * to the resurrection screen, which does both later.
 */
#include "screens/match/ResultsScreen.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/input/InputMan.h"
#include "core/settings/Settings.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/ResurrectScreen.h"
#include "screens/season/MapScreen.h"
#include "session/MessageManager.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {
CSoundMan* SoundMan() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetSoundManager() : nullptr;
}
}  // namespace

CResultsScreen::CResultsScreen(const MatchOutcome& o) : outcome(o), fAudienceFavour(o.AudienceFavour()) {
  // The crowd goes with the match world; the total is all the screen needs.
  outcome.pAudience = nullptr;
}

// Works from its arguments and the game rules without touching the record. Any result other than 3
// returns all zeros.
VictoryBonus CResultsScreen::ComputeBonus(const MatchOutcome& o, float favour, int league, int challenge) {
  VictoryBonus b;
  if (o.iTeamResult != 3) return b;
  const CGameRules& r = CGameRules::Get();
  // A missing level costs the team just the purse; the other amounts are still worked out.
  if (const LevelInfo* level = r.GetLevel(league, challenge))
    b.fPurse = level->fPrize;
  else
    DebugPrintf("CResultsScreen: challenge %d of league %d does not exist; no purse.\n", challenge, league);
  // A negative favour total is raised to zero, so an unfriendly crowd takes nothing off the bonus.
  b.fAudience = std::max(0.0f, favour * r.fValueOfAPopularityPoint);
  b.fHits = static_cast<float>(o.iHits) * r.fValueOfAHit;
  b.fSpecialHits = static_cast<float>(o.iSpecialHits) * r.fValueOfASpecialHit;
  b.fLionDeaths = static_cast<float>(o.iLionDeaths) * r.fValueOfADeathByLion;
  b.fKillBlows = static_cast<float>(o.iKillBlows) * r.fValueOfAKillBlow;
  b.fKnockOuts = static_cast<float>(o.iKnockOuts) * r.fValueOfAKnockOut;
  b.fTotal = b.fPurse + b.fAudience + b.fHits + b.fSpecialHits + b.fLionDeaths + b.fKillBlows + b.fKnockOuts;
  return b;
}

// Must run once per match, because each call adds to the cash and the skill points again.
void CResultsScreen::ComputeVictoryBonus() {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!team) return;
  TeamRecord& rec = team->record;
  bonus = ComputeBonus(outcome, fAudienceFavour, rec.uLeague, rec.uNextChallenge);
  // The field is 16 bits: a larger total pays the most it holds rather
  // than wrapping round to a debt.
  const float total = std::clamp(bonus.fTotal, 0.0f, static_cast<float>(kMaxMatchGold));
  // The fraction is dropped after clamping: 812.7 pays 812, and 40000 pays 32767.
  rec.uLastPrize = outcome.iTeamResult == 3 ? static_cast<uint16_t>(static_cast<int>(total)) : 0;
  rec.iCash += rec.uLastPrize;
  // This test reads the record rather than the outcome; ShowMatchResults has copied the result
  // there before pushing the screen.
  if (rec.uLastResult != 3) return;
  for (int32_t n : team->SelectedFighters)
    if (FighterRecord* f = team->GetNthFighter(n)) f->uSkillPoints = static_cast<uint8_t>(f->uSkillPoints + 1);
}

void CResultsScreen::PlayResultMusic() {
  CSoundMan* sm = SoundMan();
  if (sm) {
    // The fade has turned the music category down, so the volumes are restored from the settings
    // before the new tune starts.
    if (CSettings* s = GetCurrentSettings()) sm->SetCategoryVolumes(*s);
    sm->PlayMusic(ScreenKit::Sound(bWon ? "data/sounds/music/music_win.ogg" : "data/sounds/music/music_lose.ogg"),
                  false, 1.0f);
  }
  // Set even without a sound manager, otherwise Update would try again on every step.
  bResultMusicStarted = 1;
}

void CResultsScreen::OnAdded(bool) {
  using namespace ScreenKit;
  SetFreeCursor();
  pSpriteSet->Load(kLayoutFile);
  CSarvokWorld* w = World();
  if (auto* messages = w ? dynamic_cast<CMessageManager*>(w->GetMessageLayer()) : nullptr) messages->RefreshLines();
  CSoundMan* sm = SoundMan();
  if (sm) sm->StopAllEffects();
  // The fade starts from the current volume. Silence or a missing sound manager means no fade, and
  // the tune starts straight away below.
  fFadeLevel = sm ? sm->GetCategoryVolume(1) : 0.0f;
  bFading = fFadeLevel > 0.0f ? 1 : 0;
  bResultMusicStarted = 0;
  // The panel is chosen before the music: the won flag picks the tune.
  int frame = 1;
  switch (outcome.iTeamResult) {
    case 3:
      bWon = 1;
      break;
    case 4:
    case 5:
    case 6:
      frame = 0;
      break;
    default:
      DebugPrintf("Unknown win condition.\n");
      break;
  }
  if (!bFading) PlayResultMusic();
  ComputeVictoryBonus();
  // Taken before the easy panel can replace the frame, so that panel is placed with the size of
  // the lost one. At 1024x768 the won panel starts at 378, 204 and the lost one at 360, 270.
  const bool wonPanel = frame == 1;
  const int pw = wonPanel ? 267 : 304, ph = wonPanel ? 360 : 227;
  const int x = (UIWorldInput::ClientWidth() - pw) / 2, y = (UIWorldInput::ClientHeight() - ph) / 2;
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  if (CUISprite* bg = AddSprite(m, s, "background", 0, x, y)) {
    bg->pPlayer->bPlaying = 0;
    // The lost panel speaks of buying back the fallen; an easy season loses
    // no fighter for good, so its defeat has a panel of its own where the
    // layout holds one.
    const CSarvokTeamSettings* team = PlayerTeam();
    const bool easy = team && team->record.uDifficulty == 0;
    if (frame == 0 && easy && bg->pPlayer->GetFrameCount() > kEasyLostFrame) frame = kEasyLostFrame;
    bg->pPlayer->SetFrame(frame);
  }
  CSarvokFonts* fonts = Fonts();
  CFont* bold12 = fonts ? fonts->pBold12 : nullptr;
  if (bWon) {
    pBonusList = new CUIListBox(-1, bold12, nullptr, x + 187, y + 84, x + 226, y + 228, 8, 1, 2);
    pBonusList->iAlignment = 2;
    char text[32];
    // Lion deaths and knock-outs have no row and show up in the total alone. Each figure is also
    // cut to whole gold by itself: 10.6 and 20.6 read $10 and $20 but add 31 to the total.
    for (float amount : {bonus.fPurse, bonus.fAudience, bonus.fSpecialHits, bonus.fHits, bonus.fKillBlows}) {
      std::snprintf(text, sizeof text, "$%i", static_cast<int>(amount));
      pBonusList->AddRow(text);
    }
    m->AddElement(pBonusList);
    std::snprintf(text, sizeof text, "$%i", static_cast<int>(bonus.fTotal));
    pTotal = AddLabel(m, bold12, x + 180, y + 270, x + 226, y + 292, 1, 1, text);
    AddButton(m, s, "VDoneButton", kDone, -1, 0, AltRollover(), x + 90, y + 300);
  } else {
    AddButton(m, s, "LDoneButton", kDone, -1, 0, AltRollover(), x + 109, y + 134);
  }
  Sound("data/sounds/ui/special_downclick.wav");
}

void CResultsScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  CSoundMan* sm = SoundMan();
  if (bFading) {
    // The level falls by 2 per second, so a volume of 1.0 is gone in about half a second. The
    // result tune follows on the step after the fade ends.
    fFadeLevel -= seconds * 2.0f;
    if (fFadeLevel < 0.0f) {
      fFadeLevel = 0.0f;
      if (sm) sm->StopAllMusic();
      bFading = 0;
    }
    if (sm) {
      sm->SetCategoryVolume(1, fFadeLevel);
      sm->SetListener(2.0f, sm->GetListener());
    }
  } else if (!bResultMusicStarted) {
    PlayResultMusic();
  }
  if (pManager->GetActivatedId() != kDone) return;
  CSarvokWorld* w = ScreenKit::World();
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (!w || !team) return;
  // Done before the paths split, so the statistics are in the record whichever screen comes next.
  w->GetRoster().RollUpMatchStats();
  if (CountKillBlowVictims(outcome, team) == 0) {
    RemoveKillBlowVictims(outcome, team);
    LeaveMatchWorld(this);
    ScreenKit::SaveTeam(w);
    const TeamRecord& rec = team->record;
    // The final screen needs both limits reached: challenge 8 in league 1 still leads to the map,
    // challenge 8 in league 2 ends the season as won.
    if (rec.uNextChallenge < 8 || rec.uLeague < 2)
      w->PushLayer(new CMapScreen);
    else
      w->PushLayer(new CWinScreen(true));
  } else {
    // Nothing is saved and the match world stays up here, since the fallen can still be bought
    // back.
    Kill();
    w->PushLayer(new CResurrectScreen(outcome));
  }
}
