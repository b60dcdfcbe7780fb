/*
 * Runs a row of gates one after another, each with a switch and a team behind it. Update first
 * advances the clock of the current gate, which sets an unbroken switch dropping when time runs
 * out, and then releases the teams whose switches have finished dropping. The switch's state
 * carries the hand-over between these two steps. Gate index i belongs to switch member i and to
 * team i + 2. The player wins when every gate is dealt with, by a broken switch or a beaten first
 * fighter.
 */
#include "game/match/modes/SwitchGameLogic.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "game/fighters/special/TeamWake.h"
#include "game/fighters/teamai/TeamAI.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/match/SarvokWorld.h"
#include "game/match/modes/ModeSupport.h"
#include "objects/structure/StructureBody.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/layer/UIPowerMeter.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

namespace {
constexpr const char* kArtFile = "data/ui/challengespecific/art.bin";
constexpr const char* kStatusFile = "data/ui/challengespecific/gatestatus.bin";
constexpr const char* kGateMesh = "data/items/gate.mesh";

// Does nothing for a gate that has no door, so callers need not check.
void PlayGateClip(CStructureBody* gate, const char* clip) {
  if (gate && gate->pMeshInstance) gate->pMeshInstance->PlayAnimationByName(clip, true);
}
}  // namespace

// Judged by damage alone, not by the switch's state; a missing switch is not broken.
bool IsSwitchBroken(const CSwitch* s) { return s && s->fDamage >= s->fMaxDamage; }

void CSwitchGameLogic::FindSwitches() {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  CTeam* team = session ? modes::TeamAt(*session, kSwitchTeam) : nullptr;
  int found = 0;
  for (int i = 0; i < kGates; ++i) {
    // Slots past the member count, or holding something other than a switch, become null, and the
    // gate steps test for that.
    pSwitches[i] = team && static_cast<size_t>(i) < team->GetMemberCount()
                       ? dynamic_cast<CSwitch*>(team->GetMember(static_cast<size_t>(i)))
                       : nullptr;
    found += pSwitches[i] ? 1 : 0;
  }
  if (found < kGates) DebugPrintf("CSwitchGameLogic: team %d has %d of %d switches.\n", kSwitchTeam, found, kGates);
}

void CSwitchGameLogic::OnAdded(bool created) {
  CRootGameLogic::OnAdded(created);
  CSarvokWorld* w = World();
  if (!w) return;
  const int width = w->GetClientWidth();
  pGatesMeter = new CUIPowerMeter(kArtFile, "Gates", 6, 33, 126, 50, width - 180, 10, 0xFF3D9455u);
  w->PushLayer(pGatesMeter);
  pGateStatusLayer = new CUIActionLayer(kStatusFile);
  pStatusSprite = pGateStatusLayer->GetSpriteSet() ? pGateStatusLayer->GetSpriteSet()->FindSprite("GateStatus") : nullptr;
  if (pStatusSprite) {
    // Looping and playing are off because AdvanceGates picks the frame by hand: 0 for intact, 1
    // for broken.
    pStatusSprite->bLoop = pStatusSprite->bPlaying = 0;
    pStatusSprite->bVisible = 1;
    pGateStatusLayer->GetUIManager()->AddElement(new CUISprite(-1, pStatusSprite, width - 156, 63));
  }
  w->PushLayer(pGateStatusLayer);
  FindSwitches();
  for (int n = 1; n <= kGates; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "string,gate0%d", n);
    // Markers count from 1 and the arrays from 0: "string,gate01" fills slot 0.
    const int g = n - 1;
    bHasGate[g] = modes::FindTerrainMarker(*w, name, tGates[g]) ? 1 : 0;
    if (!bHasGate[g]) {
      // The gate still runs its clock and lets its team out; there is only
      // no door to show and no direction to send the team through.
      DebugPrintf("CSwitchGameLogic: no marker \"%s\"; gate %d has no door.\n", name, n);
      tGates[g] = TTransform::Identity();
      continue;
    }
    pGates[g] = modes::PlaceStructure(*w, kGateMesh, tGates[g]);
  }
}

