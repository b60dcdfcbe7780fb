/*
 * Runs the shared clockwork of a team AI. Update waits for the opening camera, then calls Retarget
 * and Replan on their own timers. Replan sorts the match's fighters into members, allies and
 * enemies by ID, and Retarget looks those IDs up afresh, so a fighter that has vanished since is
 * simply passed over. ChooseTarget does the search for the cheapest enemy, with GetTargetCost as
 * the part that derived teams replace.
 */
#include "game/fighters/teamai/TeamAI.h"

#include <cmath>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

int GetTeamNumberOf(const CSarvokAvatar& fighter) { return GetFighterTeamIndex(fighter); }

int32_t CTeamAI::GetCurrentTarget(CSarvokAvatar* fighter) {
  CZubControlAI* ai = fighter ? GetControlAI(*fighter) : nullptr;
  return ai ? ai->GetAttackTarget() : -1;
}

bool CTeamAI::IsLiving(const CSarvokAvatar* fighter) { return fighter && fighter->fDamage < fighter->fMaxDamage; }

int CTeamAI::CountOtherAttackers(const CSarvokAvatar* member, const CSarvokAvatar* enemy) {
  // This refills the shared scratch list, so it must not be called from a loop that is walking
  // vScratch.
  GetTeamAIDirectory().CollectFighters(vScratch);
  int n = 0;
  for (CSarvokAvatar* f : vScratch) {
    if (f == member || f == enemy || !IsLiving(f)) continue;
    CZubControlAI* ai = GetControlAI(*f);
    if (ai && ai->GetAttackTarget() == enemy->GetObjectId()) ++n;
  }
  return n;
}

void CTeamAI::Update(float dt) {
  if (GetTeamAIDirectory().IsOpeningCameraRunning()) {
    // Counted in updates, not seconds: from 3, the third update under the camera starts the
    // animations.
    if (iPreFightCountdown > 0 && --iPreFightCountdown == 0) PlayPreFightAnimations();
    return;
  }
  // The starting values let Replan run first at ordinary steps: at 1/30 s it comes due by the
  // fourth update and Retarget on the sixth, when the lists are filled.
  fRetargetTimer -= dt;
  if (fRetargetTimer <= 0.0f) {
    // Set anew rather than added to, so a long step causes one retarget and not a burst.
    fRetargetTimer = kRetargetPeriod;
    Retarget();
  }
  fReplanTimer -= dt;
  if (fReplanTimer <= 0.0f) {
    fReplanTimer = kReplanPeriod;
    Replan();
  }
}

void CTeamAI::PlayPreFightAnimations() {
  // Team 1's AI starts the animations for the fighters of all teams, so the others must stay out.
  if (bPreFightDone || iTeamNumber != 1) return;
  GetTeamAIDirectory().CollectFighters(vScratch);
  int k = 0;
  for (CSarvokAvatar* f : vScratch) {
    const AnimationClip* two = FindFighterClip(*f, "PreFight2");
    const AnimationClip* one = FindFighterClip(*f, "PreFight1");
    if (!two) two = FindFighterClip(*f, "Idle");
    if (!one) one = FindFighterClip(*f, "Idle");
    if (!two || !one) continue;
    // Every other fighter begins with the other clip, and the random start of up to 0.1 keeps them
    // out of lockstep.
    const AnimationClip* first = (k & 1) ? two : one;
    const AnimationClip* second = (k & 1) ? one : two;
    const float start = static_cast<float>(plat::Rand()) / 32767.0f * 0.1f;
    f->PlayAnimationThen(first, start, 0.1f, 1.0f, second, 0.0f, 0.1f, 1.0f);
    ++k;
  }
  bPreFightDone = true;
}

void CTeamAI::Replan() {
  // Member records are reused in place so that their attacker lists keep
  // their storage from one replan to the next.
  size_t members = 0;
  viAllies.clear();
  viEnemies.clear();
  CTeamAIDirectory& dir = GetTeamAIDirectory();
  dir.CollectFighters(vScratch);
  for (CSarvokAvatar* f : vScratch) {
    const int team = GetTeamNumberOf(*f);
    if (team <= 0) continue;
    if (team == iTeamNumber) {
      if (members == vMembers.size()) vMembers.emplace_back();
      TeamMemberRecord& r = vMembers[members++];
      r.iFighterId = f->GetObjectId();
      r.bInTrouble = r.bFreeToHelp = false;
      r.viAttackers.clear();
      continue;
    }
    // This comes after the member branch, so a team keeps its own fighters even when they are not
    // in play. Avoided teams become neither allies nor enemies.
    if (dir.IsAvoided(team) || !f->bInPlay) continue;
    if (dir.IsAllied(iTeamNumber, team))
      viAllies.push_back(f->GetObjectId());
    else
      viEnemies.push_back(f->GetObjectId());
  }
  // Cuts off records left over from a larger team.
  vMembers.resize(members);
}

