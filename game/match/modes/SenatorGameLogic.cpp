/*
 * Decides two kinds of match: one about keeping a senator alive and one about beating a minotaur's
 * team. Both logics make the world, abort and network checks first, then hand the session to a
 * free function that needs no world and writes team states and the result. If that function leaves
 * the match open, the base rule has its turn. The senator's logic also refreshes a health meter on
 * each update.
 */
#include "game/match/modes/SenatorGameLogic.h"

#include "core/DebugLog.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/modes/ModeSupport.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "ui/toolkit/layer/UIPowerMeter.h"

namespace {
constexpr const char* kArtFile = "data/ui/challengespecific/art.bin";

// Whether a team still takes part: it exists, is not flagged to be avoided and has a living
// member.
bool Counts(CSessionManager& session, int i) {
  CTeam* team = modes::TeamAt(session, i);
  if (!team) return false;
  auto* sarvok = dynamic_cast<CSarvokTeam*>(team);
  if (sarvok && sarvok->bAvoidTeam) return false;
  return team->CountLivingMembers() > 0;
}

void SetState(CSessionManager& session, int i, int32_t state) {
  if (CTeam* team = modes::TeamAt(session, i)) team->iTeamState = state;
}
}  // namespace

int CSenatorGameLogic::FindSenatorTeam(const TeamRoster& roster) {
  int found = 0;
  for (int i = TeamRoster::kFirstChallengeTeam; i < roster.Count(); ++i) {
    const CSarvokTeamSettings* team = roster.FindTeam(i);
    // No early exit, so the highest matching index wins. The result 0 can mean "none" because the
    // search starts past it.
    if (team && team->pLevelTeam && team->pLevelTeam->iTeamAIType == kSenatorTeamAIType) found = i;
  }
  return found;
}

float CSenatorGameLogic::SenatorHealth(CSessionManager& session) {
  CTeam* team = modes::TeamAt(session, kMeterTeam);
  // Cast to the damage interface and not to a fighter, so whatever member 0 is, its damage is all
  // that is needed.
  auto* senator = team && team->GetMemberCount() > 0 ? dynamic_cast<CDamageInfo*>(team->GetMember(0)) : nullptr;
  if (!senator || senator->fMaxDamage <= 0.0f) return 0.0f;
  // Damage counts up towards the limit: 30 of 120 gives 0.75. The clamp below covers damage beyond
  // the limit, which would give a negative fill.
  const float f = 1.0f - senator->fDamage / senator->fMaxDamage;
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void CSenatorGameLogic::OnAdded(bool created) {
  CRootGameLogic::OnAdded(created);
  CSarvokWorld* w = World();
  if (!w) return;
  pMeter = new CUIPowerMeter(kArtFile, "Senator", 6, 31, 124, 49, w->GetClientWidth() - 180, 10, 0xFF731719u);
  w->PushLayer(pMeter);
}

void CSenatorGameLogic::Update(float seconds) {
  CRootGameLogic::Update(seconds);
  CSessionManager* session = GetSessionManager(GetGameWorld());
  if (pMeter && session) pMeter->SetFraction(SenatorHealth(*session));
}

// Weighs the standing sides in a fixed order: the player's team first, then the senator against
// his enemies.
bool DecideForSenator(CSessionManager& session, int s, const CSarvokTeamSettings* record) {
  // No challenge team carries the senator: nobody to protect, so the teams
  // fight it out. Taking the neutral entry for his team instead would hand
  // the player the win at the first step.
  if (s <= 0) return DecideByElimination(session);
  if (!record) return true;
  const int count = static_cast<int>(session.GetTeamCount());
  bool playerStands = false, senatorStands = false, enemyStands = false;
  for (int i = 1; i < count; ++i) {
    if (!Counts(session, i)) continue;
    if (i == 1) playerStands = true;
    // The senator's own team is caught before the alliance test, so it can't count as an enemy
    // even if his record does not list it as allied.
    if (i == s)
      senatorStands = true;
    else if (!enemyStands && !record->IsAllied(i))
      enemyStands = true;
  }
  // The player's loss ends the match even while the senator stands, and only team 1 gets a state
  // in that case.
  if (!playerStands) {
    SetState(session, 1, TeamState::Defeated);
    session.iMatchResult = SessionResult::Decided;
    return true;
  }
  // From here on the senator is down, or no enemy is left, or both.
  if (senatorStands && enemyStands) return false;
  for (int t = 1; t < count; ++t) {
    const bool side = t == s || record->IsAllied(t);
    // With the senator in team 3 and team 1 allied, his fall makes 1 and 3 lose and hostile team 2
    // win; if he stands, it is the reverse. If he and the last enemy fall together, his side still
    // loses.
    const bool won = senatorStands ? side : !side;
    SetState(session, t, won ? TeamState::Victorious : TeamState::Defeated);
  }
  session.iMatchResult = SessionResult::Decided;
  return true;
}

bool CSenatorGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return false;
  if (modes::IsAborted(*session)) return bDecided = 1, true;
  if (w->GetNetworkMode() != NetworkMode::Local) return CRootGameLogic::IsMatchDecided();
  const int s = FindSenatorTeam(w->roster);
  // The team is looked up on each call, and index 0 goes with a null record, which the rule
  // accepts because it tests the index first.
  if (DecideForSenator(*session, s, s > 0 ? w->roster.FindTeam(s) : nullptr)) return bDecided = 1, true;
  return CRootGameLogic::IsMatchDecided();
}

bool DecideForMinotaur(CSessionManager& session) {
  CTeam* player = modes::TeamAt(session, 1);
  // Without a player's team the match counts as decided, but no result is written.
  if (!player) return true;
  CTeam* minotaur = modes::TeamAt(session, CMinotaurGameLogic::kMinotaurTeam);
  // A missing team 3 is not a beaten one: the goal then stays out of reach and the player can only
  // lose by this rule.
  return modes::DecideForPlayer(session, *player, minotaur && minotaur->CountLivingMembers() <= 0);
}

bool CMinotaurGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return false;
  if (modes::IsAborted(*session)) return bDecided = 1, true;
  if (w->GetNetworkMode() != NetworkMode::Local) return CRootGameLogic::IsMatchDecided();
  if (DecideForMinotaur(*session)) return bDecided = 1, true;
  return CRootGameLogic::IsMatchDecided();
}
