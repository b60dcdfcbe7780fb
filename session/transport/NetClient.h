#pragma once
// A joining machine's transport: one connection to its server, made
// without blocking, and optionally the announcements of the servers on the
// local network, the last valid one of each server address kept.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/net/Socket.h"
#include "session/transport/Connection.h"
#include "session/transport/TransportConfig.h"
#include "session/transport/UdpChannel.h"
#include "world/NetTransport.h"

class CNetClient : public CNetTransport {
public:
  explicit CNetClient(const TransportConfig& config = GetTransportConfig());
  ~CNetClient() override;

  void SetReceiver(CMessageReceiver* receiver) override { pReceiver = receiver; }

  // Closes everything and begins connecting to the server's address; the
  // connection completes (or fails, reported as a lost connection) in a
  // later poll.
  void Connect(uint32_t serverAddress);
  void SetListeningForServers(bool on) { bListening = on ? 1 : 0; }
  bool IsListeningForServers() const { return bListening != 0; }
  plat::SocketHandle ListenForServers();
  void ReadAnnouncements();

  // Once connected, also the keep-alive every config.uKeepAliveMs, so that
  // the server hears from a client whose session sends nothing (waiting,
  // paused, over).
  void Poll(uint32_t elapsedMs) override;
  // To the server whatever the key.
  void Send(int32_t key, const GameMessage* message, bool reliable, bool critical) override;
  void Send(const GameMessage* message, bool reliable, bool critical) { connection.Send(message, reliable, critical); }
  void Close();
  void CloseAll() override { Close(); }

  bool IsConnected() const { return bConnected != 0; }
  bool IsConnecting() const { return bConnecting != 0; }
  uint32_t GetServerAddress() const { return uServerAddress; }
  const CConnection& GetConnection() const { return connection; }
  // The announcement bytes last heard from each server address.
  const std::unordered_map<uint32_t, std::vector<uint8_t>>& GetServerList() const { return serverList; }

  uint32_t GetTcpBytesOut() const { return connection.GetTcpBytesOut(); }
  uint32_t GetTcpBytesIn() const { return connection.GetTcpBytesIn(); }
  uint32_t GetUdpBytesOut() const { return connection.GetUdpBytesOut(); }
  uint32_t GetUdpBytesIn() const { return udp.GetBytesIn(); }
  NetByteCounts GetByteCounts() const override;
  const TransportConfig& GetConfig() const { return config; }

private:
  plat::SocketHandle BeginConnect();
  void CompleteConnect();
  void FailConnect(int code);
  void ReportLoss();
  void SendKeepAlive();

  TransportConfig config;
  std::unordered_map<uint32_t, std::vector<uint8_t>> serverList;
  CUdpChannel udp;
  CConnection connection;
  uint8_t bListening = 0;
  uint8_t bConnected = 0;
  uint8_t bConnecting = 0;
  uint32_t uServerAddress = 0;
  uint32_t uConnectElapsedMs = 0;
  uint32_t uKeepAliveElapsedMs = 0;
  // Only while connecting: once connected the connection holds the socket.
  plat::SocketHandle hTcp = plat::kInvalidSocket;
  plat::SocketHandle hDiscovery = plat::kInvalidSocket;
  CMessageReceiver* pReceiver = nullptr;
  bool bServerListFullLogged = false;
  uint8_t aAnnounce[2048];
};
