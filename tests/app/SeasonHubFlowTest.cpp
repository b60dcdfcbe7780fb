// The season hub's own screens as a user meets them, from the headquarters:
// training, the armory, equipping by click and by drag, selling a fighter,
// and the results and resurrection screens after a won and a lost match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug/DebugFlags.h"
#include "core/ini/IniCacheStore.h"
#include "game/match/SarvokWorld.h"
#include "game/match/audience/Audience.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamsFile.h"
#include "screens/match/MatchOutcome.h"
#include "screens/match/ResultsScreen.h"
#include "screens/match/ResurrectScreen.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/EquipTeamScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/season/MapScreen.h"
#include "screens/season/SellSarvoksScreen.h"
#include "screens/season/TrainingScreen.h"
#include "support/ProgramFlow.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/list/UIListBox.h"

namespace {

constexpr const char* kHq = "headquarters/hq.bin";

class SeasonHubTest : public FrontEndTest {
protected:
  void SetUp() override { SetUpAtFrontEndSize(); }
  // A saved season's team of the given fighters at the headquarters.
  CSarvokTeamSettings* AtHeadquarters(const std::vector<FighterRecord>& fighters, int cash) {
    CSarvokWorld* w = GetShellWorld();
    w->matchSettings.uFlags = static_cast<uint16_t>(w->matchSettings.uFlags | MatchFlags::SaveTeam);
    CSarvokTeamSettings* team = w->GetPlayerTeam();
    InitTeamRecord(team->record);
    team->record.uLiveFighters = team->record.uSlotsUsed = 0;
    team->record.SetName("Hub Testers");
    for (const FighterRecord& f : fighters) team->AddFighter(f);
    team->record.iCash = cash;
    ReplaceAll(new CHeadQuartersScreen);
    return team;
  }
  template <class T>
  T* TopAs() {
    return dynamic_cast<T*>(Top());
  }
  // The centre of a list box's row.
  void ClickRow(const CUIListBox* list, int row) {
    Click(list->iLeft + 40, list->iTop + list->iRowHeight * row + list->iRowHeight / 2);
  }
  // Press over one point, move, release over another.
  void Drag(int x0, int y0, int x1, int y1) {
    synth::MouseButtonAt(x0, y0, true);
    Step(2);
    synth::MouseMoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    Step(1);
    synth::MouseMoveTo(x1, y1);
    Step(1);
    synth::MouseButtonAt(x1, y1, false);
    Step(3);
  }
  static FighterRecord Fighter(const char* name, int model = 0) {
    FighterRecord f = FighterRecord::Make(name, 10, 10, 10, 10);
    f.uBodyModel = static_cast<uint8_t>(model);
    return f;
  }
  static const FighterRecord& SavedFighter(int n) {
    static std::vector<SavedTeamEntry> saved;
    saved = ListSavedTeams(TeamsFile().c_str());
    EXPECT_EQ(saved.size(), 1u);
    return saved.at(0).record.fighters[n];
  }
};

std::string Line(const CUITextField* f) { return f && f->GetLineCount() > 0 ? f->GetLine(0) : std::string(); }

// The figure's three stats boxes where the screen puts them, side by side
// (row) or stacked (column), drawn in a font and holding the fighter's
// chances, damage ranges and defences.
void CheckStatsBoxes(CGameActionLayer* layer, int x, int y, bool row, const char* screen) {
  auto* ui = dynamic_cast<CUIActionLayer*>(layer);
  ASSERT_NE(ui, nullptr) << screen;
  const char* first[3] = {"Attack: ", "Damage: ", "Defense: "};
  for (int k = 0; k < 3; ++k) {
    auto* box = dynamic_cast<CUIListBox*>(ui->GetUIManager()->FindById(100 + k));
    ASSERT_NE(box, nullptr) << screen << " box " << 100 + k;
    EXPECT_EQ(box->iLeft, row ? x + 100 * k : x) << screen << " box " << 100 + k;
    EXPECT_EQ(box->iTop, row ? y : y + 52 * k) << screen << " box " << 100 + k;
    EXPECT_NE(box->pFont, nullptr) << screen;
    ASSERT_GT(box->GetRowCount(), 0) << screen << " box " << 100 + k;
    EXPECT_EQ(box->GetRow(0).rfind(first[k], 0), 0u) << screen << ": " << box->GetRow(0);
  }
}

// Keys held as the screens poll them; all let go at the end of a scope.
struct HeldKeys {
  explicit HeldKeys(std::initializer_list<int> keys) {
    for (int k : keys) plat::NoteKeyTransition(k, true);
  }
  ~HeldKeys() { plat::ResetKeyStates(); }
};

CSarvokEquipmentInfo* FindItem(int type, bool (*pick)(const CSarvokEquipmentInfo*)) {
  const CGameRules& r = CGameRules::Get();
  for (int i = 1; i < r.GetItemCount(type); ++i)
    if (pick(r.GetItem(type, i))) return r.GetItem(type, i);
  return nullptr;
}

}  // namespace

