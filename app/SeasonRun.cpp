#include "app/SeasonRun.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/ChallengeRun.h"
#include "app/NullProgram.h"
#include "app/Shell.h"
#include "game/match/MatchStart.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/TeamSpawn.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/LevelInfo.h"
#include "platform/PlatformRandom.h"
#include "platform/window/PlatformWindow.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/MatchOutcome.h"
#include "screens/match/ResultsScreen.h"
#include "screens/match/ResurrectScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/FigureScreen.h"
#include "screens/season/TrainingScreen.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"
#include "world/GameActionLayer.h"

namespace {

constexpr float kStep = 0.033f;  // the frame tick's step
constexpr float kResultsBound = 60.0f;  // the exit camera's seconds at most

CGameActionLayer* TopLayer(CSarvokWorld& w) {
  const auto& layers = w.GetLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (!(*it)->IsDead() && *it != w.GetMessageLayer()) return *it;
  return nullptr;
}

template <class T>
T* Top(CSarvokWorld& w) {
  return dynamic_cast<T*>(TopLayer(w));
}

// A screen opened over an empty stack, as the headquarters opens it.
template <class T>
T* Open(CSarvokWorld& w, T* screen) {
  w.RemoveAllLayers();
  w.Tick(kStep);
  w.PushLayer(screen);
  return screen;
}

void Close(CSarvokWorld& w, CGameActionLayer* screen) {
  screen->MarkForDeletion();
  w.Tick(kStep);
}

const CSarvokWeaponInfo* WornWeapon(const FighterRecord& f) {
  return dynamic_cast<const CSarvokWeaponInfo*>(f.GetWornItemInfo(kEquipWeapon));
}

// The class of the weapon a fighter wears; for one who came out of a
// match without a weapon in hand, the class his stats suggest, as the
// market's starting weapon follows it.
int WeaponClassOf(const FighterRecord& f) {
  const CSarvokWeaponInfo* weapon = WornWeapon(f);
  return f.HasWornItem(kEquipWeapon) && weapon ? weapon->iWeaponClass : f.GetClassByStats();
}

// The market: the cheapest candidates the cash allows while the team has
// fewer than wanted. Answers the price of the cheapest candidate of the
// visit, what the training and the armory keep in hand.
int BuyFighters(CSarvokWorld& w, CSarvokTeamSettings& team, int wanted) {
  auto* market = Open(w, new CBuySlavesScreen);
  int cheapest = INT_MAX;
  for (const FighterRecord& c : market->aCandidates) cheapest = std::min(cheapest, static_cast<int>(c.GetValue()));
  while (team.record.uLiveFighters < wanted) {
    int best = -1;
    for (int i = 0; i < CBuySlavesScreen::kCandidates; ++i) {
      if (!market->aFigures[i]) continue;
      const float value = market->aCandidates[i].GetValue();
      if (value > static_cast<float>(team.record.iCash)) continue;
      if (best < 0 || value < market->aCandidates[best].GetValue()) best = i;
    }
    if (best < 0) break;
    const int before = team.record.uLiveFighters;
    market->SelectCandidate(best);
    market->Buy();
    if (team.record.uLiveFighters == before) break;
  }
  Close(w, market);
  return cheapest == INT_MAX ? 0 : cheapest;
}

// Training: each fighter's skill points into the skill of his weapon
// first, then strength, health, agility and speed, while the cash stays
// above the reserve.
void Train(CSarvokWorld& w, CSarvokTeamSettings& team, int reserve) {
  auto* screen = Open(w, new CDistributeSkillPoints);
  for (int n = 0; n < team.record.uLiveFighters; ++n) {
    screen->SelectFighter(n);
    FighterRecord* f = screen->pRecord;
    if (!f) continue;
    const int weaponClass = WeaponClassOf(*f);
    std::vector<int> rows;
    if (weaponClass >= 0 && weaponClass < 6) rows.push_back(4 + weaponClass);
    for (int row : {2, 3, 1, 0}) rows.push_back(row);
    while (f->uSkillPoints > 0) {
      int pick = -1;
      for (int row : rows)
        if (screen->aPrice[row] >= 0 && team.record.iCash - screen->aPrice[row] >= reserve) {
          pick = row;
          break;
        }
      if (pick < 0) break;
      const int points = f->uSkillPoints;
      screen->Train(pick);
      if (f->uSkillPoints == points) break;
    }
  }
  Close(w, screen);
}

// One armory category for the shown fighter: the dearest item that is
// better (dearer) than the one he wears and that the cash allows above the
// reserve once the worn one is sold back; the worn one is sold first so
// that the new one is worn.
void Upgrade(CArmoryScreen& armory, CSarvokTeamSettings& team, int type, int reserve) {
  FighterRecord* f = armory.pRecord;
  if (!f) return;
  const int wornSlot = f->HasWornItem(type) ? f->GetWornSlot(type) : -1;
  const CSarvokEquipmentInfo* worn = wornSlot >= 0 ? f->GetInventoryItem(wornSlot) : nullptr;
  const int wornCost = worn ? worn->iCost : 0;
  const CSarvokEquipmentInfo* weapon = type == kEquipShield ? f->GetWornItemInfo(kEquipWeapon) : nullptr;
  int best = -1;
  for (int j = 1; j < static_cast<int>(armory.vList.size()); ++j) {
    const CSarvokEquipmentInfo* item = armory.vList[static_cast<size_t>(j)];
    if (!item || item->iEquipmentType != type || item->iCost <= wornCost || f->HasItem(item)) continue;
    if (team.record.iCash + wornCost - item->iCost < reserve) continue;
    if (weapon && f->HasWornItem(kEquipWeapon) && !SeasonKit::FitsTogether(item, weapon)) continue;
    if (best < 0 || item->iCost > armory.vList[static_cast<size_t>(best)]->iCost) best = j;
  }
  if (best < 0) return;
  if (worn) {
    SeasonKit::SelectInGroup(armory.pGroup, CArmoryScreen::kInventoryButton + wornSlot);
    armory.Sell();
  }
  SeasonKit::SelectInGroup(armory.pGroup, CArmoryScreen::kShopButton + best - 1);
  armory.Buy();
}

void ShowCategory(CArmoryScreen& armory, int page, int row) {
  armory.ChangePage(page);
  armory.pCategories->Select(row, true);
  armory.BuildGrid();
}

// The armory: for every fighter the best weapon of his own class, then
// for every fighter each armour piece in turn, body armour first.
void Equip(CSarvokWorld& w, CSarvokTeamSettings& team, int reserve) {
  auto* armory = Open(w, new CArmoryScreen(0, false));
  const int live = team.record.uLiveFighters;
  for (int n = 0; n < live; ++n) {
    if (const FighterRecord* f = armory->pRecord) {
      const int weaponClass = WeaponClassOf(*f);
      if (weaponClass >= 0 && weaponClass < 6) {
        ShowCategory(*armory, 0, weaponClass);
        Upgrade(*armory, team, kEquipWeapon, reserve);
      }
    }
    armory->ChangeFighter(1);
  }
  // Armour page rows: 0 shield, 1 helm, 2 arm, 3 leg, 4 neck, 5 body.
  for (int row : {5, 1, 0, 3, 2, 4}) {
    for (int n = 0; n < live; ++n) {
      ShowCategory(*armory, 1, row);
      Upgrade(*armory, team, row + 1, reserve);
      armory->ChangeFighter(1);
    }
  }
  Close(w, armory);
}

// The team selection: the most valuable fighters the challenge takes
// (no bowmen where bows are refused), in their team order.
std::vector<int32_t> ChooseFighters(CSarvokTeamSettings& team, const LevelInfo& level) {
  std::vector<int32_t> live;
  for (int n = 0; n < team.record.uLiveFighters; ++n) {
    const FighterRecord* f = team.GetNthFighter(n);
    const CSarvokWeaponInfo* weapon = f ? WornWeapon(*f) : nullptr;
    if (!f || (level.iGameType == CSelectTeamScreen::kRangedForbiddenType && weapon && weapon->bRanged)) continue;
    live.push_back(n);
  }
  std::stable_sort(live.begin(), live.end(), [&](int32_t a, int32_t b) {
    return team.GetNthFighter(a)->GetValue() > team.GetNthFighter(b)->GetValue();
  });
  const size_t most = static_cast<size_t>(std::max(level.iMaxPlayerSarvoks, 1));
  if (live.size() > most) live.resize(most);
  std::sort(live.begin(), live.end());
  return live;
}

// The match to its results screen, with the challenge run's orders.
// False when it did not start; decided false when the bound ran out.
bool PlayMatch(CSarvokWorld& w, CSarvokTeamSettings& team, int league, int challenge, float limit, float trace,
               SeasonMatch& m) {
  w.RemoveAllLayers();
  w.Tick(kStep);
  MatchStartRequest request;
  request.iLevelSet = league;
  request.iChallenge = challenge;
  request.pTeam = &team;
  if (!StartMatch(w, request)) return false;
  StartLocalFighters(w);
  int steps = 0;
  float decidedAt = -1.0f;
  for (;;) {
    if (plat::GetCloseSignal() != 0) break;
    w.Tick(kStep);
    ++steps;
    const float seconds = static_cast<float>(steps) * kStep;
    CRootGameLogic* logic = w.GetCurrentGameLogic();
    const bool decided = logic && logic->bDecided;
    if (decided && decidedAt < 0.0f) decidedAt = seconds;
    if (!decided && steps % 10 == 1) GivePlayerOrders(w);
    if (trace > 0.0f && static_cast<int>(seconds / trace) != static_cast<int>((seconds - kStep) / trace))
      TraceFighters(w, seconds);
    if (Top<CResultsScreen>(w)) break;
    if ((decidedAt < 0.0f && seconds >= limit) || (decidedAt >= 0.0f && seconds - decidedAt > kResultsBound)) break;
  }
  m.bDecided = decidedAt >= 0.0f;
  m.fSeconds = m.bDecided ? decidedAt : static_cast<float>(steps) * kStep;
  return true;
}

// Done on the results; on the resurrection screen every fallen fighter
// the cash allows is bought back, the cheapest first, then Done.
void LeaveResults(CSarvokWorld& w, CSarvokTeamSettings& team, SeasonMatch& m) {
  auto* results = Top<CResultsScreen>(w);
  if (!results) {
    // Undecided: the match is left as an aborted one would be.
    LeaveMatchWorld(nullptr);
    w.Tick(kStep);
    return;
  }
  m.bWon = results->bWon != 0;
  results->GetUIManager()->SetStateById(CResultsScreen::kDone, UIElementState::On);
  w.Tick(kStep);
  if (auto* back = Top<CResurrectScreen>(w)) {
    for (;;) {
      int pick = -1;
      float cost = 0.0f;
      for (int row = 0; back->pList && row < back->pList->GetRowCount(); ++row) {
        const FighterRecord* f = team.GetNthFighter(back->vVictims[static_cast<size_t>(row)]);
        if (!f) continue;
        const float c = CResurrectScreen::Cost(*f);
        if (static_cast<float>(team.record.iCash) < static_cast<float>(static_cast<int>(c))) continue;
        if (pick < 0 || c < cost) pick = row, cost = c;
      }
      if (pick < 0) break;
      const int rows = back->pList->GetRowCount();
      back->pList->Select(pick, true);
      back->Resurrect();
      if (back->pList->GetRowCount() == rows) break;
    }
    back->GetUIManager()->SetStateById(CResurrectScreen::kDone, UIElementState::On);
    w.Tick(kStep);
  }
}

}  // namespace

