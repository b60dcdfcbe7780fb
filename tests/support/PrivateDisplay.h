#pragma once
// A private virtual X display for tests that need a real window: one Xvfb
// started for the test program (stopped at its end). Empty when Xvfb is
// missing or does not come up; callers then run on the null window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    }
    return sDisplay;
  }
  ~CPrivateDisplay() {
    if (!sPid.empty()) std::system(("kill " + sPid + " 2>/dev/null").c_str());
  }

private:
  void Start() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    std::string pidFile = "/tmp/sarvok-screens-xvfb-" + std::to_string(::getpid()) + ".pid";
    std::string display = ":" + std::to_string(110 + ::getpid() % 80);
    std::string cmd = "Xvfb " + display + " -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 & echo $! > " + pidFile;
    if (std::system(cmd.c_str()) != 0) return;
    std::ifstream(pidFile) >> sPid;
    std::remove(pidFile.c_str());
    const bool probe = std::system("command -v xdpyinfo >/dev/null 2>&1") == 0;
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (probe ? std::system(("xdpyinfo -display " + display + " >/dev/null 2>&1").c_str()) == 0 : i >= 10) {
        sDisplay = display;
        return;
      }
    }
  }
  bool bTried = false;
  std::string sDisplay;
  std::string sPid;
};