TEST_F(SeasonHubTest, TrainingSpendsSkillPointsAndGoldUpToTheLimit) {
  const int limit = CGameRules::Get().iMaxTrainingAboveBase;
  FighterRecord brutus = Fighter("Brutus");
  brutus.uSkillPoints = 3;
  brutus.uStats[kStatSpeed] = static_cast<uint8_t>(brutus.uBaseStats[kStatSpeed] + limit);
  FighterRecord cassius = Fighter("Cassius");
  cassius.uSkillPoints = 0;
  const int price = static_cast<int>(ComputeTrainingCost(10, 10));
  CSarvokTeamSettings* team = AtHeadquarters({brutus, cassius}, price - 1);
  ClickSprite(kHq, "Button_Train");
  auto* train = TopAs<CDistributeSkillPoints>();
  ASSERT_NE(train, nullptr) << TopName();
  CheckScreen("training", "distskillpts/distskillpts.bin", {"Button_Done", "TrainBigA", "TrainSmallF"});
  FighterRecord& f = *team->GetNthFighter(0);
  EXPECT_EQ(Line(train->aPriceField[0]), "MAX");
  EXPECT_EQ(Line(train->aPriceField[1]), std::to_string(price) + "g");

  // One gold short: refused. The limit: refused whatever the cash.
  ClickSprite("distskillpts/distskillpts.bin", "TrainBigB");
  EXPECT_EQ(f.uStats[kStatAgility], 10);
  team->record.iCash = 100000;
  ClickSprite("distskillpts/distskillpts.bin", "TrainBigA");
  EXPECT_EQ(f.uStats[kStatSpeed], 10 + limit);
  EXPECT_EQ(team->record.iCash, 100000);
  EXPECT_EQ(f.uSkillPoints, 3);

  // Exactly the price: trained, the cash spent to 0, one point gone; the
  // next step of the row costs what the formula says.
  team->record.iCash = price;
  ClickSprite("distskillpts/distskillpts.bin", "TrainBigB");
  EXPECT_EQ(f.uStats[kStatAgility], 11);
  EXPECT_EQ(team->record.iCash, 0);
  EXPECT_EQ(f.uSkillPoints, 2);
  EXPECT_EQ(Line(train->aPriceField[1]), std::to_string(int(ComputeTrainingCost(10, 11))) + "g");
  team->record.iCash = 1000;
  ClickSprite("distskillpts/distskillpts.bin", "TrainSmallC");  // mace skill
  EXPECT_EQ(f.uWeaponSkills[2], 11);
  EXPECT_EQ(team->record.iCash, 1000 - price);
  EXPECT_EQ(Line(train->pCash), std::to_string(1000 - price) + "g");

  // A fighter without skill points: every train button hidden.
  ClickRow(train->pRoster, 1);
  EXPECT_EQ(train->pRecord, team->GetNthFighter(1));
  for (int id = CDistributeSkillPoints::kFirstTrain; id < CDistributeSkillPoints::kFirstTrain + 10; ++id)
    EXPECT_EQ(train->GetUIManager()->FindById(id)->iState, UIElementState::Hidden) << id;
  EXPECT_EQ(Line(train->pName), "Cassius");

  ClickSprite("distskillpts/distskillpts.bin", "Button_Done");
  ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  EXPECT_EQ(SavedFighter(0).uStats[kStatAgility], 11);
  EXPECT_EQ(SavedFighter(0).uSkillPoints, 1);
}

