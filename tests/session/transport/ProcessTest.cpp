// The transport between processes: the net tool (built beside the tests)
// stands for the far end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"
#include "session/transport/NetClient.h"
#include "support/NetTestSupport.h"
#include "support/TempDir.h"
#include "support/RequireAll.h"

// Runs nettool as a separate process and judges it by its exit code and by the text it prints,
// which each child writes to a file that the tests search. The fixture starts the server on its
// own ports and waits for the hosting line before a test brings in the other end, either a second
// nettool or a client inside the test process. The printed lines are therefore a contract:
// rewording one in the tool or the transport breaks the tests that wait for it. Each server is
// ended with SIGTERM and must then exit with 0.
extern char** environ;

using namespace plat;
using nettest::Loopback;
using nettest::Message;
using nettest::Msg;

namespace {

// Reads the whole file anew on each call and gives an empty string when it cannot be opened.
std::string ReadFile(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

// Resolved against the working directory, so the tests have to be run from the directory that
// holds nettool.
std::string Tool() { return std::filesystem::absolute("nettool").string(); }

// Both ends get the same ports; they differ only in their loopback address.
std::vector<std::string> PortArgs(const nettest::Ports& p) {
  return {"--game", std::to_string(p.uGame), "--udp", std::to_string(p.uUdp), "--disc", std::to_string(p.uDiscovery)};
}

// A child process with its output in a file.
class CChild {
public:
  // The arguments are taken by value because argv points into these strings, which must stay in
  // place until the spawn returns. True means that a process was made, not that it is ready;
  // callers use WaitForLine for that.
  bool Start(std::vector<std::string> args, const std::string& out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the file when 2 is
    // made a copy of it. Errors and normal output land in one file.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    sOut = out;
    return rc == 0;
  }
  // With WNOHANG, waitpid returns 0 while the child runs. Once it has ended the call returns its
  // pid and collects the exit status.
  bool Alive() { return pid > 0 && waitpid(pid, &iStatus, WNOHANG) == 0; }
  // SIGTERM and the exit code (-1 when it did not exit normally).
  int Stop() {
    // Needed before kill, where a pid of -1 or 0 would address a whole set of processes instead of
    // one child.
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    waitpid(pid, &iStatus, 0);
    pid = -1;
    // A child killed by the signal did not exit normally and gives -1, so a result of 0 requires
    // the tool to handle SIGTERM itself.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  }
  // Looks for a substring from the start of the output, so text printed before the call counts
  // too. The default makes 2000 looks with 5 ms of sleep after each miss.
  bool WaitForLine(const std::string& text, int ms = 10000) {
    for (int i = 0; i < ms / 5; ++i) {
      if (ReadFile(sOut).find(text) != std::string::npos) return true;
      SleepMs(5);
    }
    return false;
  }
  std::string Output() const { return ReadFile(sOut); }
  ~CChild() {
    if (pid > 0) Stop();
  }

private:
  pid_t pid = -1;
  int iStatus = 0;
  std::string sOut;
};

struct Process : public ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(Tool())) SARVOK_SKIP_OR_FAIL() << "nettool is not built beside the tests";
  }
  bool StartServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {Tool(), "server", "--addr", "127.0.0.1", "--seconds", "120"};
    for (auto& a : PortArgs(ports)) args.push_back(a);
    for (auto& a : extra) args.push_back(a);
    return server.Start(args, tmp.File("server.txt")) && server.WaitForLine("nettool: hosting");
  }
  // Members are destroyed in reverse order, so the server is stopped before the directory holding
  // its output goes.
  CTempDir tmp;
  nettest::Ports ports;
  CChild server;
};

// A client that has joined the server process and pings it with text.
struct GoodClient {
  // Declared before the client, which is given its address and so must be destroyed first.
  nettest::CRecordingReceiver rx;
  CNetClient client;
  explicit GoodClient(const nettest::Ports& ports) : client(nettest::Config(2, ports)) {
    client.SetReceiver(&rx);
    client.Connect(Loopback(1));
  }
  bool Join() {
    if (!nettest::PumpUntil([&] { client.Poll(1); }, [&] { return client.IsConnected(); })) return false;
    std::vector<uint8_t> join = Message(79, 1, 14);
    client.Send(Msg(join), true, true);
    // The join counts as answered once two messages have come back.
    return nettest::PumpUntil([&] { client.Poll(1); }, [&] { return rx.vMessages.size() >= 2; });
  }
  // One text line there and back.
  bool Ping() {
    // Counted before sending, so earlier messages cannot pass for the reply. Any new message
    // satisfies the wait.
    size_t before = rx.vMessages.size();
    std::vector<uint8_t> text = Message(15, 1, 12);
    // Copies the terminator as well: 12 bytes and these 3 fill the 15-byte message exactly.
    std::memcpy(text.data() + 12, "hi", 3);
    client.Send(Msg(text), true, true);
    return nettest::PumpUntil([&] { client.Poll(1); }, [&] { return rx.vMessages.size() > before; });
  }
};

}  // namespace

