/*
 * Fills the level sets of the three leagues from their files, working down from set to level to
 * team to member, with sections and keys named by number. LoadLevelSets starts the chain:
 * ReadLevelSet makes one LevelInfo per counted section, ReadLevelInfo and ReadLevelTeamInfo fill
 * the nested records, and CreateOpponentInfo picks a member's class before its virtual ReadFromIni
 * runs. The results live in the shared CGameRules object. Item names become list positions during
 * this read, so the item lists of that object must be filled first, and a later change of their
 * order makes the stored positions stale.
 */
#include "game/rules/tables/LevelInfo.h"

#include <cstdint>

#include "core/ini/PrivateProfile.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesIni.h"

namespace {

// Member keys carry the team number first and the member number second.
std::string MemberKey(const char* stem, int team, int member) { return FormatName("%s%d_%d", stem, team, member); }

int ReadMemberInt(const char* file, const char* section, const char* stem, int team, int member) {
  // A missing key reads as the sentinel, which converts to 0.
  return ReadRuleInt(file, section, MemberKey(stem, team, member).c_str(), kGarbageText);
}

float ReadMemberFloat(const char* file, const char* section, const char* stem, int team, int member,
                      const char* def) {
  return ReadRuleFloat(file, section, MemberKey(stem, team, member).c_str(), def);
}

// Position of the first item whose ID equals the text without case; the
// list's "nothing" item (0) when none does.
template <class T>
int FindItemPosition(const std::vector<std::unique_ptr<T>>& list, const std::string& idText) {
  // The first match wins when two items share an ID. An empty list also gives 0, so the result
  // alone does not prove that an item exists.
  for (size_t i = 0; i < list.size(); ++i)
    if (IniNameEquals(list[i]->sId.c_str(), idText.c_str())) return static_cast<int>(i);
  return 0;
}

template <class T>
int ReadMemberItem(const std::vector<std::unique_ptr<T>>& list, const char* file, const char* section,
                   const char* stem, int team, int member) {
  // A missing key yields the sentinel text, which then goes through the same search and ends at
  // position 0 unless an item bears that very ID.
  std::string v = ReadRuleText(file, section, MemberKey(stem, team, member).c_str(), kGarbageText);
  return FindItemPosition(list, v);
}

// Appends to the set without emptying it; LoadLevelSets clears all three beforehand. A counted
// section that the file lacks still gets a record of defaults, which keeps the position in the set
// equal to the challenge number.
void ReadLevelSet(std::vector<std::unique_ptr<LevelInfo>>& set, const char* file, const char* countKey,
                  const char* sectionFormat) {
  int count = ReadTableCount(file, countKey, sectionFormat);
  for (int n = 0; n < count; ++n) {
    set.push_back(std::make_unique<LevelInfo>());
    ReadLevelInfo(*set.back(), file, FormatName(sectionFormat, n).c_str());
  }
}

}  // namespace

// The types that carry stats: 0 and the closed range 10 to 13. The -1 of a missing key gives
// false.
bool IsSarvokOpponentType(int type) { return type == kOpponentSarvok || (type >= 10 && type <= 13); }

void COpponentInfo::ReadFromIni(const char* file, const char* section, int team, int member) {
  sName = ReadRuleText(file, section, MemberKey("Name", team, member).c_str(), kGarbageText);
  iOpponentType = ReadRuleInt(file, section, MemberKey("OpponentType", team, member).c_str(), "-1");
}

void CSarvokOpponentInfo::ReadFromIni(const char* file, const char* section, int team, int member) {
  // The base call fills the name and the type, reading the same OpponentType key by which
  // CreateOpponentInfo chose this class.
  COpponentInfo::ReadFromIni(file, section, team, member);
  fTeatherDistance = ReadMemberFloat(file, section, "TeatherDistance", team, member, "-1.0");
  fReactionDistance = ReadMemberFloat(file, section, "ReactionDistance", team, member, "-1.0");
  iStrength = ReadMemberInt(file, section, "Strength", team, member);
  iAgility = ReadMemberInt(file, section, "Agility", team, member);
  iHealth = ReadMemberInt(file, section, "Health", team, member);
  iSpeed = ReadMemberInt(file, section, "Speed", team, member);
  iSarvokModel = ReadMemberInt(file, section, "SarvokModel", team, member);
  iWeaponSkill = ReadMemberInt(file, section, "WeaponSkill", team, member);
  // The seven lookups below store plain positions, so each field has meaning only together with
  // the list it was searched in.
  const CGameRules& r = CGameRules::Get();
  iWeapon = ReadMemberItem(r.vWeapons, file, section, "Weapon", team, member);
  iShield = ReadMemberItem(r.vShields, file, section, "Shield", team, member);
  iHelm = ReadMemberItem(r.vHelms, file, section, "Helm", team, member);
  iArmWear = ReadMemberItem(r.vArmWear, file, section, "ArmWear", team, member);
  iLegWear = ReadMemberItem(r.vLegWear, file, section, "LegWear", team, member);
  iNeckWear = ReadMemberItem(r.vNeckWear, file, section, "NeckWear", team, member);
  iArmor = ReadMemberItem(r.vArmors, file, section, "Armor", team, member);
  bNoAI = ReadRuleFlag(file, section, MemberKey("NoAI", team, member).c_str(), "0");
}