namespace {
int CountSeasonChallenges() {
  const CGameRules& rules = CGameRules::Get();
  int n = 0;
  for (int league = 0; league < 3; ++league) n += static_cast<int>(rules.GetLevelSet(league).size());
  return n;
}
}  // namespace

SeasonRunResult RunSeason(const std::string& gameFolder, const SeasonRunSettings& settings) {
  SeasonRunResult result;
  CNullProgram program;
  if (!program.Enter(gameFolder, false) || !program.Start()) return result;
  CSarvokWorld& w = *GetShellWorld();
  plat::SRand(settings.uSeed);
  char name[24];
  std::snprintf(name, sizeof name, "Season %u", settings.uSeed);
  CSarvokTeamSettings* team = FoundTeam(w, name, true, 0);
  if (!team) return result;
  result.bStarted = true;
  result.iSeasonChallenges = CountSeasonChallenges();
  const CGameRules& rules = CGameRules::Get();
  int position = 0, attempts = 0, wins = 0;
  for (;;) {
    const TeamRecord& r = team->record;
    const int league = r.uLeague, challenge = r.uNextChallenge;
    const LevelInfo* level = rules.GetLevel(league, challenge);
    if (!level || (league == 2 && challenge >= static_cast<int>(rules.GetLevelSet(2).size()))) {
      result.sEnd = "won";
      result.bSeasonWon = true;
      break;
    }
    if (settings.iChallenges > 0 && wins >= settings.iChallenges) {
      result.sEnd = "stopped";
      break;
    }
    if (attempts >= settings.iAttempts) {
      result.sEnd = "given up";
      break;
    }
    const int wanted = std::max(level->iMaxPlayerSarvoks, 1);
    const int reserve = BuyFighters(w, *team, wanted);
    if (settings.bTraining) Train(w, *team, reserve);
    if (settings.bArmory) Equip(w, *team, reserve);
    team->SelectedFighters = ChooseFighters(*team, *level);
    if (static_cast<int>(team->SelectedFighters.size()) < std::max(level->iMinPlayerSarvoks, 1)) {
      result.sEnd = "too few fighters";
      break;
    }
    SeasonMatch m;
    m.iLeague = league;
    m.iChallenge = challenge;
    m.sName = level->sName;
    m.iAttempt = ++attempts;
    m.iFighters = static_cast<int>(team->SelectedFighters.size());
    float worth = 0.0f;
    for (int32_t n : team->SelectedFighters)
      if (const FighterRecord* f = team->GetNthFighter(n)) worth += f->GetValue();
    m.iTeamValue = static_cast<int>(worth);
    m.iCashBefore = team->record.iCash;
    result.iFurthest = std::max(result.iFurthest, position);
    if (!PlayMatch(w, *team, league, challenge, settings.fTimeLimit, settings.fTraceEvery, m)) {
      result.sEnd = "did not start";
      break;
    }
    if ((result.iCloseSignal = plat::GetCloseSignal()) != 0) {
      result.sEnd = "interrupted";
      break;
    }
    LeaveResults(w, *team, m);
    m.iCashAfter = team->record.iCash;
    m.iLiveAfter = team->record.uLiveFighters;
    if (!m.bDecided) ++result.iUndecided;
    if (m.bWon && position == 0) result.bFirstWon = true;
    result.vMatches.push_back(m);
    if (m.bWon) {
      ++position;
      ++wins;
      attempts = 0;
    }
    if (auto* end = Top<CWinScreen>(w)) {
      result.bSeasonWon = end->bWon != 0;
      result.sEnd = result.bSeasonWon ? "won" : "season lost";
      break;
    }
  }
  // The run's team leaves no season behind in the player's list.
  const int saved = w.FindSavedTeam(team->record.szTeamName);
  if (saved >= 0) w.DeleteSavedTeam(saved);
  program.Close();
  return result;
}