void CTeamAI::Retarget() {
  for (TeamMemberRecord& r : vMembers) {
    CSarvokAvatar* f = FindFighter(r.iFighterId);
    if (!IsLiving(f)) continue;
    CZubControlAI* ai = GetControlAI(*f);
    if (!ai) continue;
    const int32_t t = ChooseTarget(f, r);
    // Without a candidate the old order stands.
    if (t != -1) ai->SetAttackTarget(t);
  }
}

float CTeamAI::GetTargetCost(CSarvokAvatar*, const TVector3&, CSarvokAvatar*, int32_t) { return kNoCandidate; }

int32_t CTeamAI::ChooseTarget(CSarvokAvatar* member, TeamMemberRecord& record) {
  record.viAttackers.clear();
  const int32_t current = GetCurrentTarget(member);
  const TVector3 position = member->transform.origin;
  float best = kNoCandidate;
  int32_t chosen = -1;
  for (int32_t id : viEnemies) {
    CSarvokAvatar* e = FindFighter(id);
    if (!IsLiving(e)) continue;
    // Attackers are noted before the cost is looked at, so an enemy that is no candidate still
    // counts as one.
    if (GetCurrentTarget(e) == member->GetObjectId()) record.viAttackers.push_back(id);
    const float cost = GetTargetCost(member, position, e, current);
    // The strict test keeps the first of equal costs and never lets kNoCandidate win.
    if (cost < best) {
      best = cost;
      chosen = id;
    }
  }
  return chosen;
}

// The pointer leads into the owner's member list, so it must not be kept across a replan, which
// may move the records or give them to other fighters.
TeamMemberRecord* CTeamAI::FindMemberRecord(int32_t fighterId) {
  CSarvokAvatar* f = FindFighter(fighterId);
  if (!f) return nullptr;
  CTeamAI* owner = this;
  const int team = GetTeamNumberOf(*f);
  if (team != iTeamNumber) owner = GetTeamAIDirectory().GetTeamAI(team);
  if (!owner) return nullptr;
  for (TeamMemberRecord& r : owner->vMembers)
    if (r.iFighterId == fighterId) return &r;
  return nullptr;
}

int CTeamAI::FindRandomNodeNear(float x, float y, float z, const std::vector<int>* teams, float radius,
                                float desiredDistance, int tries) {
  CTeamAIDirectory& dir = GetTeamAIDirectory();
  if (!teams) {
    viTeamScratch.clear();
    for (int t = 1; t < dir.GetRosterSize(); ++t)
      if (t != iTeamNumber && !dir.IsAllied(t, iTeamNumber)) viTeamScratch.push_back(t);
    teams = &viTeamScratch;
  }
  CSessionManager* session = GetSessionManager(GetGameWorld());
  CNavGrid* grid = GetWorldNavGrid();
  float bestDeviation = kNoCandidate;
  int result = -1;
  for (int i = 0; i < tries; ++i) {
    const float angle = static_cast<float>(plat::Rand()) / 32767.0f * 6.2831853f;
    const TVector3 p(x + radius * std::cos(angle), y + radius * std::sin(angle), z);
    // If no fighter is found, this stays at the largest float, and no point can then win.
    float m = kNoCandidate;
    for (int t : *teams) {
      CTeam* team = session ? session->GetTeam(t) : nullptr;
      if (!team) continue;
      for (size_t k = 0; k < team->GetMemberCount(); ++k) {
        CSarvokAvatar* f = AsFighter(team->GetMember(k));
        if (!f) continue;
        const float d = (f->transform.origin - p).Length();
        if (d < m) m = d;
      }
    }
    // For a desired distance of 8, a point whose nearest fighter is 9 away (off by 1) beats one at
    // 6 (off by 2).
    const float deviation = std::fabs(m - desiredDistance);
    if (!(deviation < bestDeviation) || !grid) continue;
    const int n = grid->FindNearestNode(p);
    if (n == -1 || grid->HasOtherOccupant(n)) continue;
    const CGridNode* node = grid->GetNode(n);
    if (!node || !node->IsWalkable()) continue;
    result = n;
    // Raised to the new best only once the node has passed, so a point with a blocked node does
    // not shut out a later, slightly worse one.
    bestDeviation = deviation;
  }
  return result;
}
