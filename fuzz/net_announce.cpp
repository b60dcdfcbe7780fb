// Arbitrary bytes as a server announcement: what the validator keeps must
// hold its own length and a terminated name.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "session/transport/Announce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says how much longer the datagram was than what
  // arrived (a truncated read).
  if (size == 0) return 0;
  size_t extra = data[0] & 3;
  ++data;
  --size;
  AnnounceVerdict v = CheckAnnounce(data, size, size + extra);
  if (v == AnnounceVerdict::Store) {
    if (extra != 0 || size < Announce::kHeaderSize) std::abort();
    if ((data[0] | data[1] << 8) != static_cast<int>(size)) std::abort();
    if (strnlen(reinterpret_cast<const char*>(data + Announce::kNameOffset), Announce::kNameSize) >=
        Announce::kNameSize)
      std::abort();
  }
  return 0;
}
