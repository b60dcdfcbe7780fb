/*
 * Checks the two parsers for comma lists in the level files and the level sets loaded for the
 * three leagues. The parser tests work on plain strings, while the LevelSets fixture writes an
 * equipment table and three level files, loads them and looks at the levels, teams and members
 * that result. The equipment table is needed because a member names its weapon by ID and the
 * loader turns that into a position in the weapon list.
 */
#include <gtest/gtest.h>

#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

// Every number gets 2 added, and an empty field before a comma counts as 0, so "0,,1" gives 2, 2,
// 3. Nothing is added for an empty end: "0,1," gives 2, 3.
TEST(LevelTeamLists, RaisedByTwo) {
  struct {
    const char* text;
    std::vector<int> expected;
  } cases[] = {{"0,,1", {2, 2, 3}}, {"0,1,", {2, 3}}, {"-1", {1}}, {"", {}}, {",", {2}}, {"3, 4", {5, 6}}};
  for (const auto& c : cases) {
    // The old content must go, or 99 would still lead the result.
    std::vector<int> out{99};
    ParseTeamList(c.text, out);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(LevelTeamLists, AttackParamsReplaceLeadingValues) {
  float p[kAttackParamCount] = {1, 0, 0, 0, 0, 0, 0};
  ParseAttackParams("0.5, 2", p);
  EXPECT_EQ(std::vector<float>(p, p + 7), (std::vector<float>{0.5f, 2, 0, 0, 0, 0, 0}));
  float q[kAttackParamCount] = {1, 0, 0, 0, 0, 0, 0};
  // Nine numbers for seven slots: the last two are dropped, since the target is a plain array that
  // must not be written past its end.
  ParseAttackParams("1,2,3,4,5,6,7,8,9", q);
  EXPECT_EQ(std::vector<float>(q, q + 7), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
}

class LevelSets : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("Equipment.ini",
                 "[General]\nNumWeapons=2\n[Weapon0]\nID=FISTS\n[Weapon1]\nID=Spear_A\nAppearance=Sp1\n");
    // Keys carry the team number and then the member number, so Name0_2 is member 2 of team 0.
    folder.Write("Levels_Pit.ini",
                 "[General]\nNumPitLevels=2\n"
                 "[Pit0]\nName=Opener\nMaxPlayerSarvoks=1\nDescription=Fight.\nNumTeams=2\nGameType=3\n"
                 "NumOpponents0=3\nTeamAlliances0=-1\nTruceBreaksIfTeamDies0=0,,1\nAttackParams0=0.5, 2\n"
                 "TeamName0=Hosts\nName0_0=Ana\nOpponentType0_0=0\nWeapon0_0=SPEAR_a\nStrength0_0=12\n"
                 "Agility0_0=nope\nSarvokModel0_0=2\nNoAI0_0=1\n"
                 "Name0_1=Mystery\n"
                 "Name0_2=Rex\nOpponentType0_2=10\nWeapon0_2=NoSuchThing\n"
                 "NumOpponents1=0\n"
                 "[Pit1]\nMaxPlayerSarvoks=0\n");
    // The count key and the section names differ in spelling, NumMoroccanLevels against
    // [Morocco0], and the loader looks for both as they stand.
    folder.Write("Levels_Mor.ini", "[General]\nNumMoroccanLevels=1\n[Morocco0]\nMaxPlayerSarvoks=3\nPrize=750\n");
    folder.Write("Levels_Col.ini", "[General]\nNumQuarnanLevels=1\n[Quarn0]\nName=Final\n");
    folder.Load();
  }
  CRulesFolder folder;
  const CGameRules& r = CGameRules::Get();
};

TEST_F(LevelSets, ChallengesTeamsAndMembers) {
  ASSERT_EQ(r.vPitLevels.size(), 2u);
  const LevelInfo& pit0 = *r.vPitLevels[0];
  EXPECT_EQ(pit0.sName, "Opener");
  EXPECT_EQ(pit0.iGameType, 3);
  // [Pit0] sets no prize, so this is the default.
  EXPECT_FLOAT_EQ(pit0.fPrize, 500.0f);
  EXPECT_EQ(pit0.iMinPlayerSarvoks, 1);
  ASSERT_EQ(pit0.vTeams.size(), 2u);
  const LevelTeamInfo& hosts = *pit0.vTeams[0];
  EXPECT_EQ(hosts.sTeamName, "Hosts");
  EXPECT_EQ(hosts.viTeamAlliances, (std::vector<int>{1}));
  EXPECT_EQ(hosts.viTruceBreaksIfTeamDies, (std::vector<int>{2, 2, 3}));
  EXPECT_FLOAT_EQ(hosts.fAttackParams[1], 2.0f);
  EXPECT_FLOAT_EQ(hosts.fAttackParams[2], 0.0f);
  ASSERT_EQ(hosts.vOpponents.size(), 3u);

  // HasStats tells whether the member really is a CSarvokOpponentInfo, so it has to hold before
  // the static_cast.
  ASSERT_TRUE(hosts.vOpponents[0]->HasStats());
  const auto& ana = static_cast<const CSarvokOpponentInfo&>(*hosts.vOpponents[0]);
  EXPECT_EQ(ana.sName, "Ana");
  EXPECT_EQ(ana.iWeapon, 1);  // ID matched without case
  EXPECT_EQ(ana.iStrength, 12);
  EXPECT_EQ(ana.iAgility, 0);
  EXPECT_EQ(ana.iHealth, 0);  // the missing-key sentinel converts to 0
  EXPECT_EQ(ana.iSarvokModel, 2);
  EXPECT_FLOAT_EQ(ana.fTeatherDistance, -1.0f);
  EXPECT_TRUE(ana.bNoAI);

  EXPECT_FALSE(hosts.vOpponents[1]->HasStats());  // no OpponentType: a plain member
  EXPECT_EQ(hosts.vOpponents[1]->sName, "Mystery");
  EXPECT_EQ(hosts.vOpponents[1]->iOpponentType, -1);

  ASSERT_TRUE(hosts.vOpponents[2]->HasStats());
  EXPECT_EQ(static_cast<const CSarvokOpponentInfo&>(*hosts.vOpponents[2]).iWeapon, 0);  // names nothing

  // NumOpponents1=0 still makes a team, and without keys of its own it keeps the defaults, such as
  // 1 for the first attack parameter.
  const LevelTeamInfo& empty = *pit0.vTeams[1];
  EXPECT_EQ(empty.sTeamName, "_THIS_IS_GARBAGE_");
  EXPECT_TRUE(empty.viTeamAlliances.empty());
  EXPECT_FLOAT_EQ(empty.fAttackParams[0], 1.0f);
}

TEST_F(LevelSets, DescriptionSuffixAndLeagueMapping) {
  // The sentence about sarvoks is added even when the description is missing. The plural is used
  // for 3 but not for 1 or 0.
  EXPECT_EQ(r.vPitLevels[0]->sDescription, "Fight.\n\nUse up to 1 sarvok.");
  EXPECT_EQ(r.vPitLevels[1]->sDescription, "\n\nUse up to 0 sarvok.");
  EXPECT_EQ(r.vMoroccanLevels[0]->sDescription, "\n\nUse up to 3 sarvoks.");
  EXPECT_FLOAT_EQ(r.vMoroccanLevels[0]->fPrize, 750.0f);
  // Comparing addresses shows that the list itself is returned and not a copy.
  EXPECT_EQ(&r.GetLevelSet(0), &r.vPitLevels);
  EXPECT_EQ(&r.GetLevelSet(1), &r.vMoroccanLevels);
  EXPECT_EQ(&r.GetLevelSet(2), &r.vQuarnLevels);
  // A league number outside 0 to 2 gives the last set, whereas GetLevel answers null for a level
  // past the end.
  EXPECT_EQ(&r.GetLevelSet(7), &r.vQuarnLevels);
  EXPECT_EQ(&r.GetLevelSet(-1), &r.vQuarnLevels);
  EXPECT_EQ(r.GetLevel(0, 2), nullptr);
  EXPECT_EQ(r.GetLevel(2, 0)->sName, "Final");
}

}  // namespace
