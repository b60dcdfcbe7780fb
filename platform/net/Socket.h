#pragma once
// IPv4 TCP and UDP sockets for the transport. The only place that sees the
// system's socket headers. Failures come back as the WinSock-style codes the
// transport logs (GetSocketErrorText); "would block", which includes a
// connect still in progress, is kWouldBlock and never a failure.
#include <cstddef>
#include <cstdint>

namespace plat {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

namespace SocketError {
constexpr int kNone = 0;
constexpr int kInterrupted = 10004;
constexpr int kWouldBlock = 10035;
constexpr int kMessageSize = 10040;
constexpr int kConnectionReset = 10054;
constexpr int kNotConnected = 10057;
constexpr int kTimedOut = 10060;
constexpr int kRefused = 10061;
}  // namespace SocketError

// An IPv4 endpoint. uAddress holds the address bytes in network order as
// they lie in memory (the connection key of a peer); uPort is the port
// number as peers see it on the wire.
struct NetAddress {
  uint32_t uAddress = 0;
  uint16_t uPort = 0;
};

constexpr uint32_t kAnyAddress = 0;

// "a.b.c.d" to an address; false for anything else.
bool ParseIpv4(const char* text, uint32_t* address);
// The four bytes of an address, first byte first.
void AddressBytes(uint32_t address, uint8_t out[4]);
uint32_t MakeAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

enum class SocketKind { Tcp, Udp };

// The code of the last failed call on this thread.
int GetSocketError();
// False only for would-block.
bool IsSocketFailure(int code);
// The text logged for a code; "Unknown Error" for codes without one.
const char* GetSocketErrorText(int code);

SocketHandle SocketCreate(SocketKind kind);
// 0 or -1 (GetSocketError tells why), as for every int-returning call here.
int SocketClose(SocketHandle s);
int SocketSetNonBlocking(SocketHandle s);
int SocketSetBroadcast(SocketHandle s);
int SocketSetReuseAddress(SocketHandle s);
int SocketSetNoDelay(SocketHandle s);
// Requests the buffer sizes and reads back what the system granted.
int SocketSetBufferSizes(SocketHandle s, int sendBytes, int receiveBytes, int* sendGranted, int* receiveGranted);
int SocketBind(SocketHandle s, const NetAddress& address);
int SocketListen(SocketHandle s, int backlog);
// kInvalidSocket when none is pending (would block) or on failure.
SocketHandle SocketAccept(SocketHandle s, NetAddress* peer);
// A non-blocking connect answers -1 with kWouldBlock while in progress.
int SocketConnect(SocketHandle s, const NetAddress& address);
// The outcome of a finished non-blocking connect: 0 or the failure's code.
int SocketPendingError(SocketHandle s);
int SocketShutdown(SocketHandle s);
// The local end of a bound or connected socket.
int SocketLocalAddress(SocketHandle s, NetAddress* address);

// Bytes taken, or -1. Never raises a signal when the peer is gone.
long SocketSend(SocketHandle s, const void* data, size_t length);
// Bytes read, 0 when the peer closed the stream, or -1.
long SocketReceive(SocketHandle s, void* buffer, size_t length);
long SocketSendTo(SocketHandle s, const void* data, size_t length, const NetAddress& to);
// Reads one datagram. *fullLength gets its real length even when it did not
// fit (the rest is discarded); answers the bytes stored, or -1.
long SocketReceiveFrom(SocketHandle s, void* buffer, size_t length, NetAddress* from, size_t* fullLength);

enum class WaitMode { Readable = 0, Writable = 1, Exception = 2 };
// 1 when ready within the time, 0 on time-out, -1 on failure.
int SocketWait(SocketHandle s, WaitMode mode, int timeoutMicroseconds);

}  // namespace plat
