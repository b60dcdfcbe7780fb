#pragma once
// Where the session layer meets the transport of the server and client
// modes: the world's server (for suspending and resuming peers) and what the
// players' update rounds ask of the objects, the session and the settings.
#include <cstdint>

#include "session/transport/UpdateRounds.h"

class CGameWorld;
class CNetServer;

// The world's transport when it is a server, else null.
CNetServer* GetServerTransport(const CGameWorld* world);
// A suspended peer gets only reliable critical messages. Both do nothing
// outside the server mode and for keys the server does not hold.
void SuspendPeer(const CGameWorld* world, int32_t connectionKey);
void ResumePeer(const CGameWorld* world, int32_t connectionKey);

// The default network byte rate, used when no settings are loaded.
constexpr float kDefaultNetworkRate = 100000.0f;

// The players' host of their update rounds: short updates and control
// messages of controllable objects, the share of the current session, and
// the current settings' network byte rate.
class CSessionUpdateHost : public CUpdateRoundHost {
public:
  GameMessage* MakeShortUpdate(CGameObject& object) override;
  GameMessage* MakeControlMessage(CGameObject& object) override;
  int ComputeUpdateShare() const override;
  float GetNetworkRate() const override;
};

// The one host every player uses; it keeps no state.
CSessionUpdateHost& GetSessionUpdateHost();
