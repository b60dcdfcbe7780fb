#include "game/match/team/TeamSpawn.h"

#include <algorithm>
#include <vector>

#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "game/fighters/special/Minotaur.h"
#include "game/fighters/special/SarvokLion.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/match/SarvokWorld.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"

namespace {

const CSarvokOpponentInfo* OpponentAt(const CSarvokTeamSettings& settings, int t, int slot) {
  if (t < TeamRoster::kFirstChallengeTeam || !settings.pLevelTeam || slot < 0) return nullptr;
  const auto& opponents = settings.pLevelTeam->vOpponents;
  if (static_cast<size_t>(slot) >= opponents.size() || !opponents[static_cast<size_t>(slot)]) return nullptr;
  const COpponentInfo& o = *opponents[static_cast<size_t>(slot)];
  // Lions, minotaurs and switches are fighters too: they keep their record
  // and spawn like every other opponent, as their own kind.
  return o.HasStats() ? static_cast<const CSarvokOpponentInfo*>(&o) : nullptr;
}

}  // namespace

// The session team's pick reseeds the generator from the clock; a match
// draws from its own seeded stream instead, so that the same seed places
// the fighters on the same starts. Otherwise the same rule: a random first
// candidate, tried in cyclic order, the first free one (no dynamic rigid
// object within 0.6) taken.
const TeamStartPosition* PickFreeStart(CTeam& team) {
  if (team.vStartPositions.empty()) return team.PickStartPosition();
  const size_t n = team.vStartPositions.size();
  const size_t r = static_cast<size_t>(plat::Rand()) % n;
  CGameWorld* w = GetGameWorld();
  COctree* octree = w ? w->GetOctree() : nullptr;
  for (size_t i = 0; i < n; ++i) {
    const TeamStartPosition& p = team.vStartPositions[(r + i) % n];
    if (!octree) return &p;
    const TVector3& o = p.transform.origin;
    const TAabb cube{{o.x - 0.6f, o.y - 0.6f, o.z - 0.6f}, {o.x + 0.6f, o.y + 0.6f, o.z + 0.6f}};
    if (octree->QueryBox(cube, nullptr, ObjectFlags::RigidDynamic, 0).empty()) return &p;
  }
  return nullptr;
}

CSarvokAvatar* MakeOpponentCreature(const CSarvokOpponentInfo* opponent) {
  switch (opponent ? opponent->iOpponentType : kOpponentSarvok) {
    case kOpponentLion: return new CSarvokLion();
    case kOpponentMinotaur: return new CMinotaur();
    case kOpponentSwitch: return new CSwitch();
    default: return nullptr;
  }
}

bool IsOpeningCameraRunning(CSarvokWorld& world) {
  CMeshAnimatedCam* opening = world.cameras.pOpening;
  return opening && world.GetCurrentCamera() == opening && !opening->IsAnimationFinished();
}

void CSarvokWorld::SpawnTeams() { ::SpawnTeams(*this); }

void GiveControlAI(CSarvokAvatar& fighter) {
  auto* ai = new CZubControlAI();
  ai->SetFighterRecord(&fighter);
  fighter.SetBehaviour(ai);
  if (CZubSearchAI* search = ai->GetSearchScript()) search->SetMode(0);
}

void SpawnTeams(CSarvokWorld& world) {
  CSessionManager* session = GetSessionManager(&world);
  if (!session) return;
  GetTeamAIDirectory().pfnOpeningCameraRunning = [](CGameWorld* w) {
    auto* sarvok = dynamic_cast<CSarvokWorld*>(w);
    return sarvok && IsOpeningCameraRunning(*sarvok);
  };
  const bool direct = world.GetNetworkMode() == NetworkMode::Local && (world.matchSettings.uFlags & MatchFlags::DirectLevel);
  int teamCount = static_cast<int>(session->GetTeamCount());
  if (direct) teamCount = std::min(teamCount, 2);
  std::vector<int32_t> order;
  for (int t = 0; t < teamCount; ++t) {
    CTeam* team = session->GetTeam(t);
    world.roster.EnsureSlot(t);
    CSarvokTeamSettings* settings = world.roster.FindTeam(t);
    if (!team || !settings) continue;
    int n = settings->record.uLiveFighters;
    if (direct) n = std::min(n, 1);
    (void)GetScriptLibrary().PickRouteForLevel(std::clamp<int>(world.matchSettings.uDifficulty, 0, 2));
    order.clear();
    if (!settings->SelectedFighters.empty()) {
      order = settings->SelectedFighters;
    } else {
      for (int k = 0; k < n; ++k) order.push_back(k);
    }
    std::vector<int32_t> spawned;
    for (int32_t live : order) {
      const TeamStartPosition* start = PickFreeStart(*team);
      if (!start) {
        DebugPrintf("Missing or Conflicting Start Positions for Team %d, expecting to find %d.\n", t, 20);
        break;
      }
      FighterRecord* record = settings->GetNthFighter(live);
      if (!record) {
        DebugPrintf("TeamSpawn: team %d has no live fighter %d; it is not spawned.\n", t, live);
        continue;
      }
      const int slot = static_cast<int>(record - settings->record.fighters);
      const CSarvokOpponentInfo* opponent = OpponentAt(*settings, t, slot);
      CSarvokAvatar* fighter = MakeOpponentCreature(opponent);
      if (!fighter) fighter = new CSarvokAvatar();
      fighter->iOpponentType = opponent ? opponent->iOpponentType : kOpponentSarvok;
      fighter->ApplyFighterRecord(record, false);
      fighter->record.iSlotIndex = slot;
      // The fast kind charges its second special twice as fast.
      if (fighter->iOpponentType == kOpponentFastSarvok) fighter->fAttackRateFactor[1] = 2.0f;
      fighter->fTetherDistance = opponent ? opponent->fTeatherDistance : -1.0f;
      fighter->fReactionDistance = opponent ? opponent->fReactionDistance : -1.0f;
      fighter->SetOwnerId(team->GetObjectId());
      world.CreateObjectLocal(fighter, -1);
      fighter->SetOwnerId(team->GetObjectId());
      // The lion's own visuals place its post and chain at the start.
      if (auto* lion = dynamic_cast<CSarvokLion*>(fighter)) {
        lion->SpawnVisuals(lion->GetBodyMesh(), start->transform);
      } else {
        fighter->Spawn(start->transform);
      }
      if (!fighter->pMeshInstance) fighter->SetCollisionSpheres(0.5f, nullptr);
      if (!(opponent && opponent->bNoAI)) GiveControlAI(*fighter);
      team->AddMember(fighter->GetObjectId());
      world.AddFighterId(fighter->GetObjectId());
      spawned.push_back(live);
    }
    // Member n is the fighter of the n-th chosen entry from here on (the
    // results screen removes fallen fighters by it): entries that did not
    // spawn go.
    if (!settings->SelectedFighters.empty()) settings->SelectedFighters = spawned;
  }
}

void StartLocalFighters(CSarvokWorld& world) {
  CSessionManager* session = GetSessionManager(&world);
  if (auto* player = dynamic_cast<CSarvokPlayer*>(session ? session->GetLocalPlayer() : nullptr))
    player->SelectFighter(-1);
  world.bMatchNotStarted = 0;
}
