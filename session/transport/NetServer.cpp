/*
 * Drives the host's side of the network from one repeated call. Poll services the connections
 * already in the table, hands their stream messages and then the waiting datagrams through the
 * inbound check to the receiver, and after that takes in at most one newcomer. The table is keyed
 * by IPv4 address, which is also how a datagram finds the peer it belongs to. A connection that
 * leaves the table during Poll is parked in vRetired instead of deleted, because code further up
 * the stack may still hold its pointer or a message in its buffer. StartHosting has to run before
 * there is a socket to accept from.
 */
#include "session/transport/NetServer.h"

#include "core/DebugLog.h"
#include "session/transport/Announce.h"
#include "session/transport/InboundFilter.h"
#include "session/transport/NetLimits.h"
#include "session/transport/SocketStartup.h"
#include "world/GameMessage.h"
#include "world/MessageReceiver.h"

using namespace plat;

namespace {
// A flood of datagrams must not hold the step forever.
constexpr int kMaxDatagramsPerPoll = 1024;

// Reads the error of the latest socket call, so it must be used before another socket call can
// replace that error.
const char* LastErrorText() { return GetSocketErrorText(GetSocketError()); }

// The first refusals and then one in a thousand: a flood of them must not
// flood the log too.
bool IsRefusalLogged(uint32_t count) { return count <= 32 || count % 1024 == 0; }
}  // namespace

CNetServer::CNetServer(const TransportConfig& cfg) : config(cfg) {
  // Room for 100 entries without a rehash; the table still grows past that, up to uMaxConnections.
  connections.reserve(100);
  LogSocketStartup();
}

CNetServer::~CNetServer() { CloseAll(); }

// Only a failed create ends this early. The later steps log their failure and carry on, so a valid
// handle does not prove that the bind worked.
SocketHandle CNetServer::CreateListenSocket() {
  SocketHandle s = SocketCreate(SocketKind::Tcp);
  if (s == kInvalidSocket) {
    DebugPrintf("Error calling socket, %s\n", LastErrorText());
    return kInvalidSocket;
  }
  if (SocketSetNonBlocking(s) != 0) DebugPrintf("Error calling ioctl, %s\n", LastErrorText());
  // A server started again right after a stop may bind its port at once.
  SocketSetReuseAddress(s);
  NetAddress local;
  local.uAddress = config.uBindAddress;
  local.uPort = config.uGamePort;
  if (SocketBind(s, local) != 0) DebugPrintf("Error calling bind, %s\n", LastErrorText());
  SocketSetNoDelay(s);
  return s;
}

bool CNetServer::Listen() {
  // Newcomers wait in this backlog between polls, since Poll accepts one at a time, and also while
  // the table is full.
  if (SocketListen(hListen, 10) == 0) return true;
  DebugPrintf("Error calling listen, %s\n", LastErrorText());
  return false;
}

SocketHandle CNetServer::CreateAnnounceSocket() {
  SocketHandle s = SocketCreate(SocketKind::Udp);
  if (s == kInvalidSocket) {
    DebugPrintf("Error calling socket, %s\n", LastErrorText());
    return kInvalidSocket;
  }
  if (SocketSetBroadcast(s) != 0) DebugPrintf("Error SetSocketForBroadcast, %s\n", LastErrorText());
  if (SocketSetNonBlocking(s) != 0) DebugPrintf("Error calling ioctl, %s\n", LastErrorText());
  // From the server's own address, under which clients file the server.
  if (config.uBindAddress != kAnyAddress) {
    NetAddress local;
    local.uAddress = config.uBindAddress;
    SocketBind(s, local);
  }
  return s;
}

bool CNetServer::StartHosting(const char* name, const void* payload, size_t payloadLength) {
  // A listen socket from an earlier call is kept, and udp.Open likewise leaves an open channel
  // alone, so calling this again mainly rebuilds the announcement.
  if (hListen == kInvalidSocket) hListen = CreateListenSocket();
  udp.Open(config.uBindAddress, config.uUdpPort);
  bool ok = hListen != kInvalidSocket && Listen();
  BuildAnnounce(name, payload, payloadLength);
  return ok;
}

void CNetServer::BuildAnnounce(const char* name, const void* payload, size_t length) {
  ::BuildAnnounce(vAnnounce, name, payload, length);
}

