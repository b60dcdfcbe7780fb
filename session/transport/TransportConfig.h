#pragma once
// Addresses, ports and limits of the network transport. The ports are the
// numbers peers use on the wire. Tests and tools change the addresses and
// ports so that several ends can meet on one machine (127.0.0.x).
#include <cstddef>
#include <cstdint>

struct TransportConfig {
  // The local address every socket binds to (0: any).
  uint32_t uBindAddress = 0;
  // Where the server's announcement goes (255.255.255.255 by default).
  uint32_t uAnnounceAddress = 0xFFFFFFFFu;
  uint16_t uGamePort = 2234;       // TCP
  uint16_t uUdpPort = 2490;        // the shared datagram socket
  uint16_t uDiscoveryPort = 2746;  // announcements
  // A connect that has not completed after this long fails.
  uint32_t uConnectTimeoutMs = 10000;
  // The server drops a peer that has left a message half-sent this long,
  // or that has sent nothing at all, on its stream or as a datagram, this
  // long. A live peer writes each message whole and a client says
  // something at least every keep-alive period (below), in every state of
  // its session, paused or not.
  uint32_t uHandshakeTimeoutMs = 20000;
  uint32_t uIdleTimeoutMs = 60000;
  // A connected client sends the keep-alive this often.
  uint32_t uKeepAliveMs = 10000;
  // A peer whose waiting reliable messages pass either bound has stopped
  // reading and is dropped.
  size_t uMaxQueuedMessages = 512;
  size_t uMaxQueuedBytes = 256 * 1024;
  // The most peers the server holds. A newcomer beyond them is not
  // accepted: it waits in the listen backlog until a slot frees.
  size_t uMaxConnections = 1000;
  // The most servers the client keeps announcements of.
  size_t uMaxServers = 64;
};

// The configuration that transports made from now on use.
void SetTransportConfig(const TransportConfig& config);
const TransportConfig& GetTransportConfig();
