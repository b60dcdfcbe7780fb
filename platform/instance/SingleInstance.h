#pragma once
// Keeps the program to one running copy per user and settings folder. The first copy holds a
// socket in the abstract namespace (gone with the process, so a crash leaves
// no stale lock); a later copy finds the name taken, asks the holder to raise
// its window and ends.
#include <string>
#include <string_view>

namespace plat {

class CSingleInstance {
public:
  // name: the lock's name; the user id and the settings folder are appended
  // so that users, and runs with folders of their own, do not collide.
  explicit CSingleInstance(std::string_view name = "sarvok");
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // True when this process now holds the lock. False when another copy
  // holds it: that copy has then been asked to raise its window.
  bool Acquire();
  bool IsHeld() const { return iListen >= 0; }
  // Called from the main loop; true when another copy asked us to show
  // ourselves since the last call. Never blocks.
  bool PollRaiseRequest();
  void Release();

private:
  std::string sName;
  int iListen = -1;
};

}  // namespace plat
