#include "app/FighterServices.h"

#include <algorithm>

#include "game/fighters/body/FighterWorldLink.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/RosterFighter.h"
#include "session/SessionManager.h"

namespace {

class CSarvokWorldLink : public CFighterWorldLink {
public:
  // The countdown runs from the match start until the player's fighters
  // take their first orders: the world's match-not-started flag.
  bool IsPreFight(CGameWorld* world) override {
    auto* w = dynamic_cast<CSarvokWorld*>(world);
    return w && w->bMatchNotStarted != 0;
  }
  // A level started straight from the command line plays with records
  // that are not the season's: they are never written back.
  bool IsRecordRestore(CGameWorld* world) override {
    auto* w = dynamic_cast<CSarvokWorld*>(world);
    return w && (w->matchSettings.uFlags & MatchFlags::DirectLevel) != 0;
  }
  int GetDifficulty(CGameWorld* world) override {
    auto* w = dynamic_cast<CSarvokWorld*>(world);
    return w ? w->matchSettings.uDifficulty : 0;
  }
  uint32_t GetMatchFlags(CGameWorld* world) override {
    auto* w = dynamic_cast<CSarvokWorld*>(world);
    return w ? w->matchSettings.uFlags : 0;
  }
  FighterRecord* FindRosterMember(CGameWorld* world, int32_t teamId, int position) override {
    return FindRosterFighter(world, teamId, position);
  }
};

CSarvokWorldLink gLink;

}  // namespace

void InstallFighterServices() { SetFighterWorldLink(&gLink); }
