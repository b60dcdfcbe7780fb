#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"
#include "support/TempDir.h"

namespace {

// A socket file bound at path (kept open while the test runs).
int BindSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof(addr.sun_path)) return -1;
  path.copy(addr.sun_path, path.size());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// A game file that is no regular file is refused at once, with a line that
// names it and says what it is: a FIFO without a writer would otherwise hold
// the open for ever.
TEST(FileKinds, AnythingButARegularFileIsRefusedAtOnceAndNamed) {
  // A reader that blocks ends the test program instead of hanging it.
  ::alarm(20);
  // An early ASSERT return must not leave the alarm to kill a later test.
  struct AlarmOff {
    ~AlarmOff() { ::alarm(0); }
  } alarmOff;
  CTempDir dir;
  const std::string fifo = dir.File("Attacks.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string folder = dir.File("sky.mesh");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string socket = dir.File("sounds.ini");
  const int bound = BindSocket(socket);
  ASSERT_GE(bound, 0);
  const struct {
    std::string path;
    const char* kind;
  } cases[] = {
      {fifo, "a FIFO"},
      {folder, "a folder"},
      {socket, "a socket"},
      {"/dev/null", "a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    plat::CFile file;
    EXPECT_FALSE(file.Open(c.path, plat::FileMode::Read));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(plat::ReadWholeFile(c.path, bytes));
    plat::CMappedFile mapped;
    EXPECT_FALSE(mapped.Map(c.path, false));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    const std::string line = "File refused: '" + c.path + "' is " + c.kind + ", not a regular file";
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  ::close(bound);

  // A regular file, and a link to one, read as before.
  dir.WriteText("globals.ini", "[Globals]\n");
  ASSERT_EQ(::symlink(dir.File("globals.ini").c_str(), dir.File("link.ini").c_str()), 0);
  for (const char* name : {"globals.ini", "link.ini"}) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile(dir.File(name), bytes)) << name;
    EXPECT_EQ(bytes.size(), 10u) << name;
    plat::CMappedFile mapped;
    EXPECT_TRUE(mapped.Map(dir.File(name), true)) << name;
  }
}
