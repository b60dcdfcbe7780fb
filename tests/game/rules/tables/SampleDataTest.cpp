// The sample rule set must carry a whole season: these are the rules the
// content follows, checked on the loaded tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <set>

#include "core/ini/PrivateProfile.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesIni.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

class SampleData : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so nothing is checked against
    // an empty rule set.
    ASSERT_TRUE(folder.CopySample());
    folder.Load();
  }
  CRulesFolder folder;
  const CGameRules& r = CGameRules::Get();
};

TEST_F(SampleData, ItemListsStartWithNothingAndIdsAreUnique) {
  // One set for all types, because FindItemById searches by ID alone: if a helm shared the ID of a
  // weapon, the helm could not be found.
  std::set<uint32_t> ids;
  for (int type = 0; type < kEquipTypeCount; ++type) {
    // Entry 0 of each type is the free "nothing" item with appearance index 0, so there must be at
    // least one more to buy.
    ASSERT_GT(r.GetItemCount(type), 1) << type;
    EXPECT_EQ(r.GetItem(type, 0)->iAppearanceIndex, 0) << type;
    EXPECT_EQ(r.GetItem(type, 0)->iCost, 0) << type;
    std::set<int> costs;
    for (int i = 0; i < r.GetItemCount(type); ++i) {
      const CSarvokEquipmentInfo* item = r.GetItem(type, i);
      EXPECT_EQ(item->iEquipmentType, type) << item->sId;
      EXPECT_TRUE(ids.insert(item->uId).second) << "duplicate id " << item->sId;
      // This text and the "Error" icon are what an item gets when its keys are missing.
      EXPECT_NE(item->sName, "INVALID_NAME") << item->sId;
      for (int m = 0; m < kBodyModelCount; ++m) EXPECT_NE(item->GetIcon(m), "Error") << item->sId;
      costs.insert(item->iCost);
    }
    // The "nothing" entry already puts 0 in the set, so a second value means that another item has
    // a different cost.
    EXPECT_GE(costs.size(), 2u) << "costs of type " << type << " are not spread";
  }
}

TEST_F(SampleData, WeaponsHaveTheirFiveRolesAndValidAttacks) {
  // 1 + 7 * 9 = 64.
  ASSERT_EQ(r.vWeapons.size(), 64u);  // the "nothing" weapon and nine per class file
  bool killingMove = false;
  for (const auto& a : r.vAttackTypes) {
    killingMove |= a->bKillingMove;
    for (int e : a->viEffects) EXPECT_TRUE(e >= 0 && e < static_cast<int>(r.vEffects.size())) << a->sName;
    // There is no lower bound here because a negative index stands for no alternate; the radius
    // check below demands one where it is needed.
    EXPECT_LT(a->iAlternateAttack, static_cast<int>(r.vAttackTypes.size())) << a->sName;
  }
  EXPECT_TRUE(killingMove);
  for (const auto& w : r.vWeapons) {
    // Fatal, because the attack roles are used further down as indexes into this list.
    ASSERT_GE(w->vAttacks.size(), static_cast<size_t>(kAttackRoleCount)) << w->sId;
    EXPECT_TRUE(w->iWeaponClass >= 0 && w->iWeaponClass < 7) << w->sId;
    EXPECT_NE(w->sIdleAnimationName, std::string(kJunkText)) << w->sId;
    for (const WeaponAttack& a : w->vAttacks) {
      EXPECT_TRUE(a.iAttackType >= 0 && a.iAttackType < static_cast<int>(r.vAttackTypes.size())) << w->sId;
      if (w->bRanged) {
        // An attack without the key reads 0, so a ranged weapon has to state a release time for
        // all its attacks.
        EXPECT_GT(a.fProjectileReleaseTime, 0.0f) << w->sId;
      }
      EXPECT_LE(a.fMinPierce, a.fMaxPierce) << w->sId;
      EXPECT_LE(a.fMinSlash, a.fMaxSlash) << w->sId;
      EXPECT_LE(a.fMinBlunt, a.fMaxBlunt) << w->sId;
    }
    EXPECT_TRUE(r.vAttackTypes[static_cast<size_t>(w->vAttacks[kAttackKillingBlow].iAttackType)]->bKillingMove)
        << w->sId;
    // One order of the plain attack lasts until its target falls; the kill
    // blow and the specials are used once per order.
    auto repeats = [&](int role) {
      // Goes from the role to the weapon's attack in that slot, and from there through iAttackType
      // to the shared attack table that holds the flag.
      return r.vAttackTypes[static_cast<size_t>(w->vAttacks[static_cast<size_t>(role)].iAttackType)]->bRepeat;
    };
    EXPECT_TRUE(repeats(kAttackNormal)) << w->sId;
    for (int role : {kAttackKillingBlow, kAttackSpecial1, kAttackSpecial2}) EXPECT_FALSE(repeats(role)) << w->sId;
    // A foe closer than an attack's inner radius is met by its alternate,
    // or a fighter ordered at it would stand and never strike.
    for (const WeaponAttack& a : w->vAttacks) {
      const AttackInfo& k = *r.vAttackTypes[static_cast<size_t>(a.iAttackType)];
      // An attack whose area starts at the fighter leaves no gap and needs no alternate.
      if (k.fAttackAreaRadiusStart <= 0.0f) continue;
      ASSERT_GE(k.iAlternateAttack, 0) << w->sId << " " << k.sName;
      const AttackInfo& alt = *r.vAttackTypes[static_cast<size_t>(k.iAlternateAttack)];
      // The alternate has to close the whole gap. If an attack covers 2 to 5, its alternate must
      // start at 0 and reach at least 2, or a foe in between could be hit by neither.
      EXPECT_EQ(alt.fAttackAreaRadiusStart, 0.0f) << w->sId << " " << k.sName << " -> " << alt.sName;
      EXPECT_GE(alt.fAttackAreaRadiusEnd, k.fAttackAreaRadiusStart) << w->sId << " " << k.sName << " -> " << alt.sName;
    }
  }
}

