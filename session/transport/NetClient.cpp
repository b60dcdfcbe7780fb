/*
 * Runs a client's link to its server through repeated Poll calls. Connect starts a non-blocking
 * attempt, and Poll watches it until CompleteConnect hands the socket to the connection. From then
 * on Poll delivers stream messages, then datagrams, sends the keep-alive when due and services the
 * connection. An attempt that fails in Poll and a connection that breaks both end in ReportLoss.
 * Discovery has its own socket, which fills the server list while listening is on.
 */
#include "session/transport/NetClient.h"

#include "core/DebugLog.h"
#include "session/transport/Announce.h"
#include "session/transport/NetLimits.h"
#include "session/transport/SocketStartup.h"
#include "world/GameMessage.h"
#include "world/MessageReceiver.h"

using namespace plat;

namespace {
const char* LastErrorText() { return GetSocketErrorText(GetSocketError()); }
// Announcements read in one poll at most: junk on the port cannot hold the
// step, and real ones are not starved behind it.
constexpr int kMaxAnnouncementsPerPoll = 64;
}  // namespace

CNetClient::CNetClient(const TransportConfig& cfg)
    : config(cfg), connection(NetAddress{}, kInvalidSocket, &udp) {
  serverList.reserve(100);
  // A connection is constructed Open even without a socket; closing it at once makes its state
  // Closed until CompleteConnect runs Init.
  connection.Close();
  LogSocketStartup();
}

CNetClient::~CNetClient() { Close(); }

void CNetClient::Connect(uint32_t serverAddress) {
  uServerAddress = serverAddress;
  // Close also turns listening off and closes the discovery socket, so a caller who wants
  // announcements while connecting must switch listening on again afterwards.
  Close();
  hTcp = BeginConnect();
}

SocketHandle CNetClient::BeginConnect() {
  SocketHandle s = SocketCreate(SocketKind::Tcp);
  if (s == kInvalidSocket || SocketSetNonBlocking(s) != 0) {
    DebugPrintf("Error calling ioctl, %s\n", LastErrorText());
    if (s != kInvalidSocket) SocketClose(s);
    return kInvalidSocket;
  }
  SocketSetNoDelay(s);
  // The server knows its peers by address: a client with an address of its
  // own connects from it.
  if (config.uBindAddress != kAnyAddress) {
    NetAddress local;
    local.uAddress = config.uBindAddress;
    if (SocketBind(s, local) != 0) DebugPrintf("Error calling bind, %s\n", LastErrorText());
  }
  NetAddress server;
  server.uAddress = uServerAddress;
  server.uPort = config.uGamePort;
  // A non-blocking connect normally returns an error that only means the attempt is in progress;
  // just a real failure ends it here.
  if (SocketConnect(s, server) != 0 && IsSocketFailure(GetSocketError())) {
    // Read before the closes, since those calls may replace the last error.
    int code = GetSocketError();
    SocketClose(s);
    Close();
    DebugPrintf("Error calling connect, %s\n", GetSocketErrorText(code));
    return kInvalidSocket;
  }
  bConnecting = 1;
  uConnectElapsedMs = 0;
  return s;
}

SocketHandle CNetClient::ListenForServers() {
  SocketHandle s = SocketCreate(SocketKind::Udp);
  if (s == kInvalidSocket) {
    DebugPrintf("Error calling socket, %s\n", LastErrorText());
    return kInvalidSocket;
  }
  // Several games on one machine may all listen for servers.
  SocketSetReuseAddress(s);
  NetAddress local;
  local.uAddress = config.uBindAddress;
  local.uPort = config.uDiscoveryPort;
  if (SocketBind(s, local) != 0) DebugPrintf("Error calling bind, %s\n", LastErrorText());
  if (SocketSetNonBlocking(s) != 0) DebugPrintf("Error calling ioctl, %s\n", LastErrorText());
  if (SocketSetBroadcast(s) != 0) DebugPrintf("Error SetSocketForBroadcast, %s\n", LastErrorText());
  return s;
}

void CNetClient::ReadAnnouncements() {
  // Opened on the first listening poll; after a failure the handle stays invalid and the next such
  // poll tries again.
  if (hDiscovery == kInvalidSocket) hDiscovery = ListenForServers();
  if (hDiscovery == kInvalidSocket) return;
  for (int i = 0; i < kMaxAnnouncementsPerPoll; ++i) {
    NetAddress from;
    size_t full = 0;
    long n = SocketReceiveFrom(hDiscovery, aAnnounce, sizeof aAnnounce, &from, &full);
    if (n < 0) {
      if (IsSocketFailure(GetSocketError())) DebugPrintf("Error calling recvfrom, %s\n", LastErrorText());
      return;
    }
    switch (CheckAnnounce(aAnnounce, static_cast<size_t>(n), full)) {
      case AnnounceVerdict::Store: {
        auto it = serverList.find(from.uAddress);
        // A full list still refreshes servers it already holds; only new addresses are turned
        // away, which is logged once in the client's lifetime.
        if (it == serverList.end() && serverList.size() >= config.uMaxServers) {
          if (!bServerListFullLogged) DebugPrintf("CNetClient: Server list full, ignoring further servers.\n");
          bServerListFullLogged = true;
          break;
        }
        serverList[from.uAddress].assign(aAnnounce, aAnnounce + n);
        break;
      }
      case AnnounceVerdict::Forget:
        serverList.erase(from.uAddress);
        break;
      case AnnounceVerdict::Ignore:
        break;
    }
  }
}

