#include "platform/instance/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/PlatformFile.h"

namespace plat {
namespace {

constexpr char kRaiseRequest = 'R';

socklen_t MakeAddress(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  // Abstract namespace: a leading zero byte, then the name (not terminated).
  size_t n = name.size();
  if (n > sizeof(addr.sun_path) - 1) n = sizeof(addr.sun_path) - 1;
  std::memcpy(addr.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

CSingleInstance::CSingleInstance(std::string_view name) {
  sName.assign(name);
  sName += "-" + std::to_string(static_cast<unsigned>(::getuid()));
  // Keyed by the settings folder too: copies that share a registry and saves
  // must not run together, while one started with a folder of its own (a
  // test, a second checkout's test run) shares nothing with the player's.
  const std::string folder = GetUserConfigDirectory();
  uint32_t hash = 2166136261u;
  for (unsigned char c : folder) hash = (hash ^ c) * 16777619u;
  char tail[16];
  std::snprintf(tail, sizeof tail, "-%08x", hash);
  sName += tail;
}

CSingleInstance::~CSingleInstance() { Release(); }

bool CSingleInstance::Acquire() {
  if (iListen >= 0) return true;
  sockaddr_un addr;
  socklen_t len = MakeAddress(sName, addr);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no lock possible: run rather than refuse to start
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd, 4) == 0) {
    iListen = fd;
    return true;
  }
  int err = errno;
  ::close(fd);
  if (err != EADDRINUSE) return true;
  int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c >= 0) {
    if (::connect(c, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      // The holder may close between our connect and this send; that must
      // be a failed knock, not a SIGPIPE that ends this process.
      char req = kRaiseRequest;
      (void)!::send(c, &req, 1, MSG_NOSIGNAL);
    }
    ::close(c);
  }
  return false;
}

bool CSingleInstance::PollRaiseRequest() {
  if (iListen < 0) return false;
  bool raise = false;
  for (;;) {
    int c = ::accept4(iListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) break;
    // The request byte may trail the connection by a moment; a connection
    // alone already means "someone tried to start".
    raise = true;
    char buf[8];
    (void)!::read(c, buf, sizeof(buf));
    ::close(c);
  }
  return raise;
}

void CSingleInstance::Release() {
  if (iListen >= 0) {
    ::close(iListen);
    iListen = -1;
  }
}

}  // namespace plat
