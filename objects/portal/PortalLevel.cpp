/*
 * Turns a level record into a portal owned by one of the session's teams and enters it into the
 * world. The record is read here for its team index, then again by Setup, which fills the portal's
 * own copy.
 */
#include "objects/portal/PortalLevel.h"

#include "core/DebugLog.h"
#include "objects/portal/Portal.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

int32_t CreateLevelPortal(CGameWorld* world, const TVector3& position, const uint8_t* data, size_t size) {
  if (!world) return 0;
  PortalRecord record;
  if (!ReadPortalRecord(data, size, record)) return 0;
  CSessionManager* session = GetSessionManager(world);
  CTeam* team = (session && record.uTeamIndex < session->GetTeamCount())
                    ? session->GetTeam(static_cast<int>(record.uTeamIndex))
                    : nullptr;
  if (!team) {
    DebugPrintf("Portal: %u has team index %u outside the session's teams, skipped.\n", record.uPortalId,
                record.uTeamIndex);
    return 0;
  }
  auto* portal = new CPortal;
  // Until the world takes the portal it belongs to this function.
  if (!portal->Setup(position, data, size, team->GetObjectId())) {
    delete portal;
    return 0;
  }
  return world->CreateObjectLocal(portal, -1);
}