void CNetClient::CompleteConnect() {
  bConnected = 1;
  bConnecting = 0;
  NetAddress peer;
  peer.uAddress = uServerAddress;
  peer.uPort = config.uUdpPort;
  // The connection owns the socket from here on; the client forgets it so
  // that it is closed once.
  connection.Init(peer, hTcp, &udp);
  connection.SetQueueLimits(config.uMaxQueuedMessages, config.uMaxQueuedBytes);
  hTcp = kInvalidSocket;
  udp.Open(config.uBindAddress, config.uUdpPort);
  uKeepAliveElapsedMs = 0;
}

// The zeroed bytes give target 0 and kind 0. Being non-critical, the message is dropped while
// older bytes still wait, instead of lengthening the queue.
void CNetClient::SendKeepAlive() {
  uint8_t bytes[NetLimits::kKeepAliveSize] = {};
  GameMessage* m = AsMessage(bytes);
  SetMessageSize(m, static_cast<uint16_t>(NetLimits::kKeepAliveSize));
  connection.Send(m, true, false);
}

void CNetClient::FailConnect(int code) {
  DebugPrintf("Error calling connect, %s\n", GetSocketErrorText(code));
  if (hTcp != kInvalidSocket) SocketClose(hTcp);
  hTcp = kInvalidSocket;
  // Cleared before the report, so that a receiver calling Connect from the event does not have its
  // new attempt wiped afterwards.
  bConnecting = 0;
  ReportLoss();
}

void CNetClient::ReportLoss() {
  if (!pReceiver) return;
  ConnectionEvent e;
  e.iKind = 0;
  e.iConnectionId = static_cast<int32_t>(uServerAddress);
  pReceiver->OnConnectionEvent(e);
}

void CNetClient::Poll(uint32_t elapsedMs) {
  if (bListening) ReadAnnouncements();
  if (bConnecting) {
    uConnectElapsedMs += elapsedMs;
    // A negative result covers a missing socket as well as a failed wait; 0 leaves the attempt
    // running until the summed poll time reaches the timeout.
    int ready = hTcp == kInvalidSocket ? -1 : SocketWait(hTcp, WaitMode::Writable, 100);
    if (ready == 1) {
      // Writable only says the attempt is over; whether it worked is in
      // the socket's pending error.
      int code = SocketPendingError(hTcp);
      if (code == SocketError::kNone)
        CompleteConnect();
      else
        FailConnect(code);
    } else if (ready < 0) {
      FailConnect(GetSocketError());
    } else if (uConnectElapsedMs >= config.uConnectTimeoutMs) {
      FailConnect(SocketError::kTimedOut);
    }
  }
  if (!bConnected) return;
  while (const GameMessage* m = connection.ReceiveTcp()) {
    if (pReceiver) pReceiver->ReceiveMessage(0, m);
    // The receiver may have called Close while handling the message, and then this poll must
    // neither read on nor report a loss.
    if (!bConnected) return;
  }
  for (;;) {
    NetAddress from;
    CUdpChannel::Result r = udp.Receive(&from);
    if (r == CUdpChannel::Result::None) break;
    if (r == CUdpChannel::Result::Discarded) continue;
    // Other machines can send to this port too, so only datagrams from the server's own address
    // and port are delivered.
    if (from.uAddress != uServerAddress || from.uPort != config.uUdpPort) continue;
    if (pReceiver) pReceiver->ReceiveMessage(0, AsMessage(udp.Data()));
    if (!bConnected) return;
  }
  uKeepAliveElapsedMs += elapsedMs;
  if (uKeepAliveElapsedMs >= config.uKeepAliveMs) {
    uKeepAliveElapsedMs = 0;
    SendKeepAlive();
  }
  connection.Service();
  // A stream error met while receiving surfaces here: ReceiveTcp returns null, its loop ends and
  // Service closes the connection. If Service's own flush fails, the state is still Failed, and
  // the Close below finishes the job.
  if (connection.GetState() != CConnection::Open) {
    connection.Close();
    bConnected = 0;
    bConnecting = 0;
    ReportLoss();
  }
}

void CNetClient::Send(int32_t, const GameMessage* message, bool reliable, bool critical) {
  Send(message, reliable, critical);
}

// Can be repeated, as each handle is checked and then invalidated. The server list is kept, and no
// loss is reported.
void CNetClient::Close() {
  bConnected = 0;
  bConnecting = 0;
  if (hTcp != kInvalidSocket && SocketClose(hTcp) != 0) DebugPrintf("Error calling close, %s\n", LastErrorText());
  hTcp = kInvalidSocket;
  if (connection.GetSocket() != kInvalidSocket) connection.Close();
  if (hDiscovery != kInvalidSocket && SocketClose(hDiscovery) != 0)
    DebugPrintf("Error calling close, %s\n", LastErrorText());
  hDiscovery = kInvalidSocket;
  bListening = 0;
  udp.Close();
  DebugPrintf("Closing connection()\n");
}

// The counters held by the connection outlast Close and return to zero when the next connect
// completes.
NetByteCounts CNetClient::GetByteCounts() const {
  NetByteCounts c;
  c.uTcpOut = GetTcpBytesOut();
  c.uTcpIn = GetTcpBytesIn();
  c.uUdpOut = GetUdpBytesOut();
  c.uUdpIn = GetUdpBytesIn();
  return c;
}
