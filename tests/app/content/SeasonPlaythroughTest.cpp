// A whole season as a user plays it, on the generated sample data: the real
// program on the null window and device with a manual clock, driven by
// clicks. A new team, fighters bought at the market, armed, trained and
// looked over, then every challenge of the three level sets in order: the
// team selection's Start, the match played in the frame loop to its
// decision with the player's orders given as the tactics screen gives
// them, the results, the next challenge on the map, to the final screen.
// A lost challenge is played again, within a few attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/ChallengeRun.h"
#include "app/Shell.h"
#include "app/ShellState.h"
#include "app/content/GameFolder.h"
#include "app/NullProgram.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "game/match/SarvokWorld.h"
#include "game/match/RootGameLogic.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamsFile.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/LevelInfo.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/ResultsScreen.h"
#include "screens/match/ResurrectScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/MapScreen.h"
#include "screens/season/TrainingScreen.h"
#include "support/ShellLayers.h"
#include "support/SyntheticInput.h"
#include "support/TempDir.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameActionLayer.h"

namespace {

constexpr float kMatchBound = 600.0f;  // simulated seconds, as the challenge runs
constexpr int kAttempts = 6;           // a lost challenge is played again
constexpr uint32_t kTickMs = 132;     // four steps a frame while a match runs

// What one challenge came to.
struct Played {
  int iLeague = 0, iChallenge = 0, iAttempts = 0, iSpawned = 0, iStanding = 0, iCash = 0;
  std::string sTeam;  // each chosen fighter: speed/agility/strength/health/weapon skill, weapon
  bool bDecided = false, bWon = false;
  float fSeconds = 0.0f;
};

class SeasonPlaythrough : public gendatatest::CGameFolderSuite<testing::Test> {
protected:
  void SetUp() override {
    ASSERT_TRUE(bBuilt) << "the game folder could not be built";
    ASSERT_TRUE(program.Enter(folder->dir.Path(), true));
    std::remove("sarvok/teams.dat");  // each test's season is the only one
    ASSERT_TRUE(program.Start());
  }
  void TearDown() override { program.Close(); }
  void Step(int n = 1, uint32_t ms = 33) { program.Step(n, ms); }
  void Click(int x, int y) {
    synth::MouseButtonAt(x, y, true);
    Step(1);
    synth::MouseButtonAt(x, y, false);
    Step(3);
  }
  CGameActionLayer* Top() const { return shelltest::TopLayer(); }
  std::string TopName() const { return shelltest::TopLayerName(); }
  template <class T>
  T* TopAs() const {
    return dynamic_cast<T*>(Top());
  }
  // A click on a sprite of a layout where its first frame lies.
  void ClickSprite(const std::string& layout, const char* sprite) {
    CUISpriteSet set;
    ASSERT_TRUE(set.Load(("data/ui/" + layout).c_str())) << layout;
    CSpriteAnimPlayer* p = set.FindSprite(sprite);
    ASSERT_NE(p, nullptr) << layout << " " << sprite;
    p->SetFrame(0);
    const ImageRect& r = p->GetCurrentFrame()->rBounds;
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A click on the centre of a button of the top screen, where it was put.
  void ClickElement(int id) {
    auto* ui = dynamic_cast<CUIActionLayer*>(Top());
    ASSERT_NE(ui, nullptr) << TopName();
    auto* b = dynamic_cast<CUIButton*>(ui->GetUIManager()->FindById(id));
    ASSERT_NE(b, nullptr) << TopName() << " " << id;
    b->pPlayer->SetPosition(float(b->iX), float(b->iY));
    if (!b->pPlayer->GetCurrentFrame()) b->pPlayer->SetFrame(0);
    const ImageRect& r = b->pPlayer->GetCurrentFrame()->rBounds;
    Click(b->iX + (r.left + r.right) / 2, b->iY + (r.top + r.bottom) / 2);
  }
  void ClickRow(const CUIListBox* list, int row) {
    Click(list->iLeft + 40, list->iTop + list->iRowHeight * row + list->iRowHeight / 2);
  }
  CSarvokTeamSettings* Team() const { return GetShellWorld()->GetPlayerTeam(); }

  // Past the opening and the logo, the main menu's season entry.
  void ToTheSavedSeasons() {
    Step(2);
    Click(320, 240);  // past the opening
    Step(2);
    synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);  // past the logo
    Step(3);
    ASSERT_EQ(TopName(), "CMainScreen");
    ClickSprite("main/main.bin", "InstantAction");
    ASSERT_EQ(TopName(), "CContinueSavedSeasonScreen");
  }
  // A new team on the easy side, saved; the map of the first league.
  void NewSeason() {
    ToTheSavedSeasons();
    ASSERT_FALSE(HasFatalFailure());
    ClickSprite("ContinueSavedSeason/continuesavedseason.bin", "CreateTeam");
    ASSERT_EQ(TopName(), "CNewTeamScreen");
    synth::Text("Season Players");
    Step(2);
    ClickSprite("createnewteam/easyhard.bin", "Easy");
    ClickSprite("CreateNewTeam/CreateTeam.bin", "Accept");
    ASSERT_EQ(TopName(), "CMapScreen");
    ASSERT_EQ(ListSavedTeams(GetShellWorld()->sTeamsFile.c_str()).size(), 1u);
  }

