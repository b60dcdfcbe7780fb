/*
 * Checks texture records from the byte layout up to loading from disk: writing, reading, upgrading
 * old versions and refusing damaged data. Bitmaps read from records are shared through a global
 * database keyed by the stored checksum, so the tests release their source textures before
 * counting references or entries. Service hooks and the current settings are global as well and
 * are put back after use. Later tests follow the pixels out of memory and back, through the stored
 * file source or a device copy held by the bitmap.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ByteStream.h"
#include "core/settings/Settings.h"
#include "scene/texture/JpegCodec.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/BitmapDatabase.h"
#include "scene/texture/TextureServices.h"
#include "support/TempDir.h"
#include "TextureTestUtil.h"

using namespace textest;

namespace {
// With decode off only the heads are read, leaving a bitmap with its format but without pixels.
bool Read(CTexture& t, const std::vector<uint8_t>& rec, bool skip = false, bool decode = true) {
  return t.ReadFromMemory(FileSource(), rec.data(), rec.size(), skip, decode);
}
}  // namespace

TEST(TextureRecord, RawRoundTripIsByteForByte) {
  auto a = MakeArgb(Gradient(16, 8, -1), 16, 8, 0x12);
  a->uMaterial |= 0x5a;
  a->fMaterialA = 1.5f;
  a->fMaterialB = -2.0f;
  a->uMaterialB = 77;
  std::vector<uint8_t> rec = Record(*a, 0);
  ASSERT_FALSE(rec.empty());
  // The version is the first 16-bit word, low byte first.
  EXPECT_EQ(rec[0] | (rec[1] << 8), 4102);
  // The length word counts everything after itself.
  CByteReader head(rec.data() + kHeadAt, rec.size() - kHeadAt);
  // Two words are stepped over to reach the length at kHeadAt + 8. It counts what follows, so the
  // 12 bytes up to and including it are subtracted.
  head.U32();
  head.U32();
  EXPECT_EQ(head.U32(), rec.size() - kHeadAt - 12);

  CTexture b;
  ASSERT_TRUE(Read(b, rec));
  EXPECT_STREQ(b.GetName(), "tex");
  EXPECT_EQ(b.uMaterialB, 77u);
  EXPECT_FLOAT_EQ(b.fMaterialA, 1.5f);
  // Comparing a second write byte for byte also covers fields that have no check of their own
  // above.
  std::vector<uint8_t> again = Record(b, 0);
  EXPECT_EQ(again, rec);
  a.reset();
}

TEST(TextureRecord, AnimationTrackBytesRoundTrip) {
  auto a = MakeArgb(Gradient(4, 4), 4, 4, 0);
  CByteWriter track;
  track.FixedString("uvnode", 60);
  track.U32(9);
  track.F32(2.0f);
  track.U32(0);
  track.F32(1.0f);
  track.U32(2);  // two position keys
  // A position key is five floats, so two keys take ten; the rotation key below is six.
  for (int i = 0; i < 10; ++i) track.F32(float(i));
  track.U32(1);  // one rotation key
  for (int i = 0; i < 6; ++i) track.F32(0.5f);
  track.U32(0);
  track.U32(0);
  // The fixed part is 60 + 4 * 4 = 76 bytes. Four key counts add 16, the two position keys 40 and
  // the rotation key 24, which makes 156.
  ASSERT_EQ(track.Size(), 156u);
  auto t = std::make_unique<CTextureAnimTrack>();
  ASSERT_TRUE(t->SetBytes(track.Buffer()));
  EXPECT_STREQ(t->GetTrack().GetName(), "uvnode");
  a->SetAnimTrack(std::move(t));
  std::vector<uint8_t> rec = Record(*a, 0);
  CTexture b;
  ASSERT_TRUE(Read(b, rec));
  ASSERT_NE(b.GetAnimTrack(), nullptr);
  EXPECT_EQ(b.GetAnimTrack()->GetBytes(), track.Buffer());
  EXPECT_EQ(Record(b, 0), rec);

  // A track whose key count runs past the record refuses the record.
  std::vector<uint8_t> bad = rec;
  // The track begins at byte 98 of the record and its first key count 76 bytes further on. Setting
  // the two low bytes makes the count 65535, which at 20 bytes a key runs far past the end.
  bad[98 + 76] = 0xff;
  bad[98 + 77] = 0xff;
  CTexture c;
  EXPECT_FALSE(Read(c, bad));
  EXPECT_EQ(c.GetBitmap(), nullptr);
}

TEST(TextureRecord, SameChecksumSharesOneBitmap) {
  // The database is global, so the counts below only hold if no earlier test has left an entry
  // behind.
  ASSERT_EQ(SharedBitmapCount(), 0u);
  std::vector<uint8_t> rec;
  {
    auto src = MakeArgb(Gradient(8, 8), 8, 8, 0x10);
    rec = Record(*src, 0);
  }
  auto a = std::make_unique<CTexture>();
  auto b = std::make_unique<CTexture>();
  ASSERT_TRUE(Read(*a, rec));
  // The second copy must not be decoded: damage its pixels to prove it.
  std::vector<uint8_t> damaged = rec;
  damaged.back() ^= 0xff;
  ASSERT_TRUE(Read(*b, damaged));
  // The checksum sits in the record and was not touched, so the second read finds the first bitmap
  // and never looks at the flipped pixel byte.
  EXPECT_EQ(a->GetBitmap(), b->GetBitmap());
  EXPECT_EQ(a->GetBitmap()->uRefCount, 2u);
  EXPECT_EQ(SharedBitmapCount(), 1u);
  a.reset();
  ASSERT_NE(b->GetBitmap(), nullptr);
  // Destroying one sharer only lowers the count; the pixels and the database entry stay until the
  // last reference goes.
  EXPECT_EQ(b->GetBitmap()->uRefCount, 1u);
  EXPECT_TRUE(b->GetBitmap()->HasPixels());
  EXPECT_EQ(SharedBitmapCount(), 1u);
  b.reset();
  EXPECT_EQ(SharedBitmapCount(), 0u);

  // Writing a decoded JPEG texture again recomputes its checksum; the
  // database entry must still go with the bitmap.
  {
    auto src = MakeArgb(Gradient(8, 8), 8, 8, 0);
    rec = Record(*src, 1);
  }
  {
    CTexture j;
    ASSERT_TRUE(Read(j, rec));
    // The database knows the bitmap by this stored value. Writing gives the bitmap a new checksum,
    // so a lookup or removal that used the current field would miss the entry.
    uint32_t stored = j.GetBitmap()->uChecksum;
    Record(j, 0);
    EXPECT_NE(j.GetBitmap()->uChecksum, stored);
    j.ReleasePixels();
    CTexture k;
    ASSERT_TRUE(Read(k, rec));
    // The record still carries the old checksum and must lead to the same bitmap, even though its
    // pixels were released in between.
    EXPECT_EQ(k.GetBitmap(), j.GetBitmap());
  }
  EXPECT_EQ(SharedBitmapCount(), 0u);
}

TEST(TextureRecord, RereadingASharedTextureLeavesOtherSharersAlone) {
  std::vector<uint8_t> recA, recB;
  {
    auto s1 = MakeArgb(Gradient(8, 8, 255), 8, 8, 0);
    auto s2 = MakeArgb(std::vector<uint32_t>(16, 0xff00ff00), 4, 4, 0);
    recA = Record(*s1, 0);
    recB = Record(*s2, 0);
  }
  CTexture a, b;
  ASSERT_TRUE(Read(a, recA));
  ASSERT_TRUE(Read(b, recA));
  // Kept as a plain pointer to compare identity; it stays valid because a still holds a reference.
  TextureBitmap* shared = a.GetBitmap();
  // The second read must let go of the shared bitmap before filling in the new one. Writing into
  // it would turn a's 8x8 texture into the 4x4 one.
  ASSERT_TRUE(Read(b, recB));
  EXPECT_NE(b.GetBitmap(), shared);
  EXPECT_EQ(a.GetBitmap(), shared);
  EXPECT_EQ(shared->uWidth, 8u);
  EXPECT_EQ(shared->uRefCount, 1u);
  EXPECT_EQ(b.GetBitmap()->uWidth, 4u);

  // Released shared pixels come back when a sharer reloads.
  a.ReleasePixels();
  EXPECT_FALSE(shared->HasPixels());
  CTexture c;
  ASSERT_TRUE(Read(c, recA));
  EXPECT_EQ(c.GetBitmap(), shared);
  EXPECT_TRUE(shared->HasPixels());
}

TEST(TextureRecord, SkipTopLevelNeedsMoreThanThreeLevels) {
  struct Case {
    uint32_t size;
    uint32_t levels;
    uint32_t expectWidth;
  };
  // 4x4 with mips has 3 levels: kept whole. 8x8 has 4: the top is dropped.
  for (Case c : {Case{4, 3, 4}, Case{8, 4, 4}}) {
    std::vector<uint8_t> rec;
    {
      auto src = MakeArgb(Gradient(c.size, c.size), c.size, c.size, 0x13);
      ASSERT_EQ(src->GetBitmap()->uMipCount, c.levels);
      rec = Record(*src, 0);
    }
    for (int mode : {0, 1}) {
      std::vector<uint8_t> coded = rec;
      if (mode == 1) {
        CTexture tmp;
        ASSERT_TRUE(Read(tmp, rec));
        // The inner scope ends tmp before the read under test, so t cannot pick up tmp's bitmap,
        // whose top level is still present.
        coded = Record(tmp, 1);
      }
      CTexture t;
      ASSERT_TRUE(Read(t, coded, true)) << c.size << " mode " << mode;
      const TextureBitmap& b = *t.GetBitmap();
      EXPECT_EQ(b.uWidth, c.expectWidth);
      // An unchanged width means that nothing was dropped; otherwise exactly one level is gone.
      EXPECT_EQ(b.uMipCount, c.expectWidth == c.size ? c.levels : c.levels - 1);
      EXPECT_EQ(b.uTopLevelSize, c.expectWidth * c.expectWidth * 4);
      EXPECT_EQ(b.uLog2Width, FloorLog2(c.expectWidth));
      // The offsets are counted from the new top level, so the second level starts at 4 * 4 * 4 =
      // 64 bytes, whichever compression was used.
      EXPECT_EQ(b.vMipOffsets[1], b.uTopLevelSize);
    }
  }
}

TEST(TextureRecord, SkippedTopLevelKeepsTheLowerLevelsPixels) {
  auto src = MakeArgb(Gradient(16, 16), 16, 16, 0x13);
  std::vector<uint8_t> rec = Record(*src, 0);
  // The level is copied out before src is destroyed, because GetMipData points into the bitmap's
  // own memory.
  std::vector<uint8_t> level1(src->GetBitmap()->GetMipData(1),
                              src->GetBitmap()->GetMipData(1) + src->GetBitmap()->GetMipSize(1));
  src.reset();
  CTexture t;
  ASSERT_TRUE(Read(t, rec, true));
  const TextureBitmap& b = *t.GetBitmap();
  EXPECT_EQ(std::vector<uint8_t>(b.GetMipData(0), b.GetMipData(0) + b.GetMipSize(0)), level1);
}

TEST(TextureRecord, HeadsOnlyReadKeepsFormatWithoutPixels) {
  auto src = MakeArgb(Gradient(8, 8), 8, 8, 0);
  std::vector<uint8_t> rec = Record(*src, 1);
  src.reset();
  CTexture t;
  ASSERT_TRUE(Read(t, rec, false, false));
  ASSERT_NE(t.GetBitmap(), nullptr);
  EXPECT_EQ(t.GetBitmap()->uWidth, 8u);
  EXPECT_FALSE(t.GetBitmap()->HasPixels());
}

namespace {
// The words are alpha, red, green, blue from the top byte. The first has alpha 0, which agrees
// with the transparency flag 0x4 written into the block below.
const uint32_t kOldPixels[4] = {0x00112233u, 0xff445566u, 0xff778899u, 0xffaabbccu};

// An old record: version, compression, the version's own words, then the
// common block and the payload of one 2x2 level: raw, or for the versions
// that are always JPEG an alpha block and a stream addressed by its position
// in the file.
std::vector<uint8_t> OldRecord(uint16_t version, uint32_t material, bool withTrack) {
  CByteWriter w;
  w.U16(version);
  w.U16(0);
  // Shared by 4100 and 4101, which store these words in the same order but put different data
  // around them.
  auto fiveWords = [&] {
    w.U32(material);
    w.F32(0.25f);
    w.U32(0x80);
    w.F32(0.75f);
    w.U32(33);
  };
  // These two versions carry only the second pair of material values, and 0 and 4097 carry none,
  // so those go straight to the common block.
  if (version == 4098 || version == 4099) {
    w.F32(0.75f);
    w.U32(33);
    w.Bytes("old\0", 4);
  } else if (version == 4100) {
    fiveWords();
    w.Bytes("x\0", 2);
  } else if (version == 4101) {
    w.U32(withTrack ? 1 : 0);
    if (withTrack) {
      w.FixedString("t", 64);
      // The 64 bytes and these 12 make up the 76-byte fixed part of a track; four key counts of
      // zero follow, so the track is valid but empty.
      w.Zeros(12);
      for (int i = 0; i < 4; ++i) w.U32(0);
    }
    fiveWords();
    w.Bytes("\0", 1);
  }
  w.FixedString("oldtex", 68);
  // The size 16 appears twice because the single level is also the whole bitmap: 2 * 2 pixels of 4
  // bytes.
  for (uint32_t v : {2u, 2u, 4u, 0u, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, 0x4u, 0u, 0u, 1u, 1u, 1u, 16u, 16u,
                     0u, 0u})
    w.U32(v);
  w.U32(0);  // mip offset
  if (version >= 4099) {
    for (uint32_t p : kOldPixels) w.U32(p);
    return w.Buffer();
  }
  // The count equals the number of pixels, so the alpha plane is stored as it is, without runs.
  w.U32(4);
  for (uint32_t p : kOldPixels) w.U8(uint8_t(p >> 24));
  // The offset is absolute, counted from the start of the record. The 4 added covers this word
  // itself, as Size is taken before it is written.
  w.U32(uint32_t(w.Size() + 4));  // the stream follows this table
  std::vector<uint8_t> rgb;
  for (uint32_t p : kOldPixels) {
    rgb.push_back(uint8_t(p >> 16));
    rgb.push_back(uint8_t(p >> 8));
    rgb.push_back(uint8_t(p));
  }
  std::vector<uint8_t> stream;
  CompressJpegLevel(stream, rgb.data(), 2, 2, nullptr);
  w.Bytes(stream.data(), stream.size());
  return w.Buffer();
}

// Alpha is compared too, unlike a colour-only check: the shifts run up to 24.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)) > tolerance) return false;
  return true;
}
}  // namespace

TEST(TextureRecord, OldVersionsAreReadAndUpgraded) {
  struct Case {
    uint16_t version;
    float materialB;
    uint32_t materialBWord;
    uint32_t expectMaterial;
    bool track;
  };
  // Versions before 4098 have no second material pair and read it as 0. Those before 4100 have no
  // material word, so they get the default 0x11e. Version 4101 appears twice, since its track is
  // optional.
  const Case cases[] = {
      {0, 0.0f, 0, 0x11e, false},         {4097, 0.0f, 0, 0x11e, false},
      {4098, 0.75f, 33, 0x11e, false},    {4099, 0.75f, 33, 0x11e, false},
      {4100, 0.75f, 33, 0x233, false},    {4101, 0.75f, 33, 0x233, true},
      {4101, 0.75f, 33, 0x233, false},
  };
  for (const Case& c : cases) {
    // Material word 0x233 keeps its blend kind; without one it becomes 0x11e.
    std::vector<uint8_t> rec = OldRecord(c.version, c.version >= 4100 ? 0x233 : 0, c.track);
    CTexture t;
    ASSERT_TRUE(t.ReadFromMemory(FileSource(), rec.data(), rec.size(), false, true)) << c.version;
    // The version is raised at once on reading, so the object is written back as a current record.
    EXPECT_EQ(t.uVersion, 4102);
    EXPECT_STREQ(t.GetName(), "oldtex");
    EXPECT_FLOAT_EQ(t.fMaterialB, c.materialB);
    EXPECT_EQ(t.uMaterialB, c.materialBWord);
    EXPECT_EQ(t.uMaterial, c.expectMaterial) << c.version;
    EXPECT_NE(t.uFlags & texflag::kBlendOn, 0u);  // flag 0x4 in the block: transparency
    EXPECT_EQ(t.GetAnimTrack() != nullptr, c.track);
    const TextureBitmap* b = t.GetBitmap();
    ASSERT_NE(b, nullptr);
    // Bitmaps from old records stay out of the database, so each belongs to its texture alone.
    EXPECT_FALSE(IsSharedBitmap(b));
    ASSERT_TRUE(b->HasPixels());
    if (c.version < 4099) {
      EXPECT_EQ(b->uCompression, kCompressionJpegAbsolute);
      // JPEG on a 2x2 image is coarse, hence the wide tolerance of 40 per channel. These versions
      // skip the write-back check.
      for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(Pixel(*b, 0, i % 2, i / 2), kOldPixels[i], 40)) << i;
      continue;
    }
    EXPECT_EQ(Pixel(*b, 0, 1, 1), 0xffaabbccu);
    // Written back it is a current record that reads the same.
    std::vector<uint8_t> out;
    ASSERT_TRUE(t.WriteRecord(out, 0));
    CTexture u;
    ASSERT_TRUE(u.ReadFromMemory(FileSource(), out.data(), out.size(), false, true));
    EXPECT_EQ(Pixel(*u.GetBitmap(), 0, 1, 0), 0xff445566u);
  }
}

TEST(TextureRecord, RefusedRecordsLeaveNoBitmap) {
  std::vector<uint8_t> good;
  {
    auto src = MakeArgb(Gradient(8, 8), 8, 8, 0x10);
    good = Record(*src, 0);
  }
  // Works on a fresh copy each time, so that each case has a single fault. The value is stored low
  // byte first.
  auto patch32 = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> r = good;
    for (int i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
    return r;
  };
  const size_t fmt = kHeadAt + 16;
  struct Case {
    const char* what;
    std::vector<uint8_t> rec;
  };
  // The source is 8x8 with four levels, so the true values are log2 width 3 and top-level size
  // 256. The mip offset 0xfffffff0 is chosen near the 32-bit limit: adding the 64 bytes of level 1
  // would wrap to 0x30 and pass a bounds check done in 32 bits.
  std::vector<Case> cases = {
      {"empty", {}},
      {"too new", patch32(0, 4103)},
      {"unknown old version", patch32(0, 4000)},
      {"cut in header", std::vector<uint8_t>(good.begin(), good.begin() + 50)},
      {"cut in head", std::vector<uint8_t>(good.begin(), good.begin() + kHeadAt + 20)},
      {"cut in pixels", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"length past end", patch32(kHeadAt + 8, 1u << 30)},
      {"huge width", patch32(fmt, 1u << 20)},
      {"bytes per pixel", patch32(fmt + 8, 7)},
      {"log2 width", patch32(fmt + 32, 5)},
      {"mip count", patch32(fmt + 40, 40)},
      {"top-level size", patch32(fmt + 44, 12)},
      {"total size", patch32(fmt + 48, 1u << 28)},
      {"mip offset", patch32(fmt + 52 + 4, 0xfffffff0)},
      {"compression", [&] {
         std::vector<uint8_t> r = good;
         r[kHeadAt + 14] = 0x34;
         return r;
       }()},
  };
  for (const Case& c : cases) {
    CTexture t;
    EXPECT_FALSE(t.ReadFromMemory(FileSource(), c.rec.data(), c.rec.size(), false, true)) << c.what;
    EXPECT_EQ(t.GetBitmap(), nullptr) << c.what;
  }
  // A refused record must not leave an entry behind, or a later read with the same checksum would
  // find a half-built bitmap.
  EXPECT_EQ(SharedBitmapCount(), 0u);
}

TEST(TextureRecord, TooNewVersionGoesThroughTheMessageBox) {
  // Static because the hook is a plain function pointer: the lambda may capture nothing, but it
  // can use a static local.
  static int shown = 0;
  GetTextureServices().pfnMessageBox = [](const char* text, const char* caption) {
    EXPECT_STREQ(text, "Texture Version is too new for this build!");
    EXPECT_STREQ(caption, "Version Waring");
    ++shown;
  };
  // The bytes 0x07 0x10 make 0x1007, or 4103, one above the current version. The message has to
  // come from the version alone, as no more of a record follows.
  std::vector<uint8_t> rec = {0x07, 0x10, 0, 0};
  CTexture t;
  EXPECT_FALSE(t.ReadFromMemory(FileSource(), rec.data(), rec.size(), false, true));
  // The services are global, so the hook is removed before other tests run.
  GetTextureServices().pfnMessageBox = nullptr;
  EXPECT_EQ(shown, 1);
}

TEST(TextureRecord, WriteFailsCleanlyWithoutPixels) {
  auto t = MakeArgb(Gradient(4, 4), 4, 4, 0);
  t->ReleasePixels();
  std::vector<uint8_t> buf = {1, 2, 3};
  EXPECT_FALSE(t->WriteRecord(buf, 0));
  // A failed write leaves the caller's buffer as it was, with nothing appended and nothing
  // cleared.
  EXPECT_EQ(buf, (std::vector<uint8_t>{1, 2, 3}));
  CTexture empty;
  EXPECT_FALSE(empty.WriteRecord(buf, 1));
  EXPECT_EQ(buf.size(), 3u);
}

TEST(TextureRecord, LoadFromFileAndPackEntry) {
  CTempDir dir;
  std::vector<uint8_t> rec;
  {
    auto src = MakeArgb(Gradient(8, 4), 8, 4, 0);
    ASSERT_TRUE(src->SaveRecordFile(dir.File("a.tex"), 1));
    rec = Record(*src, 0);
  }
  CTexture t;
  // The index -1 names a whole file; an index from 0 up, as used further down, names an entry
  // inside a pack.
  FileSource plain(dir.File("a.tex"), -1);
  ASSERT_TRUE(t.Load(&plain, true));
  EXPECT_EQ(t.GetBitmap()->uCompression, kCompressionJpeg);
  EXPECT_EQ(t.GetSource().GetName(), plain.GetName());
  // Released pixels come back from the stored source.
  t.ReleasePixels();
  // The lookup itself triggers the reload. Opaque white is what a texture without a bitmap
  // returns, so any other colour shows that real pixels were read.
  EXPECT_NE(t.GetTexel(0.5f, 0.5f, 0), 0xffffffffu);
  EXPECT_TRUE(t.GetBitmap()->HasPixels());

  CByteWriter pack;
  pack.U32(1);
  pack.U32(1);
  pack.FixedString("Texture0.map", 64);
  pack.U32(0);
  // With one entry in the table, its data begins right after the header and that entry.
  pack.U32(uint32_t(kPackHeaderSize + kPackEntrySize));
  pack.U32(uint32_t(rec.size()));
  pack.Bytes(rec.data(), rec.size());
  dir.Write("m_materials.mob", pack.Buffer());
  CTexture p;
  FileSource entry(dir.File("m_materials.mob"), 0);
  ASSERT_TRUE(p.Load(&entry, true));
  EXPECT_EQ(p.GetBitmap()->uWidth, 8u);

  CTexture missing;
  FileSource none(dir.File("nothing.tex"), -1);
  EXPECT_FALSE(missing.Load(&none, true));
  EXPECT_FALSE(missing.Load(nullptr, true));
}

namespace {
// Counts the copies that are alive, up in the constructor and down in the destructor, while the
// release counter only ever grows.
int gDeviceCopies = 0;
int gRasterizerReleases = 0;
struct FakeDeviceCopy : CDDTexture {
  FakeDeviceCopy() { ++gDeviceCopies; }
  ~FakeDeviceCopy() override { --gDeviceCopies; }
  uint32_t GetTexelColor(float, float, int) const override { return 0xff123456; }
};
}  // namespace

TEST(TextureDevice, DeviceCopyGoesWithTheLastReference) {
  GetTextureServices().pfnReleaseDeviceTexture = [](CTexture&) { ++gRasterizerReleases; };
  std::vector<uint8_t> rec;
  {
    auto src = MakeArgb(Gradient(4, 4), 4, 4, 0);
    rec = Record(*src, 0);
  }
  {
    auto a = std::make_unique<CTexture>();
    auto b = std::make_unique<CTexture>();
    ASSERT_TRUE(a->ReadFromMemory(FileSource(), rec.data(), rec.size(), false, true));
    ASSERT_TRUE(b->ReadFromMemory(FileSource(), rec.data(), rec.size(), false, true));
    // The bitmap owns this object and deletes it, so the test never does.
    a->GetBitmap()->pDeviceTexture = new FakeDeviceCopy;
    a.reset();
    // The hook runs per texture, even though the other sharer keeps the bitmap and the device copy
    // alive.
    EXPECT_EQ(gRasterizerReleases, 1);
    EXPECT_EQ(gDeviceCopies, 1);  // b still draws with it
    // Without resident pixels the texel comes from the device copy.
    b->GetBitmap()->FreePixels();
    EXPECT_EQ(b->GetBitmap()->GetTexel(0.0f, 0.0f, 0), 0xff123456u);
    std::vector<uint32_t> px(16, 0xffffffff);
    b->GetBitmap()->AllocatePixels(true);
    b->GetBitmap()->vMipOffsets = {0};
    ASSERT_TRUE(b->SetPixels(px.data()));
    // SetPixels has to drop the device copy, which would otherwise go on showing the old image.
    EXPECT_EQ(gDeviceCopies, 0);  // changed pixels: the copy is made again
    // A second copy is attached so that the end of the scope also tests deletion along with the
    // last reference.
    b->GetBitmap()->pDeviceTexture = new FakeDeviceCopy;
  }
  EXPECT_EQ(gDeviceCopies, 0);
  // One call came when a was destroyed; two more have been made by the time b is gone.
  EXPECT_EQ(gRasterizerReleases, 3);
  GetTextureServices().pfnReleaseDeviceTexture = nullptr;
}

TEST(TextureRecord, LoadFollowsTheDetailAndTextureOptionSettings) {
  CTempDir dir;
  {
    auto src = MakeArgb(Gradient(16, 16), 16, 16, 0x13);
    ASSERT_TRUE(src->SaveRecordFile(dir.File("d.tex"), 0));
  }
  CSettings settings;
  SetCurrentSettings(&settings);
  FileSource from(dir.File("d.tex"), -1);
  struct Case {
    float detail;
    uint32_t option;
    uint32_t width;
    bool pixels;
  };
  // Detail 0.5 drops the top level, which is possible because 16x16 has five levels. Option 1
  // keeps the full size but leaves the pixels unread, although Load is asked to decode.
  for (Case c : {Case{1.0f, 0, 16, true}, Case{0.5f, 0, 8, true}, Case{1.0f, 1, 16, false}}) {
    settings.display.fDetail[5] = c.detail;
    settings.display.uTextureOption = c.option;
    // Declared inside the loop so that its bitmap is gone before the next case; a shared one would
    // bring the previous size along.
    CTexture t;
    ASSERT_TRUE(t.Load(&from, true));
    EXPECT_EQ(t.GetBitmap()->uWidth, c.width);
    EXPECT_EQ(t.GetBitmap()->HasPixels(), c.pixels);
  }
  // The settings object is local, so the global pointer must be cleared before it goes out of
  // scope.
  SetCurrentSettings(nullptr);
}
