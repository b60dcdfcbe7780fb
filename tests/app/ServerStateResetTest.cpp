// A run of server state messages, recorded from a fuzz run, after which a
// world reset once freed a replicated pickup still linked in the octree, read
// it through the octree and deleted it a second time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "platform/PlatformFile.h"
#include "session/SessionManager.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
void StartHosting(CGameWorld& world) {
  world.SetNetworkMode(NetworkMode::Server);
  SessionSettings s;
  s.iTeamCount = 3;
  s.iMaxPlayers = 8;
  s.bAcceptingJoins = true;
  s.bAutoTeam = true;
  if (CSessionManager* sm = GetSessionManager(&world)) sm->StartSession(s);
}

// As the transport hands a message over from the server: the size field
// made to fit the bytes.
void FromServer(CGameWorld& world, std::vector<uint8_t> m) {
  m[0] = static_cast<uint8_t>(m.size());
  m[1] = static_cast<uint8_t>(m.size() >> 8);
  world.ReceiveMessage(0, AsMessage(m.data()));
  world.UpdateObjects(0.033f);
}
}  // namespace

TEST(ServerStateReset, TheRecordedRunOfStateMessagesEndsInACleanReset) {
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  InstallServices();
  CGameWorld world(nullptr, nullptr);
  StartHosting(world);
  int fed = 0;
  for (int i = 0;; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/fuzz/corpus/net_handlers/pickup_reset_%02d", i);
    std::vector<uint8_t> input;
    if (!plat::ReadWholeFile(std::string(source) + name, input)) break;
    // The first byte names the sender; every one of these is the server.
    ASSERT_GE(input.size(), 8u);
    FromServer(world, std::vector<uint8_t>(input.begin() + 1, input.end()));
    ++fed;
  }
  ASSERT_EQ(fed, 44);
  world.Reset();
  std::vector<CBoundedObject*> left;
  world.GetOctree()->QueryAll(&left, 0);
  EXPECT_TRUE(left.empty());
  StartHosting(world);
}