  // From the map to the headquarters.
  void MapToHeadquarters() {
    ASSERT_EQ(TopName(), "CMapScreen");
    const int league = Team()->record.uLeague;
    ClickSprite("MapScreen/MapScreen.bin", ("NextButton" + std::to_string(league)).c_str());
    ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  }

  // The market: fighters bought while the team has fewer than wanted and
  // the cash leaves the reserve.
  void Buy(int wanted, int reserve) {
    ClickSprite("headquarters/hq.bin", "Button_BuySlaves");
    auto* market = TopAs<CBuySlavesScreen>();
    ASSERT_NE(market, nullptr) << TopName();
    for (int tries = 0; tries < CBuySlavesScreen::kCandidates && Team()->record.uLiveFighters < wanted; ++tries) {
      const int price = static_cast<int>(market->aCandidates[market->iCurrent].GetValue());
      if (Team()->record.iCash - price >= reserve) {
        const int before = Team()->record.uLiveFighters, cash = Team()->record.iCash;
        ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Buy");
        ASSERT_EQ(Team()->record.uLiveFighters, before + 1);
        EXPECT_EQ(Team()->record.iCash, cash - price);
      } else {
        ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Arrow_Right");
      }
    }
    ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Done");
    ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  }

  // Training: every fighter's skill points into strength, health and
  // the weapon skill of the class he carries, while the gold lasts.
  void Train() {
    ClickSprite("headquarters/hq.bin", "Button_Train");
    auto* train = TopAs<CDistributeSkillPoints>();
    ASSERT_NE(train, nullptr) << TopName();
    for (int n = 0; n < Team()->record.uLiveFighters; ++n) {
      ClickRow(train->pRoster, n);
      ASSERT_EQ(train->pRecord, Team()->GetNthFighter(n));
      FighterRecord& f = *train->pRecord;
      const auto* weapon = dynamic_cast<const CSarvokWeaponInfo*>(f.GetWornItemInfo(kEquipWeapon));
      const int rows[] = {2, 3, weapon && weapon->iWeaponClass < 6 ? 4 + weapon->iWeaponClass : 0};
      for (int k = 0; f.uSkillPoints > 0 && k < 12; ++k) {
        const int row = rows[k % 3];
        if (train->aPrice[row] <= 0 || train->aPrice[row] > Team()->record.iCash) continue;
        const int points = f.uSkillPoints;
        ClickElement(CDistributeSkillPoints::kFirstTrain + row);
        EXPECT_EQ(f.uSkillPoints, points - 1) << "row " << row;
      }
    }
    ClickElement(CDistributeSkillPoints::kDone);
    ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  }

