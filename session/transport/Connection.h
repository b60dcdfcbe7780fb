#pragma once
// One peer of a server or client: its TCP stream for reliable messages,
// its address for unreliable ones through the owner's shared datagram
// socket, the queue of reliable bytes that could not go out yet, the
// suspended state and the byte counters.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/net/Socket.h"
#include "session/transport/TcpFramer.h"

struct GameMessage;
class CUdpChannel;

class CConnection {
public:
  enum State : int32_t { Open = 0, Failed = 1, Closed = 2 };

  // The connection takes the socket: Close (or destruction) closes it.
  CConnection(const plat::NetAddress& peer, plat::SocketHandle tcp, CUdpChannel* udp);
  ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  // Starts over on a new socket: buffers, queue, counters and state reset
  // (and the channel's received count). peer.uPort is the datagram port.
  void Init(const plat::NetAddress& peer, plat::SocketHandle tcp, CUdpChannel* udp);
  // The bounds beyond which a peer that stops reading is dropped.
  void SetQueueLimits(size_t messages, size_t bytes);

  void Send(const GameMessage* message, bool reliable, bool critical);
  // True when nothing waits afterwards.
  bool FlushCriticalQueue();
  // A complete message, valid until the next call, or null.
  const GameMessage* ReceiveTcp();
  // Per poll: a failed connection is shut down and closed, an open one
  // sends what waits.
  void Service();
  void Close();
  void DumpStats() const;
  void MarkFailed() { iState = Failed; }

  int32_t GetState() const { return iState; }
  bool IsSuspended() const { return bSuspended != 0; }
  void SetSuspended(bool suspended) { bSuspended = suspended ? 1 : 0; }
  const plat::NetAddress& GetPeer() const { return peer; }
  uint32_t GetKey() const { return peer.uAddress; }
  plat::SocketHandle GetSocket() const { return hTcp; }
  size_t GetQueueLength() const { return queue.size(); }
  // The owner's poll time since the peer's last byte (a datagram counts
  // through NoteHeard), and for how long of it a message has stood begun
  // but not complete.
  void AddPollTime(uint32_t ms);
  void NoteHeard() { uQuietMs = 0; }
  uint32_t GetQuietMs() const { return uQuietMs; }
  uint32_t GetPartialMs() const { return uPartialMs; }
  uint32_t GetTcpBytesOut() const { return uTcpOut; }
  uint32_t GetUdpBytesOut() const { return uUdpOut; }
  uint32_t GetTcpBytesIn() const { return uTcpIn; }

private:
  struct Pending {
    std::vector<uint8_t> bytes;
    size_t uSent = 0;  // bytes of it already on the stream
  };
  // Bytes taken by the stream (0 when it would block), or -1 after a
  // failure, which is logged and fails the connection.
  long SendTcpBytes(const uint8_t* data, size_t length, size_t messageSize);
  // Keeps a message (from byte `sent` on) behind the waiting ones; false
  // when the bounds are passed and the peer was dropped.
  bool Enqueue(const uint8_t* data, size_t size, size_t sent, bool log);
  static long ReadStream(void* context, uint8_t* buffer, size_t length);

  plat::SocketHandle hTcp = plat::kInvalidSocket;
  plat::NetAddress peer;
  CUdpChannel* pUdp = nullptr;
  int32_t iState = Open;
  uint8_t bSuspended = 0;
  CTcpFramer framer;
  std::deque<Pending> queue;
  size_t uQueuedBytes = 0;
  size_t uMaxQueuedMessages = 512;
  size_t uMaxQueuedBytes = 256 * 1024;
  uint32_t uTcpOut = 0;
  uint32_t uUdpOut = 0;
  uint32_t uTcpIn = 0;
  uint32_t uQuietMs = 0;
  uint32_t uPartialMs = 0;
};
