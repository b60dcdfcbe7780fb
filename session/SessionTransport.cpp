/*
 * Answers for the current session and settings when an update round asks, and passes suspend and
 * resume requests on to the server. A lookup that finds nothing ends in a fallback, not a failure:
 * null for a message, 0 for a share, the default for a rate.
 */
#include "session/SessionTransport.h"

#include "core/settings/Settings.h"
#include "session/SessionManager.h"
#include "session/transport/NetServer.h"
#include "world/GameWorld.h"
#include "world/interfaces/ControllableObject.h"

CNetServer* GetServerTransport(const CGameWorld* world) {
  if (!world || world->GetNetworkMode() != NetworkMode::Server) return nullptr;
  // The cast gives null for a transport of another class, so callers have one pointer to test.
  return dynamic_cast<CNetServer*>(world->GetNetTransport());
}

void SuspendPeer(const CGameWorld* world, int32_t connectionKey) {
  if (CNetServer* server = GetServerTransport(world)) server->SuspendConnection(connectionKey);
}

void ResumePeer(const CGameWorld* world, int32_t connectionKey) {
  if (CNetServer* server = GetServerTransport(world)) server->ResumeConnection(connectionKey);
}

GameMessage* CSessionUpdateHost::MakeShortUpdate(CGameObject& object) {
  auto* c = dynamic_cast<CControllableObject*>(&object);
  return c ? c->MakeShortUpdate() : nullptr;
}

GameMessage* CSessionUpdateHost::MakeControlMessage(CGameObject& object) {
  auto* c = dynamic_cast<CControllableObject*>(&object);
  return c ? c->MakeControlMessage() : nullptr;
}

int CSessionUpdateHost::ComputeUpdateShare() const {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  return sm ? sm->ComputeUpdateShare() : 0;
}

// Read on each call, so a changed setting counts from the next one.
float CSessionUpdateHost::GetNetworkRate() const {
  const CSettings* s = GetCurrentSettings();
  return s ? static_cast<float>(s->control.iNetByteRate) : kDefaultNetworkRate;
}

CSessionUpdateHost& GetSessionUpdateHost() {
  static CSessionUpdateHost host;
  return host;
}
