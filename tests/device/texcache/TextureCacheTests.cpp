// The fixed texture cache on the null device: slot ladder, level choice,
// entries, promotion, flush and custom textures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/d3d/D3DFormat.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "scene/texture/PixelOps.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"

using namespace gfx;

namespace {
std::unique_ptr<CTexture> MakeTexture(uint32_t w, uint32_t h, bool mips = true, uint32_t argb = 0xFF102030u) {
  auto t = std::make_unique<CTexture>();
  std::vector<uint32_t> pixels(size_t(w) * h, argb);
  t->CreateFromPixels(pixels.data(), 4, w, h, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, mips ? 0x10 : 0, "t", true);
  t->uFlags = 0;
  return t;
}

// A 256 x 256 page of one level, alpha-tested so its alpha is kept.
std::unique_ptr<CTexture> MakePage(const std::vector<uint32_t>& pixels) {
  auto t = std::make_unique<CTexture>();
  t->CreateFromPixels(pixels.data(), 4, 256, 256, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, "page", true);
  t->uFlags = 0x4;
  return t;
}

// Texel (x, y) of a 4-4-4-4 surface, as 0xARGB.
uint32_t Texel4444(CGfxSurface* s, uint32_t x, uint32_t y) {
  const uint8_t* p = s->Data() + size_t(y) * size_t(s->Pitch()) + size_t(x) * 2;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t SlotTexel(CGfxTexture* t, uint32_t level, uint32_t x, uint32_t y) {
  CGfxSurface* s = t->GetSurfaceLevel(level);
  if (!s) return 0xDEADu;
  uint32_t v = Texel4444(s, x, y);
  s->Release();
  return v;
}

// Texel (x, y) of a surface of any plain format, as 8-bit ARGB.
uint32_t Argb(CGfxSurface* s, uint32_t x, uint32_t y) {
  FormatDescription f = DescribeFormat(s->GetFormat());
  uint32_t p = ReadPixel(s->Data() + size_t(y) * size_t(s->Pitch()) + size_t(x) * f.uBytes, f.uBytes);
  return MaskedChannelTo8Bits(p, f.uAlpha) << 24 | MaskedChannelTo8Bits(p, f.uRed) << 16 |
         MaskedChannelTo8Bits(p, f.uGreen) << 8 | MaskedChannelTo8Bits(p, f.uBlue);
}

uint32_t SlotArgb(CGfxTexture* t, uint32_t level) {
  CGfxSurface* s = t->GetSurfaceLevel(level);
  if (!s) return 0xDEADu;
  uint32_t v = Argb(s, 0, 0);
  s->Release();
  return v;
}

class TextureCacheTest : public ::testing::Test {
protected:
  void SetUp() override { Make(CNullScript()); }
  void Make(CNullScript script) {
    script.bRecordCalls = true;
    cache.reset();
    if (device) device->Release();
    if (system) system->Release();
    system = new CGfxSystem(script);
    PresentParameters p;
    p.uBackBufferWidth = 640;
    p.uBackBufferHeight = 480;
    p.backBufferFormat = FMT_R5G6B5;
    ASSERT_EQ(system->CreateDevice(0, DEVTYPE_HAL, &token, 0, p, &device), kOk);
    cache = std::make_unique<CFixedTextureCache>();
    cache->Init(system, device, 120, 400, {16, 16, 16, 16, 20, 32, 20, 16, 16}, {2, 2, 2, 2, 2, 2, 2, 2, 2}, {128},
                false);
  }
  void TearDown() override {
    cache.reset();
    if (device) device->Release();
    if (system) system->Release();
    device = nullptr;
    system = nullptr;
  }
  std::vector<int> Counts() const {
    std::vector<int> c;
    for (auto& level : cache->StandardLevels()) c.push_back(int(level.size()));
    return c;
  }
  CCachedTexture* Entry(CTexture* t) { return static_cast<CCachedTexture*>(t->GetBitmap()->pDeviceTexture); }

  int token = 0;
  CGfxSystem* system = nullptr;
  CGfxDevice* device = nullptr;
  std::unique_ptr<CFixedTextureCache> cache;
};
}  // namespace

TEST_F(TextureCacheTest, SlotLadderForThirtyTwoMebibytes) {
  // A desktop of 16 bits leaves out the 32-bit format: A4R4G4B4, two bytes.
  CNullScript script;
  script.desktop.format = FMT_R5G6B5;
  script.caps.uDevCaps = 0;
  Make(script);
  ASSERT_EQ(cache->StandardFormat(), FMT_A4R4G4B4);
  EXPECT_EQ(cache->ComputeStandardCounts(33554432u, 2), (std::vector<int>{0, 0, 47, 47, 59, 94, 59, 47, 47}));
  cache->Report();
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 47, 47, 59, 94, 59, 47, 47}));
  int procedural = 0;
  for (auto& level : cache->ProceduralLevels()) procedural += int(level.size());
  EXPECT_EQ(procedural, 14);
  EXPECT_EQ(cache->LevelCount(), 9);
}