void CNetServer::SendAnnounce() {
  // The call that makes the socket sends nothing. The first announcement goes out with the next
  // call, about a second later when Poll drives it.
  if (hAnnounce == kInvalidSocket) {
    hAnnounce = CreateAnnounceSocket();
    return;
  }
  if (vAnnounce.size() < Announce::kHeaderSize) return;
  // The connection count is written in just before each send, so the rest of the announcement need
  // not be rebuilt when peers come and go.
  vAnnounce[Announce::kCountOffset] = static_cast<uint8_t>(connections.size());
  NetAddress to;
  to.uAddress = config.uAnnounceAddress;
  to.uPort = config.uDiscoveryPort;
  if (SocketSendTo(hAnnounce, vAnnounce.data(), vAnnounce.size(), to) < 0 && IsSocketFailure(GetSocketError()))
    DebugPrintf("Error calling sendto, %s\n", LastErrorText());
}

void CNetServer::Poll(uint32_t elapsedMs) {
  // Tells CloseAll, which the receiver may call from inside a message, to park connections in
  // vRetired rather than destroy them.
  bInPoll = true;
  PollConnections(elapsedMs);
  bInPoll = false;
  // No message is being handled any more, so the parked connections can be destroyed.
  vRetired.clear();
  if (connections.size() < config.uMaxConnections)
    AcceptConnection();
  else
    NoteNewcomerWhileFull();
  if (bAnnouncing) {
    uAnnounceTimer += elapsedMs;
    // The timer restarts from zero and drops the overshoot: with steps of 300 ms it reaches 1200
    // on the fourth, so announcements go out every 1.2 s.
    if (uAnnounceTimer > 1000) {
      SendAnnounce();
      uAnnounceTimer = 0;
    }
  }
}

void CNetServer::AcceptConnection() {
  if (hListen == kInvalidSocket) return;
  NetAddress peer;
  SocketHandle s = SocketAccept(hListen, &peer);
  if (s == kInvalidSocket) {
    // The listen socket is non-blocking, so having nobody to accept also ends here; only codes
    // that IsSocketFailure counts as failures are logged.
    if (IsSocketFailure(GetSocketError())) DebugPrintf("Error calling accept, %s\n", LastErrorText());
    return;
  }
  if (SocketSetNonBlocking(s) != 0) DebugPrintf("ioctl failed, %s\n", LastErrorText());
  SocketSetNoDelay(s);
  // The address alone is the key, so two peers that share one IPv4 address cannot be connected
  // together.
  if (connections.count(peer.uAddress)) {
    // The open connection keeps its slot: one from the same address that
    // has ended was erased by this poll before the accept.
    uint8_t a[4];
    AddressBytes(peer.uAddress, a);
    DebugPrintf("CNetServer: Refused a second connection from %u.%u.%u.%u, which has one open.\n", a[0], a[1], a[2],
                a[3]);
    SocketClose(s);
    return;
  }
  // The accepted port belongs to the peer's TCP stream. It is replaced by the shared datagram
  // port, which PollConnections later compares with the source port of incoming datagrams.
  peer.uPort = config.uUdpPort;
  auto c = std::make_unique<CConnection>(peer, s, &udp);
  c->SetQueueLimits(config.uMaxQueuedMessages, config.uMaxQueuedBytes);
  connections.emplace(peer.uAddress, std::move(c));
  uint8_t a[4];
  AddressBytes(peer.uAddress, a);
  DebugPrintf("Connected to by %u.%u.%u.%u\n", a[0], a[1], a[2], a[3]);
}

void CNetServer::NoteNewcomerWhileFull() {
  // A wait of 0 ms only asks whether someone is in the backlog. The newcomer is not accepted, so
  // the same one is counted again on each poll until a slot frees.
  if (hListen == kInvalidSocket || SocketWait(hListen, WaitMode::Readable, 0) != 1) return;
  ++uFullRefusals;
  if (IsRefusalLogged(uFullRefusals))
    DebugPrintf("CNetServer: Refused a new peer: full at %zu connections; it waits unaccepted (%u refused)\n",
                connections.size(), uFullRefusals);
}

