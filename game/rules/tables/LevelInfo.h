#pragma once
// The three level sets of a season (one per league), their challenges, the
// computer teams of each challenge and the members of those teams. Team
// numbers in the files are in challenge numbering and are raised by 2 on
// reading: challenge team t is match team t + 2, -1 the player's team.
#include <memory>
#include <string>
#include <vector>

enum OpponentType {
  kOpponentSarvok = 0,
  kOpponentLion = 10,
  kOpponentMinotaur = 11,
  kOpponentSwitch = 12,
  kOpponentFastSarvok = 13,
};

// A member that carries no stats (an unknown or missing type).
class COpponentInfo {
public:
  virtual ~COpponentInfo() = default;
  virtual void ReadFromIni(const char* file, const char* section, int team, int member);
  virtual bool HasStats() const { return false; }

  std::string sName = "_THIS_IS_GARBAGE_";
  int iOpponentType = -1;
};

// A fighter or a creature (types 0 and 10 to 13). Item fields are positions
// in the matching item list of the rules object.
class CSarvokOpponentInfo : public COpponentInfo {
public:
  void ReadFromIni(const char* file, const char* section, int team, int member) override;
  bool HasStats() const override { return true; }

  int iSarvokModel = 0;
  float fTeatherDistance = -1.0f;
  float fReactionDistance = -1.0f;
  int iWeapon = 0;
  int iShield = 0;
  int iHelm = 0;
  int iArmWear = 0;
  int iLegWear = 0;
  int iNeckWear = 0;
  int iArmor = 0;
  int iStrength = 0;
  int iAgility = 0;
  int iSpeed = 0;
  int iHealth = 0;
  int iWeaponSkill = 0;
  bool bNoAI = false;
};

bool IsSarvokOpponentType(int type);

inline constexpr int kAttackParamCount = 7;

struct LevelTeamInfo {
  std::string sTeamName = "_THIS_IS_GARBAGE_";
  int iTeamAIType = 0;
  bool bAvoidTeam = false;  // never counts in the win rules
  std::vector<std::unique_ptr<COpponentInfo>> vOpponents;
  std::vector<int> viTeamAlliances;  // match team numbers
  bool bPlayerTruce = false;
  std::vector<int> viTruceBreaksIfTeamDies;  // match team numbers
  float fAttackParams[kAttackParamCount] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

struct LevelInfo {
  std::string sName;
  std::string sDescription;  // with the "Use up to" suffix
  std::string sStartPointMesh;
  std::vector<std::unique_ptr<LevelTeamInfo>> vTeams;
  int iMaxPlayerSarvoks = 0;
  int iMinPlayerSarvoks = 1;
  int iGameType = 0;
  float fPrize = 500.0f;
};

enum League { kLeaguePit = 0, kLeagueMoroccan = 1, kLeagueQuarn = 2 };

struct RuleKey;

// A comma list of team numbers, each raised by 2: "0,,1" gives 2, 2, 3 and
// "0,1," gives 2, 3. With the key, a number past what an int holds is
// named in the log.
void ParseTeamList(const std::string& text, std::vector<int>& out, const RuleKey* where = nullptr);
// Up to seven numbers split at commas and blanks replace the leading
// values; with the key, one no table can mean is named in the log.
void ParseAttackParams(const std::string& text, float params[kAttackParamCount], const RuleKey* where = nullptr);

void ReadLevelInfo(LevelInfo& level, const char* file, const char* section);
void ReadLevelTeamInfo(LevelTeamInfo& team, const char* file, const char* section, int teamNumber);
std::unique_ptr<COpponentInfo> CreateOpponentInfo(const char* file, const char* section, int team, int member);

// The file of a league's level set and the section of one of its
// challenges ("data/Levels_Pit.ini", "Pit0"), by the same mapping as
// every other use of a league number.
const char* LevelSetFile(int league);
std::string LevelSectionName(int league, int challenge);

void ClearLevelSets();
// Empties the three level sets of the rules object and reads their files.
void LoadLevelSets();