TEST_F(TextureCacheTest, SmallMemoryDropsTopLevels) {
  // Too little for 120 slots over nine levels: the top level goes first.
  std::vector<int> got = cache->ComputeStandardCounts(1u << 20, 2);
  int total = 0;
  for (int n : got) total += n;
  EXPECT_EQ(got[8], 0);
  EXPECT_GT(got[7], 0);
  EXPECT_GE(total, 120);
  EXPECT_LE(total, 400);
  // Even five levels too little: four levels at the five-level scale.
  got = cache->ComputeStandardCounts(1024, 2);
  EXPECT_EQ(got[4], 0);
  EXPECT_EQ(got[3], 0);  // the scale is far below one slot
}

TEST_F(TextureCacheTest, FormatChoice) {
  struct Case {
    uint32_t devCaps;
    Format desktop;
    std::set<uint32_t> refused;
    Format standard, procedural;
  };
  const Case cases[] = {
      {caps::kDevHwTransformAndLight, FMT_X8R8G8B8, {}, FMT_DXT3, FMT_R5G6B5},
      {caps::kDevHwTransformAndLight, FMT_X8R8G8B8, {FMT_DXT3}, FMT_A8R8G8B8, FMT_R5G6B5},
      {0, FMT_R5G6B5, {FMT_A4R4G4B4, FMT_R5G6B5}, FMT_A1R5G5B5, FMT_X1R5G5B5},
      {0, FMT_R5G6B5, {FMT_A4R4G4B4, FMT_A1R5G5B5, FMT_A8R3G3B2, FMT_R5G6B5, FMT_X1R5G5B5, FMT_X4R4G4B4},
       FMT_A4R4G4B4, FMT_R5G6B5},
  };
  for (const Case& c : cases) {
    CNullScript script;
    script.caps.uDevCaps = c.devCaps;
    script.desktop.format = c.desktop;
    script.refusedFormats = c.refused;
    Make(script);
    EXPECT_EQ(cache->StandardFormat(), c.standard);
    EXPECT_EQ(cache->ProceduralFormat(), c.procedural);
  }
}

TEST_F(TextureCacheTest, StartLevelFollowsTheWantedSize) {
  auto t = MakeTexture(256, 256);
  CCachedTexture* e = cache->CreateEntry(t.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->iLevelCount, 9);
  EXPECT_EQ(e->uSize, 256u);
  struct Case {
    float wanted;
    int level;
  };
  for (Case c : {Case{40, 6}, Case{64, 6}, Case{300, 8}, Case{1, 2}, Case{3, 2}}) {
    e->fWanted = c.wanted;
    EXPECT_EQ(cache->ChooseLevel(e), c.level) << c.wanted;
  }
}

TEST_F(TextureCacheTest, BindUploadsAtTheRequestedLevelAndPromotesLater) {
  auto t = MakeTexture(256, 256);
  cache->Age(64 * 10);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  CCachedTexture* e = Entry(t.get());
  EXPECT_EQ(e->iLevel, 2);  // nothing requested yet: the smallest level
  e->RequestScale(200.0f);
  cache->Age(64 * 11);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  // Wanted 200 now: promoted up the ladder, one level per step.
  EXPECT_GT(e->iLevel, 2);
  for (int epoch = 12; epoch < 20; ++epoch) {
    e->RequestScale(200.0f);
    cache->Age(uint32_t(64 * epoch));
    cache->Bind(t.get());
  }
  EXPECT_EQ(e->iLevel, 8);
  EXPECT_EQ(cache->SlotTexture(e)->Size(), 256u);
}

TEST_F(TextureCacheTest, RequestsAreCapped) {
  auto t = MakeTexture(16, 16);
  CCachedTexture* e = cache->CreateEntry(t.get());
  ASSERT_NE(e, nullptr);
  e->RequestScale(20000.0f);
  EXPECT_EQ(e->fRequest, 10000.0f);
  e->RequestScale(50.0f);
  EXPECT_EQ(e->fRequest, 10000.0f);
}

