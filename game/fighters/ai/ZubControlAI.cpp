#include "game/fighters/ai/ZubControlAI.h"

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/combat/FighterLookup.h"
#include "world/GameWorld.h"

namespace {

void ReturnToMovingThunk(void* owner) { static_cast<CZubControlAI*>(owner)->ReturnToMoving(); }

}  // namespace

CZubControlAI::CZubControlAI() {
  pNav.reset(MakeNavScript());
  pSearch.reset(MakeSearchScript(pNav.get(), &target));
  combat.pfnReturnToMoving = ReturnToMovingThunk;
  combat.pOwner = this;
}

CZubControlAI::~CZubControlAI() = default;

CZubControlAI* GetControlAI(CSarvokAvatar& fighter) { return dynamic_cast<CZubControlAI*>(fighter.GetBehaviour()); }

CSarvokAvatar* CZubControlAI::GetFighter() const { return pControl ? AsFighter(pControl->GetGameObject()) : nullptr; }

CZubSearchAI* CZubControlAI::GetSearchScript() {
  auto* grid = dynamic_cast<CGridSearchScript*>(pSearch.get());
  return grid ? &grid->GetGridScript() : nullptr;
}

void CZubControlAI::SetFighterRecord(CSarvokAvatar* fighter) { pRecord = fighter ? &fighter->record : nullptr; }

void CZubControlAI::Start() {
  pNav->Attach(pControl, -1);
  iMode = kMoving;
  pSearch->Attach(pControl, pSearch->iTargetId);
  combat.Init(&target, pNav.get(), pRecord);
  combat.Attach(pControl, combat.iTargetId);
  target.pOwnControl = pControl;
  iStartDelay = kStartDelayTicks;
  CSarvokAvatar* f = GetFighter();
  bTeam1 = f && GetFighterTeamIndex(*f) == 1;
}

bool CZubControlAI::IsPreFight() const { return GetFighterWorldLink().IsPreFight(GetGameWorld()); }

void CZubControlAI::SetAttackTarget(int32_t objectId) {
  if (objectId != target.iTargetId) {
    if (CSarvokAvatar* f = GetFighter()) f->ClearCommands();
  }
  target.iTargetId = objectId;
}

void CZubControlAI::GiveMoveOrder(bool queued) {
  if (queued)
    pSearch->RequestMode(1);
  else
    pSearch->SetMode(1);
  if (iMode == kFighting) {
    iMode = kMoving;
    pSearch->Attach(pControl, pSearch->iTargetId);
  }
  pSearch->SetOrdered(true);
  // A repeating attack was an order against the target dropped here.
  if (CSarvokAvatar* f = GetFighter()) f->DropCommands();
  SetAttackTarget(-1);
  iTargetId = -1;
  combat.iTargetId = -1;
}

void CZubControlAI::ReturnToMoving() {
  iMode = kMoving;
  pSearch->SetMode(0);
}

bool CZubControlAI::Update(float dt) {
  if (IsPreFight()) return false;
  if (iStartDelay > 0) {
    --iStartDelay;
    return false;
  }
  const int32_t ordered = target.iTargetId;
  target.Refresh();
  // An attack ordered against a fighter that is gone can never be used: left
  // queued, it keeps the fighter busy in the eyes of whoever gives orders,
  // so it would never be sent at anyone else. The player's order, a
  // repeating attack included, ends with its target; the other teams' AIs
  // choose their commands themselves, and a beast keeps its standing one.
  if (ordered != -1 && target.iTargetId == -1) {
    if (CSarvokAvatar* f = GetFighter()) {
      if (bTeam1)
        f->DropCommands();
      else
        f->ClearCommands();
    }
  }
  int mode = combat.IsKillBlowActive() ? kFighting : iMode;
  if (mode == kMoving) {
    pSearch->Update(dt);
    bool engage = !pSearch->IsOrdered() && (bTeam1 ? combat.IsInReach() : target.IsValid());
    if (engage) {
      pSearch->SetOrdered(false);
      combat.Attach(pControl, -1);
      iMode = kFighting;
      combat.iEngagementState = 0;
    }
  } else {
    pSearch->SetOrdered(false);
    if (!target.IsValid() && !combat.IsKillBlowActive()) {
      iMode = kMoving;
      pSearch->Attach(pControl, pSearch->iTargetId);
    } else {
      combat.UpdateEngagement(dt);
    }
  }
  combat.Update(dt);
  return false;
}

void CZubControlAI::DebugRender(CRenderManager* renderManager) {
  pNav->DebugRender(renderManager);
  if (iMode == kFighting) combat.DebugRender(renderManager);
}