// The single way from a peer to the receiver, for stream messages and datagrams alike. The key is
// the IPv4 address held in a signed int: an address with its top bit set gives a negative key, and
// the cast back restores it. A refused message is counted and dropped, but the connection stays.
void CNetServer::Deliver(int32_t key, const GameMessage* message) {
  InboundVerdict v = CheckClientMessage(key, message, pAuthority);
  if (v != InboundVerdict::Accept) {
    ++uRefused;
    if (IsRefusalLogged(uRefused)) {
      uint8_t a[4];
      AddressBytes(static_cast<uint32_t>(key), a);
      DebugPrintf("CNetServer: Refused kind %d for Object ID %d from %u.%u.%u.%u: %s (%u refused)\n",
                  GetMessageKind(message), GetMessageTarget(message), a[0], a[1], a[2], a[3], InboundVerdictText(v),
                  uRefused);
    }
    return;
  }
  if (pReceiver) pReceiver->ReceiveMessage(key, message);
}

void CNetServer::Retire(uint32_t key) {
  auto it = connections.find(key);
  if (it == connections.end()) return;
  // Moved out before the erase, so the object outlives its entry until Poll clears vRetired. The
  // entry is gone before the event is raised, so a receiver that looks up the key or sends to it
  // finds nothing.
  vRetired.push_back(std::move(it->second));
  connections.erase(it);
  if (pReceiver) {
    ConnectionEvent e;
    e.iKind = 0;
    e.iConnectionId = static_cast<int32_t>(key);
    pReceiver->OnConnectionEvent(e);
  }
}

void CNetServer::PollConnections(uint32_t elapsedMs) {
  // The receiver may send, close connections or close everything while it
  // handles a message: the walk goes by key and looks each one up again.
  vWalkKeys.clear();
  // Copying the keys first keeps the walk valid when a handler erases entries, which would
  // invalidate an iterator to them.
  for (const auto& entry : connections) vWalkKeys.push_back(entry.first);
  for (uint32_t key : vWalkKeys) {
    CConnection* c = FindConnection(static_cast<int32_t>(key));
    if (!c) continue;
    c->Service();
    // One loss per poll; the rest and the datagrams wait for the next.
    if (c->GetState() == CConnection::Closed) return Retire(key);
    while (const GameMessage* m = c->ReceiveTcp()) {
      // A keep-alive carries nothing for the world, so it stops here and is neither checked nor
      // counted as refused.
      if (GetMessageSize(m) == NetLimits::kKeepAliveSize && GetMessageTarget(m) == 0 && GetMessageKind(m) == 0)
        continue;
      Deliver(static_cast<int32_t>(key), m);
      // The handler may have closed this connection. The old object is then still parked in
      // vRetired during Poll, so comparing pointers is sound and the loop stops reading from it.
      if (FindConnection(static_cast<int32_t>(key)) != c) break;
    }
    // A stream found ended is closed in the same poll, so that the peer's
    // address is free for the accept that follows.
    if (FindConnection(static_cast<int32_t>(key)) == c && c->GetState() == CConnection::Failed) {
      c->Service();
      return Retire(key);
    }
  }
  // Discarded datagrams and those from strangers use up the limit too; what remains waits in the
  // socket for the next poll.
  for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
    NetAddress from;
    CUdpChannel::Result r = udp.Receive(&from);
    if (r == CUdpChannel::Result::None) break;
    if (r == CUdpChannel::Result::Discarded) continue;
    // Only from a peer's own address and datagram port.
    CConnection* c = FindConnection(static_cast<int32_t>(from.uAddress));
    if (!c || c->GetPeer().uPort != from.uPort || c->GetState() != CConnection::Open) continue;
    c->NoteHeard();
    // The message lies in the channel's single receive buffer, which the next Receive overwrites,
    // so the receiver must finish with it before returning.
    Deliver(static_cast<int32_t>(from.uAddress), AsMessage(udp.Data()));
  }
  // After the datagrams, which count as being heard too: a server that
  // stood still a while finds what its peers sent meanwhile before it
  // judges them quiet.
  CheckTimeouts(elapsedMs);
}