TEST_F(TextureCacheTest, RefusedEntries) {
  testing::internal::CaptureStderr();
  auto wide = MakeTexture(128, 64);
  EXPECT_EQ(cache->CreateEntry(wide.get()), nullptr);
  EXPECT_EQ(cache->Bind(wide.get()), nullptr);
  auto tiny = MakeTexture(2, 2, false);
  EXPECT_EQ(cache->CreateEntry(tiny.get()), nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TextureCache: Texture must be at least 4x4 square!"), std::string::npos);
  auto notCached = MakeTexture(16, 16);
  notCached->uFlags = 0x40;
  EXPECT_EQ(cache->Bind(notCached.get()), nullptr);
  EXPECT_TRUE(cache->Entries().empty());
}

TEST_F(TextureCacheTest, SingleLevelTextureLargerThanTheProceduralLevels) {
  testing::internal::CaptureStderr();
  auto t = MakeTexture(512, 512, false);
  CCachedTexture* e = cache->CreateEntry(t.get());
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->uSize, 256u);
  EXPECT_NE(log.find("Error generating Proceedural Texture. 512 res not available."), std::string::npos);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  EXPECT_EQ(cache->SlotTexture(e)->Size(), 256u);
}

TEST_F(TextureCacheTest, FullLowestLevelWarns) {
  // Every slot of levels 2 and 3 used in this epoch: a new texture walks down
  // and warns at the bottom.
  CNullScript script;
  script.uAvailableTextureMemory = 1u << 16;
  Make(script);
  cache->Report();
  std::vector<std::unique_ptr<CTexture>> textures;
  cache->Age(640);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 200; ++i) {
    textures.push_back(MakeTexture(8, 8));
    cache->Bind(textures.back().get());
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("CFixedTextureCache: Warning - lowest level in cache is full!"), std::string::npos);
}

TEST_F(TextureCacheTest, FlushKeepsEntriesAndRebuildsOnNextBind) {
  auto t = MakeTexture(64, 64);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  CCachedTexture* e = Entry(t.get());
  int live = device->iLiveDefaultPool;
  EXPECT_GT(live, 0);
  testing::internal::CaptureStderr();
  cache->Flush();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Flushing All Textures From Hardware!"), std::string::npos);
  EXPECT_EQ(device->iLiveDefaultPool, 0);
  EXPECT_FALSE(cache->LevelsBuilt());
  EXPECT_EQ(Entry(t.get()), e);
  EXPECT_EQ(e->iLevel, -1);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  EXPECT_TRUE(cache->LevelsBuilt());
  EXPECT_EQ(device->iLiveDefaultPool, live);
}

TEST_F(TextureCacheTest, UploadCopiesTheMatchingSystemLevels) {
  auto t = MakeTexture(64, 64, true, 0xFF3366CCu);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  CCachedTexture* e = Entry(t.get());
  // The system copy is in the standard format; its texel comes back through
  // the masks (4 bits a channel on this device's format).
  uint32_t texel = e->GetTexelColor(0.25f, 0.75f, 0);
  EXPECT_EQ(texel >> 24, 0xFFu);
  EXPECT_NEAR(int((texel >> 16) & 0xFF), 0x33, 17);
  EXPECT_NEAR(int((texel >> 8) & 0xFF), 0x66, 17);
  EXPECT_NEAR(int(texel & 0xFF), 0xCC, 17);
  EXPECT_GT(device->CountCalls(Call::CopyRects), 0u);
  // Pixels are released after the upload unless the bitmap keeps them.
  EXPECT_FALSE(t->GetBitmap()->HasPixels());
}

TEST_F(TextureCacheTest, CustomTextures) {
  int index = cache->AddCustomTexture(FMT_A4R4G4B4, 256, 256, 0, false, true, 0);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(cache->AddCustomTexture(FMT_DXT3, 256, 256, 0, false, true, 0), -1);
  auto t = MakeTexture(256, 256);
  ASSERT_TRUE(cache->AttachCustomTexture(t.get(), index));
  CCachedTexture* e = Entry(t.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->iCustom, 0);
  CGfxTexture* slot = cache->Bind(t.get());
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Size(), 256u);
  auto other = MakeTexture(256, 256);
  EXPECT_FALSE(cache->AttachCustomTexture(other.get(), index));  // slot taken
  cache->ReleaseCustomTextures();
  EXPECT_EQ(t->GetBitmap()->pDeviceTexture, nullptr);
}

