/*
 * Holds the process-wide transport settings and builds the transport for a network mode from them.
 */
#include "session/transport/TransportFactory.h"

#include "session/transport/NetClient.h"
#include "session/transport/NetServer.h"
#include "session/transport/TransportConfig.h"

namespace {
TransportConfig gConfig;
const CSenderAuthority* gAuthority = nullptr;
}  // namespace

void SetTransportConfig(const TransportConfig& config) { gConfig = config; }
const TransportConfig& GetTransportConfig() { return gConfig; }

void SetSenderAuthority(const CSenderAuthority* authority) { gAuthority = authority; }
const CSenderAuthority* GetSenderAuthority() { return gAuthority; }

// The caller owns the result. A server receives the authority registered at this moment;
// registering another later does not change servers that already exist.
CNetTransport* CreateNetTransport(int mode) {
  if (mode == 2) {
    CNetServer* server = new CNetServer(gConfig);
    server->SetSenderAuthority(gAuthority);
    return server;
  }
  if (mode == 4) return new CNetClient(gConfig);
  return nullptr;
}
