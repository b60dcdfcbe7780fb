// Feeds arbitrary bytes to the game's player as a local world, a server or
// a client sees them, and the results message to the game's world. The
// first byte picks the mode (bits 0-1) and the sender (bits 2-4, -1 to 6);
// the rest is the message, copied to an exact-size buffer.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "game/match/SarvokWorld.h"
#include "game/match/team/SarvokPlayer.h"
#include "world/GameMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + GameMessageLayout::kMinSize) return 0;
  static const int32_t kModes[4] = {NetworkMode::Local, NetworkMode::Server, NetworkMode::Client, NetworkMode::Local};
  const int32_t mode = kModes[data[0] & 3];
  const int32_t sender = static_cast<int32_t>((data[0] >> 2) & 7) - 1;
  std::vector<uint8_t> message(data + 1, data + size);
  // The size field is the buffer's, as the transport guarantees.
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(message.size(), 0xffff));
  message.resize(length);
  message[0] = static_cast<uint8_t>(length & 0xff);
  message[1] = static_cast<uint8_t>(length >> 8);
  CSarvokWorld world(nullptr, nullptr);
  world.SetNetworkMode(mode);
  auto* player = new CSarvokPlayer;
  world.AddObject(player, -1);
  player->iConnectionId = 2;
  player->HandleMessage(sender, AsMessage(message.data()));
  world.ReceiveMessage(sender, AsMessage(message.data()));
  return 0;
}
