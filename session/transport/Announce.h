#pragma once
// The datagram a hosting server broadcasts once a second (little-endian):
//   0 u16 total length, 72 + payload length
//   2 u32 magic 0x7A5E91C3
//   6 u8  100
//   7 u8  number of connections, written before each send
//   8 char[64] server name, zero-terminated within the field
//  72 ... payload given when hosting starts
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Announce {
constexpr size_t kHeaderSize = 72;
constexpr uint32_t kMagic = 0x7A5E91C3u;
constexpr uint8_t kTag = 100;
constexpr size_t kCountOffset = 7;
constexpr size_t kNameOffset = 8;
constexpr size_t kNameSize = 64;
// The largest announcement a client looks at.
constexpr size_t kMaxSize = 1000;
}  // namespace Announce

// The name is cut to 63 characters; a payload longer than fits in
// kMaxSize is cut too.
void BuildAnnounce(std::vector<uint8_t>& out, const char* name, const void* payload, size_t payloadLength);

enum class AnnounceVerdict {
  Store,   // a valid announcement: keep it for its sender
  Forget,  // the right shape but not ours: forget the sender's entry
  Ignore,  // not an announcement at all
};

// received: bytes stored; fullLength: the datagram's real length.
AnnounceVerdict CheckAnnounce(const uint8_t* data, size_t received, size_t fullLength);