// Replaces the former content of out, so an empty text leaves an empty list. "-1,0" is first read
// as -1 and 0 and then raised to 1 and 2.
void ParseTeamList(const std::string& text, std::vector<int>& out, const RuleKey* where) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) {
      // An empty last piece adds no entry, while an empty piece before a comma is converted like
      // any other, to 0.
      if (!piece.empty()) out.push_back(RuleTextToInt(piece.c_str(), where));
      break;
    }
    out.push_back(RuleTextToInt(piece.c_str(), where));
    start = comma + 1;
  }
  // The sum stops at INT32_MAX because signed overflow is undefined: 2147483646 becomes 2147483647
  // instead of wrapping.
  for (int& t : out) t = t > INT32_MAX - 2 ? INT32_MAX : t + 2;
}

// Unlike ParseTeamList, a run of separators counts as one, so "2,,0.5" gives two values: params[0]
// = 2 and params[1] = 0.5, while the other five keep what they held. Values after the seventh are
// ignored.
void ParseAttackParams(const std::string& text, float params[kAttackParamCount], const RuleKey* where) {
  int n = 0;
  size_t i = 0;
  while (n < kAttackParamCount && i < text.size()) {
    while (i < text.size() && (text[i] == ',' || text[i] == ' ')) ++i;
    // Trailing separators end the list here; without this test they would produce an empty token
    // that overwrites one more parameter with 0.
    if (i >= text.size()) break;
    size_t end = text.find_first_of(", ", i);
    std::string token = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    // A token that is not a number still takes its place, as 0, so the values after it do not
    // shift.
    params[n++] = RuleTextToFloat(token.c_str(), where);
    i = end == std::string::npos ? text.size() : end;
  }
}

// Decides only the class and leaves the object at its defaults; the caller must still run
// ReadFromIni on it. An unknown or missing type gets the base class, whose reader takes nothing
// but name and type.
std::unique_ptr<COpponentInfo> CreateOpponentInfo(const char* file, const char* section, int team, int member) {
  int type = ReadRuleInt(file, section, MemberKey("OpponentType", team, member).c_str(), "-1");
  if (IsSarvokOpponentType(type)) return std::make_unique<CSarvokOpponentInfo>();
  return std::make_unique<COpponentInfo>();
}

void ReadLevelTeamInfo(LevelTeamInfo& team, const char* file, const char* section, int t) {
  // Keys end in the challenge team number as the file writes it, such as "NumOpponents0"; the
  // raise by 2 applies to the team numbers inside the lists, not to t.
  auto key = [t](const char* stem) { return FormatName("%s%d", stem, t); };
  int members = ReadRuleCount(file, section, key("NumOpponents").c_str(), "0");
  team.iTeamAIType = ReadRuleInt(file, section, key("TeamAIType").c_str(), "0");
  team.bAvoidTeam = ReadRuleFlag(file, section, key("AvoidTeam").c_str(), "0");
  team.bPlayerTruce = ReadRuleFlag(file, section, key("PlayerTruce").c_str(), "0");
  // These keys are kept in named strings because a RuleKey holds bare pointers, which must stay
  // valid until the parsers below have used them.
  const std::string truceKey = key("TruceBreaksIfTeamDies"), paramsKey = key("AttackParams"),
                    alliesKey = key("TeamAlliances");
  const RuleKey truceAt{file, section, truceKey.c_str()}, paramsAt{file, section, paramsKey.c_str()},
      alliesAt{file, section, alliesKey.c_str()};
  std::string truce = ReadRuleText(file, section, truceKey.c_str(), kGarbageText);
  // With the key missing the list stays untouched, whereas a text that was read replaces it.
  if (truce != kGarbageText) ParseTeamList(truce, team.viTruceBreaksIfTeamDies, &truceAt);
  std::string params = ReadRuleText(file, section, paramsKey.c_str(), kGarbageText);
  // Skipped for a missing key, so the team keeps its initial parameters of 1 followed by six
  // zeros.
  if (params != kGarbageText) ParseAttackParams(params, team.fAttackParams, &paramsAt);
  team.sTeamName = ReadRuleText(file, section, key("TeamName").c_str(), kGarbageText);
  std::string allies = ReadRuleText(file, section, alliesKey.c_str(), kGarbageText);
  if (allies != kGarbageText) ParseTeamList(allies, team.viTeamAlliances, &alliesAt);
  team.vOpponents.clear();
  for (int i = 0; i < members; ++i) {
    team.vOpponents.push_back(CreateOpponentInfo(file, section, t, i));
    // The call is virtual: a member with stats reads its attributes and items here too, under keys
    // such as "Weapon1_0" for team 1, member 0.
    team.vOpponents.back()->ReadFromIni(file, section, t, i);
  }
}

