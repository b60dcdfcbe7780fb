// Feeds arbitrary bytes to the TCP framer as a stream that arrives in
// pieces of varying size (the first byte seeds the piece sizes). Every
// message it hands out must be whole and within the size bounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "session/transport/TcpFramer.h"

namespace {
struct Stream {
  const uint8_t* data;
  size_t size, pos;
  uint32_t seed;
  static long Read(void* ctx, uint8_t* buf, size_t len) {
    Stream* s = static_cast<Stream*>(ctx);
    s->seed = s->seed * 1103515245u + 12345u;
    size_t piece = (s->seed >> 16) % 9;  // 0: nothing waiting this time
    size_t n = std::min({len, piece, s->size - s->pos});
    std::memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return static_cast<long>(n);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Stream s{data + 1, size - 1, 0, data[0]};
  ByteReader reader{&Stream::Read, &s};
  CTcpFramer framer;
  for (int calls = 0; calls < 100000 && s.pos < s.size; ++calls) {
    CTcpFramer::Result r = framer.Receive(reader);
    if (r == CTcpFramer::Result::Failed) break;
    if (r == CTcpFramer::Result::Message) {
      size_t n = framer.MessageSize();
      size_t declared = framer.Message()[0] | framer.Message()[1] << 8;
      if (n < NetLimits::kMinMessage || n > NetLimits::kMaxMessage || declared != n) std::abort();
    }
  }
  return 0;
}
