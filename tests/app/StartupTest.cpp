#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/RequireAll.h"

// The program itself, started headless from the build folder: a plain start
// pushes no screen, so it must tick once, shut down cleanly and exit 0,
// having recorded its folder in the registry store.
TEST(Startup, PlainStartTicksAndExitsCleanly) {
  std::filesystem::path exe = std::filesystem::absolute("sarvok");
  if (!std::filesystem::exists(exe)) SARVOK_SKIP_OR_FAIL() << "sarvok is not built beside the tests";
  CTempDir tmp;
  std::string log = tmp.File("out.txt");
  std::string cmd = "cd " + tmp.Path() + " && XDG_CONFIG_HOME=" + tmp.Path() +
                    "/cfg SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " + exe.string() + " -name pvs > " +
                    log + " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::stringstream out;
  out << std::ifstream(log).rdbuf();
  EXPECT_NE(out.str().find("GameWorld: Added New Object, <Session Manager>, ID = 1."), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Program should quit normally now...\n"), std::string::npos) << out.str();

  std::stringstream reg;
  reg << std::ifstream(tmp.Path() + "/cfg/sarvok/registry.txt").rdbuf();
  std::string want = "InstallDirectory=" + exe.parent_path().string();
  EXPECT_NE(reg.str().find(want), std::string::npos) << reg.str();
}