TEST_F(SeasonHubTest, ArmoryBuysIntoTheInventoryAndSellsBackAtFullCost) {
  CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus")}, 100000);
  ClickSprite(kHq, "Button_Armory");
  auto* armory = TopAs<CArmoryScreen>();
  ASSERT_NE(armory, nullptr) << TopName();
  CheckScreen("armory", "ArmoryScreen/ArmoryScreen.bin", {"Button_Buy", "Button_Sell", "NillButtonArmor"});
  FighterRecord& f = *team->GetNthFighter(0);
  // League 0: at most three weapons of a class.
  EXPECT_LE(armory->vList.size(), 4u);
  ASSERT_GE(armory->vList.size(), 2u);
  const CSarvokEquipmentInfo* knife = armory->vList[1];
  auto shop = [](int j) { return std::pair<int, int>{288 + 66 * (j % 5) + 28, 72 + 62 * (j / 5) + 27}; };
  auto slot = [](int i) { return std::pair<int, int>{212 + 60 * (i % 6) + 28, 291 + 60 * (i / 6) + 27}; };
  Click(shop(0).first, shop(0).second);
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Buy");
  ASSERT_TRUE(f.HasItem(knife));
  EXPECT_TRUE(f.IsSlotWorn(f.FindItem(knife)));
  EXPECT_EQ(team->record.iCash, 100000 - knife->iCost);
  // Owned: refused, and its name says so.
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Buy");
  EXPECT_EQ(team->record.iCash, 100000 - knife->iCost);
  EXPECT_EQ(Line(armory->pItemName), knife->sName + " (Already in Inventory)");

  // Armour page, helms: the first is worn, a second one stored unworn.
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "NillButtonArmor");
  ClickRow(armory->pCategories, 1);
  ASSERT_EQ(armory->iCategory, kEquipHelm);
  ASSERT_GE(armory->vList.size(), 3u);
  const CSarvokEquipmentInfo* helmA = armory->vList[1];
  const CSarvokEquipmentInfo* helmB = armory->vList[2];
  Click(shop(0).first, shop(0).second);
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Buy");
  Click(shop(1).first, shop(1).second);
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Buy");
  ASSERT_EQ(f.FindItem(helmA), 1);
  ASSERT_EQ(f.FindItem(helmB), 2);
  EXPECT_TRUE(f.IsSlotWorn(1));
  EXPECT_FALSE(f.IsSlotWorn(2));
  const int before = team->record.iCash;
  EXPECT_EQ(before, 100000 - knife->iCost - helmA->iCost - helmB->iCost);

  // Selling the worn helm: taken off, full cost back, the selection on the
  // nearest filled slot, the higher first.
  Click(slot(1).first, slot(1).second);
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Sell");
  EXPECT_FALSE(f.HasItem(helmA));
  EXPECT_FALSE(f.HasWornItem(kEquipHelm));
  EXPECT_EQ(team->record.iCash, before + helmA->iCost);
  EXPECT_EQ(armory->pGroup->GetSelectedId(), CArmoryScreen::kInventoryButton + 2);
  // A shop item cannot be sold.
  Click(shop(0).first, shop(0).second);
  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Sell");
  EXPECT_EQ(team->record.iCash, before + helmA->iCost);

  ClickSprite("ArmoryScreen/ArmoryScreen.bin", "Button_Done");
  EXPECT_EQ(TopName(), "CHeadQuartersScreen");
}

