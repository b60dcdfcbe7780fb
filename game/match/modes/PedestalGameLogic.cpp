/*
 * Builds the platform from a marker in the level, lets its sections fall by a clock and decides
 * the match by who is left on it. Update feeds StepClock, which calls DropNextSections when a drop
 * is due and then moves the falling slabs. The drop counter ties the parts together: it picks the
 * sections to drop, and the queries for safe or endangered ground compare against it. Section
 * arrays share one index, five times the row plus the column. IsMatchDecided does more than ask:
 * in a local match it also kills the fighters that have fallen.
 */
#include "game/match/modes/PedestalGameLogic.h"

#include <cmath>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/match/SarvokWorld.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/modes/ModeSupport.h"
#include "game/match/team/SarvokTeam.h"
#include "objects/structure/StructureBody.h"
#include "platform/window/PlatformWindow.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "session/Team.h"

namespace {
constexpr const char* kSectionMesh = "data/items/pedestal_section.mesh";
constexpr const char* kRumbleSound = "data/sounds/fight/other/pedestal_rumble.wav";
constexpr const char* kFallSound = "data/sounds/fight/other/pedestal_fall.wav";
constexpr int kVkControl = 0x11;

// Splits the flat index back into row and column: 7 is row 1, column 2, which has drop number 3.
int DropNumberOf(int k) { return pedestal::kDropOrder[k / pedestal::kSide][k % pedestal::kSide]; }
}  // namespace

void CPedestalGameLogic::PlaySound(const char* file) {
  CGameWorld* w = GetGameWorld();
  CSoundMan* sound = w ? w->GetSoundManager() : nullptr;
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  const int source = cache ? cache->GetIndex(file) : -1;
  // Index -1 stands for a missing cache here, so the call ends silently without a cache, a sound
  // manager or a known file.
  if (sound && source >= 0) sound->Play2D(source, false, false, 1.0f);
}

void CPedestalGameLogic::PrepareSection(CStructureBody& section) {
  // A section moves once it drops: no lighting baked for where it started,
  // and it stays in the local update rounds though the set-up found nothing
  // on it that animates.
  if (section.pMeshInstance) section.pMeshInstance->bStaticLighting = 0;
  section.SetFlags(section.GetFlags() | GameObjectFlags::UpdatedLocal);
}

void CPedestalGameLogic::OnAdded(bool created) {
  CRootGameLogic::OnAdded(created);
  CSarvokWorld* w = World();
  if (!w) return;
  // Used only when the marker is found; otherwise vOrigin keeps its initial zero.
  TTransform marker;
  if (modes::FindTerrainMarker(*w, "string,pedestal_origin", marker))
    vOrigin = marker.origin;
  else
    DebugPrintf("CPedestalGameLogic: the level has no \"string,pedestal_origin\" marker; the platform stands at 0.\n");
  for (int i = 0; i < pedestal::kSide; ++i)
    for (int j = 0; j < pedestal::kSide; ++j) {
      const int k = pedestal::kSide * i + j;
      TTransform at = TTransform::Identity();
      // Row steps along x and column along y, matching the layout's lookups: section 7 is placed 2
      // units along x and 4 along y from the origin.
      at.origin = vOrigin + TVector3(pedestal::kSectionSize * i, pedestal::kSectionSize * j, 0);
      vSectionPositions[k] = at.origin;
      // May be null when the mesh fails. The section then still has a position, a velocity and a
      // drop number, so each later use of the pointer tests it.
      pSections[k] = modes::PlaceStructure(*w, kSectionMesh, at);
      if (pSections[k]) PrepareSection(*pSections[k]);
    }
  // Comes after the placing loop, so the slabs are already in the world when the nodes are dropped
  // to the ground.
  if (CNavGrid* grid = GetWorldNavGrid()) {
    grid->MarkAllWalkable();
    grid->DropNodesToGround();
  } else {
    DebugPrintf("CPedestalGameLogic: no navigation grid; the opponents find no safe ground.\n");
  }
}

