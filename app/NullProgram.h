#pragma once
// The whole program on the null window and device with a manual clock, in
// a game folder: the headless challenge runs and the tests that play through
// the screens open it, step its frame loop and close it.
#include <cstdint>
#include <string>

#include "platform/PlatformClock.h"

class CNullProgram {
public:
  CNullProgram() = default;
  CNullProgram(const CNullProgram&) = delete;
  CNullProgram& operator=(const CNullProgram&) = delete;
  ~CNullProgram() { Close(); }

  // Into the folder; with ownConfig the user's configuration (registry) and
  // the player's files are kept there too, else the player's files go to a
  // private temporary folder removed on Close: a run never touches the
  // real ones. False (logged) when there is no such folder.
  bool Enter(const std::string& folder, bool ownConfig);
  // A 640 by 480 program past its start-up on that command line; false when
  // it did not open.
  bool Start(const char* arguments = "");
  // Shuts the program down and goes back to the folder it was entered from.
  void Close();
  bool IsOpen() const { return bOpen; }
  // Frames of the frame loop, the clock moved on before each.
  void Step(int frames = 1, uint32_t ms = 33);

  plat::CManualClock clock;

private:
  void RestoreDataHome();

  std::string sOldDir;
  std::string sTempDataHome;  // made by Enter, removed by Close
  std::string sOldDataHome;
  bool bHadDataHome = false;
  bool bEntered = false;
  bool bWindow = false;
  bool bOpen = false;
};
