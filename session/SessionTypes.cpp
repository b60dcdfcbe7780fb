/*
 * Ties each session class's type number to a function that creates its object.
 */
#include "session/SessionTypes.h"

#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/ObjectTypes.h"

namespace {
// T needs a default constructor and CGameObject as a base.
template <class T>
CGameObject* Make() {
  return new T;
}
}  // namespace

void RegisterSessionObjectTypes() {
  RegisterObjectType(CSessionManager::kObjectType, Make<CSessionManager>);
  RegisterObjectType(CPlayer::kObjectType, Make<CPlayer>);
  RegisterObjectType(CTeam::kObjectType, Make<CTeam>);
}
