#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "session/transport/TcpFramer.h"
#include "support/NetTestSupport.h"

using nettest::Message;

namespace {

// A stream that hands out at most `chunk` bytes per read; fails when
// `fail` is set and nothing is left.
struct Stream {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
  size_t chunk = 1;
  bool failAtEnd = false;
  int reads = 0;
  static long Read(void* ctx, uint8_t* buf, size_t len) {
    Stream* s = static_cast<Stream*>(ctx);
    ++s->reads;
    size_t left = s->bytes.size() - s->pos;
    if (left == 0) return s->failAtEnd ? -1 : 0;
    size_t n = std::min({len, left, s->chunk});
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return static_cast<long>(n);
  }
  ByteReader Reader() { return ByteReader{&Stream::Read, this}; }
  void Append(const std::vector<uint8_t>& m) { bytes.insert(bytes.end(), m.begin(), m.end()); }
};

}  // namespace

// One byte per call: the message comes out exactly once, on the call that
// brings its last byte.
TEST(TcpFramer, OneByteAtATimeYieldsTheMessageOnce) {
  Stream s;
  s.Append(Message(11, 42, 15, 0xAB));
  CTcpFramer f;
  int messages = 0;
  size_t when = 0;
  for (int call = 0; call < 40; ++call) {
    CTcpFramer::Result r = f.Receive(s.Reader());
    ASSERT_NE(r, CTcpFramer::Result::Failed);
    if (r == CTcpFramer::Result::Message) {
      ++messages;
      when = s.pos;
      EXPECT_EQ(f.MessageSize(), 11u);
      EXPECT_EQ(GetMessageTarget(AsMessage(f.Message())), 42);
    }
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(when, 11u);
}

// Two messages in one segment: one per call, in order, and no read ever
// takes bytes of the second message while framing the first.
TEST(TcpFramer, TwoMessagesInOneSegmentComeOutInOrder) {
  Stream s;
  s.chunk = 4096;
  s.Append(Message(7, 1, 19));
  s.Append(Message(300, 2, 3, 0x5A));
  CTcpFramer f;
  ASSERT_EQ(f.Receive(s.Reader()), CTcpFramer::Result::Message);
  EXPECT_EQ(GetMessageTarget(AsMessage(f.Message())), 1);
  EXPECT_EQ(s.pos, 7u);
  ASSERT_EQ(f.Receive(s.Reader()), CTcpFramer::Result::Message);
  EXPECT_EQ(GetMessageTarget(AsMessage(f.Message())), 2);
  EXPECT_EQ(f.MessageSize(), 300u);
  EXPECT_EQ(f.Message()[299], 0x5A);
  EXPECT_EQ(f.Receive(s.Reader()), CTcpFramer::Result::Pending);
}

// A size the buffer cannot hold or shorter than the header fails the
// stream as soon as both size bytes are in; the bounds themselves pass.
TEST(TcpFramer, SizesOutsideTheBoundsFailTheStream) {
  struct Case {
    uint16_t size;
    bool ok;
  } cases[] = {{0, false}, {6, false}, {7, true}, {2048, true}, {2049, false}, {0xFFFF, false}};
  for (const Case& c : cases) {
    Stream s;
    s.chunk = 2;
    s.bytes = {static_cast<uint8_t>(c.size), static_cast<uint8_t>(c.size >> 8)};
    if (c.ok) s.bytes = Message(c.size, 9, 12);
    s.chunk = 4096;
    CTcpFramer f;
    CTcpFramer::Result r = f.Receive(s.Reader());
    if (c.ok) {
      EXPECT_EQ(r, CTcpFramer::Result::Message) << c.size;
    } else {
      EXPECT_EQ(r, CTcpFramer::Result::Failed) << c.size;
    }
  }
}

TEST(TcpFramer, AFailedStreamFails) {
  Stream s;
  s.bytes = {20, 0, 1};
  s.chunk = 4096;
  s.failAtEnd = true;
  CTcpFramer f;
  EXPECT_EQ(f.Receive(s.Reader()), CTcpFramer::Result::Failed);
}