// Two processes on loopback connect, join and exchange state both ways.
TEST_F(Process, TwoProcessesConnectJoinAndExchangeState) {
  ASSERT_TRUE(StartServer()) << server.Output();
  std::vector<std::string> args = {Tool(), "client", "--addr", "127.0.0.2", "--server", "127.0.0.1", "--seconds", "20"};
  for (auto& a : PortArgs(ports)) args.push_back(a);
  CChild client;
  ASSERT_TRUE(client.Start(args, tmp.File("client.txt")));
  ASSERT_TRUE(client.WaitForLine("nettool: exchange complete", 20000)) << client.Output() << server.Output();
  EXPECT_NE(client.Output().find("nettool: state of object"), std::string::npos);
  EXPECT_TRUE(server.WaitForLine("joined as player"));
  EXPECT_TRUE(server.WaitForLine("view position from 127.0.0.2"));
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(Process, AnAnnouncementIsDiscovered) {
  ASSERT_TRUE(StartServer({"--name", "arena-one", "--announce-to", "127.0.0.2"})) << server.Output();
  CNetClient listener(nettest::Config(2, ports));
  listener.SetListeningForServers(true);
  ASSERT_TRUE(nettest::PumpUntil([&] { listener.Poll(1); }, [&] { return !listener.GetServerList().empty(); }, 5000));
  auto it = listener.GetServerList().find(Loopback(1));
  ASSERT_NE(it, listener.GetServerList().end());
  // The stored bytes are the announcement itself, with the name at offset 8.
  EXPECT_STREQ(reinterpret_cast<const char*>(it->second.data() + 8), "arena-one");
  EXPECT_EQ(server.Stop(), 0);
}

// Malformed frames, refused kinds, half frames and junk datagrams from many
// peers: the server keeps running and its good client stays connected and
// served.
TEST_F(Process, AStormOfMalformedFramesLeavesTheServerRunning) {
  ASSERT_TRUE(StartServer()) << server.Output();
  GoodClient good(ports);
  ASSERT_TRUE(good.Join());
  ASSERT_TRUE(good.Ping());

  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  auto byte = [&] { return static_cast<uint8_t>(rng() & 0xFF); };
  const NetAddress game{Loopback(1), ports.uGame};
  const NetAddress udp{Loopback(1), ports.uUdp};
  for (int wave = 0; wave < 6; ++wave) {
    // Connected without blocking: past the listen backlog the server's
    // system drops connection requests, and those attackers simply give up.
    std::vector<std::pair<SocketHandle, std::vector<uint8_t>>> attackers;
    // Thirty addresses, clear of the server's 1 and the good client's 2.
    for (uint8_t octet = 10; octet < 40; ++octet) {
      SocketHandle s = SocketCreate(SocketKind::Tcp);
      SocketSetNonBlocking(s);
      SocketBind(s, NetAddress{Loopback(octet), 0});
      SocketConnect(s, game);
      std::vector<uint8_t> frame;
      // Gives five peers of each shape per wave, and the wave number shifts the shapes along.
      // Address 10 sends shape 4 in the first wave, 5 in the second and 0 in the third.
      switch ((octet + wave) % 6) {
        case 0: frame = {0xFF, 0xFF, 1, 0, 0, 0, 3}; break;               // oversized
        case 1: frame = {3, 0, 1, 0, 0, 0}; break;                        // undersized
        case 2: frame = Message(23, 1, 19); break;                        // a server-only kind, well framed
        case 3: frame = {40, 0, 1, 0}; break;                             // half a frame, then gone
        case 4: for (int i = 0; i < 300; ++i) frame.push_back(byte()); break;
        default: frame = Message(52, 1, 3); frame.push_back(0x99); break;  // create, then garbage
      }
      attackers.push_back({s, frame});
    }
    for (int round = 0; round < 40; ++round) {
      for (auto& [s, frame] : attackers) {
        // An empty frame marks a peer that has already sent. A failed connect can also report the
        // socket as writable, so the pending error is checked too.
        if (frame.empty() || SocketWait(s, WaitMode::Writable, 0) != 1 || SocketPendingError(s) != 0) continue;
        SocketSend(s, frame.data(), frame.size());
        frame.clear();
      }
      good.client.Poll(1);
      SleepMs(1);
    }
    // Datagrams: junk, bad sizes, and a well-formed one from a stranger.
    for (uint8_t octet = 10; octet < 40; ++octet) {
      SocketHandle u = SocketCreate(SocketKind::Udp);
      SocketBind(u, NetAddress{Loopback(octet), 0});
      // Sizes run from 1 to 3000, so some exceed the 2048 bytes a message may have.
      std::vector<uint8_t> d(1 + rng() % 3000);
      for (uint8_t& b : d) b = byte();
      SocketSendTo(u, d.data(), d.size(), udp);
      std::vector<uint8_t> m = Message(23, 1, 14);
      SocketSendTo(u, m.data(), m.size(), udp);
      SocketClose(u);
    }
    for (int i = 0; i < 20; ++i) {
      good.client.Poll(1);
      SleepMs(1);
    }
    // Closed only after the polling above, so a half frame stays pending on an open stream until
    // now.
    for (auto& a : attackers) SocketClose(a.first);
    ASSERT_TRUE(server.Alive()) << server.Output();
    ASSERT_TRUE(good.client.IsConnected());
    // Being connected is not enough: the reply shows that the server still serves this client
    // after the wave.
    ASSERT_TRUE(good.Ping()) << "wave " << wave;
  }
  EXPECT_TRUE(server.Alive());
  EXPECT_EQ(server.Stop(), 0);
  // Read after the stop, when the child has ended and its output is complete.
  std::string out = server.Output();
  // These lines show that the bad input reached the checks; without them the test could pass
  // although nothing had arrived.
  EXPECT_NE(out.find("CNetServer: Refused kind"), std::string::npos);
  EXPECT_NE(out.find("CConnection: Refused a frame"), std::string::npos);
}