void CNetServer::CheckTimeouts(uint32_t elapsedMs) {
  for (auto& entry : connections) {
    CConnection& c = *entry.second;
    if (c.GetState() != CConnection::Open) continue;
    c.AddPollTime(elapsedMs);
    // A message left half-sent is judged on its own clock, however recently the peer was heard.
    // With the defaults a peer is dropped once the partial time passes 20000 ms or the quiet time
    // passes 60000 ms; exactly 60000 is still allowed.
    const bool half = c.GetPartialMs() > config.uHandshakeTimeoutMs;
    if (!half && c.GetQuietMs() <= config.uIdleTimeoutMs) continue;
    uint8_t a[4];
    AddressBytes(entry.first, a);
    if (half)
      DebugPrintf("CNetServer: Dropping %u.%u.%u.%u: a message begun %u ms ago is still not complete.\n", a[0], a[1],
                  a[2], a[3], c.GetPartialMs());
    else
      DebugPrintf("CNetServer: Dropping %u.%u.%u.%u: nothing heard from it for %u ms.\n", a[0], a[1], a[2], a[3],
                  c.GetQuietMs());
    // Only marked, because erasing here would break the loop over the table; the entry is retired
    // by a later poll.
    c.MarkFailed();
  }
}

CConnection* CNetServer::FindConnection(int32_t key) const {
  auto it = connections.find(static_cast<uint32_t>(key));
  return it == connections.end() ? nullptr : it->second.get();
}

void CNetServer::Send(int32_t key, const GameMessage* message, bool reliable, bool critical) {
  if (!message) return;
  // Key 0 addresses all connections. A key that is not in the table is ignored without a log line.
  if (key == 0) {
    for (auto& entry : connections) entry.second->Send(message, reliable, critical);
    return;
  }
  if (CConnection* c = FindConnection(key)) c->Send(message, reliable, critical);
}

void CNetServer::SuspendConnection(int32_t key) {
  if (CConnection* c = FindConnection(key)) c->SetSuspended(true);
}

void CNetServer::ResumeConnection(int32_t key) {
  if (CConnection* c = FindConnection(key)) c->SetSuspended(false);
}

void CNetServer::MarkConnectionFailed(CConnection* connection) {
  if (connection) connection->MarkFailed();
}

// Unlike Retire, this raises no connection event, so the receiver must not count on one. The
// handles are reset, which makes a second call, such as the destructor's, harmless.
void CNetServer::CloseAll() {
  if (hListen != kInvalidSocket && SocketClose(hListen) != 0) DebugPrintf("Error calling close, %s\n", LastErrorText());
  hListen = kInvalidSocket;
  if (hAnnounce != kInvalidSocket && SocketClose(hAnnounce) != 0)
    DebugPrintf("Error calling close broadcast, %s\n", LastErrorText());
  hAnnounce = kInvalidSocket;
  for (auto& entry : connections) {
    entry.second->Close();
    // A message being handled may still point into a connection's buffer.
    if (bInPoll) vRetired.push_back(std::move(entry.second));
  }
  connections.clear();
  udp.Close();
  // StartHosting does not switch this back on; SetAnnouncing has to be called again after a close.
  bAnnouncing = 0;
}

// Sums the connections now in the table, so the total falls when one is retired. The incoming
// datagram count is kept by the shared channel and does not.
uint32_t CNetServer::GetTcpBytesOut() const {
  uint32_t n = 0;
  for (const auto& entry : connections) n += entry.second->GetTcpBytesOut();
  return n;
}

uint32_t CNetServer::GetTcpBytesIn() const {
  uint32_t n = 0;
  for (const auto& entry : connections) n += entry.second->GetTcpBytesIn();
  return n;
}

uint32_t CNetServer::GetUdpBytesOut() const {
  uint32_t n = 0;
  for (const auto& entry : connections) n += entry.second->GetUdpBytesOut();
  return n;
}

NetByteCounts CNetServer::GetByteCounts() const {
  NetByteCounts c;
  c.uTcpOut = GetTcpBytesOut();
  c.uTcpIn = GetTcpBytesIn();
  c.uUdpOut = GetUdpBytesOut();
  c.uUdpIn = GetUdpBytesIn();
  return c;
}

uint16_t CNetServer::GetListenPort() const {
  NetAddress a;
  // Asks the socket itself, because a configured port of 0 lets the system choose one.
  if (hListen == kInvalidSocket || SocketLocalAddress(hListen, &a) != 0) return config.uGamePort;
  return a.uPort;
}
