#include "app/MatchScreenServices.h"
#include "screens/common/ScreenKit.h"

#include <vector>

#include "core/DebugLog.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/camera/ArenaCameras.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "screens/frontend/MainScreen.h"
#include "screens/match/MatchOutcome.h"
#include "screens/tactics/EscapeMenuScreen.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "screens/tactics/TacticsScreen.h"
#include "session/SessionManager.h"

namespace {

CSarvokWorld* World() { return dynamic_cast<CSarvokWorld*>(GetGameWorld()); }

// The tactics screen's questions answered by the running match.
class CWorldTacticsLink : public CTacticsMatchLink {
public:
  bool IsMatchNotStarted() override {
    CSarvokWorld* w = World();
    return w ? w->bMatchNotStarted != 0 : CTacticsMatchLink::IsMatchNotStarted();
  }
  void ClearMatchNotStarted() override {
    CTacticsMatchLink::ClearMatchNotStarted();
    CSarvokWorld* w = World();
    if (!w || !w->bMatchNotStarted) return;
    w->bMatchNotStarted = 0;
    DebugPrintf("Match: the fighters take their orders.\n");
  }
  // The match opens on the player's first fighter: the arena camera's pan
  // frame takes its transform. The camera becomes current when the opening
  // fly-over hands over to it, so a flying opening is not cut short.
  void FocusArenaCamera(const TTransform& fighter) override {
    CSarvokWorld* w = World();
    auto* arena = dynamic_cast<CSarvokChaseCam*>(w ? w->cameras.pChase : nullptr);
    if (!arena) return;
    arena->tPanFrame = fighter;
    arena->bFirstUpdate = true;
    if (!IsOpeningCameraRunning(*w)) w->SetCurrentCamera(arena);
  }
  bool IsOpeningCameraFlying() override {
    CSarvokWorld* w = World();
    return w && IsOpeningCameraRunning(*w);
  }
  // The match logic draws the arena from its first step on; the frame
  // before that step still holds the loading screen.
  bool IsArenaDrawn() override {
    CSarvokWorld* w = World();
    CRootGameLogic* logic = w ? w->GetCurrentGameLogic() : nullptr;
    return !logic || logic->bUpdated;
  }
  // The screen names fighters by object; the player takes them by slot.
  void SelectFighter(int32_t objectId) override {
    CTacticsMatchLink::SelectFighter(objectId);
    CSarvokWorld* w = World();
    CSessionManager* session = w ? GetSessionManager(w) : nullptr;
    auto* player = dynamic_cast<CSarvokPlayer*>(session ? session->GetLocalPlayer() : nullptr);
    if (!player) return;
    auto* fighter = dynamic_cast<CSarvokAvatar*>(objectId >= 0 ? w->FindObject(objectId) : nullptr);
    player->SelectFighter(fighter ? fighter->record.iSlotIndex : -1);
  }
  bool IsAllied(int32_t teamObjectId) override {
    CSarvokWorld* w = World();
    auto* team = dynamic_cast<CTeam*>(w ? w->FindObject(teamObjectId) : nullptr);
    CTeam* mine = GetPlayerTeam();
    if (!team || !mine) return false;
    if (team == mine) return true;
    const CSarvokTeamSettings* settings = w->roster.FindTeam(mine->iTeamIndex);
    return settings && settings->IsAllied(team->iTeamIndex);
  }
  void GetMatchFighters(std::vector<int32_t>& out) override {
    CSarvokWorld* w = World();
    if (!w) return CTacticsMatchLink::GetMatchFighters(out);
    out = w->GetFighterIds();
  }
  int GetRotationStep() override {
    CSarvokWorld* w = World();
    return w ? w->iHeadingStep : CTacticsMatchLink::GetRotationStep();
  }
  void SetRotationStep(int step) override {
    CTacticsMatchLink::SetRotationStep(step);
    if (CSarvokWorld* w = World()) w->iHeadingStep = step;
  }
  // The chase camera takes one zoom step per request.
  void Zoom(float factor) override {
    CTacticsMatchLink::Zoom(factor);
    CSarvokWorld* w = World();
    if (!w || factor == 1.0f) return;
    if (factor < 1.0f) {
      w->bZoomInRequest = 1;
    } else {
      w->bZoomOutRequest = 1;
    }
  }
};

CWorldTacticsLink gTacticsLink;

bool ShowResults(CSarvokWorld& world) { return ShowMatchResults(ReadMatchOutcome(world)); }

}  // namespace

void InstallMatchScreenServices() {
  MatchLogicHooks& hooks = GetMatchLogicHooks();
  hooks.pfnMakeHud = [](CSarvokWorld&) -> CGameActionLayer* { return new CTacticsScreen; };
  hooks.pfnMakeEscapeMenu = [](CSarvokWorld&) -> CGameActionLayer* { return new CEscapeMenuScreen; };
  hooks.pfnIsEscapeMenuOpen = [](CSarvokWorld&) { return CEscapeMenuScreen::IsOpen(); };
  hooks.pfnShowResults = ShowResults;
  hooks.pfnMakeMainMenu = [](CSarvokWorld&) -> CGameActionLayer* { return new CMainScreen; };
  hooks.pfnHudSelectedFighter = [](CGameActionLayer* hud) -> CSarvokCreature* {
    auto* tactics = dynamic_cast<CTacticsScreen*>(hud);
    return tactics ? tactics->SelectedFighter() : nullptr;
  };
  hooks.pfnResetFrameClock = ScreenKit::ResetFrameClock;
  TacticsMatch::Set(&gTacticsLink);
}