  // Some challenges refuse bows: a season's fighters carry hand weapons.
  static bool IsRanged(const CSarvokEquipmentInfo* item) {
    const auto* weapon = dynamic_cast<const CSarvokWeaponInfo*>(item);
    return weapon && weapon->bRanged;
  }
  // The armory, fighter by fighter: the dearest hand weapon of the first
  // row that the cash allows above the reserve, when it is dearer than the
  // one he wears; the old one is sold first, so that the new one is worn.
  void Arm(int reserve) {
    ClickSprite("headquarters/hq.bin", "Button_Armory");
    auto* armory = TopAs<CArmoryScreen>();
    ASSERT_NE(armory, nullptr) << TopName();
    auto shop = [](int j) { return std::pair<int, int>{288 + 66 * (j % 5) + 28, 72 + 62 * (j / 5) + 27}; };
    for (int n = 0; n < Team()->record.uLiveFighters; ++n) {
      ASSERT_EQ(armory->iFighter, n);
      FighterRecord& f = *armory->pRecord;
      const int wornSlot = f.HasWornItem(kEquipWeapon) ? f.GetWornSlot(kEquipWeapon) : -1;
      const CSarvokEquipmentInfo* worn = wornSlot >= 0 ? f.GetInventoryItem(wornSlot) : nullptr;
      const int wornCost = worn ? worn->iCost : 0;
      int best = -1;
      for (int j = 1; j < static_cast<int>(armory->vList.size()) && j <= CArmoryScreen::kShopSlots; ++j) {
        const CSarvokEquipmentInfo* item = armory->vList[j];
        if (IsRanged(item) || item->iCost <= wornCost || f.HasItem(item)) continue;
        if (Team()->record.iCash + wornCost - item->iCost < reserve) continue;
        if (best < 0 || item->iCost > armory->vList[best]->iCost) best = j;
      }
      if (best > 0) {
        const CSarvokEquipmentInfo* item = armory->vList[best];
        if (worn) {
          Click(212 + 60 * (wornSlot % 6) + 28, 291 + 60 * (wornSlot / 6) + 27);
          ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Sell");
          EXPECT_FALSE(f.HasItem(worn)) << worn->sName;
        }
        Click(shop(best - 1).first, shop(best - 1).second);
        ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Buy");
        EXPECT_TRUE(f.HasItem(item)) << item->sName;
        EXPECT_EQ(f.GetWornItemInfo(kEquipWeapon), item) << item->sName;
      }
      if (n + 1 < Team()->record.uLiveFighters) ClickElement(CArmoryScreen::kRight);
    }
    ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Done");
    ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  }

  // The equipping screen: each fighter looked at, nothing changed.
  void LookOverEquipment() {
    ClickSprite("headquarters/hq.bin", "Button_Equip");
    ASSERT_EQ(TopName(), "CEquipTeamScreen");
    ClickSprite("EquipTeam/EquipTeam.bin", "Button_Done");
    ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  }

  // Continue, the team selection's toggles for as many fighters as the
  // challenge takes, Start. True when the match took over.
  bool StartChallenge(const LevelInfo& level, int& spawned) {
    ClickSprite("headquarters/hq.bin", "Button_Continue");
    auto* select = TopAs<CSelectTeamScreen>();
    EXPECT_NE(select, nullptr) << TopName();
    if (!select) return false;
    EXPECT_EQ(select->iChallenge, Team()->record.uNextChallenge);
    const int n = std::min<int>(Team()->record.uLiveFighters, std::max(level.iMaxPlayerSarvoks, 1));
    for (int i = 0; i < n; ++i) {
      int x = 0, y = 0;
      CSelectTeamScreen::TogglePosition(i, x, y);
      Click(x + 40, y + 37);
    }
    std::vector<int32_t> chosen;
    select->CollectSelection(chosen);
    EXPECT_EQ(static_cast<int>(chosen.size()), n);
    ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
    // The screen answers one activated element a step, in turn, and the
    // chosen toggles count among them: Start may wait a few steps.
    for (int i = 0; i < 2 * CSelectTeamScreen::kSlots && TopName() == "CSelectTeamScreen"; ++i) Step(1);
    // The team keeps the fighters that did spawn.
    spawned = static_cast<int>(Team()->SelectedFighters.size());
    EXPECT_GE(spawned, 1);
    EXPECT_LE(spawned, n);
    return GetShellWorld()->GetCurrentGameLogic() != nullptr;
  }

