#pragma once
// The real program at a season screen: a saved season's team of two
// fighters in a chosen league and challenge, and the screen made the only
// layer, on the front end's 640 by 480 client.
#include <cstdlib>
#include <string>

#include "game/match/audience/Audience.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "screens/match/MatchOutcome.h"
#include "support/ProgramFlow.h"

// The generator's game data (arenas, sounds) made once for the test
// program into a folder of its own; empty when the generator is missing or
// failed. Cases link it into their data folder and write nothing into it,
// so one run of the generator serves every case of the program.
inline std::string GeneratedGameData(const std::string& tools, const std::string& source) {
  static CTempDir dir;
  static int made = 0;  // 1 made, -1 failed
  if (!made) {
    made = -1;
    const std::string cmd =
        "'" + tools + "/gendata' '" + source + "/content/data' '" + dir.File("data") + "' >/dev/null 2>&1";
    if (fs::exists(tools + "/gendata") && std::system(cmd.c_str()) == 0) made = 1;
  }
  return made > 0 ? dir.File("data") : std::string();
}

class CSeasonScreensTest : public FrontEndTest {
protected:
  void SetUp() override {
    // The screens centre their panels in the client: the front end's size,
    // whatever an earlier test left in the settings.
    if (CSettings* s = GetCurrentSettings()) {
      s->display.uWidth = 640;
      s->display.uHeight = 480;
    }
    FrontEndTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_iClientWidth = 640;
    g_iClientHeight = 480;
  }

  CSarvokTeamSettings* SeasonTeam(int league, int nextChallenge) {
    CSarvokWorld* w = GetShellWorld();
    w->matchSettings.uFlags = static_cast<uint16_t>(w->matchSettings.uFlags | MatchFlags::SaveTeam);
    CSarvokTeamSettings* team = w->GetPlayerTeam();
    InitTeamRecord(team->record);
    team->record.uLiveFighters = team->record.uSlotsUsed = 0;
    team->record.SetName("Picture Takers");
    FighterRecord a = FighterRecord::Make("Brutus", 10, 10, 10, 10), b = FighterRecord::Make("Cassia", 12, 9, 11, 8);
    b.uBodyModel = 2;
    team->AddFighter(a);
    team->AddFighter(b);
    team->record.iCash = 1850;
    team->record.iFlag = 1;
    team->record.uLeague = static_cast<uint8_t>(league);
    team->record.uNextChallenge = static_cast<uint8_t>(nextChallenge);
    return team;
  }
  // Every fighter of the team wears a piece of every kind, the first the
  // first of each list, the others the last: the screens show icons, item
  // names and their figures.
  static void DressFighters(CSarvokTeamSettings* team) {
    const CGameRules& rules = CGameRules::Get();
    for (int n = 0; n < team->record.uLiveFighters; ++n)
      for (int type = 0; type < kEquipTypeCount; ++type) {
        const int count = rules.GetItemCount(type);
        if (count > 1) team->GetNthFighter(n)->AddItem(rules.GetItem(type, n == 0 ? 1 : count - 1), true);
      }
  }
  // A won match of the team's first two fighters, one of them killed by
  // a kill blow, before a crowd that roared once (the outcome keeps the
  // crowd).
  static MatchOutcome WonMatch(CSarvokTeamSettings* team, CAudience& crowd) {
    team->SelectedFighters = {0, 1};
    MatchOutcome won;
    won.iTeamResult = 3;
    won.iHits = 12, won.iKillBlows = 1;
    won.vKilledByKillBlow = {0, 0};
    crowd.Excite(kCrowdRoar);
    for (int i = 0; i < 30; ++i) crowd.Update(1.0f / 30.0f);
    won.pAudience = &crowd;
    return won;
  }
  // A generated data folder hard-linked over the case's own data folder.
  static bool LinkIntoData(const std::string& folder) {
    const std::string link = "cp -alf '" + folder + "/.' data/";
    return std::system(link.c_str()) == 0;
  }
};
