#pragma once
// The host's transport: one connection per remote peer, keyed by the peer's
// IPv4 address, a listen socket that accepts new peers, the shared datagram
// socket, and an optional broadcast announcement once a second. What peers
// send goes to the receiver (the world) after the inbound check.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/Socket.h"
#include "session/transport/Connection.h"
#include "session/transport/TransportConfig.h"
#include "session/transport/UdpChannel.h"
#include "world/NetTransport.h"

class CSenderAuthority;

class CNetServer : public CNetTransport {
public:
  explicit CNetServer(const TransportConfig& config = GetTransportConfig());
  ~CNetServer() override;

  void SetReceiver(CMessageReceiver* receiver) override { pReceiver = receiver; }
  // Who may send what; null accepts only joins and text lines from peers.
  void SetSenderAuthority(const CSenderAuthority* authority) { pAuthority = authority; }
  const CSenderAuthority* GetSenderAuthority() const { return pAuthority; }

  // Listen socket, shared datagram socket and announcement. False when the
  // listen socket could not be made.
  bool StartHosting(const char* name, const void* payload, size_t payloadLength);
  void SetAnnouncing(bool on) { bAnnouncing = on ? 1 : 0; }
  bool IsAnnouncing() const { return bAnnouncing != 0; }
  void BuildAnnounce(const char* name, const void* payload, size_t length);
  const std::vector<uint8_t>& GetAnnounce() const { return vAnnounce; }
  void SendAnnounce();

  // The existing connections first, so that one found closed is gone before
  // the listen socket is read and the same address may connect again.
  void Poll(uint32_t elapsedMs) override;
  void AcceptConnection();
  // elapsedMs counts towards the handshake and idle timeouts.
  void PollConnections(uint32_t elapsedMs = 0);

  bool HasConnection(const plat::NetAddress& peer) const { return connections.count(peer.uAddress) != 0; }
  size_t GetConnectionCount() const { return connections.size(); }
  CConnection* FindConnection(int32_t key) const;
  void Send(int32_t key, const GameMessage* message, bool reliable, bool critical) override;
  void SuspendConnection(int32_t key);
  void ResumeConnection(int32_t key);
  void MarkConnectionFailed(CConnection* connection);
  void CloseAll() override;

  uint32_t GetTcpBytesOut() const;
  uint32_t GetTcpBytesIn() const;
  uint32_t GetUdpBytesOut() const;
  uint32_t GetUdpBytesIn() const { return udp.GetBytesIn(); }
  NetByteCounts GetByteCounts() const override;

  const TransportConfig& GetConfig() const { return config; }
  // The port the listen socket got (the configured one unless that was 0).
  uint16_t GetListenPort() const;
  // Messages from peers that the inbound check refused.
  uint32_t GetRefusedCount() const { return uRefused; }
  // Polls that found a newcomer waiting while the table was full.
  uint32_t GetFullRefusalCount() const { return uFullRefusals; }

private:
  plat::SocketHandle CreateListenSocket();
  bool Listen();
  plat::SocketHandle CreateAnnounceSocket();
  void Deliver(int32_t key, const GameMessage* message);
  // Drops a peer past the handshake or idle timeout (logged).
  void CheckTimeouts(uint32_t elapsedMs);
  // At the cap: a newcomer waiting on the listen socket is left there, and
  // said (throttled), so that a full server can be told from a dead one.
  void NoteNewcomerWhileFull();
  // Erases a closed connection and tells the receiver.
  void Retire(uint32_t key);

  TransportConfig config;
  std::unordered_map<uint32_t, std::unique_ptr<CConnection>> connections;
  uint32_t uAnnounceTimer = 0;
  CMessageReceiver* pReceiver = nullptr;
  const CSenderAuthority* pAuthority = nullptr;
  plat::SocketHandle hListen = plat::kInvalidSocket;
  plat::SocketHandle hAnnounce = plat::kInvalidSocket;
  uint8_t bAnnouncing = 0;
  std::vector<uint8_t> vAnnounce;
  CUdpChannel udp;
  uint32_t uRefused = 0;
  uint32_t uFullRefusals = 0;
  bool bInPoll = false;
  std::vector<uint32_t> vWalkKeys;
  // Connections closed while a poll walks the table, deleted when it ends.
  std::vector<std::unique_ptr<CConnection>> vRetired;
};