TEST_F(SeasonHubTest, EquippingByClickAndByDrag) {
  CSarvokEquipmentInfo* bow = FindItem(kEquipWeapon, [](const CSarvokEquipmentInfo* i) {
    return static_cast<const CSarvokWeaponInfo*>(i)->iShieldAllowances == 0;
  });
  CSarvokEquipmentInfo* tower = FindItem(kEquipShield, [](const CSarvokEquipmentInfo* i) {
    return static_cast<const CSarvokShieldInfo*>(i)->iShieldType == 4;
  });
  CSarvokEquipmentInfo* helm = FindItem(kEquipHelm, [](const CSarvokEquipmentInfo*) { return true; });
  ASSERT_TRUE(bow && tower && helm);
  FighterRecord brutus = Fighter("Brutus");
  brutus.AddItem(bow, false);   // slot 0
  brutus.AddItem(tower, true);  // slot 1
  brutus.AddItem(helm, true);   // slot 2
  CSarvokTeamSettings* team = AtHeadquarters({brutus, Fighter("Cassius")}, 500);
  ClickSprite(kHq, "Button_Equip");
  auto* equip = TopAs<CEquipTeamScreen>();
  ASSERT_NE(equip, nullptr) << TopName();
  CheckScreen("equip", "EquipTeam/EquipTeam.bin", {"Button_Done", "Button_Equip", "Button_GoToArmory"});
  auto centre = [](int s) {
    int x, y;
    CEquipTeamScreen::SlotPosition(s, x, y);
    return std::pair<int, int>{x + 28, y + 27};
  };
  FighterRecord& work = equip->Working();

  // A click selects; Equip takes the worn helm off and puts it on again.
  Click(centre(2).first, centre(2).second);
  EXPECT_EQ(equip->pGroup->GetSelectedId(), CEquipTeamScreen::kButton + 2);
  ClickSprite("EquipTeam/EquipTeam.bin", "Button_Equip");
  EXPECT_FALSE(work.IsSlotWorn(2));
  ClickSprite("EquipTeam/EquipTeam.bin", "Button_Equip");
  EXPECT_TRUE(work.IsSlotWorn(2));

  // The worn helm dragged onto an empty slot moves there, still worn.
  Drag(centre(2).first, centre(2).second, centre(7).first, centre(7).second);
  EXPECT_EQ(TopName(), "CEquipTeamScreen");
  EXPECT_EQ(work.iInventory[2], FighterRecord::kEmptySlot);
  EXPECT_EQ(work.iInventory[7], static_cast<int32_t>(helm->uId));
  EXPECT_TRUE(work.IsSlotWorn(7));
  EXPECT_EQ(equip->pGroup->GetSelectedId(), CEquipTeamScreen::kButton + 7);

  // Dropped outside both areas, or on the inventory area's edge that is
  // no slot, nothing changes.
  const FighterRecord kept = work;
  Drag(centre(0).first, centre(0).second, 250, 420);
  Drag(centre(0).first, centre(0).second, 616, 150);
  EXPECT_EQ(std::memcmp(kept.iInventory, work.iInventory, sizeof kept.iInventory), 0);
  EXPECT_EQ(std::memcmp(kept.uWorn, work.uWorn, sizeof kept.uWorn), 0);

  // The bow dropped on the figure is worn, and the tower shield it does not
  // allow comes off.
  Drag(centre(0).first, centre(0).second, 90, 170);
  EXPECT_TRUE(work.IsSlotWorn(0));
  EXPECT_FALSE(work.IsSlotWorn(1));
  EXPECT_FALSE(work.HasWornItem(kEquipShield));

  // Another fighter: the changes go into the team at once.
  ClickRow(equip->pRoster, 1);
  EXPECT_EQ(equip->iFighter, 1);
  EXPECT_TRUE(team->GetNthFighter(0)->IsSlotWorn(0));
  EXPECT_EQ(team->GetNthFighter(0)->iInventory[7], static_cast<int32_t>(helm->uId));
  ClickRow(equip->pRoster, 0);
  EXPECT_EQ(equip->pGroup->GetSelectedId(), CEquipTeamScreen::kButton + 0);  // as last left

  ClickSprite("EquipTeam/EquipTeam.bin", "Button_Done");
  ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  EXPECT_TRUE(SavedFighter(0).IsSlotWorn(0));
  EXPECT_EQ(SavedFighter(0).iInventory[7], static_cast<int32_t>(helm->uId));
}

TEST_F(SeasonHubTest, SellingAFighterAsksFirstAndSavesAtOnce) {
  CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus"), Fighter("Cassius"), Fighter("Decimus")}, 100);
  const int value0 = static_cast<int>(team->GetNthFighter(0)->GetResaleValue());
  ClickSprite(kHq, "Button_SellSarvoks");
  auto* sell = TopAs<CSellSarvoksScreen>();
  ASSERT_NE(sell, nullptr) << TopName();
  CheckScreen("sell", "Sell_Sarvoks/SellSarvoks.bin", {"Button_Sell", "Button_Done"});
  EXPECT_EQ(Line(sell->pPrice), std::to_string(value0));
  EXPECT_EQ(Line(sell->pCash), "100g");

  // No: nothing changes.
  ClickSprite("Sell_Sarvoks/SellSarvoks.bin", "Button_Sell");
  ASSERT_NE(TopAs<CYesNoDialog>(), nullptr) << TopName();
  ClickElement(Top(), CYesNoDialog::kNoId);
  ASSERT_EQ(TopName(), "CSellSarvoksScreen");
  EXPECT_EQ(team->record.uLiveFighters, 3);
  EXPECT_EQ(team->record.iCash, 100);

  // Yes: the first is sold; row 0 now shows the next one; saved at once.
  ClickSprite("Sell_Sarvoks/SellSarvoks.bin", "Button_Sell");
  ClickElement(Top(), CYesNoDialog::kYesId);
  ASSERT_EQ(TopName(), "CSellSarvoksScreen");
  EXPECT_EQ(team->record.uLiveFighters, 2);
  EXPECT_EQ(team->record.iCash, 100 + value0);
  EXPECT_EQ(sell->iSelected, 0);
  EXPECT_EQ(Line(sell->pName), "Cassius");
  std::vector<SavedTeamEntry> saved = ListSavedTeams(TeamsFile().c_str());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].record.uLiveFighters, 2);
  EXPECT_EQ(saved[0].record.iCash, 100 + value0);

  // The last of the list sold: the selection moves up.
  ClickRow(sell->pRoster, 1);
  EXPECT_EQ(Line(sell->pName), "Decimus");
  ClickSprite("Sell_Sarvoks/SellSarvoks.bin", "Button_Sell");
  ClickElement(Top(), CYesNoDialog::kYesId);
  EXPECT_EQ(sell->iSelected, 0);
  EXPECT_EQ(Line(sell->pName), "Cassius");
  ClickSprite("Sell_Sarvoks/SellSarvoks.bin", "Button_Done");
  EXPECT_EQ(TopName(), "CHeadQuartersScreen");
}