void CPedestalGameLogic::DropNextSections() {
  bool dropped = false;
  for (int k = 0; k < pedestal::kSections; ++k) {
    // The counter starts at 0 and only rises, so sections numbered -1 never match and stay up for
    // the whole match.
    if (DropNumberOf(k) != iDropCounter) continue;
    if (pSections[k]) {
      // A slab without collision spheres is stood on through its polygons;
      // they leave with it or the fighters go on standing on thin air.
      pSections[k]->RemoveFromOctree();
      pSections[k]->polygons.RemoveFrom(pSections[k]->GetOctree());
    }
    vSectionVelocities[k] = TVector3(0, 0, -kFallSpeed);
    dropped = true;
  }
  if (dropped) {
    // The ground has changed under the nodes of the dropped slabs, so they are lowered again,
    // after the polygons are gone.
    if (CNavGrid* grid = GetWorldNavGrid()) grid->DropNodesToGround();
    ++iFallSounds;
    PlaySound(kFallSound);
  }
  // Moves on for an empty number too; otherwise StepClock would find the same drop due on every
  // later step.
  ++iDropCounter;
}

// Holding stops the clock only: slabs already falling go on moving by dt. Each call makes at most
// one drop and one rumble, so a very long step is caught up over the following calls.
void CPedestalGameLogic::StepClock(float dt, bool held) {
  if (!held) fClock += dt;
  // At 20 seconds the quotient is 1, above counter 0, and number 0 falls; number 1 follows at 40.
  // A drop forced by the debug key raises the counter as well, so the clock makes no drop until it
  // has passed that count.
  if (static_cast<int>(fClock * (1.0f / kDropSeconds)) > iDropCounter) DropNextSections();
  // The same test on a clock 2 seconds ahead: at 18 seconds it already reads 20. The rumble has
  // its own counter, since it runs before the drop counter changes.
  if (static_cast<int>((fClock + kRumbleLead) * (1.0f / kDropSeconds)) > iRumbleCounter) {
    ++iRumbleSounds;
    PlaySound(kRumbleSound);
    ++iRumbleCounter;
  }
  const float floor = vOrigin.z - kRestDepth;
  for (int k = 0; k < pedestal::kSections; ++k) {
    TVector3& v = vSectionVelocities[k];
    // Zero velocity marks both a slab that has not dropped and one that has come to rest.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) continue;
    TVector3& p = vSectionPositions[k];
    p = p + v * dt;
    // Stops the slab exactly at rest depth even if the step overshoots: with steps of 0.1 second a
    // slab sinks 1 unit at a time, reaches 5 below the origin and is set back to 4.9.
    if (p.z < floor) {
      p.z = floor;
      v = TVector3(0, 0, 0);
    }
    if (pSections[k] && pSections[k]->pMeshInstance) {
      TTransform t = TTransform::Identity();
      t.origin = p;
      pSections[k]->pMeshInstance->SetLocalTransform(t, true);
    }
  }
}

void CPedestalGameLogic::Update(float seconds) {
  CRootGameLogic::Update(seconds);
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  if (g_bGameDebugging && plat::IsKeyHeld(kVkControl) && plat::IsKeyHeld('D')) {
    // Drops once per key press; the flag clears only when the key pair is no longer held.
    if (!bDebugDropHeld) DropNextSections();
    bDebugDropHeld = true;
  } else {
    bDebugDropHeld = false;
  }
  StepClock(seconds, modes::ClocksHeld(*w));
}

bool CPedestalGameLogic::IsOnDroppingSection(float x, float y) const {
  const int n = pedestal::DropNumberAt(x - vOrigin.x, y - vOrigin.y);
  // The counter names the next group, not the last fallen one: a point 3 along x and 5 along y
  // lies on section (1, 2), number 3, and is reported only while the counter is 3.
  return n != -2 && n == iDropCounter;
}