  // The match to the results screen, the player's orders given about
  // every 0.4 s. False when the bound ran out first.
  bool PlayToTheResults(float& seconds) {
    CSarvokWorld& w = *GetShellWorld();
    seconds = 0.0f;
    // The player's hand rests on the mouse, the cursor over the arena.
    synth::MouseMoveTo(320, 240);
    for (int tick = 0; seconds < kMatchBound + 30.0f; ++tick) {
      Step(1, kTickMs);
      seconds += kTickMs / 1000.0f;
      if (TopName() == "CResultsScreen") return true;
      if (tick % 3 == 0) GivePlayerOrders(w);
    }
    return false;
  }

  // Done on the results. When the resurrection follows, the fallen are
  // bought back while the cash leaves the reserve, then Done.
  void LeaveTheResults(int reserve, int& spent) {
    spent = 0;
    ClickElement(CResultsScreen::kDone);
    auto* back = TopAs<CResurrectScreen>();
    if (!back) return;
    ASSERT_NE(back->pList, nullptr);
    for (int row = 0; row < back->pList->GetRowCount();) {
      const FighterRecord* f = Team()->GetNthFighter(back->vVictims[size_t(row)]);
      ASSERT_NE(f, nullptr);
      const int cost = static_cast<int>(CResurrectScreen::Cost(*f));
      if (Team()->record.iCash - cost < reserve) {
        ++row;
        continue;
      }
      const int rows = back->pList->GetRowCount(), cash = Team()->record.iCash;
      ClickRow(back->pList, row);
      ClickElement(CResurrectScreen::kResurrect);
      ASSERT_EQ(back->pList->GetRowCount(), rows - 1);
      EXPECT_NEAR(Team()->record.iCash, cash - cost, 1);
      spent += cash - Team()->record.iCash;
    }
    ClickElement(CResurrectScreen::kDone);
  }