TEST_F(SeasonHubTest, ResultsOfAWonMatchPayTheBonusAndLeadToTheMap) {
  FighterRecord a = Fighter("Brutus"), b = Fighter("Cassius");
  a.uSkillPoints = b.uSkillPoints = 0;
  CSarvokTeamSettings* team = AtHeadquarters({a, b}, 100);
  team->SelectedFighters = {0, 1};
  MatchOutcome won;
  won.iTeamResult = 3;
  won.iHits = 40, won.iSpecialHits = 6, won.iLionDeaths = 2, won.iKillBlows = 3, won.iKnockOuts = 5;
  won.vKilledByKillBlow = {0, 0};
  // A crowd that roared once and then watched for a while.
  CAudience crowd;
  crowd.Excite(kCrowdRoar);
  for (int i = 0; i < 90; ++i) crowd.Update(1.0f / 30.0f);
  const float favour = crowd.GetFavourTotal();
  ASSERT_GT(favour, 100.0f);
  won.pAudience = &crowd;
  const CGameRules& r = CGameRules::Get();
  const float total = r.GetLevel(0, 0)->fPrize + favour * r.fValueOfAPopularityPoint + 40 * r.fValueOfAHit +
                      6 * r.fValueOfASpecialHit + 2 * r.fValueOfADeathByLion + 3 * r.fValueOfAKillBlow +
                      5 * r.fValueOfAKnockOut;
  ASSERT_TRUE(ShowMatchResults(won));
  Step(2);
  auto* results = TopAs<CResultsScreen>();
  ASSERT_NE(results, nullptr) << TopName();
  CheckScreen("results_won", "results/results.bin", {});
  EXPECT_EQ(team->record.uLastPrize, static_cast<int>(total));
  EXPECT_EQ(team->record.iCash, 100 + static_cast<int>(total));
  EXPECT_EQ(team->GetNthFighter(0)->uSkillPoints, 1);
  EXPECT_EQ(team->GetNthFighter(1)->uSkillPoints, 1);
  ASSERT_NE(results->pBonusList, nullptr);
  EXPECT_EQ(results->pBonusList->GetRow(0), "$" + std::to_string(int(r.GetLevel(0, 0)->fPrize)) + "\n");
  EXPECT_EQ(Line(results->pTotal), "$" + std::to_string(int(total)));

  ClickElement(results, CResultsScreen::kDone);
  ASSERT_EQ(TopName(), "CMapScreen");
  EXPECT_EQ(team->record.uNextChallenge, 1);
  EXPECT_EQ(team->record.uTotalWins, 1);
  std::vector<SavedTeamEntry> saved = ListSavedTeams(TeamsFile().c_str());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].record.iCash, 100 + static_cast<int>(total));
}

