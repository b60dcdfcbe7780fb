/*
 * Carries messages to and from one peer over a TCP stream and a shared datagram socket. Send first
 * tries to empty the queue, so bytes already waiting go out before a new message; what the stream
 * does not take is queued or dropped. ReceiveTcp runs the framer, which pulls its bytes through
 * ReadStream. Send and receive errors only mark the connection failed, and a later Service shuts
 * down and closes the socket, so the owner has to keep calling Service.
 */
#include "session/transport/Connection.h"

#include "core/DebugLog.h"
#include "session/transport/UdpChannel.h"
#include "world/GameMessage.h"

using namespace plat;

CConnection::CConnection(const NetAddress& peerAddress, SocketHandle tcp, CUdpChannel* udp) {
  Init(peerAddress, tcp, udp);
}

CConnection::~CConnection() {
  if (hTcp != kInvalidSocket) SocketClose(hTcp);
}

void CConnection::Init(const NetAddress& peerAddress, SocketHandle tcp, CUdpChannel* udp) {
  // A handle equal to the current one is left open, since closing it would kill the socket about
  // to be used.
  if (hTcp != kInvalidSocket && hTcp != tcp) SocketClose(hTcp);
  hTcp = tcp;
  pUdp = udp;
  if (hTcp != kInvalidSocket) {
    int sendGranted = 0, receiveGranted = 0;
    SocketSetBufferSizes(hTcp, 8192, 32000, &sendGranted, &receiveGranted);
    SocketSetNoDelay(hTcp);
  }
  iState = Open;
  framer.Reset();
  peer = peerAddress;
  uTcpOut = uUdpOut = uTcpIn = 0;
  uQuietMs = uPartialMs = 0;
  if (pUdp) pUdp->ResetBytesIn();
  bSuspended = 0;
  // Whatever waited belonged to the stream that is gone.
  queue.clear();
  uQueuedBytes = 0;
}

void CConnection::SetQueueLimits(size_t messages, size_t bytes) {
  uMaxQueuedMessages = messages;
  uMaxQueuedBytes = bytes;
}

// An error that is no real failure becomes 0, so callers can tell a full stream, which is worth
// retrying, from -1, after which the connection is no longer Open.
long CConnection::SendTcpBytes(const uint8_t* data, size_t length, size_t messageSize) {
  long n = SocketSend(hTcp, data, length);
  if (n >= 0) return n;
  int code = GetSocketError();
  if (!IsSocketFailure(code)) return 0;
  DebugPrintf("Error calling TCP send, %s\n", GetSocketErrorText(code));
  DebugPrintf("Msg size %d \n", static_cast<int>(messageSize));
  DumpStats();
  MarkFailed();
  return -1;
}

bool CConnection::Enqueue(const uint8_t* data, size_t size, size_t sent, bool log) {
  // Either bound drops the peer: with the default of 512 messages, the 513th fails the connection
  // instead of being stored.
  if (queue.size() + 1 > uMaxQueuedMessages || uQueuedBytes + size > uMaxQueuedBytes) {
    DebugPrintf("CConnection: Peer has stopped reading, %d messages (%d bytes) waiting; dropping it.\n",
                static_cast<int>(queue.size()), static_cast<int>(uQueuedBytes));
    MarkFailed();
    return false;
  }
  Pending p;
  p.bytes.assign(data, data + size);
  p.uSent = sent;
  queue.push_back(std::move(p));
  // The full size is counted even when part of it was already sent; FlushCriticalQueue subtracts
  // the same full size once the message is done, which keeps the sum exact.
  uQueuedBytes += size;
  if (log)
    DebugPrintf("CConnection: Adding Blocking Critical Message to queue. MsgSize=%d, QueueSize=%d\n",
                static_cast<int>(size), static_cast<int>(queue.size()));
  return true;
}

bool CConnection::FlushCriticalQueue() {
  while (!queue.empty()) {
    if (iState != Open) return false;
    Pending& p = queue.front();
    size_t size = p.bytes.size();
    long n = SendTcpBytes(p.bytes.data() + p.uSent, size - p.uSent, size);
    if (n <= 0) return false;
    uTcpOut += static_cast<uint32_t>(n);
    p.uSent += static_cast<size_t>(n);
    // A partly sent message stays at the front with uSent advanced: if 60 of 100 bytes were taken,
    // the next flush sends the last 40.
    if (p.uSent < size) return false;
    uQueuedBytes -= size;
    queue.pop_front();
    DebugPrintf("CConnection: Blocked Critical Message Sent! MsgSize: %d, QueueSize: %d\n", static_cast<int>(size),
                static_cast<int>(queue.size()));
  }
  return true;
}