int CPedestalGameLogic::FindSafeNodeIn(const CNavGrid& grid, const TVector3& origin, int dropCounter, float x,
                                       float y, float distance) {
  int best = -1;
  float bestMiss = 0.0f;
  for (int n = 0; n < grid.GetNodeCount(); ++n) {
    const CGridNode* node = grid.GetNode(n);
    if (!node) continue;
    int i = 0, j = 0;
    // The inclusive lookup keeps nodes that lie right on the platform's far edge.
    if (!pedestal::SectionAtInclusive(node->position.x - origin.x, node->position.y - origin.y, i, j)) continue;
    const int drop = pedestal::kDropOrder[i][j];
    // With the counter at 2, groups 0 and 1 are gone and 2 is next, so only 3, 4 and the permanent
    // sections pass.
    if (drop != -1 && drop <= dropCounter) continue;
    const float dx = node->position.x - x, dy = node->position.y - y;
    // The miss is taken from the wanted distance, not from the point: for a distance of 4, a node
    // 3 away (miss 1) beats one 6 away (miss 2). On equal misses the lower node index stays.
    const float miss = std::fabs(std::sqrt(dx * dx + dy * dy) - distance);
    if (best < 0 || miss < bestMiss) best = n, bestMiss = miss;
  }
  return best;
}

int CPedestalGameLogic::FindSafeNode(float x, float y, float, float distance) const {
  const CNavGrid* grid = GetWorldNavGrid();
  return grid ? FindSafeNodeIn(*grid, vOrigin, iDropCounter, x, y, distance) : -1;
}

void CPedestalGameLogic::KillFallenFighters(CSessionManager& session) {
  // Every fighter below the platform dies, not only the first of the first
  // two sides: one spared down there can neither climb back nor be reached
  // from the platform, and the match would never end.
  const int count = static_cast<int>(session.GetTeamCount());
  // Index 0 is left out, as in the decision below.
  for (int t = 1; t < count; ++t) {
    CTeam* team = session.GetTeam(t);
    for (size_t k = 0; team && k < team->GetMemberCount(); ++k) {
      auto* fighter = dynamic_cast<CSarvokAvatar*>(team->GetMember(k));
      if (!fighter || !fighter->IsAlive()) continue;
      // Height is measured from the platform's origin: with the origin at z 3, a fighter at 3.4
      // dies and one at 3.5 is spared.
      if (modes::PositionOf(*fighter).z - vOrigin.z >= kFallHeight) continue;
      fighter->fDamage = fighter->fMaxDamage;
      fighter->OnDestroyed();
      fighter->PlayDeathAnimation(-1, -1);
    }
  }
}

bool DecideForPedestal(CSessionManager& session, CPedestalGameLogic& logic) {
  const int count = static_cast<int>(session.GetTeamCount());
  int living = 0;
  bool playerLiving = false;
  for (int i = 1; i < count; ++i) {
    CTeam* team = session.GetTeam(i);
    if (!team) continue;
    auto* sarvok = dynamic_cast<CSarvokTeam*>(team);
    // A team flagged to be avoided is no side in the fight, so it cannot keep the match open; its
    // fighters can still be killed by a fall.
    if ((sarvok && sarvok->bAvoidTeam) || team->CountLivingMembers() <= 0) continue;
    ++living;
    if (i == 1) playerLiving = true;
  }
  // A fall kills now and counts from the next decision on.
  logic.KillFallenFighters(session);
  CTeam* player = modes::TeamAt(session, 1);
  // Ends when fewer than two sides stand, and also when the player's team is out while others
  // still fight. If nobody stands, the player has lost.
  if (living < 2 || !playerLiving) {
    if (player) player->iTeamState = playerLiving ? TeamState::Victorious : TeamState::Defeated;
    session.iMatchResult = SessionResult::Decided;
    return true;
  }
  return false;
}

bool CPedestalGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return false;
  // The comma expression sets the flag and returns true; the session result stays the aborted one.
  if (modes::IsAborted(*session)) return bDecided = 1, true;
  // Past this point the rule kills fighters and writes results, so it runs in local matches only.
  if (w->GetNetworkMode() != NetworkMode::Local) return CRootGameLogic::IsMatchDecided();
  if (DecideForPedestal(*session, *this)) return bDecided = 1, true;
  return CRootGameLogic::IsMatchDecided();
}