TEST_F(SeasonHubTest, ALostMatchPaysNothingAndTheFallenCanBeBoughtBack) {
  CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus"), Fighter("Cassius"), Fighter("Decimus")}, 0);
  team->SelectedFighters = {0, 1, 2};
  MatchOutcome lost;
  lost.iTeamResult = 4;
  lost.iHits = 40;
  lost.vKilledByKillBlow = {0, 1, 1};
  ASSERT_TRUE(ShowMatchResults(lost));
  Step(2);
  ASSERT_EQ(TopName(), "CResultsScreen");
  CheckScreen("results_lost", "results/results.bin", {});
  EXPECT_EQ(team->record.uLastPrize, 0);
  EXPECT_EQ(team->record.iCash, 0);
  EXPECT_EQ(team->GetNthFighter(0)->uSkillPoints, 1);  // none gained

  ClickElement(Top(), CResultsScreen::kDone);
  auto* res = TopAs<CResurrectScreen>();
  ASSERT_NE(res, nullptr) << TopName();
  CheckScreen("resurrect", "RESURRECTION_SCREEN/ResurrectScreen.bin", {});
  EXPECT_EQ(team->record.uTotalLosses, 1);
  ASSERT_EQ(res->pList->GetRowCount(), 2);
  EXPECT_EQ(res->pList->GetRow(0), "Cassius\n");
  const float cost = CResurrectScreen::Cost(*team->GetNthFighter(2));

  // Decimus, without the gold: refused; with exactly his cost: back, and the
  // cash what the float subtraction leaves.
  ClickRow(res->pList, 1);
  ASSERT_EQ(res->pList->GetSelectedIndex(), 1);
  ClickElement(res, CResurrectScreen::kResurrect);
  EXPECT_EQ(res->pList->GetRowCount(), 2);
  team->record.iCash = static_cast<int>(cost);
  ClickElement(res, CResurrectScreen::kResurrect);
  EXPECT_EQ(res->pList->GetRowCount(), 1);
  EXPECT_EQ(team->record.iCash, static_cast<int>(static_cast<float>(static_cast<int>(cost)) - cost));

  // Done: Cassius is gone for good, Decimus stays; on to the map.
  ClickElement(res, CResurrectScreen::kDone);
  ASSERT_EQ(TopName(), "CMapScreen");
  ASSERT_EQ(team->record.uLiveFighters, 2);
  EXPECT_STREQ(team->GetNthFighter(0)->szName, "Brutus");
  EXPECT_STREQ(team->GetNthFighter(1)->szName, "Decimus");
  EXPECT_EQ(team->record.uNextChallenge, 0);
  EXPECT_EQ(ListSavedTeams(TeamsFile().c_str()).at(0).record.uLiveFighters, 2);
}

// Keys that type no character press the buttons whose hot key is their
// virtual key: the market's Done (Enter) and its arrows. The keypad's keys,
// whose codes are those of lower-case letters, press no letter's button.
TEST_F(SeasonHubTest, KeysWithoutACharacterPressTheButtonsNamingThem) {
  enum Effect { kLeaves, kNext, kPrevious, kNothing };
  struct Case {
    const char* what;
    bool market;
    SDL_Scancode scancode;
    int virtualKey;
    Effect effect;
  } cases[] = {
      {"Enter on the market", true, SDL_SCANCODE_RETURN, plat::VKey::Return, kLeaves},
      {"Right arrow on the market", true, SDL_SCANCODE_RIGHT, plat::VKey::Right, kNext},
      {"Left arrow on the market", true, SDL_SCANCODE_LEFT, plat::VKey::Left, kPrevious},
      {"Escape on the market", true, SDL_SCANCODE_ESCAPE, plat::VKey::Escape, kNothing},
      {"keypad 1 (code of 'a') at the headquarters", false, SDL_SCANCODE_KP_1, plat::VKey::Numpad0 + 1, kNothing},
      {"keypad 0 at the headquarters", false, SDL_SCANCODE_KP_0, plat::VKey::Numpad0, kNothing},
      {"Enter at the headquarters", false, SDL_SCANCODE_RETURN, plat::VKey::Return, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtHeadquarters({Fighter("Brutus")}, 1000000);
    const char* screen = "CHeadQuartersScreen";
    int before = -1, next = -1, previous = -1;
    if (c.market) {
      ClickSprite(kHq, "Button_BuySlaves");
      auto* buy = TopAs<CBuySlavesScreen>();
      ASSERT_NE(buy, nullptr) << TopName();
      screen = "CBuySlavesScreen";
      // The carousel starts at its first candidate: Left is tried from
      // the second.
      if (c.effect == kPrevious) {
        synth::Key(SDL_SCANCODE_RIGHT, plat::VKey::Right);
        Step(3);
      }
      before = buy->iCurrent;
      next = buy->Neighbour(1);
      previous = buy->Neighbour(-1);
      ASSERT_NE(c.effect == kPrevious ? previous : next, -1);
    }
    synth::Key(c.scancode, c.virtualKey);
    Step(3);
    if (c.effect == kLeaves) {
      EXPECT_EQ(TopName(), "CHeadQuartersScreen");
      continue;
    }
    ASSERT_EQ(TopName(), screen);
    if (auto* buy = TopAs<CBuySlavesScreen>()) {
      EXPECT_EQ(buy->iCurrent, c.effect == kNext ? next : c.effect == kPrevious ? previous : before);
    }
  }
}

// The lost panel speaks of buying back the fallen; on the easy setting no
// fighter falls for good, so a defeat there shows a panel of its own.
TEST_F(SeasonHubTest, ADefeatOnEasyShowsThePanelWithoutTheBuyBack) {
  for (int difficulty : {1, 0}) {
    CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus")}, 0);
    team->record.uDifficulty = static_cast<uint8_t>(difficulty);
    team->SelectedFighters = {0};
    MatchOutcome lost;
    lost.iTeamResult = 4;
    lost.vKilledByKillBlow = {0};
    ASSERT_TRUE(ShowMatchResults(lost));
    Step(2);
    auto* results = TopAs<CResultsScreen>();
    ASSERT_NE(results, nullptr) << TopName();
    auto* bg = dynamic_cast<CUISprite*>(results->GetUIManager()->FindById(0));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetPlayer()->GetFrameIndex(), difficulty ? 0 : CResultsScreen::kEasyLostFrame) << difficulty;
    CheckScreen(difficulty ? "results_lost_hard" : "results_lost_easy", "results/results.bin", {});
  }
}