void CConnection::Send(const GameMessage* message, bool reliable, bool critical) {
  if (!message || iState != Open) return;
  const bool reliableCritical = reliable && critical;
  // While suspended, all but reliable critical messages are discarded before the queue is touched;
  // Service still flushes what waits.
  if (bSuspended && !reliableCritical) return;
  const uint8_t* bytes = MessageBytes(message);
  size_t size = GetMessageSize(message);
  if (size < NetLimits::kMinMessage || size > NetLimits::kMaxMessage) {
    DebugPrintf("CConnection: Refused to send a message of %d bytes.\n", static_cast<int>(size));
    return;
  }

  if (!FlushCriticalQueue()) {
    // The flush itself can fail the connection, and then nothing more may be queued on it.
    if (iState != Open) return;
    if (!reliableCritical) {
      DebugPrintf("CConnection: Non-Critical Message Dropped!\n");
      return;
    }
    // Behind what waits, never ahead of it: the stream keeps its order.
    Enqueue(bytes, size, 0, true);
    return;
  }

  if (reliable) {
    long n = SendTcpBytes(bytes, size, size);
    if (n < 0) return;
    if (n == 0) {
      if (critical)
        Enqueue(bytes, size, 0, true);
      else
        DebugPrintf("CConnection: Non-Critical Reliable Message Dropped!\n");
      return;
    }
    uTcpOut += static_cast<uint32_t>(n);
    // The stream took part of it: the rest must follow before anything
    // else, or the framing at the far end is lost.
    if (static_cast<size_t>(n) < size) Enqueue(bytes, size, static_cast<size_t>(n), critical);
    return;
  }

  if (!pUdp || !pUdp->IsOpen()) return;
  long n = SocketSendTo(pUdp->Handle(), bytes, size, peer);
  if (n < 0) {
    int code = GetSocketError();
    // A datagram that would block is given up: it is neither counted nor queued.
    if (!IsSocketFailure(code)) return;
    DebugPrintf("Error calling UDP send, %s\n", GetSocketErrorText(code));
    DebugPrintf("Msg size %d \n", static_cast<int>(size));
    DumpStats();
    MarkFailed();
    return;
  }
  uUdpOut += static_cast<uint32_t>(n);
}

// Gives the framer a positive byte count, 0 for nothing to read yet, or -1 once the stream has
// ended or failed. With -1 the connection is already marked failed, which lets ReceiveTcp tell a
// socket error from a refused frame.
long CConnection::ReadStream(void* context, uint8_t* buffer, size_t length) {
  CConnection* c = static_cast<CConnection*>(context);
  long n = SocketReceive(c->hTcp, buffer, length);
  if (n > 0) {
    c->uQuietMs = 0;
    return n;
  }
  if (n == 0) {
    DebugPrintf("Connection closed normally\n");
    c->MarkFailed();
    return -1;
  }
  int code = GetSocketError();
  if (!IsSocketFailure(code)) return 0;
  DebugPrintf("Error calling recv, %s\n", GetSocketErrorText(code));
  c->MarkFailed();
  return -1;
}

const GameMessage* CConnection::ReceiveTcp() {
  if (iState != Open || hTcp == kInvalidSocket) return nullptr;
  ByteReader reader;
  reader.pfnRead = &CConnection::ReadStream;
  reader.pContext = this;
  switch (framer.Receive(reader)) {
    case CTcpFramer::Result::Pending:
      return nullptr;
    case CTcpFramer::Result::Failed:
      if (iState == Open) {
        uint8_t a[4];
        AddressBytes(peer.uAddress, a);
        DebugPrintf("CConnection: Refused a frame of %d bytes from %u.%u.%u.%u; closing.\n",
                    static_cast<int>(framer.Message()[0] | framer.Message()[1] << 8), a[0], a[1], a[2], a[3]);
        MarkFailed();
      }
      return nullptr;
    case CTcpFramer::Result::Message:
      break;
  }
  uTcpIn += static_cast<uint32_t>(framer.MessageSize());
  // A steady stream always has a next message begun: each one complete
  // starts the clock of the next afresh.
  uPartialMs = 0;
  return AsMessage(framer.Message());
}

void CConnection::AddPollTime(uint32_t ms) {
  constexpr uint32_t kMax = 0xFFFFFFFFu;
  // The sum saturates instead of wrapping: at 0xFFFFFFF0 with ms 0x20 it sticks at the maximum,
  // where wrapping would give 0x10 and make a silent peer look fresh.
  uQuietMs = uQuietMs > kMax - ms ? kMax : uQuietMs + ms;
  uPartialMs = framer.Fill() == 0 ? 0 : (uPartialMs > kMax - ms ? kMax : uPartialMs + ms);
}

void CConnection::Service() {
  if (iState == Failed) {
    if (hTcp != kInvalidSocket) SocketShutdown(hTcp);
    Close();
  } else if (iState == Open) {
    FlushCriticalQueue();
  }
}

// Can be repeated: once the socket is gone only the state is set. Counters and queue stay as they
// are until Init clears them.
void CConnection::Close() {
  if (hTcp != kInvalidSocket) {
    DumpStats();
    SocketClose(hTcp);
  }
  hTcp = kInvalidSocket;
  iState = Closed;
}

void CConnection::DumpStats() const {
  DebugPrintf("Connection %d TCP %d DATAGRAM %d \n", iState, hTcp, pUdp ? pUdp->Handle() : kInvalidSocket);
  uint8_t a[4];
  AddressBytes(peer.uAddress, a);
  DebugPrintf("\tAddress %u.%u.%u.%u, \n", a[0], a[1], a[2], a[3]);
  DebugPrintf("\tOut %d,%d In %d,%d, \n", static_cast<int>(uTcpOut), static_cast<int>(uUdpOut),
              static_cast<int>(uTcpIn), static_cast<int>(pUdp ? pUdp->GetBytesIn() : 0));
}
