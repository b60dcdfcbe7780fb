/*
 * Wraps the system's IPv4 socket calls so that callers see plain handles, NetAddress values and
 * WinSock-style codes. A failing call goes through one helper that translates errno into a
 * per-thread last error and returns -1, which the caller then looks up. Addresses stay in network
 * byte order throughout, while ports are converted at the border to the system's structures. A
 * non-blocking connect takes several calls in order: set the mode, connect, wait for writability,
 * then read the pending error.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace plat {
namespace {

// errno to the codes the transport's messages are written for.
int MapErrno(int e) {
  switch (e) {
    case 0: return SocketError::kNone;
    // An interrupted call is reported like other errors and not retried here, so a caller that
    // wants to go on must repeat it.
    case EINTR: return 10004;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
#if EAGAIN != EWOULDBLOCK
    // Where the two constants are equal, a second case with the same value would not compile.
    case EAGAIN:
#endif
    case EWOULDBLOCK:
    // A non-blocking connect that has not finished yet is not a failure.
    case EINPROGRESS: return SocketError::kWouldBlock;
    case EALREADY: return 10037;
    case ENOTSOCK: case EBADF: return 10038;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: case EHOSTUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    // Sending on a stream whose peer is gone gives EPIPE, which is reported as the same reset a
    // receive would see.
    case ECONNRESET: case EPIPE: return SocketError::kConnectionReset;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return SocketError::kNotConnected;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return SocketError::kTimedOut;
    case ECONNREFUSED: return SocketError::kRefused;
    // An errno without a counterpart gives -1, which counts as a failure and has the text "Unknown
    // Error".
    default: return -1;
  }
}

// Successful calls don't clear it, so it means something only right after a call has reported
// failure.
thread_local int tLastError = 0;

// Must run straight after the failing call, before another library call can overwrite errno. The
// fixed -1 lets callers return its result directly.
int Fail() {
  tLastError = MapErrno(errno);
  return -1;
}

// Only the port is swapped to network order; the address already is in it, and swapping it too
// would reverse its bytes on a little-endian machine.
sockaddr_in ToSockaddr(const NetAddress& a) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(a.uPort);
  sa.sin_addr.s_addr = a.uAddress;
  return sa;
}

NetAddress FromSockaddr(const sockaddr_in& sa) {
  NetAddress a;
  a.uAddress = sa.sin_addr.s_addr;
  a.uPort = ntohs(sa.sin_port);
  return a;
}

int SetIntOption(SocketHandle s, int level, int name, int value) {
  return setsockopt(s, level, name, &value, sizeof value) == 0 ? 0 : Fail();
}

struct ErrorText {
  int iCode;
  const char* pText;
};

// Searched from the front by code, so order carries no meaning. 10036 and 10093 have texts
// although MapErrno never yields them: a connect in progress is turned into 10035 instead.
constexpr ErrorText kErrorTexts[] = {
    {10004, "The (blocking) call was canceled through WSACancelBlockingCall. "},  // WSAEINTR
    {10013, "Attempt to connect datagram socket to broadcast address failed because setsockopt option SO_BROADCAST is not enabled. "},  // WSAEACCES
    {10014, "The name or the namelen parameter is not a valid part of the user address space, the namelen parameter is too small, the name parameter contains incorrect address format for the associated address family, or the first two bytes of the memory block specified by name does not match the address family associated with the socket descriptor s. "},  // WSAEFAULT
    {10022, "The parameter s is a listening socket, or the destination address specified is not consistent with that of the constrained group the socket belongs to. "},  // WSAEINVAL
    {10024, "No more socket descriptors are available. "},  // WSAEMFILE
    {10035, "The socket is marked as nonblocking and the receive operation would block. "},  // WSAEWOULDBLOCK
    {10036, "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. "},  // WSAEINPROGRESS
    {10037, "A nonblocking connect call is in progress on the specified socket."},  // WSAEALREADY
    {10038, "The descriptor s is not a socket. "},  // WSAENOTSOCK
    {10040, "The message was too large to fit into the specified buffer and was truncated. "},  // WSAEMSGSIZE
    {10041, "The specified protocol is the wrong type for this socket. "},  // WSAEPROTOTYPE
    {10042, "The option is unknown or unsupported for the specified provider or socket. "},  // WSAENOPROTOOPT
    {10043, "The specified protocol is not supported. "},  // WSAEPROTONOSUPPORT
    {10044, "The specified socket type is not supported in this address family. "},  // WSAESOCKTNOSUPPORT
    {10045, "MSG_OOB was specified, but the socket is not stream-style such as type SOCK_STREAM, out-of-band data is not supported in the communication domain associated with this socket, or the socket is unidirectional and supports only send operations. "},  // WSAEOPNOTSUPP
    {10047, "Addresses in the specified family cannot be used with this socket. "},  // WSAEAFNOSUPPORT
    {10048, " A process on the machine is already bound to the same fully-qualified address and the socket has not been marked to allow address re-use with SO_REUSEADDR. For example, IP address and port are bound in the af_inet case) . (See the SO_REUSEADDR socket option under setsockopt.) "},  // WSAEADDRINUSE
    {10049, "The remote address is not a valid address (such as ADDR_ANY). "},  // WSAEADDRNOTAVAIL
    {10050, "The network subsystem or the associated service provider has failed. "},  // WSAENETDOWN
    {10051, "The network cannot be reached from this host at this time. "},  // WSAENETUNREACH
    {10052, "The connection has been broken due to the keep-alive activity detecting a failure while the operation was in progress. "},  // WSAENETRESET
    {10053, "The virtual circuit was terminated due to a time-out or other failure. The application should close the socket as it is no longer usable. "},  // WSAECONNABORTED
    {10054, "The virtual circuit was reset by the remote side executing a \"hard\" or \"abortive\" close. The application should close the socket as it is no longer usable. On a UDP datagram socket this error would indicate that a previous send operation resulted in an ICMP \"Port Unreachable\" message. "},  // WSAECONNRESET
    {10055, "No buffer space is available. The socket cannot be connected. "},  // WSAENOBUFS
    {10056, "The socket is already connected (connection-oriented sockets only). "},  // WSAEISCONN
    {10057, "The socket is not connected. "},  // WSAENOTCONN
    {10058, "The socket has been shut down; it is not possible to recv on a socket after shutdown has been invoked with how set to SD_RECEIVE or SD_BOTH. "},  // WSAESHUTDOWN
    {10060, "Attempt to connect timed out without establishing a connection. "},  // WSAETIMEDOUT
    {10061, "The attempt to connect was forcefully rejected. "},  // WSAECONNREFUSED
    {10093, "A successful WSAStartup must occur before using this function. "},  // WSANOTINITIALISED
};

}  // namespace

// Accepts only the full dotted form with four decimal parts, not host names or shortened forms.
// The output is left as it was on failure.
bool ParseIpv4(const char* text, uint32_t* address) {
  if (!text || !address) return false;
  in_addr a;
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  *address = a.s_addr;
  return true;
}

void AddressBytes(uint32_t address, uint8_t out[4]) { std::memcpy(out, &address, 4); }

// Copies bytes rather than shifting, so the layout in memory is the same on any machine while the
// number isn't: 1, 2, 3, 4 reads as 0x04030201 on a little-endian one. Don't order or mask
// addresses as integers.
uint32_t MakeAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  uint8_t bytes[4] = {a, b, c, d};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

int GetSocketError() { return tLastError; }
// Code 0 answers true as well, so ask only after a call has failed.
bool IsSocketFailure(int code) { return code != SocketError::kWouldBlock; }

// The texts are string literals: they stay valid for the whole run and must not be freed.
const char* GetSocketErrorText(int code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.iCode == code) return e.pText;
  return "Unknown Error";
}

SocketHandle SocketCreate(SocketKind kind) {
  int s = socket(AF_INET, kind == SocketKind::Tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
  if (s < 0) {
    Fail();
    return kInvalidSocket;
  }
  // Descriptors are not handed to child processes (the tests start some).
  fcntl(s, F_SETFD, FD_CLOEXEC);
  return s;
}

int SocketClose(SocketHandle s) { return close(s) == 0 ? 0 : Fail(); }

// The present flags are read first and kept, as F_SETFL replaces the whole set.
int SocketSetNonBlocking(SocketHandle s) {
  int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0) return Fail();
  return fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0 ? 0 : Fail();
}

// Without this option the system refuses a datagram sent to a broadcast address, which shows as
// 10013.
int SocketSetBroadcast(SocketHandle s) { return SetIntOption(s, SOL_SOCKET, SO_BROADCAST, 1); }
// Has to be set before SocketBind, since bind is where the address conflict is checked.
int SocketSetReuseAddress(SocketHandle s) { return SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1); }
// Turns off the delay that gathers small writes into larger segments; meant for TCP sockets only.
int SocketSetNoDelay(SocketHandle s) { return SetIntOption(s, IPPROTO_TCP, TCP_NODELAY, 1); }

// Both sizes are tried even if the first is refused, and the granted values are read in either
// case. Linux doubles the request for its own bookkeeping, so 65536 reads back as 131072 if the
// system limit allows it. A granted value of 0 means the read-back failed, which doesn't change
// the result.
int SocketSetBufferSizes(SocketHandle s, int sendBytes, int receiveBytes, int* sendGranted, int* receiveGranted) {
  int rc = 0;
  if (SetIntOption(s, SOL_SOCKET, SO_SNDBUF, sendBytes) != 0) rc = -1;
  if (SetIntOption(s, SOL_SOCKET, SO_RCVBUF, receiveBytes) != 0) rc = -1;
  int v = 0;
  socklen_t len = sizeof v;
  if (sendGranted) *sendGranted = getsockopt(s, SOL_SOCKET, SO_SNDBUF, &v, &len) == 0 ? v : 0;
  // getsockopt writes the length it used into len, so it is set again before the second call.
  len = sizeof v;
  if (receiveGranted) *receiveGranted = getsockopt(s, SOL_SOCKET, SO_RCVBUF, &v, &len) == 0 ? v : 0;
  return rc;
}

// With port 0 the system picks a free port, which SocketLocalAddress then tells.
int SocketBind(SocketHandle s, const NetAddress& address) {
  sockaddr_in sa = ToSockaddr(address);
  return bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 ? 0 : Fail();
}

int SocketListen(SocketHandle s, int backlog) { return listen(s, backlog) == 0 ? 0 : Fail(); }

// On Linux the new socket doesn't inherit non-blocking mode from the listener, so a caller that
// needs it must set it on the returned handle. The peer is written only on success.
SocketHandle SocketAccept(SocketHandle s, NetAddress* peer) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  int c = accept(s, reinterpret_cast<sockaddr*>(&sa), &len);
  if (c < 0) {
    Fail();
    return kInvalidSocket;
  }
  // The close-on-exec flag isn't inherited from the listening socket either, so each accepted one
  // gets its own.
  fcntl(c, F_SETFD, FD_CLOEXEC);
  if (peer) *peer = FromSockaddr(sa);
  return c;
}

// On a non-blocking socket, -1 with 10035 is the usual first answer. Wait with WaitMode::Writable,
// then ask SocketPendingError: 0 means connected, 10061 refused.
int SocketConnect(SocketHandle s, const NetAddress& address) {
  sockaddr_in sa = ToSockaddr(address);
  return connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 ? 0 : Fail();
}

// Reading SO_ERROR also clears it, so keep the answer: a second call would give 0. The code is
// returned directly and isn't stored as the last error, except when the query itself fails.
int SocketPendingError(SocketHandle s) {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
    Fail();
    return tLastError;
  }
  return MapErrno(err);
}

// Ends both directions but leaves the descriptor open, so SocketClose is still needed.
int SocketShutdown(SocketHandle s) { return shutdown(s, SHUT_RDWR) == 0 ? 0 : Fail(); }

int SocketLocalAddress(SocketHandle s, NetAddress* address) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return Fail();
  if (address) *address = FromSockaddr(sa);
  return 0;
}

// A stream may take fewer bytes than offered, above all when non-blocking; the caller must send
// the remainder itself.
long SocketSend(SocketHandle s, const void* data, size_t length) {
  ssize_t n = send(s, data, length, MSG_NOSIGNAL);
  return n >= 0 ? static_cast<long>(n) : Fail();
}

// An empty datagram, or a length of 0, also gives 0, so that result means a closed peer only for a
// stream read with room in the buffer.
long SocketReceive(SocketHandle s, void* buffer, size_t length) {
  ssize_t n = recv(s, buffer, length, 0);
  return n >= 0 ? static_cast<long>(n) : Fail();
}

long SocketSendTo(SocketHandle s, const void* data, size_t length, const NetAddress& to) {
  sockaddr_in sa = ToSockaddr(to);
  ssize_t n = sendto(s, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  return n >= 0 ? static_cast<long>(n) : Fail();
}

// With a 512-byte buffer and a 700-byte datagram, recvfrom answers 700: that goes to fullLength,
// while the result is capped at the 512 bytes stored. A caller detects truncation by comparing the
// two.
long SocketReceiveFrom(SocketHandle s, void* buffer, size_t length, NetAddress* from, size_t* fullLength) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  socklen_t len = sizeof sa;
  // MSG_TRUNC reports the datagram's real length; an oversized one is still
  // taken off the socket.
  ssize_t n = recvfrom(s, buffer, length, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &len);
  if (n < 0) return Fail();
  if (from) *from = FromSockaddr(sa);
  if (fullLength) *fullLength = static_cast<size_t>(n);
  return static_cast<long>(static_cast<size_t>(n) < length ? static_cast<size_t>(n) : length);
}

// Errors and hang-ups count as ready in each mode, since poll reports them unasked. A result of 1
// therefore says that the next call won't have to wait, not that it will succeed.
int SocketWait(SocketHandle s, WaitMode mode, int timeoutMicroseconds) {
  pollfd p;
  p.fd = s;
  p.revents = 0;
  switch (mode) {
    case WaitMode::Readable: p.events = POLLIN; break;
    case WaitMode::Writable: p.events = POLLOUT; break;
    // Priority data, such as TCP out-of-band bytes, not a failed connect.
    case WaitMode::Exception: p.events = POLLPRI; break;
    default: return 0;
  }
  // ppoll waits in nanoseconds; plain poll would round a 100 us wait up to
  // a whole millisecond.
  timespec t;
  // A negative time means a check without waiting, unlike poll, where it would wait forever.
  int us = timeoutMicroseconds < 0 ? 0 : timeoutMicroseconds;
  t.tv_sec = us / 1000000;
  // The split keeps nanoseconds below one billion, as ppoll requires: 1500000 us becomes 1 s and
  // 500000000 ns.
  t.tv_nsec = static_cast<long>(us % 1000000) * 1000;
  // The null signal mask leaves the thread's mask alone, so a signal can end the wait early with
  // -1 and code 10004.
  int rc = ppoll(&p, 1, &t, nullptr);
  if (rc < 0) return Fail();
  if (rc == 0) return 0;
  // A failed connect shows as writable with an error; the caller reads it
  // through SocketPendingError.
  return (p.revents & (p.events | POLLERR | POLLHUP)) ? 1 : 0;
}

}  // namespace plat