TEST_F(SampleData, EveryGameTypeIsPlayedAndOpponentsAreSound) {
  // Gathered over all three leagues, so a game type needs to appear in just one of them.
  std::set<int> gameTypes;
  for (int league = 0; league < 3; ++league) {
    const auto& set = r.GetLevelSet(league);
    ASSERT_FALSE(set.empty()) << league;
    for (const auto& level : set) {
      gameTypes.insert(level->iGameType);
      EXPECT_FALSE(level->sName.empty());
      EXPECT_FALSE(level->sStartPointMesh.empty()) << level->sName;
      EXPECT_GE(level->iMaxPlayerSarvoks, level->iMinPlayerSarvoks) << level->sName;
      ASSERT_FALSE(level->vTeams.empty()) << level->sName;
      for (const auto& team : level->vTeams) {
        EXPECT_NE(team->sTeamName, std::string(kGarbageText)) << level->sName;
        // Alliances are stored raised by 2. In a level with three teams the numbers 0 to 2 become
        // 2 to 4, which are below 3 + 2.
        for (int t : team->viTeamAlliances) EXPECT_LT(t, static_cast<int>(level->vTeams.size()) + 2) << level->sName;
        ASSERT_FALSE(team->vOpponents.empty()) << level->sName;
        for (const auto& m : team->vOpponents) {
          // Fatal, because the cast below is valid only for members that have stats.
          ASSERT_TRUE(m->HasStats()) << m->sName;
          const auto& o = static_cast<const CSarvokOpponentInfo&>(*m);
          for (int v : {o.iStrength, o.iAgility, o.iSpeed, o.iHealth, o.iWeaponSkill}) {
            EXPECT_GE(v, 0) << o.sName;
            EXPECT_LT(v, 128) << o.sName;
          }
          EXPECT_TRUE(o.iSarvokModel >= 0 && o.iSarvokModel < 4) << o.sName;
          // Position 0 is the "nothing" weapon and also what an unknown weapon name turns into, so
          // this catches both an unarmed sarvok and a misspelt ID.
          if (o.iOpponentType == kOpponentSarvok) {
            EXPECT_NE(o.iWeapon, 0) << o.sName;
          }
        }
      }
    }
  }
  for (int g = 0; g < 10; ++g) EXPECT_TRUE(gameTypes.count(g)) << "no challenge of game type " << g;
}