// What the screens do where the text leaves a fault or a gap.
TEST_F(SeasonHubTest, HubScreensMends) {
  CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus")}, 0);
  team->SelectedFighters = {0};
  // A victory worth more than the record's 16-bit field pays the most it
  // holds, never a debt.
  MatchOutcome huge;
  huge.iTeamResult = 3;
  huge.iHits = 2000000000;
  huge.vKilledByKillBlow = {0};
  ASSERT_TRUE(ShowMatchResults(huge));
  Step(2);
  EXPECT_EQ(team->record.uLastPrize, CResultsScreen::kMaxMatchGold);
  EXPECT_EQ(team->record.iCash, CResultsScreen::kMaxMatchGold);
  // A challenge outside its set pays no purse and reads nothing past it.
  MatchOutcome won;
  won.iTeamResult = 3;
  VictoryBonus b = CResultsScreen::ComputeBonus(won, 0.0f, 0, 200);
  EXPECT_EQ(b.fPurse, 0.0f);
  EXPECT_EQ(b.fTotal, 0.0f);
  // A crowd that disliked the match costs nothing.
  b = CResultsScreen::ComputeBonus(won, -5000.0f, 0, 0);
  EXPECT_EQ(b.fAudience, 0.0f);

  // The equipping grid knows twelve slots; a drop point past them is none.
  EXPECT_EQ(CEquipTeamScreen::SlotAt(616, 150), -1);
  EXPECT_EQ(CEquipTeamScreen::SlotAt(400, 276), -1);
  EXPECT_EQ(CEquipTeamScreen::SlotAt(350, 88 + 2), 0);
  EXPECT_EQ(CEquipTeamScreen::SlotAt(352 + 66 * 3 + 1, 89 + 62 * 2 + 1), 11);
  // The armory's shop buttons stop at twelve: the thirteenth id would be
  // read as an inventory slot far outside the inventory.
  EXPECT_EQ(CArmoryScreen::ShopIndexOfButton(2012), 12);
  EXPECT_EQ(CArmoryScreen::ShopIndexOfButton(2013), -1);
  EXPECT_EQ(CArmoryScreen::SlotOfButton(2013), -1);
}

// The level table damaged as a damaged-data run found it: its first
// challenge names a game type that no match logic plays. The map says the
// challenge cannot be played, and Start on the team selection comes back
// to it with the same word rather than starting nothing.
TEST_F(SeasonHubTest, AChallengeOfAnUnknownGameTypeIsRefusedOnTheMap) {
  // The ini cache keeps what it read for the whole process: it forgets the
  // damaged table after this case, whatever way it ends.
  struct FreshTables {
    ~FreshTables() { CIniCache::Instance().Reset(); }
  } fresh;
  CloseProgram();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("data/Levels_Pit.ini", bytes));
  std::string table(bytes.begin(), bytes.end());
  const size_t type = table.find("GameType=", table.find("[Pit0]"));
  ASSERT_NE(type, std::string::npos);
  table.replace(type, table.find('\n', type) - type, "GameType=99");
  dir.WriteText("data/Levels_Pit.ini", table);
  CIniCache::Instance().Reset();
  OpenProgram();
  g_iClientWidth = 640;
  g_iClientHeight = 480;
  ASSERT_EQ(CGameRules::Get().GetLevel(0, 0)->iGameType, 99);
  const std::string refused = uitest::Words(CMapScreen::kUnknownGameText);

  AtHeadquarters({Fighter("Brutus"), Fighter("Cassius")}, 100);
  ClickSprite("headquarters/hq.bin", "Button_Back");
  auto* map = TopAs<CMapScreen>();
  ASSERT_NE(map, nullptr) << TopName();
  EXPECT_EQ(uitest::Words(map->pStatus), refused);

  ClickSprite("MapScreen/MapScreen.bin", "NextButton0");
  ClickSprite("headquarters/hq.bin", "Button_Continue");
  ASSERT_EQ(TopName(), "CSelectTeamScreen");
  int x, y;
  CSelectTeamScreen::TogglePosition(0, x, y);
  Click(x + 40, y + 37);
  ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
  map = TopAs<CMapScreen>();
  ASSERT_NE(map, nullptr) << TopName();
  EXPECT_TRUE(GetShellWorld()->lastRefusal.Refuses(0, 0));
  EXPECT_EQ(GetShellWorld()->GetCurrentGameLogic(), nullptr);
  EXPECT_EQ(uitest::Words(map->pStatus), refused);
  // The challenge itself, clicked, says it again.
  ClickSprite("MapScreen/MapScreen.bin", "Germania0Normal");
  EXPECT_EQ(uitest::Words(map->pStatus), refused);
  CheckScreen("refused_map", "MapScreen/MapScreen.bin", {"Germania0Normal", "NextButton0"});
}

