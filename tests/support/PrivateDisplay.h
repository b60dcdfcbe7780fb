#pragma once
// A private virtual X display for tests that need a real window: one Xvfb
// started for the test program (stopped at its end). Empty when Xvfb is
// missing or does not come up; callers then run on the null window.
//
// Xvfb picks a free display number itself (-displayfd), so test programs run
// side by side, and test runs of other checkouts on the same machine, never
// share or kill each other's server.
#include <dlfcn.h>
#include <glob.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

class CPrivateDisplay {
public:
  static CPrivateDisplay& Get() {
    static CPrivateDisplay d;
    return d;
  }
  // The display name, started on first use; empty without one.
  const std::string& Name() {
    if (!bTried) {
      bTried = true;
      Start();
      if (!sDisplay.empty()) KeepGlDriverLoaded();
    }
    return sDisplay;
  }
  ~CPrivateDisplay() {
    if (iPid > 0) {
      ::kill(iPid, SIGTERM);
      ::waitpid(iPid, nullptr, 0);
    }
  }

private:
  // The GL stack is loaded when a window is made and unloaded when it is
  // closed; what it allocated then is unreachable from unmapped globals, and
  // the leak checker of the sanitizer tree would report it against frames it
  // cannot name. Held loaded, the driver's own memory stays reachable, and
  // what the driver truly leaks is named by the suppressions.
  static void KeepGlDriverLoaded() {
    // SDL loads the X libraries and their extensions the same way.
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0", "libEGL.so.1",
                            "libEGL_mesa.so.0", "libgbm.so.1", "libX11.so.6",
                            "libXext.so.6", "libXrandr.so.2", "libXi.so.6", "libXcursor.so.1", "libXinerama.so.1",
                            "libXss.so.1", "libXxf86vm.so.1", "libXfixes.so.3", "libXrender.so.1"})
      ::dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    glob_t found{};
    if (::glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &found) == 0)
      for (size_t i = 0; i < found.gl_pathc; ++i) ::dlopen(found.gl_pathv[i], RTLD_NOW | RTLD_NODELETE);
    ::globfree(&found);
  }
  void Start() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]), ::close(fds[1]);
      return;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // Its own process group, so a test's terminal signals stay with it.
      ::setpgid(0, 0);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      char fd[16];
      std::snprintf(fd, sizeof fd, "%d", fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    iPid = pid;
    // The server writes its display number once it accepts clients; a slow,
    // loaded machine may need many seconds to get there.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
    sDisplay = ":" + number;
  }
  bool bTried = false;
  std::string sDisplay;
  pid_t iPid = -1;
};