void ReadLevelInfo(LevelInfo& level, const char* file, const char* section) {
  level.sName = ReadRuleText(file, section, "Name", "");
  level.sStartPointMesh = ReadRuleText(file, section, "StartPointMesh", "");
  level.fPrize = ReadRuleFloat(file, section, "Prize", "500");
  level.iGameType = ReadRuleInt(file, section, "GameType", "0");
  level.iMaxPlayerSarvoks = ReadRuleInt(file, section, "MaxPlayerSarvoks", "0");
  level.iMinPlayerSarvoks = ReadRuleInt(file, section, "MinPlayerSarvoks", "1");
  level.sDescription = ReadRuleText(file, section, "Description", "");
  // Needs iMaxPlayerSarvoks, so it comes after that read. The suffix is formatted alone and
  // appended, since FormatName cuts its result at 255 characters and would shorten a long
  // description. A maximum of 3 ends the text with "Use up to 3 sarvoks.", one of 1 with "sarvok."
  level.sDescription += FormatName("\n\nUse up to %d sarvok%s.", level.iMaxPlayerSarvoks,
                                   level.iMaxPlayerSarvoks >= 2 ? "s" : "");
  int teams = ReadRuleCount(file, section, "NumTeams", "0");
  level.vTeams.clear();
  // The position in vTeams is the challenge team number t, so teams must be added in this order
  // and none skipped.
  for (int t = 0; t < teams; ++t) {
    level.vTeams.push_back(std::make_unique<LevelTeamInfo>());
    ReadLevelTeamInfo(*level.vTeams.back(), file, section, t);
  }
}

// The sets own their records, so clearing them destroys the levels, teams and members; pointers
// kept from an earlier load are invalid afterwards.
void ClearLevelSets() {
  CGameRules& r = CGameRules::Get();
  r.vPitLevels.clear();
  r.vMoroccanLevels.clear();
  r.vQuarnLevels.clear();
}

namespace {

struct LevelSetTable {
  const char* pszFile;
  const char* pszCountKey;
  const char* pszSection;
};
// The row order is relied on twice: TableOf picks a row by league, and LoadLevelSets pairs each
// row with the set at the same index.
constexpr LevelSetTable kLevelSetTables[3] = {
    {"data/Levels_Pit.ini", "NumPitLevels", "Pit%d"},
    {"data/Levels_Mor.ini", "NumMoroccanLevels", "Morocco%d"},
    {"data/Levels_Col.ini", "NumQuarnanLevels", "Quarn%d"},
};

const LevelSetTable& TableOf(int league) {
  // Any number other than the first two leagues falls to the third row, so the index stays within
  // the table for every input.
  return kLevelSetTables[league == kLeaguePit ? 0 : league == kLeagueMoroccan ? 1 : 2];
}

}  // namespace

const char* LevelSetFile(int league) { return TableOf(league).pszFile; }

// The challenge number is not checked against the count of the set. League 1 with challenge 2
// gives "Morocco2".
std::string LevelSectionName(int league, int challenge) { return FormatName(TableOf(league).pszSection, challenge); }

void LoadLevelSets() {
  ClearLevelSets();
  CGameRules& r = CGameRules::Get();
  // Must stand in the same order as kLevelSetTables, or a league would receive the challenges of
  // another.
  std::vector<std::unique_ptr<LevelInfo>>* sets[3] = {&r.vPitLevels, &r.vMoroccanLevels, &r.vQuarnLevels};
  for (int i = 0; i < 3; ++i)
    ReadLevelSet(*sets[i], kLevelSetTables[i].pszFile, kLevelSetTables[i].pszCountKey, kLevelSetTables[i].pszSection);
}
