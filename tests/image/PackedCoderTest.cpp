#include <gtest/gtest.h>

#include <vector>

#include "image/PackedCoder.h"
#include "platform/PlatformRandom.h"

namespace {

// Reads fields back the way the stream stores them: LSB first.
struct Bits {
  const std::vector<uint8_t>& v;
  size_t pos = 0;
  uint32_t Get(int w) {
    uint32_t r = 0;
    for (int i = 0; i < w; ++i, ++pos) r |= uint32_t((v[pos >> 3] >> (pos & 7)) & 1) << i;
    return r;
  }
};

struct Packed {
  CContextCoder coder;
  std::vector<uint8_t> stream;
  int64_t bits = 0;
  size_t tableBits = 0;
};

Packed Pack(const std::vector<uint8_t>& data) {
  Packed p;
  p.coder.BuildContextTables(data.data(), data.size());
  p.stream.assign(GetPackedImageBound(data.size()), 0);
  p.bits = p.coder.EncodePackedImage(p.stream.data(), p.stream.size(), data.data(), data.size());
  for (int c = 0; c < 256; ++c) p.tableBits += 3 + 8 * ((1u << p.coder.GetTable(c).uBits) - 1);
  return p;
}

// Reads one symbol in context ctx; returns the byte.
uint32_t Symbol(Bits& b, const CContextCoder& coder, int ctx) {
  const ContextTable& t = coder.GetTable(ctx);
  uint32_t esc = (1u << t.uBits) - 1;
  uint32_t code = b.Get(t.uBits);
  return code == esc ? b.Get(8) : t.aSuccessors[code];
}

std::vector<uint8_t> Unpack(const Packed& p, size_t cap) {
  std::vector<uint8_t> out(cap);
  int64_t n = DecodePackedImage(out.data(), out.size(), p.stream.data(), p.stream.size(), uint64_t(p.bits));
  if (n < 0) return {0xDE, 0xAD};
  out.resize(size_t(n));
  return out;
}

TEST(PackedCoder, RepeatThenNewByteStream) {
  const uint8_t A = 'A', B = 'B';
  Packed p = Pack({A, A, B});
  Bits b{p.stream, p.tableBits};
  EXPECT_EQ(b.Get(8), A);
  EXPECT_EQ(Symbol(b, p.coder, A), A);
  EXPECT_EQ(b.Get(2), 1u);  // run of 1
  EXPECT_EQ(Symbol(b, p.coder, A), B);
  EXPECT_EQ(b.pos, size_t(p.bits));
}

TEST(PackedCoder, LongRunSplitsAt273) {
  std::vector<uint8_t> data{'X'};
  data.insert(data.end(), 300, 'A');
  Packed p = Pack(data);
  Bits b{p.stream, p.tableBits};
  EXPECT_EQ(b.Get(8), uint32_t('X'));
  EXPECT_EQ(Symbol(b, p.coder, 'X'), uint32_t('A'));
  EXPECT_EQ(Symbol(b, p.coder, 'A'), uint32_t('A'));
  EXPECT_EQ(b.Get(2), 0u);
  EXPECT_EQ(b.Get(4), 0u);
  EXPECT_EQ(b.Get(8), 273u - 18);
  EXPECT_EQ(Symbol(b, p.coder, 'A'), uint32_t('A'));
  EXPECT_EQ(b.Get(2), 0u);
  EXPECT_EQ(b.Get(4), 0u);
  EXPECT_EQ(b.Get(8), 26u - 18);
  EXPECT_EQ(b.pos, size_t(p.bits));
  // A context only ever followed by its own runs costs 8 at width 0.
  EXPECT_EQ(p.coder.GetTable('A').uBits, 0);
  EXPECT_EQ(Unpack(p, 301), data);
}

TEST(PackedCoder, RunLengthFieldBoundaries) {
  struct Case {
    int run;
    std::vector<uint32_t> fields;  // 2, then 4, then 8 bits as present
  };
  const Case cases[] = {{1, {1}}, {3, {3}}, {4, {0, 1}}, {18, {0, 15}}, {19, {0, 0, 1}}, {273, {0, 0, 255}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> data(size_t(c.run) + 2, 7);
    data[0] = 1;  // the run follows "1, 7"
    Packed p = Pack(data);
    Bits b{p.stream, p.tableBits};
    b.Get(8);
    Symbol(b, p.coder, 1);
    Symbol(b, p.coder, 7);
    const int widths[] = {2, 4, 8};
    for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(b.Get(widths[i]), c.fields[i]) << "run " << c.run;
    EXPECT_EQ(b.pos, size_t(p.bits)) << "run " << c.run;
    EXPECT_EQ(Unpack(p, data.size()), data) << "run " << c.run;
  }
}

TEST(PackedCoder, ByteAlignedFieldLandsUnchanged) {
  // All 256 tables of a stream of one byte are width 0: 768 bits, so the
  // first data byte starts exactly at byte 96.
  Packed p = Pack({0xA5});
  ASSERT_EQ(p.tableBits, 768u);
  EXPECT_EQ(p.stream[96], 0xA5);
  EXPECT_EQ(p.bits, 776);
}

TEST(PackedCoder, RoundTripsVariedData) {
  plat::SRand(1234);
  std::vector<std::vector<uint8_t>> inputs = {{}, {0}, {0, 0}, {255, 255, 255, 255}, std::vector<uint8_t>(5000, 9)};
  std::vector<uint8_t> noise(4000), mixed;
  for (auto& v : noise) v = uint8_t(plat::Rand());
  inputs.push_back(noise);
  for (int i = 0; i < 3000; ++i) mixed.push_back(uint8_t((plat::Rand() % 7 == 0) ? plat::Rand() : (i / 17) % 5));
  inputs.push_back(mixed);
  for (const auto& in : inputs) {
    Packed p = Pack(in);
    ASSERT_GE(p.bits, 0);
    // The bound holds the stream even for tiny and incompressible inputs.
    EXPECT_LE(size_t((p.bits + 7) / 8), GetPackedImageBound(in.size()));
    EXPECT_EQ(Unpack(p, in.size()), in) << "length " << in.size();
  }
}

TEST(PackedCoder, EncoderRefusesTooSmallBuffer) {
  std::vector<uint8_t> data(100, 3);
  CContextCoder c;
  c.BuildContextTables(data.data(), data.size());
  std::vector<uint8_t> small(20);
  EXPECT_EQ(c.EncodePackedImage(small.data(), small.size(), data.data(), data.size()), -1);
}

TEST(PackedCoder, DamagedStreamsAreRefused) {
  std::vector<uint8_t> data{'X'};
  data.insert(data.end(), 300, 'A');
  Packed p = Pack(data);
  std::vector<uint8_t> out(400);
  // Output capacity one byte short.
  EXPECT_EQ(DecodePackedImage(out.data(), 300, p.stream.data(), p.stream.size(), uint64_t(p.bits)), -1);
  // A bit count beyond the stream's bytes.
  EXPECT_EQ(DecodePackedImage(out.data(), out.size(), p.stream.data(), p.stream.size(), p.stream.size() * 8 + 1), -1);
  // Cut inside the tables, and cut inside the last run.
  EXPECT_EQ(DecodePackedImage(out.data(), out.size(), p.stream.data(), p.stream.size(), 100), -1);
  EXPECT_EQ(DecodePackedImage(out.data(), out.size(), p.stream.data(), p.stream.size(), uint64_t(p.bits - 3)), -1);
  // A table wider than 4 bits.
  std::vector<uint8_t> bad = p.stream;
  bad[0] = static_cast<uint8_t>((bad[0] & ~7) | 5);
  EXPECT_EQ(DecodePackedImage(out.data(), out.size(), bad.data(), bad.size(), uint64_t(p.bits)), -1);
}

}  // namespace