// Once loaded, a weapon name that matches nothing is just position 0 and the text is lost, so this
// test reads the level files again as raw keys and values.
TEST_F(SampleData, ItemNamesInTheLevelFilesExist) {
  std::set<std::string> known;
  for (int type = 0; type < kEquipTypeCount; ++type)
    for (int i = 0; i < r.GetItemCount(type); ++i) known.insert(r.GetItem(type, i)->sId);
  // A kind, a number, '_' and a number: "Weapon3_1".
  auto itemKey = [](const std::string& key) {
    // Returning at the first kind that fits is enough, because no kind in the list is the
    // beginning of another.
    for (const char* kind : {"Weapon", "Shield", "Helm", "ArmWear", "LegWear", "NeckWear", "Armor"}) {
      const size_t n = std::strlen(kind);
      if (key.compare(0, n, kind) != 0) continue;
      const size_t bar = key.find('_', n);
      auto digits = [&](size_t from, size_t to) {
        // An empty run is refused, so "Weapon_1" does not count. When digits go on to the end of
        // the key the search gives npos, which is larger than any position.
        return to > from && key.find_first_not_of("0123456789", from) >= to;
      };
      // The digit test on the first part keeps out keys that merely begin with a kind: in
      // "WeaponSkill0_1" the text before the bar is "Skill0", which is no number.
      return bar != std::string::npos && digits(n, bar) && digits(bar + 1, key.size());
    }
    return false;
  };
  int checked = 0;
  for (const char* file : {"data/Levels_Pit.ini", "data/Levels_Mor.ini", "data/Levels_Col.ini"}) {
    IniDocument doc;
    // The relative path leads to the copied files, because CRulesFolder has moved the working
    // directory into its scratch folder.
    ASSERT_TRUE(LoadIniFile(file, doc)) << file;
    for (const IniSection& s : doc.vSections)
      for (const IniKeyValue& kv : s.vKeys)
        if (itemKey(kv.sKey)) {
          ++checked;
          // The comparison is exact and so stricter than the loader, which ignores case in weapon
          // IDs.
          EXPECT_TRUE(known.count(kv.sValue)) << file << " " << kv.sKey;
        }
  }
  // Without this the test would pass if the key filter matched nothing.
  EXPECT_GT(checked, 100);
}

}  // namespace

