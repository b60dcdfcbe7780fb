#pragma once
// The one datagram socket that every connection of a server or client
// sends its unreliable messages from and that all their datagrams arrive
// on, with its receive buffer and the count of bytes received.
#include <cstddef>
#include <cstdint>

#include "platform/net/Socket.h"
#include "session/transport/NetLimits.h"

class CUdpChannel {
public:
  enum class Result { None, Message, Discarded };

  CUdpChannel() = default;
  ~CUdpChannel() { Close(); }
  CUdpChannel(const CUdpChannel&) = delete;
  CUdpChannel& operator=(const CUdpChannel&) = delete;

  // Nothing when already open. Each failing step is logged and the next
  // still tried, so a socket that could not be bound still sends.
  void Open(uint32_t bindAddress, uint16_t port);
  void Close();
  bool IsOpen() const { return hSocket != plat::kInvalidSocket; }
  plat::SocketHandle Handle() const { return hSocket; }

  // Takes one datagram off the socket. Message: Data() holds it until the
  // next call and *from its sender. Discarded: a datagram that is not one
  // whole message of 7..2048 bytes was dropped; more may wait. None:
  // nothing is waiting (or the read failed, which is logged).
  Result Receive(plat::NetAddress* from);
  const uint8_t* Data() const { return aBuffer; }
  const plat::NetAddress& LastSender() const { return lastSender; }

  // Checks a received datagram as Receive does.
  static bool IsWholeMessage(const uint8_t* data, size_t received, size_t fullLength);

  // The message's own size is counted, not the datagram's length.
  uint32_t GetBytesIn() const { return uBytesIn; }
  void ResetBytesIn() { uBytesIn = 0; }

private:
  plat::SocketHandle hSocket = plat::kInvalidSocket;
  uint8_t aBuffer[NetLimits::kMaxMessage];
  plat::NetAddress lastSender;
  uint32_t uBytesIn = 0;
};