// A record that asks for a chain gets every device level filled even from
// a bitmap of one level: each smaller level is the 2x2 average of the one
// above, colour and alpha.
TEST_F(TextureCacheTest, ACustomChainFromOneLevelFillsEveryDeviceLevel) {
  std::vector<uint32_t> checker(256 * 256), block(256 * 256, 0);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) checker[y * 256 + x] = ((x + y) & 1) ? 0xFF0000F0u : 0xFFF00000u;
  for (uint32_t y = 12; y < 16; ++y)
    for (uint32_t x = 8; x < 12; ++x) block[y * 256 + x] = 0xFFF0A050u;
  auto opaque = MakePage(checker), sprite = MakePage(block);
  int first = cache->AddCustomTexture(FMT_A4R4G4B4, 256, 256, 0, false, true, 1);
  int second = cache->AddCustomTexture(FMT_A4R4G4B4, 256, 256, 0, false, true, 1);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(cache->AttachCustomTexture(opaque.get(), first));
  ASSERT_TRUE(cache->AttachCustomTexture(sprite.get(), second));
  CGfxTexture* a = cache->Bind(opaque.get());
  CGfxTexture* b = cache->Bind(sprite.get());
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(log.find("Error in mipmap filling"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error in surface blt"), std::string::npos) << log;
  EXPECT_EQ(Entry(opaque.get())->iLevelCount, 9);
  ASSERT_EQ(a->LevelCount(), 7u);  // 256 down to 4

  EXPECT_EQ(SlotTexel(a, 0, 0, 0), 0xFF00u);
  EXPECT_EQ(SlotTexel(a, 0, 1, 0), 0xF00Fu);
  for (uint32_t level = 1; level < a->LevelCount(); ++level) {
    uint32_t size = 256u >> level;
    for (uint32_t y = 0; y < size; y += 3)
      for (uint32_t x = 0; x < size; x += 3)
        ASSERT_EQ(SlotTexel(a, level, x, y), 0xF707u) << level << " " << x << "," << y;  // opaque, half red, half blue
  }
  // The block stays opaque in its own colour down to the level where it is
  // one texel, and still shows below that; the rest stays transparent.
  for (uint32_t level = 0; level <= 2; ++level) {
    EXPECT_EQ(SlotTexel(b, level, 8 >> level, 12 >> level), 0xFFA5u) << level;
    EXPECT_EQ(SlotTexel(b, level, 20 >> level, 12 >> level) >> 12, 0u) << level;
  }
  EXPECT_EQ(SlotTexel(b, 3, 1, 1) >> 12, 0x3u);
  cache->ReleaseCustomTextures();
}

// An ordinary texture whose bitmap stops short of the chain keeps its own
// levels; the cache makes the rest from its last one, and every slot level
// gets the system level of its own size.
TEST_F(TextureCacheTest, AShortBitmapChainIsCompletedBelowItsLastLevel) {
  auto t = MakeTexture(64, 64);
  TextureBitmap* bitmap = t->GetBitmap();
  bitmap->SetLayout(64, 64, 3);
  bitmap->AllocatePixels(true);
  const uint32_t colours[3] = {0xFFF00000u, 0xFF00F000u, 0xFF0000F0u};
  for (uint32_t level = 0; level < 3; ++level) {
    uint8_t* p = bitmap->GetMipData(level);
    for (uint32_t i = 0; i < bitmap->GetMipWidth(level) * bitmap->GetMipHeight(level); ++i)
      WritePixel(p + i * 4, 4, colours[level]);
  }
  testing::internal::CaptureStderr();
  cache->Age(64 * 10);
  ASSERT_NE(cache->Bind(t.get()), nullptr);
  CCachedTexture* e = Entry(t.get());
  EXPECT_EQ(e->iLevelCount, 7);
  ASSERT_EQ(e->vSystemLevels.size(), 5u);
  const uint32_t want[5] = {colours[0], colours[1], colours[2], colours[2], colours[2]};
  for (size_t level = 0; level < 5; ++level)
    EXPECT_EQ(Argb(e->vSystemLevels[level], 1, 1), want[level]) << std::hex << level;
  EXPECT_EQ(SlotArgb(cache->SlotTexture(e), 0), colours[2]);  // first at 4 x 4
  for (int epoch = 11; epoch < 20; ++epoch) {
    e->RequestScale(64.0f);
    cache->Age(uint32_t(64 * epoch));
    cache->Bind(t.get());
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("Error in mipmap filling"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error in surface blt"), std::string::npos) << log;
  CGfxTexture* slot = cache->SlotTexture(e);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Size(), 64u);
  for (uint32_t level = 0; level < slot->LevelCount(); ++level)
    EXPECT_EQ(SlotArgb(slot, level), want[level]) << level;
}