namespace {

// Returns what one load writes to standard error. Load empties the ini cache and the rules first,
// so the files are read and reported again even if the folder was loaded before. The capture must
// be ended before another one starts, as googletest allows one at a time.
std::string LoadLog(const CRulesFolder& folder) {
  testing::internal::CaptureStderr();
  folder.Load();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

// The whole sample set has every section its counts promise: its load
// names no table.
TEST_F(SampleData, TheSampleSetLoadsWithoutAWordAboutItsTables) {
  const std::string log = LoadLog(folder);
  // Table messages carry this prefix, so other output on standard error does not fail the test.
  EXPECT_EQ(log.find("GameRules:"), std::string::npos) << log;
}

// A table emptied, cut short or gone is named in the log with what it
// lacks; the rest of the set still loads.
TEST(DamagedRuleTables, AreNamedWithWhatIsMissing) {
  struct Case {
    const char* pszFile;
    const char* pszText;  // null: the file is removed
    const char* pszLogged;
  };
  // Each expected text is a part of the message. A file with too few sections has the lacking ones
  // listed, at most six by name: NumEffects=9 with no section at all names Effect0 to Effect5 and
  // counts the other 9 - 6 = 3.
  const Case cases[] = {
      {"Attacks.ini", "", "data/Attacks.ini is empty"},
      {"Attacks.ini", "[Attack0]\nName=Jab\n", "data/Attacks.ini has no NumAttacks in [General]"},
      {"globals.ini", "", "data/globals.ini is empty"},
      {"globals.ini", "[SarvokEconomics]\nResaleValue=1.0\n",
       "data/globals.ini lacks [SarvokCombat], [SarvokGeneral], [LevelProgression]"},
      {"Levels_Pit.ini", "", "data/Levels_Pit.ini is empty"},
      {"Levels_Pit.ini", "[General]\nNumPitLevels=3\n[Pit0]\nName=Only\n",
       "data/Levels_Pit.ini is cut: NumPitLevels=3 but it lacks [Pit1], [Pit2]"},
      {"Levels_Mor.ini", nullptr, "data/Levels_Mor.ini is missing"},
      {"Effects.ini", "[General]\nNumEffects=9\n",
       "lacks [Effect0], [Effect1], [Effect2], [Effect3], [Effect4], [Effect5] and 3 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszFile) + ": " + (c.pszText ? c.pszText : "(removed)"));
    // A new folder per case keeps the damage of one case out of the next. Its destructor also
    // restores the working directory, from which the next folder may have to find the sample set.
    CRulesFolder folder;
    ASSERT_TRUE(folder.CopySample());
    // An empty string is not null: it writes an empty file, which is reported differently from a
    // removed one.
    if (c.pszText)
      folder.Write(c.pszFile, c.pszText);
    else
      ASSERT_TRUE(plat::DeleteFile(std::string("data/") + c.pszFile));
    const std::string log = LoadLog(folder);
    EXPECT_NE(log.find(c.pszLogged), std::string::npos) << log;
    // No case touches the file of this league, so its levels show that the load went on after the
    // damaged table.
    EXPECT_GT(CGameRules::Get().GetLevelSet(kLeagueQuarn).size(), 0u);
  }
}

// A weapon table cut inside its details: the sections the later maces name
// are gone. Each is named with the items that name it; those items keep
// the defaults of what the section held (no attacks), the others are whole.
TEST(DamagedRuleTables, ADetailsSectionAnItemNamesButTheFileLacksIsNamedWithTheItems) {
  CRulesFolder folder;
  ASSERT_TRUE(folder.CopySample());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("data/Maces.ini", bytes));
  const std::string text(bytes.begin(), bytes.end());
  // Everything from this heading to the end of the file is dropped, and with it the sections that
  // follow.
  const size_t cut = text.find("[MaceDetails2]");
  // If the heading were not found, substr would keep the whole text and no damage would be done.
  ASSERT_NE(cut, std::string::npos);
  folder.Write("Maces.ini", text.substr(0, cut));
  const std::string log = LoadLog(folder);
  // The expected text stops at the opening quote, so the item's display name is left open.
  for (const char* missing : {"[MaceDetails2], named in SectionNameOfDetails of [Mace3] '",
                              "[MaceDetails3], named in SectionNameOfDetails of [Mace6] '"})
    EXPECT_NE(log.find(std::string("data/Maces.ini lacks ") + missing), std::string::npos) << log;
  // This section lies before the cut and must not be reported.
  EXPECT_EQ(log.find("[MaceDetails1], named"), std::string::npos) << log;
  // Items keep the name of the section they asked for even when it is gone, which is how they are
  // told apart here. The bools add 0 or 1, so bare counts just the items left without attacks.
  int whole = 0, bare = 0;
  for (const auto& w : CGameRules::Get().vWeapons) {
    if (w->sDetailsSection == "MaceDetails1") whole += !w->vAttacks.empty();
    if (w->sDetailsSection == "MaceDetails2" || w->sDetailsSection == "MaceDetails3") bare += w->vAttacks.empty();
  }
  EXPECT_GT(whole, 0);
  EXPECT_EQ(bare, 6);
}

// Values no table can mean keep their bounds (NaN 0, the rest the nearest
// end of the field) and are named with the table, section and key.
TEST(DamagedRuleTables, ValuesNoFieldCanMeanAreNamedAndKeepTheirBounds) {
  struct Case {
    const char* pszFile;
    const char* pszText;
    const char* pszLogged;
    // Looks at the loaded field itself, since the log text alone would not prove which value was
    // kept. Lambdas without captures convert to this plain pointer.
    bool (*held)(const CGameRules&);
  };
  // 1e39 is past the largest float, about 3.4e38, and 1e999 is past a double as well; both end at
  // FLT_MAX. NaN has no nearest end and becomes 0. In a list such as AttackParams0 just the bad
  // element is quoted, and the 0.5 before it is not.
  const Case cases[] = {
      {"Attacks.ini", "[General]\nNumAttacks=1\n[Attack0]\nDamageFactor=1e39\n",
       "data/Attacks.ini [Attack0] DamageFactor=1e39 is past the range of a float; read as 3.40282e+38.",
       [](const CGameRules& r) { return r.vAttackTypes.at(0)->fDamageFactor == FLT_MAX; }},
      {"globals.ini", "[SarvokGeneral]\nBaseHealth=nan\n",
       "data/globals.ini [SarvokGeneral] BaseHealth=nan is not a number; read as 0.",
       [](const CGameRules& r) { return r.fBaseHealth == 0.0f; }},
      {"globals.ini", "[SarvokGeneral]\nBaseHealth=-inf\n",
       "data/globals.ini [SarvokGeneral] BaseHealth=-inf is infinite; read as -3.40282e+38.",
       [](const CGameRules& r) { return r.fBaseHealth == -FLT_MAX; }},
      {"globals.ini", "[SarvokCombat]\nBaseStatsMax=99999999999\n",
       "data/globals.ini [SarvokCombat] BaseStatsMax=99999999999 is past the range of an integer; read as 2147483647.",
       [](const CGameRules& r) { return r.iBaseStatsMax == INT_MAX; }},
      {"Levels_Pit.ini", "[General]\nNumPitLevels=1\n[Pit0]\nNumTeams=1\nAttackParams0=0.5, 1e999\n",
       "data/Levels_Pit.ini [Pit0] AttackParams0=1e999 is past the range of a float; read as 3.40282e+38.",
       [](const CGameRules& r) { return r.GetLevel(kLeaguePit, 0)->vTeams.at(0)->fAttackParams[1] == FLT_MAX; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszFile) + ": " + c.pszText);
    CRulesFolder folder;
    ASSERT_TRUE(folder.CopySample());
    // Replaces one file of the copied set, so the other tables stay as they were.
    folder.Write(c.pszFile, c.pszText);
    const std::string log = LoadLog(folder);
    EXPECT_NE(log.find(c.pszLogged), std::string::npos) << log;
    EXPECT_TRUE(c.held(CGameRules::Get()));
  }
}
