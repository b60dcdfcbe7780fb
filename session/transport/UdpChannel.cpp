/*
 * Wraps the shared datagram socket and lets through only datagrams that are exactly one message.
 * Receive reuses a single buffer, so a message has to be handled before the next call.
 */
#include "session/transport/UdpChannel.h"

#include "core/DebugLog.h"

using namespace plat;

void CUdpChannel::Open(uint32_t bindAddress, uint16_t port) {
  if (IsOpen()) return;
  hSocket = SocketCreate(SocketKind::Udp);
  if (hSocket == kInvalidSocket) DebugPrintf("Error creating dgram, %s\n", GetSocketErrorText(GetSocketError()));
  NetAddress local;
  local.uAddress = bindAddress;
  local.uPort = port;
  if (SocketBind(hSocket, local) != 0) DebugPrintf("Error calling bind, %s\n", GetSocketErrorText(GetSocketError()));
  if (SocketSetNonBlocking(hSocket) != 0)
    DebugPrintf("Error doing non-blocking, %s\n", GetSocketErrorText(GetSocketError()));
}

void CUdpChannel::Close() {
  if (hSocket != kInvalidSocket) SocketClose(hSocket);
  hSocket = kInvalidSocket;
}

bool CUdpChannel::IsWholeMessage(const uint8_t* data, size_t received, size_t fullLength) {
  // The full length exposes a datagram that was cut to fit the buffer.
  if (fullLength != received || received < NetLimits::kMinMessage || received > NetLimits::kMaxMessage) return false;
  // The size field is little-endian: bytes 0x17 0x00 declare 23, so exactly 23 bytes must have
  // arrived.
  size_t declared = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  return declared == received;
}

CUdpChannel::Result CUdpChannel::Receive(NetAddress* from) {
  if (!IsOpen()) return Result::None;
  size_t full = 0;
  NetAddress sender;
  long n = SocketReceiveFrom(hSocket, aBuffer, sizeof aBuffer, &sender, &full);
  if (n < 0) {
    int code = GetSocketError();
    if (IsSocketFailure(code)) DebugPrintf("Error calling recv, %s\n", GetSocketErrorText(code));
    // A failed read answers the same as an empty socket, which ends the caller's receive loop for
    // this poll.
    return Result::None;
  }
  if (!IsWholeMessage(aBuffer, static_cast<size_t>(n), full)) return Result::Discarded;
  lastSender = sender;
  if (from) *from = sender;
  uBytesIn += static_cast<uint32_t>(n);
  return Result::Message;
}