void CSwitchGameLogic::AdvanceGates(float dt, bool held) {
  // After the last gate the status layer is removed once: clearing the pointer stops a second
  // request. The sprite came from that layer's set, so its pointer is cleared with it.
  if (iCurrentGate >= kGates) {
    if (pGateStatusLayer) {
      pGateStatusLayer->MarkForDeletion();
      pGateStatusLayer = nullptr;
      pStatusSprite = nullptr;
    }
    return;
  }
  const int g = iCurrentGate;
  // Only the countdown is held; a switch broken while the clock stands is still shown as broken.
  if (!held) fGateClock -= dt;
  const bool broken = IsSwitchBroken(pSwitches[g]);
  // The flag makes the clip start once per gate and not on every update.
  if (broken && !bBrokenShown[g]) {
    PlayGateClip(pGates[g], "broken");
    bBrokenShown[g] = 1;
  }
  if (pStatusSprite) pStatusSprite->SetFrame(broken ? 1 : 0);
  if (pGatesMeter) pGatesMeter->SetFraction(fGateClock * (1.0f / kGateSeconds));
  // Time is up only below zero. The next gate begins with a full clock: with 0.01 seconds left and
  // a step of 0.03, the overshoot of 0.02 is not carried over.
  if (fGateClock < 0.0f) {
    // A switch broken in time is left alone, so this step does not start the release of its team.
    if (pSwitches[g] && !broken) pSwitches[g]->SetState(SwitchState::Dropping);
    fGateClock = kGateSeconds;
    ++iCurrentGate;
  }
}

void CSwitchGameLogic::ReleaseDroppedTeams() {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  if (!session) return;
  for (int i = 0; i < kGates; ++i) {
    CSwitch* s = pSwitches[i];
    if (!s || s->GetState() != SwitchState::Dropped) continue;
    // Set at once, so the next update no longer finds the switch dropped and the team is let out a
    // single time.
    s->SetState(SwitchState::Released);
    CTeam* team = modes::TeamAt(*session, i + 2);
    // The team is woken before its first fighter is given a route.
    if (team) WakeTeamSlot(team, 0);
    if (CSarvokAvatar* first = modes::FirstFighter(*session, i + 2)) {
      TVector3 through = modes::PositionOf(*first);
      // The target lies kReleaseDistance from the fighter along the first row of the gate's
      // rotation. Without a marker the target is where he already stands.
      if (bHasGate[i]) through = through + tGates[i].rot.rows[0] * kReleaseDistance;
      // The team's AI learns that its first fighter is on its way through
      // the gate, so it finishes the walk before it picks a fight; an AI
      // without member states is left as it is.
      if (modes::WalkToward(*first, through))
        if (CTeamAI* ai = GetTeamAIDirectory().GetTeamAI(i + 2)) ai->SetMemberState(kReleasedMemberState, 0);
    }
    PlayGateClip(pGates[i], "open");
  }
}

void CSwitchGameLogic::Update(float seconds) {
  CRootGameLogic::Update(seconds);
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  AdvanceGates(seconds, modes::ClocksHeld(*w));
  ReleaseDroppedTeams();
}

bool DecideForSwitches(CSessionManager& session, CSwitch* const switches[CSwitchGameLogic::kGates]) {
  CTeam* player = modes::TeamAt(session, 1);
  if (!player) return true;
  bool allDone = true;
  // Stops at the first gate still open, since one is enough to keep the goal unreached.
  for (int i = 0; i < CSwitchGameLogic::kGates && allDone; ++i) {
    if (switches[i] && switches[i]->GetState() == SwitchState::Broken) continue;
    // Nobody behind the gate counts as nobody left to beat.
    CSarvokAvatar* first = modes::FirstFighter(session, i + 2);
    // Only member 0 of the team is asked. A team still waiting behind its gate counts as left to
    // beat while that fighter lives and its switch is not in the broken state.
    if (first && first->IsAlive()) allDone = false;
  }
  return modes::DecideForPlayer(session, *player, allDone);
}

bool CSwitchGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return false;
  if (modes::IsAborted(*session)) return bDecided = 1, true;
  if (w->GetNetworkMode() != NetworkMode::Local) return CRootGameLogic::IsMatchDecided();
  // Sees the switches as the last Update left them; if the rule leaves the match open, the base
  // rule may still end it.
  if (DecideForSwitches(*session, pSwitches)) return bDecided = 1, true;
  return CRootGameLogic::IsMatchDecided();
}