  // Plays the season from where the team stands: each challenge in order
  // to the season's end, or to a challenge it did not pass.
  void PlaySeason(std::vector<Played>& played) {
    const CGameRules& rules = CGameRules::Get();
    const TeamRecord& r = Team()->record;
    int totalWins = r.uTotalWins, matches = r.iMatchesPlayed;
    bool equipmentSeen = false;
    for (;;) {
      const int league = r.uLeague, challenge = r.uNextChallenge;
      if (league == 2 && challenge >= static_cast<int>(rules.GetLevelSet(2).size())) break;
      const LevelInfo* level = rules.GetLevel(league, challenge);
      ASSERT_NE(level, nullptr) << league << " " << challenge;
      SCOPED_TRACE("league " + std::to_string(league) + " challenge " + std::to_string(challenge) + " '" +
                   level->sName + "'");
      Played p;
      p.iLeague = league;
      p.iChallenge = challenge;
      while (!p.bWon && p.iAttempts < kAttempts) {
        ++p.iAttempts;
        // The map shows the league, its won challenges' medals and the next
        // one selected.
        auto* map = TopAs<CMapScreen>();
        ASSERT_NE(map, nullptr) << TopName();
        ASSERT_NE(map->pGroup, nullptr);
        EXPECT_EQ(map->pGroup->GetSelectedId(), CMapScreen::kFirstChallengeId + challenge);
        for (int i = 0; i <= challenge; ++i)
          EXPECT_EQ(map->GetUIManager()->FindById(CMapScreen::kFirstMedalId + i) != nullptr, i < challenge) << i;
        MapToHeadquarters();
        Buy(std::max(2, level->iMaxPlayerSarvoks), 200);
        Arm(100);
        Train();
        if (!equipmentSeen) LookOverEquipment();
        equipmentSeen = true;
        ASSERT_FALSE(HasFatalFailure());
        p.iCash = r.iCash;
        ASSERT_TRUE(StartChallenge(*level, p.iSpawned)) << "no match took over";
        ASSERT_FALSE(HasFatalFailure());
        ++matches;
        p.bDecided = PlayToTheResults(p.fSeconds);
        if (!p.bDecided) break;
        auto* results = TopAs<CResultsScreen>();
        ASSERT_NE(results, nullptr);
        p.bWon = results->bWon != 0;
        // How close it was: the chosen who came through, and what they were.
        p.iStanding = 0;
        p.sTeam.clear();
        for (int32_t live : Team()->SelectedFighters) {
          const FighterRecord* f = Team()->GetNthFighter(live);
          if (!f) continue;
          if (f->uMatchDeaths == 0) ++p.iStanding;
          const auto* weapon = dynamic_cast<const CSarvokWeaponInfo*>(f->GetWornItemInfo(kEquipWeapon));
          const int skill = weapon && weapon->iWeaponClass >= 0 && weapon->iWeaponClass < FighterRecord::kWeaponClasses
                                ? f->uWeaponSkills[weapon->iWeaponClass]
                                : 0;
          char line[96];
          std::snprintf(line, sizeof line, " %d/%d/%d/%d/%d %s", f->uStats[kStatSpeed], f->uStats[kStatAgility],
                        f->uStats[kStatStrength], f->uStats[kStatHealth], skill, weapon ? weapon->sName.c_str() : "-");
          p.sTeam += line;
        }
        const int cash = r.iCash;
        int spent = 0;
        LeaveTheResults(300, spent);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(r.iMatchesPlayed, matches);
        if (p.bWon) {
          EXPECT_EQ(r.uTotalWins, ++totalWins);
          EXPECT_GE(r.iCash + spent, cash);
        } else {
          // A loss leaves the season where it stood.
          EXPECT_EQ(r.uLeague, league);
          EXPECT_EQ(r.uNextChallenge, challenge);
        }
      }
      played.push_back(p);
      if (!p.bWon) {
        ADD_FAILURE() << (p.bDecided ? "lost every time, the last after " : "undecided after ") << p.fSeconds
                      << " s";
        return;
      }
      // A win moves the season on: the next challenge, or past a set's last
      // the next league's first with its league counters reset.
      const int setSize = static_cast<int>(rules.GetLevelSet(league).size());
      if (challenge + 1 < setSize || league == 2) {
        EXPECT_EQ(r.uLeague, league);
        EXPECT_EQ(r.uNextChallenge, challenge + 1);
      } else {
        EXPECT_EQ(r.uLeague, league + 1);
        EXPECT_EQ(r.uNextChallenge, 0);
        EXPECT_EQ(r.uLeaguesCompleted, league + 1);
        EXPECT_EQ(r.uLeagueWins, 0);
      }
      // Saved as it stands.
      const std::vector<SavedTeamEntry> saved = ListSavedTeams(GetShellWorld()->sTeamsFile.c_str());
      ASSERT_EQ(saved.size(), 1u);
      EXPECT_EQ(saved[0].record.uNextChallenge, r.uNextChallenge);
      EXPECT_EQ(saved[0].record.uLeague, r.uLeague);
      EXPECT_EQ(saved[0].record.iCash, r.iCash);
    }
    // The last win of the last league leads to the final screen.
    auto* win = TopAs<CWinScreen>();
    ASSERT_NE(win, nullptr) << TopName();
    EXPECT_TRUE(win->bWon);
    EXPECT_EQ(r.uLeaguesCompleted, 3);
  }

  // What was played, for the test's log.
  static void Report(double wall, const std::vector<Played>& played) {
    std::printf("the season played in %.1f s wall time:\n", wall);
    for (const Played& p : played)
      std::printf("  league %d challenge %d: %s after %.0f s, attempt %d, %d of %d fighters standing, cash %d:%s\n",
                  p.iLeague, p.iChallenge, !p.bDecided ? "undecided" : p.bWon ? "won" : "lost",
                  static_cast<double>(p.fSeconds), p.iAttempts, p.iStanding, p.iSpawned, p.iCash, p.sTeam.c_str());
  }

  CNullProgram program;
};

TEST_F(SeasonPlaythrough, ANewSeasonInOrderToTheFinalScreen) {
  const auto started = std::chrono::steady_clock::now();
  NewSeason();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<Played> played;
  PlaySeason(played);
  Report(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), played);
}

}  // namespace
