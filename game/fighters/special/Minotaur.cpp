/*
 * Keeps a fighter unseen until a living player-team fighter comes into its sight. Update runs a
 * timer that calls Look, and Look sets bAwake, which ends the looking and lets Render draw.
 * Nothing here clears bAwake again.
 */
#include "game/fighters/special/Minotaur.h"

#include <cfloat>

#include "game/fighters/special/TeamWake.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

CMinotaur::CMinotaur() : CSarvokAvatar(0) {}

int CMinotaur::GetMemberSlot() const {
  const auto* team = dynamic_cast<const CTeam*>(GetOwnerTeam());
  if (!team) return -1;
  for (size_t i = 0; i < team->viMembers.size(); ++i)
    if (team->viMembers[i] == GetObjectId()) return static_cast<int>(i);
  return -1;
}

bool CMinotaur::Look() {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  CTeam* players = sm ? sm->GetTeam(kPlayerTeamIndex) : nullptr;
  if (!players) return false;
  const TVector3 here = transform.origin;
  COctree* octree = GetOctree();
  for (size_t i = 0; i < players->GetMemberCount(); ++i) {
    auto* f = dynamic_cast<CSarvokAvatar*>(players->GetMember(i));
    if (!f || !f->IsAlive()) continue;
    const TVector3 there = f->transform.origin;
    // Written as a negation so that a distance that is not a number is skipped too.
    if (!((there - here).Length() < kSightDistance)) continue;
    if (octree) {
      // Both ends are raised by 1.0, so the ground at the fighters' origins does not block the
      // view. Without an octree, distance alone decides.
      RayInfo ray(here + TVector3(0, 0, 1.0f), there + TVector3(0, 0, 1.0f));
      ray.hit.t = FLT_MAX;
      if (octree->IntersectRayByBounds(ray, nullptr, ObjectFlags::StaticTerrain, true, 0)) continue;
    }
    bAwake = true;
    // A team whose AI has no wake flags leaves the minotaur shown but under
    // its AI's own orders.
    WakeTeamSlot(GetOwnerTeam(), GetMemberSlot());
    return true;
  }
  return false;
}

void CMinotaur::Update(float dt) {
  if (!bAwake) {
    fLookTimer -= dt;
    if (fLookTimer < 0.0f) {
      // The random part runs from 0 to 1, so 0.5 gives a wait of (0.5 + 1) x 0.5 = 0.75 s.
      fLookTimer = (static_cast<float>(plat::Rand()) / static_cast<float>(plat::RandMax) + 1.0f) * 0.5f;
      Look();
    }
  }
  // The fighter's own update runs while it is still waiting as well.
  CSarvokAvatar::Update(dt);
}

void CMinotaur::Render(CRenderManager* rm) {
  if (bAwake) CSarvokAvatar::Render(rm);
}
