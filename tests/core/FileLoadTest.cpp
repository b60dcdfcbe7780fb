/*
 * Checks the CRC, whole-file and pack-entry loading, the stopwatch and the byte reader against
 * small inputs. The pack tests build an image with MakePack, write it into a temporary directory
 * and read it back through FileSource, in some cases after cutting or patching its bytes. The
 * shared load buffer and the stopwatch mode outlive a single object, so the tests that touch them
 * release or reset them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/ByteStream.h"
#include "core/Crc32.h"
#include "core/FileLoad.h"
#include "core/Stopwatch.h"
#include "support/TempDir.h"

namespace {
// The image is two 32-bit words, a 76-byte entry per payload (name, then index at 64, offset at
// 68, size at 72) and the payloads in order. For "hello" and "world!" the data starts at 8 + 2 *
// 76 = 160, so the second offset is 165. A given offsets list replaces the computed ones and needs
// an element for every payload.
std::vector<uint8_t> MakePack(const std::vector<std::string>& payloads, std::vector<uint32_t>* offsets = nullptr) {
  CByteWriter w;
  w.U32(1);
  w.U32(static_cast<uint32_t>(payloads.size()));
  uint32_t data = static_cast<uint32_t>(kPackHeaderSize + kPackEntrySize * payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    w.FixedString("entry" + std::to_string(i), 64);
    w.U32(static_cast<uint32_t>(i));
    w.U32(offsets ? (*offsets)[i] : data);
    w.U32(static_cast<uint32_t>(payloads[i].size()));
    data += static_cast<uint32_t>(payloads[i].size());
  }
  for (const auto& p : payloads) w.Bytes(p.data(), p.size());
  return w.Buffer();
}
}  // namespace

TEST(Crc32, KnownValues) {
  EXPECT_EQ(UpdateCrc32(0, "abc", 3), 0x2C17398Cu);
  // A length of zero or less hands back the running value unchanged.
  EXPECT_EQ(UpdateCrc32(0x1234u, "abc", 0), 0x1234u);
  EXPECT_EQ(UpdateCrc32(0x1234u, "abc", -5), 0x1234u);
  // Feeding in pieces equals feeding whole.
  EXPECT_EQ(UpdateCrc32(UpdateCrc32(0, "ab", 2), "c", 1), 0x2C17398Cu);
}

TEST(LoadFileToBuffer, SharedBufferBoundaryAndBusyFallback) {
  CTempDir dir;
  std::string small = dir.Write("small.bin", std::vector<uint8_t>(999998, 7));
  std::string big = dir.Write("big.bin", std::vector<uint8_t>(999999, 9));
  size_t n = 0;
  uint8_t* a = LoadFileToBuffer(small.c_str(), &n);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(n, 999998u);
  EXPECT_TRUE(IsSharedLoadBuffer(a));
  EXPECT_EQ(a[n], 0);
  // Shared buffer busy: the next small file gets its own block.
  uint8_t* b = LoadFileToBuffer(small.c_str(), &n);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(IsSharedLoadBuffer(b));
  uint8_t* c = LoadFileToBuffer(big.c_str(), &n);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(n, 999999u);
  EXPECT_FALSE(IsSharedLoadBuffer(c));
  // Held until now on purpose: freed earlier, it would leave the shared buffer open to the second
  // load.
  FreeFileBuffer(a);
  FreeFileBuffer(b);
  FreeFileBuffer(c);
  EXPECT_EQ(LoadFileToBuffer(nullptr, &n), nullptr);
  EXPECT_EQ(LoadFileToBuffer(dir.File("missing").c_str(), &n), nullptr);
  ReleaseSharedLoadBuffer();
}

TEST(FileSource, PackEntriesAndPlainFiles) {
  CTempDir dir;
  std::string pack = dir.Write("m.pak", MakePack({"hello", "world!"}));
  FileSource s0(pack, 0), s1(pack, 1), plain(pack, -1);
  EXPECT_EQ(s0.GetPackOffset(), kPackHeaderSize + 2 * kPackEntrySize);
  EXPECT_EQ(plain.GetPackOffset(), 0u);
  size_t n = 0;
  uint8_t* d = s1.Load(&n);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d), n), "world!");
  // Load hands over a new[] array, which the caller must delete.
  delete[] d;
  d = plain.Load(&n);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(n, MakePack({"hello", "world!"}).size());
  delete[] d;
}

TEST(FileSource, OffsetZeroReadsOnWithoutSeeking) {
  CTempDir dir;
  // With a stored offset of 0 the data is taken from right behind the directory, where the read
  // position already stands.
  std::vector<uint32_t> offs{0};
  std::string pack = dir.Write("z.pak", MakePack({"abcd"}, &offs));
  size_t n = 0;
  uint8_t* d = FileSource(pack, 0).Load(&n);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d), n), "abcd");
  delete[] d;
}

TEST(FileSource, TruncatedAndLyingPacksFailCleanly) {
  CTempDir dir;
  auto good = MakePack({"hello", "world!"});
  // Directory cut short.
  std::string cut = dir.Write("cut.pak", std::vector<uint8_t>(good.begin(), good.begin() + 100));
  // The 100 bytes hold entry 0, which ends at 84, but just 16 bytes of entry 1. The nonzero start
  // shows that a failed load clears the size.
  size_t n = 123;
  EXPECT_EQ(FileSource(cut, 1).Load(&n), nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(FileSource(cut, 1).GetPackOffset(), 0u);
  // Entry claiming far more data than the file holds.
  auto lying = good;
  // Byte 3 is the top byte of the little-endian size, so 6 becomes 0x7F000006.
  size_t sizeField = kPackHeaderSize + kPackEntrySize + 72;
  lying[sizeField + 3] = 0x7f;
  std::string liar = dir.Write("liar.pak", lying);
  EXPECT_EQ(FileSource(liar, 1).Load(&n), nullptr);
  // Offset beyond the end.
  auto far = good;
  // The same trick on the offset turns 160 into 0x400000A0.
  far[kPackHeaderSize + 68 + 3] = 0x40;
  EXPECT_EQ(FileSource(dir.Write("far.pak", far), 0).Load(&n), nullptr);
  EXPECT_EQ(FileSource(dir.File("none.pak"), 0).Load(&n), nullptr);
  EXPECT_EQ(FileSource(cut, -7).GetPackOffset(), 0u);
}

TEST(Stopwatch, StopRightAfterStartIsNearZero) {
  CStopwatch::ResetMode();
  CStopwatch w;
  w.Start();
  double s = w.Stop();
  EXPECT_EQ(CStopwatch::GetMode(), 1);
  EXPECT_LT(s, 0.001);
  EXPECT_GT(s, -0.0001);
}

TEST(ByteReader, ShortReadsFailAndYieldZero) {
  const uint8_t bytes[] = {1, 2, 3};
  CByteReader r(bytes, sizeof(bytes));
  EXPECT_EQ(r.U16(), 0x0201u);
  EXPECT_TRUE(r.Ok());
  // One byte is left where four are needed, so the value is 0 and Ok turns false.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.Ok());
}
