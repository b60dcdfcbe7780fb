/*
 * Follows a crowd sprite set from the packer to the files and back, and then into the textures
 * that show its pages. BuildSet makes the set, SerializeCrowdSpriteSet and SaveCrowdSpriteFiles
 * write it, and LoadCrowdSpriteSet or ParseCrowdSpriteSet must return the same records or refuse
 * and leave the set empty. Further tests choose a direction and frame for a seat, and swap pages
 * through the two textures CCrowdSpriteCache keeps per type, with and without a device. The last
 * one covers reading part of a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/ByteStream.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"
#include "CrowdTestSupport.h"

namespace {

// Floats are compared exactly, because a trip through the files must not change a bit. A different
// frame count ends this helper at once, before the tables are indexed by it; the calling test
// still goes on.
void ExpectSameRecords(const CrowdSpriteSet& a, const CrowdSpriteSet& b) {
  ASSERT_EQ(a.uFrameCount, b.uFrameCount);
  for (int d = 0; d < kCrowdDirections; ++d) {
    EXPECT_EQ(a.aDirections[d].x, b.aDirections[d].x);
    EXPECT_EQ(a.aDirections[d].y, b.aDirections[d].y);
    for (uint32_t f = 0; f < a.uFrameCount; ++f) {
      const SpriteFrameRecord &x = a.avTables[d][f], &y = b.avTables[d][f];
      EXPECT_EQ(x.uPage, y.uPage);
      EXPECT_EQ(x.fTime, y.fTime);
      EXPECT_EQ(x.fX0, y.fX0);
      EXPECT_EQ(x.fY1, y.fY1);
      EXPECT_EQ(x.fAnchorX, y.fAnchorX);
      EXPECT_EQ(x.fAnchorY, y.fAnchorY);
    }
  }
}

TEST(CrowdSpriteSet, ABuiltSetLoadsAgainWithIdenticalPages) {
  std::vector<std::vector<uint32_t>> pages;
  // The raw texels of each page are kept in pages, since the set itself holds them only after they
  // were reduced to a palette.
  CrowdSpriteSet built = crowdtest::BuildSet(6, 0, &pages);
  ASSERT_GE(built.vPages.size(), 1u);
  CTempDir dir;
  std::string folder = CrowdSpriteFolder(dir.Path() + "/arena", 2);
  CrowdSpriteFiles files;
  SerializeCrowdSpriteSet(built, files);
  ASSERT_TRUE(SaveCrowdSpriteFiles(folder, files));

  CrowdSpriteSet loaded;
  ASSERT_TRUE(LoadCrowdSpriteSet(folder, loaded));
  ExpectSameRecords(built, loaded);
  // The pack is compared byte for byte, so page offsets taken from the built set also hold for the
  // loaded one.
  EXPECT_EQ(loaded.vMaterials, built.vMaterials);

  CCrowdSpriteCache cache;
  cache.Init(1);
  for (size_t p = 0; p < pages.size(); ++p) {
    // The page as the builder stored it, decoded on its own.
    CTexture stored;
    // A page's offset counts from the start of vMaterials, pack header included, so it is added to
    // the start of the whole block.
    ASSERT_TRUE(stored.ReadFromMemory(FileSource("built", int(p)), built.vMaterials.data() + built.vPages[p].uOffset,
                                      built.vPages[p].uSize, false, true));
    CTexture* page = cache.GetPageTexture(0, loaded, int(p), nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetBitmap(), nullptr);
    ASSERT_EQ(page->GetBitmap()->uWidth, 256u);
    // Every sprite's texels come back as they were packed.
    for (int d = 0; d < kCrowdDirections; ++d)
      for (const SpriteFrameRecord& r : loaded.avTables[d]) {
        // The tables are ordered by direction and frame, not by page, so each page walks all
        // records and takes its own.
        if (r.uPage != p) continue;
        for (int y = int(r.fY0); y < int(r.fY1); y += 3)
          for (int x = int(r.fX0); x < int(r.fX1); x += 3) {
            // Half a texel is added to hit the texel's centre: x = 10 gives 10.5 / 256. Without it
            // the sample would lie on the border of two texels and rounding could pick the
            // neighbour.
            float u = (float(x) + 0.5f) / 256.0f, v = (float(y) + 0.5f) / 256.0f;
            uint32_t got = page->GetTexel(u, v, 0);
            ASSERT_EQ(got, stored.GetTexel(u, v, 0)) << "page " << p << " at " << x << "," << y;
            // The palette keeps the sprite's colour within a step or two.
            uint32_t want = pages[p][size_t(y) * 256 + size_t(x)];
            // The shifts 0, 8, 16 and 24 visit the four channels. Alpha, at 24, must be exact,
            // while a colour channel may differ by up to 3.
            for (int shift = 0; shift < 32; shift += 8)
              ASSERT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), shift == 24 ? 0 : 3)
                  << "page " << p << " at " << x << "," << y;
          }
      }
  }
}

TEST(CrowdSpriteSet, DamagedFilesAreRefused) {
  // Sprites of 100 texels fit four to a page, so 12 directions of 3 frames fill 9 pages, numbered
  // 0 to 8. That makes 9 the first page number past the pack in the cases below.
  CrowdSpriteSet built = crowdtest::BuildSet(3, 100);
  ASSERT_GE(built.vPages.size(), 2u);
  CrowdSpriteFiles good;
  SerializeCrowdSpriteSet(built, good);
  CrowdSpriteSet check;
  ASSERT_TRUE(ParseCrowdSpriteSet(good, check));

  // Overwrites one 32-bit word at a byte offset within a record. The cases use offset 0 for the
  // page and 32 to 44 for the rectangle; 0x43900000 is 288.0, past the page's 256, and 0x437F0000
  // is 255.0, a start beyond the end of a sprite 100 texels wide.
  auto putRecordWord = [](CrowdSpriteFiles& f, int d, uint32_t frame, size_t at, uint32_t v) {
    WriteU32(f.aDirections[d].data() + frame * kSpriteFrameRecordSize + at, v);
  };
  // The pack is a header followed by entries of one size; the cases change an entry's words at 64,
  // 68 and 72, which hold its order, offset and size.
  auto entry = [](CrowdSpriteFiles& f, int p) { return f.vMaterials.data() + kPackHeaderSize + p * kPackEntrySize; };
  // Each ordered comparison with a NaN is false, so a check that only asks whether a value is too
  // large lets it through.
  const uint32_t nan = 0x7FC00000u;
  // The wrapping count works through its top bit: multiplied by an even record size in 32 bits,
  // 0x80000003 gives the same product as 3. A size check done in 32 bits would therefore find the
  // tables just right.
  struct Case {
    const char* name;
    std::function<void(CrowdSpriteFiles&)> damage;
  } cases[] = {
      {"short frame file", [](CrowdSpriteFiles& f) { f.vFrames.resize(100); }},
      {"no frames", [](CrowdSpriteFiles& f) { WriteU32(f.vFrames.data(), 0); }},
      {"more frames than the tables hold", [](CrowdSpriteFiles& f) { WriteU32(f.vFrames.data(), 4); }},
      {"a frame count that wraps", [](CrowdSpriteFiles& f) { WriteU32(f.vFrames.data(), 0x80000003u); }},
      {"a truncated direction", [](CrowdSpriteFiles& f) { f.aDirections[7].resize(f.aDirections[7].size() - 1); }},
      {"an empty direction", [](CrowdSpriteFiles& f) { f.aDirections[11].clear(); }},
      {"a page past the pack", [&](CrowdSpriteFiles& f) { putRecordWord(f, 3, 1, 0, 9); }},
      {"a page past the queues", [&](CrowdSpriteFiles& f) { putRecordWord(f, 3, 1, 0, 50); }},
      {"a rectangle off the page", [&](CrowdSpriteFiles& f) { putRecordWord(f, 0, 0, 40, 0x43900000u); }},
      {"a reversed rectangle", [&](CrowdSpriteFiles& f) { putRecordWord(f, 0, 0, 32, 0x437F0000u); }},
      {"a rectangle that is not a number", [&](CrowdSpriteFiles& f) { putRecordWord(f, 2, 2, 44, nan); }},
      {"a direction vector that is not a number", [&](CrowdSpriteFiles& f) { WriteU32(f.vFrames.data() + 8, nan); }},
      {"an empty pack", [](CrowdSpriteFiles& f) { f.vMaterials.clear(); }},
      {"a pack version", [](CrowdSpriteFiles& f) { WriteU32(f.vMaterials.data(), 2); }},
      {"no pages", [](CrowdSpriteFiles& f) { WriteU32(f.vMaterials.data() + 4, 0); }},
      {"more pages than the queues", [](CrowdSpriteFiles& f) { WriteU32(f.vMaterials.data() + 4, 51); }},
      {"a huge page count", [](CrowdSpriteFiles& f) { WriteU32(f.vMaterials.data() + 4, 0xFFFFFFFFu); }},
      {"an entry offset past the end", [&](CrowdSpriteFiles& f) { WriteU32(entry(f, 1) + 68, 0x7FFFFFF0u); }},
      {"an entry inside the table", [&](CrowdSpriteFiles& f) { WriteU32(entry(f, 0) + 68, 8); }},
      {"an entry size past the end", [&](CrowdSpriteFiles& f) { WriteU32(entry(f, 0) + 72, 0xFFFFFFFFu); }},
      {"entries out of order", [&](CrowdSpriteFiles& f) { WriteU32(entry(f, 1) + 64, 0); }},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so a refusal comes from that one change alone.
    CrowdSpriteFiles bad = good;
    c.damage(bad);
    CrowdSpriteSet out;
    // The target starts with an old count, so a refusal has to clear it, not merely leave it
    // alone.
    out.uFrameCount = 77;
    EXPECT_FALSE(ParseCrowdSpriteSet(bad, out)) << c.name;
    EXPECT_TRUE(out.IsEmpty()) << c.name;
  }
}

TEST(CrowdSpriteSet, MissingFilesLeaveTheTypeEmpty) {
  CrowdSpriteSet built = crowdtest::BuildSet(2);
  CTempDir dir;
  std::string folder = CrowdSpriteFolder(dir.Path(), 0);
  CrowdSpriteFiles files;
  SerializeCrowdSpriteSet(built, files);
  ASSERT_TRUE(SaveCrowdSpriteFiles(folder, files));
  // One missing direction out of twelve is enough to refuse the whole set, and the log has to name
  // the file.
  std::remove((folder + "Direction5.dat").c_str());
  CrowdSpriteSet loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadCrowdSpriteSet(folder, loaded));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Direction5.dat"), std::string::npos);
  EXPECT_TRUE(loaded.IsEmpty());
}

TEST(CrowdSpriteSet, TheNearestDirectionAndAClampedFrameAreChosen) {
  CrowdSpriteSet set = crowdtest::BuildSet(4);
  CameraView view;  // identity: the camera frame is the world frame
  TTransform seat = TTransform::Identity();
  // Exactly between directions 1 (30 degrees) and 2 (60 degrees).
  float a = 0.7853982f;
  // The seat faces 45 degrees, and directions 1 and 2 are moved to 0.25 radians on either side of
  // it. Both are then equally near, apart from rounding, and the lower index is expected.
  seat.rot.rows[0].Set(std::cos(a), std::sin(a), 0);
  set.aDirections[1].Set(std::cos(a - 0.25f), std::sin(a - 0.25f), 0);
  set.aDirections[2].Set(std::cos(a + 0.25f), std::sin(a + 0.25f), 0);
  EXPECT_EQ(SelectSpriteDirection(set, seat.rot.rows[0]), 1);
  // Addresses are compared, so the very record is meant and not one with equal values. With four
  // frames, -3 is clamped to 0, and 4 and 400 to 3.
  EXPECT_EQ(&SelectSpriteFrame(set, seat, view, -3), &set.avTables[1][0]);
  EXPECT_EQ(&SelectSpriteFrame(set, seat, view, 2), &set.avTables[1][2]);
  EXPECT_EQ(&SelectSpriteFrame(set, seat, view, 4), &set.avTables[1][3]);
  EXPECT_EQ(&SelectSpriteFrame(set, seat, view, 400), &set.avTables[1][3]);

  // The seat's axis is taken in the camera's frame: a camera turned by 90
  // degrees sees a seat facing +y as facing its own +x.
  view.view.rot.rows[0].Set(0, 1, 0);
  view.view.rot.rows[1].Set(-1, 0, 0);
  // Measured on the camera's rows, (0, 1, 0) gives 1 on the first and 0 on the second. That is the
  // camera's own +x, which BuildSet gives to direction 0.
  seat.rot.rows[0].Set(0, 1, 0);
  CrowdSpriteSet round = crowdtest::BuildSet(1);
  EXPECT_EQ(&SelectSpriteFrame(round, seat, view, 0), &round.avTables[0][0]);
}

TEST(CrowdSpriteCache, TwoTexturesPerTypeSwapTheOneUsedLess) {
  // At 150 texels a sprite fills a page alone, since two need 300. Two frames of 12 directions
  // make 24 pages, enough for the page numbers used here.
  CrowdSpriteSet set = crowdtest::BuildSet(2, 150);
  ASSERT_GE(set.vPages.size(), 7u);
  CCrowdSpriteCache cache;
  cache.Init(2);
  ASSERT_EQ(cache.GetPageTextureCount(), 4);
  // Textures are numbered type by type, two each, so type 1 owns 2 and 3.
  CTexture* t0 = cache.GetTexture(2);
  CTexture* t1 = cache.GetTexture(3);
  EXPECT_EQ(cache.GetPageTexture(1, set, 4, nullptr), t0);
  EXPECT_EQ(cache.GetPageTexture(1, set, 5, nullptr), t1);
  // Asking for page 4 again costs no load but counts as a use. Page 5 is now the one used less, so
  // page 6 takes its texture t1. The loads are pages 4, 5 and 6: three in all.
  EXPECT_EQ(cache.GetPageTexture(1, set, 4, nullptr), t0);
  EXPECT_EQ(cache.GetPageTexture(1, set, 6, nullptr), t1);
  EXPECT_EQ(cache.GetCachedPage(1, 0), 4);
  EXPECT_EQ(cache.GetCachedPage(1, 1), 6);
  EXPECT_EQ(cache.GetPageLoads(), 3);
  EXPECT_EQ(cache.GetCachedPage(0, 0), -1);
  // Pages the set does not have, and types the cache does not hold.
  EXPECT_EQ(cache.GetPageTexture(1, set, int(set.vPages.size()), nullptr), nullptr);
  EXPECT_EQ(cache.GetPageTexture(1, set, -1, nullptr), nullptr);
  EXPECT_EQ(cache.GetPageTexture(2, set, 0, nullptr), nullptr);
  // Refused requests neither load a page nor push one out.
  EXPECT_EQ(cache.GetPageLoads(), 3);
}

// The device layer on the null backend, as a headless match has it.
class CNullDevice {
public:
  // The system has to be in place before the rasterizer is initialised on it. A constructor
  // returns nothing, so the outcome goes to bOpen, which a test checks before it uses the device.
  explicit CNullDevice(const gfx::CNullScript& script) {
    SetD3DSystem(new gfx::CGfxSystem(script));
    DisplaySettings display;
    display.uWidth = 640;
    display.uHeight = 480;
    display.uBitsPerPixel = 32;
    display.uFullScreen = 0;
    pRasterizer = std::make_unique<CD3DRasterizer>();
    bOpen = pRasterizer->Init(&iWindow, display, false, false);
  }
  ~CNullDevice() {
    // The rasterizer goes first, while the system it was opened on is still set.
    pRasterizer.reset();
    SetD3DSystem(nullptr);
  }
  bool bOpen = false;
  int iWindow = 0;
  std::unique_ptr<CD3DRasterizer> pRasterizer;
};

// Null when the texture, its bitmap or the device copy is missing. The cast is unchecked, so
// pDeviceTexture has to hold a texture of the device's cache.
const CCachedTexture* DeviceCopy(const CTexture* t) {
  const TextureBitmap* b = t ? t->GetBitmap() : nullptr;
  return b ? static_cast<const CCachedTexture*>(b->pDeviceTexture) : nullptr;
}

TEST(CrowdSpriteCache, PagesGetSixteenBitSurfacesOfTheirOwn) {
  CrowdSpriteSet set = crowdtest::BuildSet(2, 150);
  {
    // The blocks set the lifetimes: both caches end before the device is asked for its next custom
    // surface, and the device ends last.
    CNullDevice device{gfx::CNullScript()};
    ASSERT_TRUE(device.bOpen);
    {
      CCrowdSpriteCache earlier;
      earlier.Init(3, device.pRasterizer.get());
      EXPECT_EQ(earlier.GetOwnSurfaceCount(), 6);
      CCrowdSpriteCache cache;
      // The next crowd hands the earlier surfaces back first: its own
      // number from 0 again.
      cache.Init(2, device.pRasterizer.get());
      ASSERT_EQ(cache.GetOwnSurfaceCount(), 4);
      for (int i = 0; i < 4; ++i) {
        const CCachedTexture* copy = DeviceCopy(cache.GetTexture(i));
        ASSERT_NE(copy, nullptr) << i;
        // Numbers 0 to 3 come out only if the six surfaces of the earlier crowd were handed back;
        // otherwise the new ones would start at 6.
        EXPECT_EQ(copy->iCustom, i);
        EXPECT_EQ(copy->format, gfx::FMT_A4R4G4B4);
      }
      // A page loaded into a texture keeps its surface and asks for full size.
      CTexture* page = cache.GetPageTexture(1, set, 3, device.pRasterizer.get());
      ASSERT_EQ(page, cache.GetTexture(2));
      const CCachedTexture* copy = DeviceCopy(page);
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->iCustom, 2);
      EXPECT_EQ(copy->fScale, CCrowdSpriteCache::kFullScale);
      cache.TouchPageTextures();
      EXPECT_GT(copy->fRequest, 9999.0f);
      EXPECT_EQ(page->GetBitmap()->uWidth, 256u);
    }
    // Gone with the crowd: the next custom surface is the cache's first.
    EXPECT_EQ(device.pRasterizer->TextureCache()->AddCustomTexture(gfx::FMT_A4R4G4B4, 256, 256, 0, false, true, 1),
              0);
  }
  // A device that refuses the format: the pages share the levels.
  gfx::CNullScript refusing;
  refusing.refusedFormats.insert(gfx::FMT_A4R4G4B4);
  CNullDevice device{refusing};
  ASSERT_TRUE(device.bOpen);
  CCrowdSpriteCache cache;
  cache.Init(1, device.pRasterizer.get());
  // No surface of its own is not a failure: the two textures for the one type still exist and
  // still deliver a page.
  EXPECT_EQ(cache.GetOwnSurfaceCount(), 0);
  EXPECT_EQ(cache.GetPageTextureCount(), 2);
  EXPECT_NE(cache.GetPageTexture(0, set, 0, device.pRasterizer.get()), nullptr);
}

}  // namespace

namespace {

TEST(CrowdSpriteSet, FileRangesStayInsideTheFile) {
  CTempDir dir;
  // Each byte equals its own offset, so the bytes read back show which range was taken.
  std::string file = dir.Write("ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::vector<uint8_t> out;
  ASSERT_TRUE(LoadFileRange(file, out));
  EXPECT_EQ(out.size(), 10u);
  ASSERT_TRUE(LoadFileRange(file, out, 4, 3));
  EXPECT_EQ(out, (std::vector<uint8_t>{4, 5, 6}));
  // A length past the end is cut to what is left: from 7 on, the bytes 7, 8 and 9.
  ASSERT_TRUE(LoadFileRange(file, out, 7, 100));
  EXPECT_EQ(out.size(), 3u);
  // Starting exactly at the end is a valid, empty range, and it also clears the bytes of the read
  // before. One byte further on is an error.
  ASSERT_TRUE(LoadFileRange(file, out, 10, -1));
  EXPECT_TRUE(out.empty());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadFileRange(file, out, 11, -1));
  EXPECT_FALSE(LoadFileRange(dir.File("none.bin"), out));
  EXPECT_FALSE(LoadFileRange("", out));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Bad Seek Position!"), std::string::npos);
  EXPECT_NE(log.find("Error Loading File"), std::string::npos);
}

}  // namespace
