/*
 * Implements the three link interfaces over the running match and registers one static object for
 * each. An answer looks up its world when asked, casts it to the match world or its logic to the
 * mode concerned, and falls back to a neutral value when the cast fails. The links hold no state,
 * so the same objects serve one match after another.
 */
#include "app/MatchLinkServices.h"

#include "game/fighters/render/FighterSceneLink.h"
#include "game/fighters/special/FlagMatchLink.h"
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/logic/MarveliskGameLogic.h"
#include "game/match/modes/PedestalGameLogic.h"
#include "game/match/modes/ThunderdomeGameLogic.h"
#include "scene/instance/MeshInstance.h"
#include "session/Team.h"

namespace {

CSarvokWorld* AsMatchWorld(CGameWorld* world) { return dynamic_cast<CSarvokWorld*>(world); }

// A null world is allowed, since dynamic_cast of null gives null; the result is then null too.
CRootGameLogic* CurrentLogic(CGameWorld* world) {
  CSarvokWorld* w = AsMatchWorld(world);
  return w ? w->GetCurrentGameLogic() : nullptr;
}

// The scripted AIs ask without a world: theirs is the current one.
template <class TLogic>
TLogic* CurrentMode() {
  // Null also when the match runs another mode, which is how the callers below tell the modes
  // apart.
  return dynamic_cast<TLogic*>(CurrentLogic(GetGameWorld()));
}

class CScriptedLink : public CScriptedMatchLink {
public:
  CMeshInstance* GetTerrainInstance() override {
    CGameWorld* w = AsMatchWorld(GetGameWorld());
    // Calling front() on an empty list is undefined, so emptiness is tested first.
    if (!w || w->GetStaticMeshes().empty()) return nullptr;
    return w->GetStaticMeshes().front();
  }
  int FindNearestWeapon(const TVector3& from, bool powerfulAllowed) override {
    const CThunderdomeGameLogic* scramble = CurrentMode<CThunderdomeGameLogic>();
    return scramble ? scramble->FindNearestWeapon(from.x, from.y, from.z, powerfulAllowed) : -1;
  }
  bool IsOnDroppingSection(const TVector3& point) override {
    const CPedestalGameLogic* pedestal = CurrentMode<CPedestalGameLogic>();
    // Only x and y are passed, so the point's height plays no part.
    return pedestal && pedestal->IsOnDroppingSection(point.x, point.y);
  }
  int FindSafeNode(const TVector3& from, float radius) override {
    const CPedestalGameLogic* pedestal = CurrentMode<CPedestalGameLogic>();
    return pedestal ? pedestal->FindSafeNode(from.x, from.y, from.z, radius) : -1;
  }
};

class CFlagLink : public CFlagMatchLink {
public:
  // The gauntlet's game type makes the key icons logic and nothing else
  // does; the challenge's type is not kept past the match start.
  bool IsGauntlet(CGameWorld* world) override {
    return dynamic_cast<CMarveliskGameLogic*>(CurrentLogic(world)) != nullptr;
  }
  bool GetFlagHome(CGameWorld* world, const CTeam& team, TTransform& out) override {
    CSarvokWorld* w = AsMatchWorld(world);
    if (!w) return CFlagMatchLink::GetFlagHome(world, team, out);
    // An index outside 0 to kTeamFlagCount - 1 answers false and leaves out untouched.
    if (team.iTeamIndex < 0 || team.iTeamIndex >= CSarvokWorld::kTeamFlagCount) return false;
    out = w->GetTeamFlagTransform(team.iTeamIndex);
    return true;
  }
};

class CSceneLink : public CFighterSceneLink {
public:
  bool ShowsHealthBars(CGameWorld* world) override {
    const CRootGameLogic* logic = CurrentLogic(world);
    // Without a match logic no bars are shown; with one, only while its view cycle is 0.
    return logic && logic->iViewCycle == 0;
  }
};

CScriptedLink gScripted;
CFlagLink gFlag;
CSceneLink gScene;

}  // namespace

void InstallMatchLinkServices() {
  SetScriptedMatchLink(&gScripted);
  SetFlagMatchLink(&gFlag);
  SetFighterSceneLink(&gScene);
}