// Every figure screen shows the figure's own stats boxes where its layout
// puts them.
TEST_F(SeasonHubTest, TheFigureScreensShowTheFightersOwnStatsBoxes) {
  CSarvokEquipmentInfo* sword = FindItem(kEquipWeapon, [](const CSarvokEquipmentInfo*) { return true; });
  ASSERT_NE(sword, nullptr);
  FighterRecord brutus = Fighter("Brutus");
  brutus.uSkillPoints = 2;
  brutus.AddItem(sword, true);
  AtHeadquarters({brutus, Fighter("Cassius")}, 500);
  struct Case {
    const char* button;
    int x, y;
    bool row;
  };
  const Case cases[] = {{"Button_Train", 392, 118, false},
                        {"Button_Equip", 317, 350, true},
                        {"Button_SellSarvoks", 230, 320, true},
                        {"Button_BuySlaves", 230, 298, true}};
  for (const Case& c : cases) {
    ReplaceAll(new CHeadQuartersScreen);
    ClickSprite(kHq, c.button);
    ASSERT_NE(TopName(), "CHeadQuartersScreen") << c.button;
    Step(2);
    CheckStatsBoxes(Top(), c.x, c.y, c.row, c.button);
  }
}

// The debug and cheat chords of the season screens act only under their
// flags: the market's gold, the headquarters' season win and the map's
// league and challenge picks.
TEST_F(SeasonHubTest, DebugAndCheatChordsActOnlyUnderTheirFlags) {
  CSarvokTeamSettings* team = AtHeadquarters({Fighter("Brutus")}, 100);
  ClickSprite(kHq, "Button_BuySlaves");
  ASSERT_EQ(TopName(), "CBuySlavesScreen");
  for (uint8_t cheats : {0, 1}) {
    g_bCheats = cheats;
    const int before = team->record.iCash;
    {
      HeldKeys held({plat::VKey::Control, plat::VKey::Add});
      Step(1);
    }
    EXPECT_EQ(team->record.iCash - before, cheats ? 1000 : 0);
  }
  g_bCheats = 0;

  for (uint8_t debug : {0, 1}) {
    ReplaceAll(new CHeadQuartersScreen);
    g_bGameDebugging = debug;
    {
      HeldKeys held({'Q', 'W', plat::VKey::Control});
      Step(1);
    }
    EXPECT_EQ(TopName(), debug ? "CWinScreen" : "CHeadQuartersScreen");
  }
  g_bGameDebugging = 0;

  team->record.uLeague = 0;
  team->record.uNextChallenge = 3;
  for (uint8_t cheats : {0, 1}) {
    ReplaceAll(new CMapScreen);
    ASSERT_EQ(TopName(), "CMapScreen");
    g_bCheats = cheats;
    {
      HeldKeys held({plat::VKey::Control, 'U', 'M'});
      Step(1);
    }
    EXPECT_EQ(team->record.uLeague, cheats ? 1 : 0);
    EXPECT_EQ(team->record.uNextChallenge, cheats ? 0 : 3);
  }
  // The map was built again for the new league and still works.
  Step(2);
  EXPECT_EQ(TopName(), "CMapScreen");
  EXPECT_NE(dynamic_cast<CMapScreen*>(Top())->pGroup, nullptr);
  g_bCheats = 0;
}
