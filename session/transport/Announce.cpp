/*
 * Builds server announcements and judges received datagrams that may be one. BuildAnnounce puts a
 * 72-byte header before an optional payload; CheckAnnounce tests size, magic, tag, declared length
 * and name in that order, and only a datagram passing them all earns Store.
 */
#include "session/transport/Announce.h"

#include <cstring>

namespace {
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

void BuildAnnounce(std::vector<uint8_t>& out, const char* name, const void* payload, size_t payloadLength) {
  using namespace Announce;
  if (!payload) payloadLength = 0;
  // The total stays within 1000: a payload of 1200 bytes is cut to 928, and the length bytes
  // become E8 03.
  if (payloadLength > kMaxSize - kHeaderSize) payloadLength = kMaxSize - kHeaderSize;
  size_t total = kHeaderSize + payloadLength;
  // The zero fill also supplies the name's terminator, as at most 63 of its 64 bytes are copied.
  out.assign(total, 0);
  out[0] = static_cast<uint8_t>(total);
  out[1] = static_cast<uint8_t>(total >> 8);
  for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<uint8_t>(kMagic >> (8 * i));
  out[6] = kTag;
  out[kCountOffset] = 0;
  if (name) {
    size_t n = std::strlen(name);
    if (n > kNameSize - 1) n = kNameSize - 1;
    std::memcpy(out.data() + kNameOffset, name, n);
  }
  if (payloadLength > 0) std::memcpy(out.data() + kHeaderSize, payload, payloadLength);
}

AnnounceVerdict CheckAnnounce(const uint8_t* data, size_t received, size_t fullLength) {
  using namespace Announce;
  // A datagram cut off by the receive buffer has fullLength above received. The lower bound of 72
  // keeps the header reads below in bounds.
  if (!data || received != fullLength || received < kHeaderSize || received > kMaxSize) return AnnounceVerdict::Ignore;
  if (Read32(data + 2) != kMagic || data[6] != kTag) return AnnounceVerdict::Forget;
  // The length field must tell the datagram's own length, and the name must
  // end inside its field, so that a reader of either stays in bounds.
  size_t declared = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  if (declared != received) return AnnounceVerdict::Ignore;
  if (!std::memchr(data + kNameOffset, 0, kNameSize)) return AnnounceVerdict::Ignore;
  return AnnounceVerdict::Store;
}