std::string DescribeSeasonRun(const SeasonRunSettings& settings, const SeasonRunResult& r) {
  char text[256];
  if (!r.bStarted) {
    std::snprintf(text, sizeof text, "seed %u: not started", settings.uSeed);
    return text;
  }
  std::string furthest = "-";
  for (const SeasonMatch& m : r.vMatches) furthest = m.sName;
  std::snprintf(text, sizeof text, "seed %u: first %s, furthest %d/%d '%s', undecided %d, matches %d, %s",
                settings.uSeed, r.bFirstWon ? "won" : "lost", r.iFurthest + 1, r.iSeasonChallenges, furthest.c_str(),
                r.iUndecided, static_cast<int>(r.vMatches.size()), r.sEnd.c_str());
  return text;
}

std::string DescribeSeasonMatch(const SeasonMatch& m) {
  static const char* const kLeagues[3] = {"Pit", "Morocco", "Quarn"};
  char text[256];
  std::snprintf(text, sizeof text,
                "  %s%d '%s' attempt %d: %s after %.1f s, %d fighters worth %d, cash %d before, %d after, live %d",
                kLeagues[std::clamp(m.iLeague, 0, 2)], m.iChallenge, m.sName.c_str(), m.iAttempt,
                !m.bDecided ? "undecided" : m.bWon ? "won" : "lost", static_cast<double>(m.fSeconds), m.iFighters,
                m.iTeamValue, m.iCashBefore, m.iCashAfter, m.iLiveAfter);
  return text;
}
